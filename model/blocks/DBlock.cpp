/*
 * Implements the common part of a block: its header fields, its function keys (m_keyContainer) and
 * its key field (m_keyField), beside the children held by DContainer. EnumFields is the one list
 * of header fields, and storing, copying and comparing all walk it. What the current terminal
 * allows comes from the TBlockRules found by GetBlockAdapter, which may be null. Both key objects
 * are owned by the block, name it as their parent and are installed through AdoptSubObjects.
 */
#include "model/blocks/DBlock.h"

#include "adapters/core/TObject.h"
#include "core/Archive.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintSelection.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/TBlockRules.h"
#include "model/items/DKeyContainer.h"
#include "model/items/ItemFields.h"
#include "project/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"

#include <cstdio>
#include <vector>

const RuntimeClass DBlock::kRuntimeClass = {"DBlock", 0, &DContainer::kRuntimeClass,
                                             [] { return std::unique_ptr<DBase>(new DBlock); }};

DBlock::DBlock()
{
    InitializeBlock();
}

DBlock::DBlock(std::uint32_t number)
{
    InitializeBlock();
    // The number is set last, so that the defaults given by the rules cannot replace it.
    SetNumber(number);
}

DBlock::~DBlock() = default;

void DBlock::InitializeBlock()
{
    m_name.ReformatText("");
    // The defaults are set before the key objects exist, so SetDefaults must not count on either
    // of them. Without rules the fields keep the values their constructors gave.
    if (const TBlockRules* rules = GetBlockAdapter())
        rules->SetDefaults(*this);
    CreateSubObjects();
}

void DBlock::CreateSubObjects()
{
    AdoptSubObjects(CreateObjectOfType(kTypeKeyContainer), std::make_unique<DKeyField>());
}

// Takes over both objects if they have the right types. An argument is released only after its
// cast has succeeded; an object of a wrong type stays with the argument and is destroyed on
// return, leaving the member null.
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
    // A block that lacks either part is marked as not valid; other methods therefore test both
    // pointers before use.
    if (!m_keyContainer || !m_keyField)
        ClearValidFlag();
}

// Null means that the model has no blocks at all. A model that has them but no adapter, or an
// adapter that is not a TBlockRules, gets the base rules.
const TBlockRules* DBlock::RulesOf(const ObjectAdapter* adapter, bool modelHasKind)
{
    if (!adapter)
        return modelHasKind ? &TBlockRules::Base() : nullptr;
    const auto* rules = dynamic_cast<const TBlockRules*>(adapter);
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

// The object must be a DBlock, as the cast is not checked. False for an index outside the list is
// what ends the loops over the fields.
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
    // The Field value is the index into this table, so its order must follow the enumeration. With
    // too few entries the rest would be null and the dereference below would fail.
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
    // Level 0 is the block's own list; higher levels are passed to the base class one lower, so
    // level 1 here is level 0 of DContainer.
    return level == 0 ? &EnumFields : DContainer::GetFieldEnumerator(level - 1);
}

bool DBlock::IsFieldOffered(int fieldId) const
{
    // The security level does not depend on the block rules, so it is answered before they are
    // looked up.
    if (fieldId == kSecurityLevel)
        return HasSecurityLevels();
    const TBlockRules* rules = GetBlockAdapter();
    return rules && rules->IsFieldOffered(*this, fieldId);
}

bool DBlock::CheckFieldValue(int fieldId, const DDataField& candidate) const
{
    // The cast is unchecked: a candidate for the security level has to be a DUnsigned.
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
    // Reading and writing share one order: container, header fields, key container, key field.
    // Changing it on one side makes stored blocks unreadable.
    DContainer::Serialize(archive);
    SerializeFields(archive, &EnumFields);
    if (archive.IsStoring()) {
        // Written without their parent link, which is put back whatever happens.
        struct ParentLinks
        {
            DBlock& block;
            // Being a destructor, this also runs when WriteObject throws, so the key objects never
            // stay without their parent.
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
    // ReadObject is given only the class DContainer, which other containers share, so the type
    // code is tested as well.
    if (keyContainer && keyContainer->GetType() != kTypeKeyContainer)
        archive.Fail("a block's function keys are not a key container");
    std::unique_ptr<DBase> keyField = archive.ReadObject(&DKeyField::kRuntimeClass);
    // A file without them gets empty ones, as a new block has.
    if (!keyContainer)
        keyContainer = CreateObjectOfType(kTypeKeyContainer);
    if (!keyField)
        keyField = std::make_unique<DKeyField>();
    // Replaces the key objects that the constructor made and sets the parent of the new ones.
    AdoptSubObjects(std::move(keyContainer), std::move(keyField));
}

void DBlock::CopyHeaderFields(const DBlock& source)
{
    FieldRef mine;
    FieldRef theirs;
    // The loop ends when either block has no further field. The number is among the fields, so it
    // is copied too.
    for (int i = 0; GetFieldRef(*this, &EnumFields, i, mine) && GetFieldRef(source, &EnumFields, i, theirs); ++i)
        mine.field->CopyFrom(*theirs.field);
}

void DBlock::CopyHeaderParts(const DBlock& source)
{
    CopyHeaderFields(source);
    // The key parts are copied in place, so this block keeps its own objects and their parent
    // link. A part missing on either side is skipped.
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

// Takes over the header and key parts but not the children, and keeps its own number: block 5
// copying block 12 gets its name, colours and keys and stays block 5.
void DBlock::CopyBlock(const DBlock& source)
{
    const std::uint32_t number = GetNumber();
    CopyHeaderParts(source);
    SetNumber(number);
}

// Compares header fields and key parts; the children are left to the caller, as DGraphicBlock
// does.
bool DBlock::CompareBody(const DBlock& other) const
{
    const bool verify = GetVerifyMode();
    bool equal = true;
    // Once false, equal stays false. Outside verify mode the first difference ends the comparison;
    // in verify mode it goes on, so that later differences are visited too.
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
    // Key fields count only if the terminal supports at least one of them, so unused ones do not
    // make blocks differ.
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

bool DBlock::CollectIOReferences(IOReferenceCollector& collector)
{
    return DBase::CollectIOReferences(collector) && DContainer::CollectIOReferences(collector) &&
           (!m_keyContainer || m_keyContainer->CollectIOReferences(collector));
}

// With apply false this is a trial that removes nothing and returns true at the first thing that
// would go. With apply true all steps run, and the result tells whether anything was removed.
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
        // The numbers are collected first because removing a key while walking Children() would
        // disturb the loop.
        std::vector<std::uint32_t> doomed;
        for (const auto& child : keys->Children()) {
            const std::uint32_t number = static_cast<const DKey&>(*child).GetNumber();
            // Both ends of the range are kept: with keys 1 to 8, key 8 stays and key 9 goes.
            // Without a range every key goes.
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
    if (apply && before && now && before->GetColorCount() == 2 && now->GetColorCount() > 2 &&
        (IsGraphicBlock() || IsTextBlock())) {
        // Only the two colours are taken from the fresh block, which is then discarded. This step
        // does not change the result.
        if (const std::unique_ptr<DBase> fresh = CreateNew()) {
            const auto& freshBlock = static_cast<const DBlock&>(*fresh);
            m_bgColor.CopyFrom(freshBlock.m_bgColor);
            m_fgColor.CopyFrom(freshBlock.m_fgColor);
        }
    }
    return result;
}

bool DBlock::IsSelectedForPrint(const PrintSelection& selection) const
{
    if (selection.printAll == 1)
        return true;
    if (selection.printAll == 0)
        return false;
    // Any other printAll value selects by range, both ends included: 10 to 20 prints block 20 but
    // not 21. The wider signed type keeps large unsigned numbers from turning negative.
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
    // Holds a new child between the two callbacks: the first creates it for its section to be read
    // into, the second adds it to the block. For the key sections the block's own objects are
    // filled, and pending stays empty.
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
                // The size is worked out after the child's section has been read and before it
                // joins the list.
                pending->RecalcSize();
                AddTail(std::move(pending));
            }
            return true;
        });
}
