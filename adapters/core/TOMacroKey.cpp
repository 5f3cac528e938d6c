/*
 * Converts macro steps and the macros that hold them to and from the transfer message, and checks
 * single steps. A step's function travels as one text, either a block jump or an I/O address;
 * depending on the variant, the event and its value are packed into that text or follow as fields
 * of their own. The macro frames its steps in a fixed number of numbered slots, and reading drops
 * the unused ones. Writer and parser must agree on the variant, or the event is lost.
 */
#include "adapters/core/TOMacroKey.h"

#include "adapters/core/ItemAdapters.h"
#include "core/FieldChecks.h"
#include "core/NumberFormat.h"
#include "core/Validation.h"
#include "model/DMacroEventContainer.h"
#include "model/DMacroKey.h"
#include "model/ItemRecord.h"
#include "model/TransferValues.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace {

constexpr std::uint32_t kAnalogEvents[] = {6, 7, 8};
// Event kinds that carry a value; kind 5 does so without needing an analog address.
constexpr std::uint32_t kEventsWithValue[] = {5, 6, 7, 8};

using V = TOMacroKey::Variant;

// FindVariant returns pointers into this table and the creators are built from its entries, so it
// must have static storage.
constexpr auto kVariants = std::to_array<V>({
    {"TOMacroKey", false},
    {"TOMacroKey_1200", true},
});

// Expands to one creator row per entry of kVariants, so a new entry there is registered without a
// change here.
template <std::size_t... I>
void AddRows(NamedCreators<AdapterCreator>& creators, std::index_sequence<I...>)
{
    const AdapterCreatorRow rows[] = {{kVariants[I].name, &CreateVariantAdapterAt<TOMacroKey, kVariants, I>}...};
    AddAdapterCreators(creators, rows);
}

bool IsOneOf(std::span<const std::uint32_t> set, std::uint32_t value)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

} // namespace

int TOMacroKey::ValidateValue(std::int64_t value)
{
    // The value is judged as a signed 32-bit number: 2147483647 passes, while 4294967295 wraps to
    // -1 and is too small.
    return std::int32_t(std::uint32_t(value)) < 0 ? kErrTooSmall : kValid;
}

int TOMacroKey::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Type")
        return DMacroKey::ValidateType(std::uint32_t(FieldValue(field)));
    if (key == "IOEventType")
        return DMacroKey::ValidateIOEventType(std::uint32_t(FieldValue(field)));
    if (key == "IO")
        return ValidateIO(field);
    if (key == "Value")
        return ValidateValue(FieldValue(field));
    return kValid;
}

int TOMacroKey::ValidateMacroKey(DMacroKey& step, DDataField*& failing) const
{
    // Sets failing together with the code, so a passing result also clears it.
    const auto fail = [&](DDataField& field, int code) {
        failing = code == kValid ? nullptr : &field;
        return code;
    };
    failing = nullptr;
    const std::uint32_t type = step.m_type.GetValue();
    if (const int code = DMacroKey::ValidateType(type); code != kValid)
        return fail(step.m_type, code);
    if (HasSecurityLevels())
        if (const int code = ::ValidateSecurityLevel(step.m_securityLevel.GetValue()); code != kValid)
            return fail(step.m_securityLevel, code);
    // The event and address matter for I/O steps alone; other types are finished here.
    if (type != kKeyFunctionIO)
        return kValid;
    const std::uint32_t event = step.m_ioEventType.GetValue();
    if (const int code = DMacroKey::ValidateIOEventType(event); code != kValid)
        return fail(step.m_ioEventType, code);
    if (const int code = ValidateIO(step.m_io); code != kValid)
        return fail(step.m_io, code);
    // Kinds 6 to 8 need an analog address; the remaining kinds accept a digital or, as far as this
    // check goes, an empty one.
    if (IsOneOf(kAnalogEvents, event))
        return fail(step.m_io, step.m_io.IsAnalog() ? kValid : kErrAnalogEventDigitalIO);
    return fail(step.m_io, step.m_io.IsEmpty() || step.m_io.IsDigital() ? kValid : kErrDigitalEventAnalogIO);
}

const TOMacroKey::Variant* TOMacroKey::FindVariant(std::string_view name)
{
    for (const Variant& variant : kVariants)
        if (variant.name == name)
            return &variant;
    // Null tells the caller that the name is unknown.
    return nullptr;
}

std::uint32_t TOMacroKey::GetEventCode(std::uint32_t kind)
{
    // Kinds 2 to 8 travel as 1 to 7; any other kind becomes 0.
    return kind >= 2 && kind <= 8 ? kind - 1 : 0;
}

std::uint32_t TOMacroKey::SetEventFromCode(std::uint32_t code, DDataField& kindField)
{
    // Reverses GetEventCode: 5 gives kind 6, while 0 and codes above 7 give kind 1. The kind is
    // returned as well, since ParseFunction needs it to decide on the value.
    const std::uint32_t kind = code >= 1 && code <= 7 ? code + 1 : 1;
    SetFieldValue(kindField, kind);
    return kind;
}

// A jump to block 12 gives "BL12". An I/O step of kind 6 with value 100 gives the address followed
// by ";5;100", or the address alone when the event is separate. Other types and empty addresses
// give an empty text.
std::string TOMacroKey::GetFunctionText(const DMacroKey& step) const
{
    const std::uint32_t type = step.m_type.GetValue();
    if (type == kKeyFunctionBlockJump)
        return std::string("BL").append(FormatDecimal(step.m_blockNo.GetValue()));
    if (type != kKeyFunctionIO || step.m_io.IsEmpty())
        return {};
    std::string text = IOToTransferText(GetTerminal(), step.m_io);
    if (m_variant.separateEvent)
        return text;
    const std::uint32_t event = step.m_ioEventType.GetValue();
    text.append(";").append(FormatDecimal(GetEventCode(event)));
    if (IsOneOf(kEventsWithValue, event))
        text.append(";").append(step.m_eventValue.GetString());
    return text;
}

void TOMacroKey::ParseFunction(std::string_view text, DMacroKey& step, bool separateEvent)
{
    // The prefix alone decides, so any text starting with "BL" is taken as a jump and the address
    // is cleared.
    if (text.starts_with("BL")) {
        step.m_type.SetValue(kKeyFunctionBlockJump);
        step.m_blockNo.SetValue(std::uint32_t(ToLong(text.substr(2))));
        step.m_io.SetText("");
        return;
    }
    step.m_type.SetValue(kKeyFunctionIO);
    // With a separate event the whole text is the address, so semicolons are not searched for.
    const std::size_t semicolon = separateEvent ? std::string_view::npos : text.find(';');
    step.m_io.SetText(TransferTextToIO(text.substr(0, semicolon)));
    // Without an event part the step keeps the event it had, which is the default when called from
    // ReadObject.
    if (semicolon == std::string_view::npos)
        return;
    std::string_view rest = text.substr(semicolon + 1);
    const std::size_t next = rest.find(';');
    const std::uint32_t kind = SetEventFromCode(std::uint32_t(ToLong(rest.substr(0, next))), step.m_ioEventType);
    // For ";5;100" the code 5 gives kind 6 and the value is "100". Everything after the second
    // semicolon belongs to the value; kinds that take none ignore it.
    if (next != std::string_view::npos && IsOneOf(kEventsWithValue, kind))
        step.m_eventValue.SetText(rest.substr(next + 1));
}

int TOMacroKey::WriteObject(TransferMessage& message, DBase& object)
{
    const auto& step = static_cast<const DMacroKey&>(object);
    RecordWriter record(message, GetTerminal());
    // The step number is not written here; the macro puts it in front of each step, and ReadObject
    // expects it first.
    record.Text(GetFunctionText(step)).UShort(step.m_securityLevel.GetValue());
    if (m_variant.separateEvent)
        record.Short(std::int32_t(GetEventCode(step.m_ioEventType.GetValue()))).Text(step.m_eventValue.GetString());
    return record.Fitted() ? 1 : 0;
}

int TOMacroKey::ReadObject(TransferMessage& message, DBase& object)
{
    auto& step = static_cast<DMacroKey&>(object);
    // Defaults come first because empty fields are skipped below; they stay set even when the
    // number cannot be read and 0 is returned.
    step.SetDefaults();
    RecordReader record(message);
    if (!record.Number(step.m_no))
        return 0;
    std::string text;
    bool empty = true;
    if (record.Raw(text, empty) && !empty)
        ParseFunction(text, step, m_variant.separateEvent);
    record.Number(step.m_securityLevel);
    if (m_variant.separateEvent) {
        if (record.Raw(text, empty) && !empty)
            SetEventFromCode(std::uint32_t(ToLong(text)), step.m_ioEventType);
        record.Text(step.m_eventValue);
    }
    return 1;
}

std::uint32_t TOMacroKey::GetMemorySize(const DBase&)
{
    // The size depends on the terminal alone, so each step costs the same whatever it holds.
    const Terminal& terminal = GetTerminal();
    const int dynamics = terminal.HasAdapterKind(AdapterKind::DigitalProperty) ? 3 : 0;
    return std::uint32_t(terminal.GetIOReferenceSize() + 8 + dynamics + terminal.GetObjectOverhead()
                         + terminal.GetObjectOverhead2());
}

int TOMacroEventContainer::WriteObject(TransferMessage& message, DBase& object)
{
    auto& macro = static_cast<DMacroEventContainer&>(object);
    RecordWriter record(message, GetTerminal());
    record.Text(GetKindTag()).Short(std::int32_t(macro.m_no.GetValue())).Text(macro.m_name.GetString());
    bool fitted = record.Fitted();
    // Every slot is written, also those past the last step, so the record keeps its length; the
    // loop ends at the first part that does not fit.
    for (int n = 1; n <= kSlotCount && fitted; ++n) {
        fitted = message.PutShort(n) != 0;
        DMacroKey blank;
        // Slots count from 1 but steps from 0; a slot without a step sends a blank one.
        DMacroKey* step = std::size_t(n) <= macro.GetCount() ? macro.GetStepAt(std::size_t(n - 1)) : &blank;
        fitted = fitted && step->WriteToTerminal(message);
    }
    return fitted ? 1 : 0;
}

int TOMacroEventContainer::ReadObject(TransferMessage& message, DBase& object)
{
    auto& macro = static_cast<DMacroEventContainer&>(object);
    std::uint32_t tag = 0;
    // The tag is consumed to reach the number, and its value is not used. Without it the macro
    // stays unchanged.
    if (!message.GetUInt(tag))
        return 0;
    RecordReader record(message);
    record.Number(macro.m_no);
    std::string name;
    bool empty = true;
    record.Raw(name, empty);
    bool added = false;
    for (int n = 0; n < kSlotCount; ++n) {
        DMacroKey step;
        // A slot that cannot be read is passed over and does not end the loop.
        if (!step.ReadFromTerminal(message))
            continue;
        // Blank slots are dropped, so the steps close up: with slots 1 and 3 filled, the step of
        // slot 3 directly follows that of slot 1.
        if (!step.m_io.IsEmpty() || step.m_type.GetValue() == kKeyFunctionBlockJump)
            added = macro.AppendStepCopy(step) != nullptr || added;
    }
    // A nameless macro gets a name from its number, such as "Macro 7", but just when a step was
    // added; an unused macro stays nameless.
    if (name.empty() && added)
        name = std::string("Macro ").append(FormatDecimal(macro.m_no.GetValue()));
    macro.m_name.SetText(name);
    return 1;
}

void AddMacroAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    AddRows(creators, std::make_index_sequence<kVariants.size()>{});
    const AdapterCreatorRow rows[] = {{"TOMacroEventContainer", &CreateAdapter<TOMacroEventContainer>}};
    AddAdapterCreators(creators, rows);
}
