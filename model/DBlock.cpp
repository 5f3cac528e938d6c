#include "model/DBlock.h"

#include "core/AdapterRules.h"
#include "core/Archive.h"
#include "core/GlobalSwitches.h"
#include "core/NumberFormat.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/ItemFields.h"
#include "model/TBlockRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"

#include <cstdio>
#include <vector>

const RuntimeClass DBlock::kRuntimeClass = {"DBlock", 0, &DContainer::kRuntimeClass,
                                             [] { return std::unique_ptr<DBase>(new DBlock); }};

DBase* DBlock::GetHeldTextObject()
{
    return m_keyField.get();
}

DBlock::DBlock()
{
    InitializeBlock();
}

DBlock::DBlock(std::uint32_t number)
{
    InitializeBlock();
    SetNumber(number);
}

DBlock::~DBlock() = default;

void DBlock::InitializeBlock()
{
    m_name.ReformatText("");
    if (const TBlockRules* rules = GetBlockAdapter())
        rules->SetDefaults(*this);
    CreateSubObjects();
}

void DBlock::CreateSubObjects()
{
    AdoptSubObjects(CreateObjectOfType(kTypeKeyContainer), std::make_unique<DKeyField>());
}

void DBlock::AdoptSubObjects(std::unique_ptr<DBase> keyContainer, std::unique_ptr<DBase> keyField)
{
    m_keyContainer.reset(dynamic_cast<DContainer*>(keyContainer.get()));
    if (m_keyContainer)
        keyContainer.release();
    m_keyField.reset(dynamic_cast<DKeyField*>(keyField.get()));
    if (m_keyField)
        keyField.release();
    if (m_keyContainer)
        m_keyContainer->SetParent(this);
    if (m_keyField)
        m_keyField->SetParent(this);
    if (!m_keyContainer || !m_keyField)
        ClearValidFlag();
}

const TBlockRules* DBlock::RulesOf(const ObjectAdapter* adapter, bool modelHasKind)
{
    if (!adapter)
        return modelHasKind ? &TBlockRules::Base() : nullptr;
    const auto* rules = AdapterRules<TBlockRules>(adapter);
    return rules ? rules : &TBlockRules::Base();
}

const TBlockRules* DBlock::GetBlockAdapter()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? RulesOf(terminal->GetAdapter(AdapterKind::Block), terminal->HasAdapterKind(AdapterKind::Block))
                    : nullptr;
}

int DBlock::GetNumberEntryWidth()
{
    const TBlockRules* rules = GetBlockAdapter();
    return (rules ? *rules : TBlockRules::Base()).GetNumberEntryWidth();
}

std::string DBlock::ReformatFieldText(DDataField& field, std::string_view text)
{
    return field.SetTextNormalized(text);
}

bool DBlock::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& block = static_cast<DBlock&>(object);
    if (index < 0 || index >= kFieldCount)
        return false;
    ref.field = &block.GetHeaderField(Field(index));
    return true;
}

DDataField& DBlock::GetHeaderField(Field field) const
{
    auto& self = const_cast<DBlock&>(*this);
    DDataField* const fields[kFieldCount] = {
        &self.m_no, &self.m_name, &self.m_ioDisplay, &self.m_ioPrinter, &self.m_ioPrCompl, &self.m_prComplIOReset,
        &self.m_statusWord, &self.m_password, &self.m_bgColor, &self.m_fgColor, &self.m_securityLevel,
        &self.m_preloadBlock, &self.m_preloadBlockNo, &self.m_cursorColor, &self.m_cursorThickness,
        &self.m_mailToSignal, &self.m_ioMailCompl, &self.m_mailComplIOReset, &self.m_mailTo, &self.m_mailAttach,
        &self.m_recipeDirectory};
    return *fields[field];
}

FieldEnumerator DBlock::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DContainer::GetFieldEnumerator(level - 1);
}

bool DBlock::IsFieldOffered(int fieldId) const
{
    if (fieldId == kSecurityLevel)
        return HasSecurityLevels();
    const TBlockRules* rules = GetBlockAdapter();
    return rules && rules->IsFieldOffered(*this, fieldId);
}

bool DBlock::CheckFieldValue(int fieldId, const DDataField& candidate) const
{
    if (fieldId == kSecurityLevel)
        return GetValidationText(ValidateSecurityLevel(static_cast<const DUnsigned&>(candidate).GetValue()));
    const TBlockRules* rules = GetBlockAdapter();
    return rules && GetValidationText(rules->ValidateField(*this, fieldId, candidate));
}

std::size_t DBlock::GetFieldMaxLength(int fieldId) const
{
    const TBlockRules* rules = GetBlockAdapter();
    return fieldId == kName ? (rules ? *rules : TBlockRules::Base()).GetMaxNameLength() : 0;
}

void DBlock::Serialize(Archive& archive)
{
    DContainer::Serialize(archive);
    SerializeFields(archive, &EnumFields);
    if (archive.IsStoring()) {
        // Written without their parent link, which is put back whatever happens.
        struct ParentLinks
        {
            DBlock& block;
            ~ParentLinks()
            {
                for (DBase* sub : {static_cast<DBase*>(block.m_keyContainer.get()), static_cast<DBase*>(block.m_keyField.get())})
                    if (sub)
                        sub->SetParent(&block);
            }
        } restore{*this};
        for (DBase* sub : {static_cast<DBase*>(m_keyContainer.get()), static_cast<DBase*>(m_keyField.get())})
            if (sub)
                sub->SetParent(nullptr);
        archive.WriteObject(m_keyContainer.get());
        archive.WriteObject(m_keyField.get());
        return;
    }
    std::unique_ptr<DBase> keyContainer = archive.ReadObject(&DContainer::kRuntimeClass);
    if (keyContainer && keyContainer->GetType() != kTypeKeyContainer)
        archive.Fail("a block's function keys are not a key container");
    std::unique_ptr<DBase> keyField = archive.ReadObject(&DKeyField::kRuntimeClass);
    // A file without them gets empty ones, as a new block has.
    if (!keyContainer)
        keyContainer = CreateObjectOfType(kTypeKeyContainer);
    if (!keyField)
        keyField = std::make_unique<DKeyField>();
    AdoptSubObjects(std::move(keyContainer), std::move(keyField));
}

void DBlock::RecalcSize()
{
    DContainer::RecalcSize();
    m_measuredWithObjects = !Children().empty();
}

void DBlock::AdjustChildrenSize(int delta)
{
    DContainer::AdjustChildrenSize(delta);
    const bool holdsObjects = !Children().empty();
    if (!m_measuredWithObjects || *m_measuredWithObjects == holdsObjects || !IsSizeAccountingOn())
        return;
    const std::uint32_t before = GetSize();
    DBase::RecalcSize();  // the own size alone: the children's total is kept as it is
    m_measuredWithObjects = holdsObjects;
    if (DBase* parent = GetParent(); parent && GetSize() != before)
        parent->AdjustChildrenSize(int(GetSize()) - int(before));
}

void DBlock::CopyHeaderFields(const DBlock& source)
{
    FieldRef mine;
    FieldRef theirs;
    for (int i = 0; GetFieldRef(*this, &EnumFields, i, mine) && GetFieldRef(source, &EnumFields, i, theirs); ++i)
        mine.field->CopyFrom(*theirs.field);
}

void DBlock::CopyHeaderParts(const DBlock& source)
{
    CopyHeaderFields(source);
    if (m_keyContainer && source.m_keyContainer)
        m_keyContainer->CopyFrom(*source.m_keyContainer);
    if (m_keyField && source.m_keyField)
        m_keyField->CopyFrom(*source.m_keyField);
}

// The children's size changes reach the holder through the container operations.
void DBlock::CopyFrom(const DBase& source)
{
    DContainer::CopyFromBody(source);
    if (const auto* block = dynamic_cast<const DBlock*>(&source))
        CopyHeaderParts(*block);
}

void DBlock::CopyBlock(const DBlock& source)
{
    const std::uint32_t number = GetNumber();
    CopyHeaderParts(source);
    SetNumber(number);
}

bool DBlock::CompareBody(const DBlock& other) const
{
    const bool verify = GetVerifyMode();
    bool equal = true;
    auto record = [&](bool result) {
        equal = equal && result;
        return equal || verify;
    };
    if (!record(CompareFields(other, &EnumFields)))
        return false;
    if (m_keyContainer && other.m_keyContainer) {
        if (!record(m_keyContainer->IsEquivalent(*other.m_keyContainer)))
            return false;
    } else if (!record(!m_keyContainer && !other.m_keyContainer)) {
        return false;
    }
    const bool keyFieldsCount = (m_keyField && m_keyField->IsSupportedByTerminal()) ||
                                (other.m_keyField && other.m_keyField->IsSupportedByTerminal());
    if (keyFieldsCount && m_keyField && other.m_keyField)
        record(m_keyField->IsEquivalent(*other.m_keyField));
    return equal;
}

bool DBlock::IsEquivalent(const DBase& other) const
{
    const auto* block = dynamic_cast<const DBlock*>(&other);
    if (!block || !IsSameType(other))
        return ReportIfFailed(false, {});
    return ReportIfFailed(CompareBody(*block), {});
}

bool DBlock::Verify(std::uint32_t context)
{
    bool result = true;
    if (m_keyContainer)
        result = m_keyContainer->Verify(context) && result;
    if (m_keyField && m_keyField->IsSupportedByTerminal())
        result = m_keyField->Verify(context) && result;
    result = DContainer::Verify(context) && result;
    const TBlockRules* rules = GetBlockAdapter();
    int badField = 0;
    const bool header = rules && GetValidationText(rules->ValidateBlock(*this, badField));
    return ReportCheckResult(header) && result;
}

std::string DBlock::GetTypeDisplayName() const
{
    std::string type;
    TypeDisplayName(GetType(), type);
    return type + " " + std::to_string(GetNumber());
}

namespace {

// The status word's printed labels in bit order; bit 0x40 carries two.
struct StatusLabel
{
    std::uint32_t bit;
    const char* label;
};
constexpr StatusLabel kStatusLabels[] = {
    {0x01, "CURSOR OFF"},        {0x02, "CURSOR AT FIRST MAN OBJ."}, {0x04, "DISABLE MAIN MENU KEY"},
    {0x08, "DISABLE ALARM KEY"}, {0x10, "MORE INDICATION"},          {0x20, "AUTO DATA ENTRY"},
    {0x40, "REMOVE UNUSED SIGNALS"}, {0x40, "DISABLE PREV KEY"},     {0x80, "DISABLE ENTER KEY"},
};

} // namespace

bool DBlock::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    const char* kind = IsGraphicBlock() ? "Graphblock" : IsTextBlock() ? "Textblock" : "Systemblock";
    char header[64];
    std::snprintf(header, sizeof header, "%s %d: ", kind, int(GetNumber()));
    if (!context.PrintDoubleRule() || !context.PrintHeading(header + OemToAnsi(m_name.GetText())) ||
        !context.PrintRule(false))
        return false;
    const auto reset = [](const DBoolean& flag) { return flag.GetValue() ? "R" : ""; };
    if (!PrintListingLine(context, "Display signal", m_ioDisplay, "") ||
        !PrintListingLine(context, "Print signal", m_ioPrinter, "") ||
        !PrintListingLine(context, "Completion signal", m_ioPrCompl, reset(m_prComplIOReset)) ||
        !PrintListingLine(context, "Mail signal", m_mailToSignal, "") ||
        !PrintListingLine(context, "Completion signal", m_ioMailCompl, reset(m_mailComplIOReset)) ||
        !context.PrintField("Mail To", m_mailTo) || !context.PrintField("Mail Attach", m_mailAttach))
        return false;
    // The password itself is never printed.
    if (m_password.IsAvailable() && !m_password.GetText().empty() && !context.PrintLabelValue("Password", "****"))
        return false;
    const std::uint32_t status = GetStatusWord();
    if (status != 0 && !context.PrintRule(false))
        return false;
    for (const StatusLabel& label : kStatusLabels)
        if ((status & label.bit) && !context.PrintText(label.label, PrintContext::kWrap))
            return false;
    if (m_preloadBlock.IsAvailable() && m_preloadBlock.GetValue() &&
        !context.PrintField("Background block", m_preloadBlockNo))
        return false;
    if (!context.PrintField("Cursor thickness", m_cursorThickness))
        return false;
    if (!PrintScreenSize(context))
        return false;
    const Terminal* terminal = GetCurrentTerminal();
    const TFKey* keys = terminal ? terminal->GetFunctionKeys() : nullptr;
    if (keys && keys->GetCount() > 0 && !context.PrintRule(false))
        return false;
    // The keys and the key field keep the first two page records; the objects follow them.
    CPageData* keysRecord = pageData.GetChild(0);
    if (m_keyContainer && !m_keyContainer->Print(context, *keysRecord, selection))
        return false;
    CPageData* keyFieldRecord = pageData.GetChild(1);
    return !m_keyField || m_keyField->Print(context, *keyFieldRecord, selection);
}

bool DBlock::LinkMacroEvents(BlockReferenceSink& sink)
{
    const bool objects = DContainer::LinkMacroEvents(sink);
    return (m_keyContainer && m_keyContainer->LinkMacroEvents(sink)) || objects;
}

bool DBlock::CollectIOReferences(IOReferenceCollector& collector)
{
    return DBase::CollectIOReferences(collector) && DContainer::CollectIOReferences(collector) &&
           (!m_keyContainer || m_keyContainer->CollectIOReferences(collector));
}

bool DBlock::CheckIOAddresses()
{
    bool result = DContainer::CheckIOAddresses();
    for (DBase* sub : {static_cast<DBase*>(m_keyContainer.get()), static_cast<DBase*>(m_keyField.get())})
        if (sub)
            result = sub->CheckIOAddresses() && result;
    return result;
}

bool DBlock::PurgeUnsupported(bool apply)
{
    bool result = DContainer::PurgeUnsupported(apply);
    if (result && !apply)
        return true;
    if (m_keyField)
        result = m_keyField->PurgeUnsupported(apply) || result;
    if (result && !apply)
        return true;

    // Keys outside the new model's function-key range go.
    const Terminal* current = GetCurrentTerminal();
    const TFKey* range = current ? current->GetFunctionKeys() : nullptr;
    if (auto* keys = dynamic_cast<DKeyContainer*>(m_keyContainer.get())) {
        std::vector<std::uint32_t> doomed;
        for (const auto& child : keys->Children()) {
            const std::uint32_t number = static_cast<const DKey&>(*child).GetNumber();
            if (!range || !range->IsPresent() || int(number) < range->GetFirst() || int(number) > range->GetLast())
                doomed.push_back(number);
        }
        if (!doomed.empty() && !apply)
            return true;
        for (std::uint32_t number : doomed)
            keys->RemoveByNumber(number);
        result = result || !doomed.empty();
    }

    // Blocks made for a two-colour model take a new block's colours on a model with more colours;
    // only when the change is applied, so that a declined change loses nothing.
    const Terminal* previous = GetPreviousTerminal();
    const TDisplay* before = previous ? previous->GetDisplay() : nullptr;
    const TDisplay* now = current ? current->GetDisplay() : nullptr;
    if (before && now && before->GetColorCount() == 2 && now->GetColorCount() > 2 &&
        (IsGraphicBlock() || IsTextBlock())) {
        if (const std::unique_ptr<DBase> fresh = CreateNew()) {
            const auto& freshBlock = static_cast<const DBlock&>(*fresh);
            if (!m_bgColor.IsEqual(freshBlock.m_bgColor) || !m_fgColor.IsEqual(freshBlock.m_fgColor)) {
                if (!apply)
                    return true;
                result = true;
                m_bgColor.CopyFrom(freshBlock.m_bgColor);
                m_fgColor.CopyFrom(freshBlock.m_fgColor);
            }
        }
    }
    return result;
}

std::string DBlock::TooManyObjectsMessage(std::size_t dynamicCount) const
{
    constexpr unsigned kIdsTooManyObjects = 17474;
    const Terminal* terminal = GetCurrentTerminal();
    const int limit = terminal ? terminal->GetCount12() : 0;
    if (limit <= 0 || dynamicCount <= std::size_t(limit))
        return {};
    return FormatNumbers(LoadResFormat(kIdsTooManyObjects), {static_cast<long long>(dynamicCount), limit});
}

bool DBlock::ClearUnofferedOptions()
{
    const TBlockRules* rules = GetBlockAdapter();
    if (!rules)
        return false;
    const std::uint32_t before = m_statusWord.GetValue();
    std::uint32_t status = before;
    for (int index = 1; index <= 9; ++index) {
        int option = 0;
        std::uint32_t bit = 0;
        rules->MapOption(index, GetNumber(), option, bit);
        if ((status & bit) && !rules->IsOptionAllowed(option, GetNumber()))
            status &= ~bit;
    }
    m_statusWord.SetValue(status);
    return status != before;
}

bool DBlock::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    if (selection.printAll == 1)
        return true;
    if (selection.printAll == 0)
        return false;
    const std::int64_t number = GetNumber();
    return number >= selection.printFrom && number <= selection.printTo;
}


bool DBlock::WriteText(TextFormFile& file)
{
    if (!DBase::WriteText(file))
        return false;
    if (m_keyContainer && !WriteNestedSection(file, *m_keyContainer))
        return false;
    if (m_keyField && m_keyField->IsSupportedByTerminal() && !WriteNestedSection(file, *m_keyField))
        return false;
    return WriteChildrenText(file);
}

bool DBlock::ReadText(TextFormFile& file)
{
    DeleteAll();
    DBase::ReadText(file);
    std::unique_ptr<DBase> pending;
    return ReadNestedSections(
        file, *this,
        [&](std::uint32_t type) -> DBase* {
            if (type == kTypeKeyContainer)
                return m_keyContainer.get();
            if (type == kTypeKeyField)
                return m_keyField.get();
            pending = type != kTypeNone && AcceptsChildType(type) ? CreateObjectOfType(type) : nullptr;
            return pending.get();
        },
        [&](DBase&) {
            if (pending) {
                if (IsSizeAccountingOn())  // off: the whole read is measured at its end
                    pending->RecalcSize();
                AddTail(std::move(pending));
            }
            return true;
        });
}
