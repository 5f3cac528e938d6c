/*
 * Holds one step of a macro and turns it into text for the macro dialog and the printed listing.
 * The fields are bundled by Functions() into a KeyFunctionFields, which does the enumeration, the
 * comparison and the legacy import, so those paths work on one set of fields. What a step may
 * contain is decided in two places: the static validators limit the choices offered for type and
 * event, and the current model's adapter judges the whole step in Verify. Defaults are applied in
 * the constructor and in Initialize when that adapter exists.
 */
#include "model/DMacroKey.h"

#include "core/BlockReferenceSink.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "model/TItemRules.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

const RuntimeClass DMacroKey::kRuntimeClass = {"DMacroKey", 0, &DBase::kRuntimeClass, &DMacroKey::Create};

namespace {

constexpr unsigned kIdsMissingBlock = 28012;
// The event kinds of a step: momentary and grouped events are not among them.
constexpr std::uint32_t kStepEvents[] = {2, 3, 4, 6, 7, 8};

// Only a step that runs a macro carries a value.
bool StepUsesValue(std::uint32_t type)
{
    return type == kKeyFunctionMacro;
}

// Decides whether DescribeEvent and PrintBody write m_value. It is separate from StepUsesValue,
// which goes into the KeyFunctionFields bundle, so a change to one does not alter the other.
bool ShowsValue(std::uint32_t type)
{
    return type == kKeyFunctionIncrement || type == kKeyFunctionDecrement || type == kKeyFunctionSet;
}

// The name of block number, or the missing-block text when the project has none.
std::string BlockNameOrMissing(std::uint32_t number)
{
    // Without a block container the lookup is skipped and the caller gets the same text as for an
    // unknown block number. Block names are stored in the OEM character set and need converting
    // for display.
    const DBlockContainer* blocks = GetBlockContainer();
    DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
    return block ? OemToAnsi(block->GetNameField().GetText()) : LoadResString(kIdsMissingBlock);
}

} // namespace

DMacroKey::DMacroKey()
{
    // Without an adapter for macro steps the fields keep the initial values given in their
    // declarations.
    if (HasCurrentAdapter(kTypeMacroKey))
        SetDefaults();
}

void DMacroKey::SetDefaults()
{
    m_no.SetValue(0);
    m_type.SetValue(kKeyFunctionIO);
    m_io.SetText("");
    m_blockNo.SetValue(0);
    m_value.SetValue(1);
    m_ioEventType.SetValue(1);
    m_eventValue.SetText("");
}

int DMacroKey::ValidateType(std::uint32_t type)
{
    return type == kKeyFunctionIO || type == kKeyFunctionBlockJump ? ::kValid : kErrNotValid;
}

int DMacroKey::ValidateIOEventType(std::uint32_t event)
{
    // Event 4 is found in the table and passes; event 5 is not, so the search reaches the end and
    // the answer is kErrNotValid.
    const auto* end = std::end(kStepEvents);
    return std::find(std::begin(kStepEvents), end, event) != end ? ::kValid : kErrNotValid;
}

bool DMacroKey::TypeField::IsChoiceAvailable(std::uint32_t n) const
{
    // Asks the same validator that other callers use, so the offered choices and the accepted
    // types cannot drift apart.
    return ValidateType(n) == ::kValid;
}

bool DMacroKey::IOEventTypeField::IsChoiceAvailable(std::uint32_t n) const
{
    return ValidateIOEventType(n) == ::kValid;
}

TMacroKeyRules* DMacroKey::GetMacroKeyAdapter()
{
    // The cast gives null when no adapter is found and also when the adapter found is not a
    // TMacroKeyRules, so callers have to test the result.
    return dynamic_cast<TMacroKeyRules*>(FindCurrentAdapter(kTypeMacroKey));
}

void DMacroKey::Initialize()
{
    DBase::Initialize();
    // Runs after the base class has initialized, so these defaults have the last word.
    if (HasCurrentAdapter(kTypeMacroKey))
        SetDefaults();
}

KeyFunctionFields DMacroKey::Functions() const
{
    // The cast lets one function serve const callers such as IsEquivalent and DescribeEvent as
    // well as ReadLegacyText, which fills the fields. Const callers must therefore use the bundle
    // for reading only.
    auto& step = const_cast<DMacroKey&>(*this);
    return {step.m_no, step.m_type, step.m_securityLevel, step.m_ioEventType, step.m_io, step.m_blockNo,
            step.m_value, step.m_eventValue, &StepUsesValue};
}

bool DMacroKey::EnumFields(DBase& object, int index, FieldRef& ref)
{
    return static_cast<DMacroKey&>(object).Functions().Select(index, ref);
}

bool DMacroKey::IsEquivalent(const DBase& other) const
{
    // An object of another type gives null here, and the comparison then fails before any field is
    // looked at.
    const auto* step = dynamic_cast<const DMacroKey*>(&other);
    return ReportIfFailed(step && Functions().IsEquivalent(step->Functions()), {});
}

bool DMacroKey::Verify(DDataField*& failing)
{
    // Cleared first, so the caller does not see an old pointer when there is no adapter to set it.
    failing = nullptr;
    const TMacroKeyRules* adapter = GetMacroKeyAdapter();
    return ReportCheckResult(adapter && GetValidationText(adapter->ValidateMacroKey(*this, failing)));
}

bool DMacroKey::Verify(std::uint32_t)
{
    DDataField* failing = nullptr;
    return Verify(failing);
}

std::string DMacroKey::GetTypeDisplayName() const
{
    const DBase* macro = GetParent();
    if (!macro)
        return DBase::GetTypeDisplayName();
    // The macro's name is taken as field 0 of its level 0 enumerator, so this depends on the
    // parent's field order. If that field cannot be selected, the text ends after the colon and
    // blank.
    FieldRef name;
    const bool named = DBase::GetFieldRef(*macro, macro->GetFieldEnumerator(0), 0, name) && name.field;
    // The qualified call bypasses any override in the macro's class and takes the plain type name
    // from DBase.
    return macro->DBase::GetTypeDisplayName() + ": " + (named ? name.field->GetText() : std::string());
}

std::string DMacroKey::DescribeEvent() const
{
    const std::uint32_t type = m_type.GetValue();
    std::string text = Functions().FunctionText() + " ";
    if (type == kKeyFunctionBlockJump) {
        // A jump to block 12 named Start adds "12 Start"; if block 12 does not exist, the
        // missing-block text follows the number.
        text.append(std::to_string(m_blockNo.GetValue())).append(" ").append(BlockNameOrMissing(m_blockNo.GetValue()));
    } else if (ShowsValue(type) && m_value.IsAvailable()) {
        text += std::to_string(m_value.GetValue());
    } else if (type == kKeyFunctionIO) {
        std::string base;
        std::string name;
        std::uint32_t dataType = 0;
        std::uint16_t indexRegister = 0;
        // All four outputs have to be supplied, but only the base address and the name go into the
        // description.
        m_io.SplitAddress(base, dataType, indexRegister, name);
        text.append(OemToAnsi(base)).append(" ").append(OemToAnsi(name));
    }
    return text;
}

bool DMacroKey::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    // An empty I/O step prints no line, yet answers true because false would signal a printing
    // failure.
    if (IsEmptyIOStep())
        return true;
    const std::uint32_t type = m_type.GetValue();
    char number[32];
    // Step 3 gives a tab, "F3" and a tab. A 32-bit number has at most ten digits, so the buffer is
    // large enough.
    std::snprintf(number, sizeof number, "\tF%u\t", GetNumber());
    std::string line = number + m_type.GetText();
    if (m_value.IsAvailable() && ShowsValue(type))
        line.append(": ").append(std::to_string(m_value.GetValue()));
    // Steps in a macro, which no block owns, are set off by two blanks.
    const DBase* container = GetParent();
    const DBase* owner = container ? container->GetParent() : nullptr;
    const bool blockOwned = owner && owner->GetBlockNumber() != BlockReferenceSink::kNoBlock;
    // The conditional applies to the whole && expression: the colon needs both a suitable parent
    // and an I/O or jump type. A step without a container is treated like a block-owned one.
    line += (!container || blockOwned) && (type == kKeyFunctionIO || type == kKeyFunctionBlockJump) ? ": " : "  ";
    if (type == kKeyFunctionBlockJump) {
        const DBlockContainer* blocks = GetBlockContainer();
        DBlock* block = blocks ? blocks->FindBlock(m_blockNo.GetValue()) : nullptr;
        line += std::to_string(m_blockNo.GetValue());
        // Unlike DescribeEvent, a missing block leaves just its number in the listing.
        if (block)
            line.append(" - ").append(OemToAnsi(block->GetNameField().GetText()));
    } else if (type == kKeyFunctionIO) {
        line += FormatFieldListing(context, m_io, {}, 0);
    }
    return context.PrintText(line, PrintContext::kWrap);
}

int DMacroKey::ReadLegacyText(TextFormFile& file)
{
    return Functions().ReadLegacyKeySection(file);
}
