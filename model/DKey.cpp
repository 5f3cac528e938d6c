/*
 * Holds what one function key does and carries that definition through text import, checks,
 * terminal transfer and printing. Functions() bundles the functional fields, and enumeration,
 * comparison and the older text import all go through that bundle. Defaults, validation and
 * transfer are left to the adapter from GetKeyAdapter(), which may be null, so each of these paths
 * copes with a missing one. Names, references and print layout depend on the owner, found two
 * steps up: the key's parent is its container, and the container's parent is the block, keyboard
 * or project.
 */
#include "model/DKey.h"

#include "core/AdapterRules.h"
#include "core/BlockReferenceSink.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/IONamingDrvInt.h"
#include "model/ProjectAccessors.h"
#include "model/TKeyRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdio>
#include <vector>

const RuntimeClass DKey::kRuntimeClass = {"DKey", 0, &DBase::kRuntimeClass, &DKey::Create};

namespace {

constexpr unsigned kIdsGlobal = 28008;
constexpr unsigned kIdsLocal = 28009;
constexpr unsigned kIdsBlock = 28010;
constexpr unsigned kIdsProjectCorrupted = 28011;
constexpr unsigned kIdsMissingBlock = 28012;

constexpr int kReferenceJump = 2;
constexpr int kReferenceDisplaySignal = 3;
constexpr std::uint32_t kKeyFunctionAlarmList = 6;
constexpr std::uint32_t kKeyFunctionMain = 8;

// Set, increment, decrement and macro keys carry a value.
bool KeyUsesValue(std::uint32_t type)
{
    return type == kKeyFunctionIncrement || type == kKeyFunctionDecrement || type == kKeyFunctionSet
           || type == kKeyFunctionMacro;
}

bool IsBlockType(std::uint32_t type)
{
    return type == kTypeGraphicBlock || type == kTypeSystemBlock || type == kTypeTextBlock;
}

} // namespace

DKey::DKey()
{
    if (TKeyRules* adapter = GetKeyAdapter())
        adapter->SetDefaults(*this);
}

DKey::DKey(std::uint32_t number)
{
    // InitNewKey runs first so that SetNumber has the last word: the key carries the requested
    // number even without an adapter.
    if (TKeyRules* adapter = GetKeyAdapter())
        adapter->InitNewKey(number, *this);
    SetNumber(number);
}

TKeyRules* DKey::GetKeyAdapter()
{
    return ChangeableAdapterRules<TKeyRules>(FindCurrentFieldAdapter(kTypeKey));
}

void DKey::Initialize()
{
    DBase::Initialize();
    if (TKeyRules* adapter = GetKeyAdapter())
        adapter->SetDefaults(*this);
}

bool DKey::ReadDescription(TextFormFile& file, unsigned depth)
{
    while (!file.IsEnd()) {
        if (!file.IsSection()) {
            file.NextLine();
            continue;
        }
        const unsigned own = file.GetSectionDepth();
        // A section no deeper than the caller's depth is not part of the search, so the file is
        // left standing on it. With depth 1, a section of depth 2 is examined and one of depth 1
        // ends the search.
        if (own <= depth)
            return false;
        const bool isKey = TypeIdFromName(file.GetSectionNameView()) == kTypeKey;
        if (isKey) {
            // Field lines only: a key nests nothing, so what is nested in its section is passed over.
            for (file.NextLine(); !file.IsEnd() && !file.IsSection(); file.NextLine())
                if (!file.IsBlankLine())
                    ReadFieldText(file);
        } else {
            file.NextLine();
        }
        // Skips what remains of the section, up to the next one of the same or a lesser depth.
        // After a key at depth 2, nested sections of depth 3 are passed over and the file stops at
        // the next depth 2 section, ready for another call.
        while (!file.IsEnd() && (!file.IsSection() || file.GetSectionDepth() > own))
            file.NextLine();
        if (isKey)
            return true;
    }
    return false;
}

KeyFunctionFields DKey::Functions() const
{
    // The cast lets the const IsEquivalent share this list with EnumFields, which needs a
    // changeable object. The initialisers are positional, so their order must match
    // KeyFunctionFields.
    auto& key = const_cast<DKey&>(*this);
    return {key.m_no, key.m_type, key.m_securityLevel, key.m_ioEventType, key.m_io, key.m_blockNo, key.m_value,
            key.m_eventValue, &KeyUsesValue};
}

bool DKey::EnumFields(DBase& object, int index, FieldRef& ref)
{
    return static_cast<DKey&>(object).Functions().Select(index, ref);
}

bool DKey::IsEquivalent(const DBase& other) const
{
    const auto* key = dynamic_cast<const DKey*>(&other);
    return ReportIfFailed(key && Functions().IsEquivalent(key->Functions()), {});
}

bool DKey::Verify(DDataField*& failing)
{
    failing = nullptr;
    TKeyRules* adapter = GetKeyAdapter();
    // A missing adapter counts as a failed check, and failing then stays null because no field is
    // to blame.
    const bool passed = adapter && GetValidationText(adapter->ValidateKey(*this, failing));
    return ReportCheckResult(passed);
}

bool DKey::Verify(std::uint32_t)
{
    DDataField* failing = nullptr;
    return Verify(failing);
}

bool DKey::WriteToTerminal(TransferMessage& message)
{
    GetObjectId().SetValue(0);
    // The cast goes from the key rules to the transfer side of the same adapter. It gives null,
    // and the write fails, when there is no adapter or when the adapter is not an ObjectAdapter.
    auto* adapter = dynamic_cast<ObjectAdapter*>(GetKeyAdapter());
    return adapter && adapter->WriteObject(message, *this);
}

bool DKey::ReadFromTerminal(TransferMessage& message)
{
    auto* adapter = dynamic_cast<ObjectAdapter*>(GetKeyAdapter());
    return adapter && adapter->ReadObject(message, *this);
}

DBase* DKey::GetOwner() const
{
    const DBase* container = GetParent();
    return container ? container->GetParent() : nullptr;
}

bool DKey::IsBlockKey() const
{
    // Any owner but the project counts, so an expansion keyboard's keys are block keys here too,
    // while DKeyContainer::IsBlockOwned leaves them out. A key without an owner gives false.
    const DBase* owner = GetOwner();
    return owner && owner->GetType() != kTypeProject;
}

std::uint32_t DKey::GetOwnerBlockNumber() const
{
    const DBase* owner = GetOwner();
    return owner ? owner->GetBlockNumber() : BlockReferenceSink::kNoBlock;
}

std::string DKey::GetTypeDisplayName() const
{
    if (!GetParent())
        return LoadResString(kIdsProjectCorrupted);
    char key[64];
    // The text begins with a blank so that it can follow a loaded word directly. snprintf cuts a
    // name too long for the buffer.
    std::snprintf(key, sizeof key, " %s F%u", DBase::GetTypeDisplayName().c_str(), GetNumber());
    const DBase* owner = GetOwner();
    if (owner && IsBlockType(owner->GetType())) {
        char block[32];
        std::snprintf(block, sizeof block, " %u: ", owner->GetBlockNumber());
        return LoadResString(kIdsBlock) + block + LoadResString(kIdsLocal) + key;
    }
    // A keyboard's keys are local to the keyboard, which has no block number: its name stands in.
    if (owner && owner->GetType() == kTypeJkey)
        return owner->GetTypeDisplayName() + ": " + LoadResString(kIdsLocal) + key;
    return LoadResString(kIdsGlobal) + key;
}

bool DKey::LinkMacroEvents(BlockReferenceSink& sink)
{
    // Each reference leads from the owning block to a target block. The result is false whatever
    // was added, so it does not tell the caller whether the key refers to anything.
    const std::uint32_t owner = GetOwnerBlockNumber();
    const Terminal* terminal = GetCurrentTerminal();
    switch (m_type.GetValue()) {
    case kKeyFunctionBlockJump:
        sink.AddReference(owner, m_blockNo.GetValue(), kReferenceJump, *this);
        break;
    // Alarm list and main keys take their target from the current terminal, not from m_blockNo;
    // without a terminal they add no reference.
    case kKeyFunctionAlarmList:
        if (terminal)
            sink.AddReference(owner, std::uint32_t(terminal->GetAlarmBlockNumber()), kReferenceJump, *this);
        break;
    case kKeyFunctionMain:
        if (terminal)
            sink.AddReference(owner, std::uint32_t(terminal->GetMainBlockNumber()), kReferenceJump, *this);
        break;
    case kKeyFunctionMacro: {
        std::vector<std::uint32_t> targets;
        // A macro can jump to several blocks, and each target gets its own reference. Without
        // project services the list stays empty.
        if (ProjectServices* services = GetProjectServices())
            services->GetMacroJumpTargets(m_value.GetValue(), targets);
        for (std::uint32_t target : targets)
            sink.AddReference(owner, target, kReferenceJump, *this);
        break;
    }
    case kKeyFunctionIO:
        // An I/O key refers to each block whose display signal has exactly the same text as its
        // own. An empty signal is excluded beforehand, since it would match the blocks whose
        // display signal is empty.
        if (const DBlockContainer* blocks = GetBlockContainer(); blocks && !m_io.GetText().empty())
            for (const auto& child : blocks->Children())
                if (auto* block = dynamic_cast<DBlock*>(child.get()); block && block->GetHeaderField(DBlock::kIODisplay).GetText() == m_io.GetText())
                    sink.AddReference(owner, block->GetBlockNumber(), kReferenceDisplaySignal, *this);
        break;
    default:
        break;
    }
    return false;
}

bool DKey::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    if (IsBlank())
        return true;
    const std::uint32_t type = m_type.GetValue();
    char number[32];
    std::snprintf(number, sizeof number, "\tF%u\t", GetNumber());
    std::string line = number + m_type.GetText();
    if ((type == kKeyFunctionIncrement || type == kKeyFunctionDecrement || type == kKeyFunctionSet)
        && m_value.IsAvailable())
        line += ": " + std::to_string(m_value.GetValue());
    const DBase* owner = GetOwner();
    const bool ownedByBlock = owner && IsBlockType(owner->GetType());
    // The colon is for I/O and jump keys that belong to a block or have no parent; other lines get
    // two blanks. Key 3 of a block, jumping to block 12, prints F3, the type text, then ": 12 - "
    // and the block's name.
    const bool separatedByColon = (ownedByBlock || !GetParent()) && (type == kKeyFunctionIO || type == kKeyFunctionBlockJump);
    line += separatedByColon ? ": " : "  ";
    if (type == kKeyFunctionIO) {
        line += FormatFieldListing(context, m_io, {}, 0);
    } else if (type == kKeyFunctionBlockJump) {
        const DBlockContainer* blocks = GetBlockContainer();
        DBlock* block = blocks ? blocks->FindBlock(m_blockNo.GetValue()) : nullptr;
        line += block ? std::to_string(m_blockNo.GetValue()) + " - " + OemToAnsi(block->GetNameField().GetText())
                      : LoadResString(kIdsMissingBlock);
    }
    return context.PrintText(line, PrintContext::kWrap);
}

int DKey::ReadLegacyKeySection(TextFormFile& file)
{
    return Functions().ReadLegacyKeySection(file);
}

void DKey::SetEventValueText(const std::string& text)
{
    constexpr std::uint32_t kGrouped = 5, kSetAnalog = 6, kDecAnalog = 8;
    constexpr std::uint32_t kGroupNumberType = 64, kBitType = 1;
    const std::uint32_t event = m_ioEventType.GetValue();
    // Event 5 selects type 64. Events 6 to 8 select type 1 for a bit signal and 0 for another, and
    // the remaining events select 0. Event 7 on a bit signal thus formats the text with type 1.
    const std::uint32_t dataType = event == kGrouped                                ? kGroupNumberType
                                   : event >= kSetAnalog && event <= kDecAnalog ? (m_io.HasBitDataType() ? kBitType : 0)
                                                                                : 0;
    m_eventValue.SetText(IONamingDrvInt::FormatDatatypeValue(text, dataType));
}
