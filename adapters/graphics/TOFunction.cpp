/*
 * Writes, reads and sizes the records of an object's functions: events, digital and analog
 * properties, size and move. For each kind one table lists the record fields in transfer order
 * with their coding, and another lists what its fields add to the memory size; TOFunction walks
 * both and finds the fields by key. WriteObject puts a group end, the tag and then the fields, and
 * ReadFields takes the fields back in the same order. TOEvent and TOSizeFunc handle further values
 * after the table's part, the action with its parameters and the origin.
 */
#include "adapters/graphics/TOFunction.h"

#include "adapters/graphics/TOFuncContainer.h"
#include "core/DEnumerated.h"
#include "core/DFuncContainer.h"
#include "core/DIOValue.h"
#include "core/FieldChecks.h"
#include "model/DEvent.h"
#include "model/TransferValues.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cassert>
#include <memory>

namespace {

using C = FunctionCoding;
using K = FunctionCost;

// The order is the transfer order for both writing and reading, so moving a row changes the
// record. Action, Parameter and Parameter2 are absent because TOEvent puts and takes them itself
// after these.
constexpr FunctionRecordField kEventRecord[] = {
    {"EventName", C::Text}, {"ConditionValue", C::Text}, {"ObjectId", C::Unsigned}};
// Costs are only summed, so their order is free and need not follow the record.
constexpr FunctionCostField kEventCosts[] = {
    {"EventName", K::TextIfSet}, {"ConditionValue", K::TextIfSet}, {"ObjectId", K::Number},
    {"Action", K::TextIfSet},    {"Parameter", K::TextIfSet},      {"Parameter2", K::TextIfSet}};

constexpr FunctionRecordField kDigitalRecord[] = {{"IO", C::IO},
                                                  {"ObjectId", C::Unsigned},
                                                  {"PropertyName", C::Text},
                                                  {"OffValue", C::Text},
                                                  {"OnValue", C::Text}};
constexpr FunctionCostField kDigitalCosts[] = {{"PropertyName", K::TextIfSet},
                                               {"ObjectId", K::Number},
                                               {"IO", K::IOIfSet},
                                               {"OffValue", K::TextIfSet},
                                               {"OnValue", K::TextIfSet}};

constexpr FunctionRecordField kAnalogRecord[] = {
    {"IO", C::IO}, {"ObjectId", C::Unsigned}, {"PropertyName", C::Text}, {"Length", C::Signed}};
constexpr FunctionCostField kAnalogCosts[] = {
    {"PropertyName", K::TextIfSet}, {"ObjectId", K::Number}, {"IO", K::IOIfSet}, {"Length", K::NumberIfSet}};

// The four value limits go low X, low Y, high X, high Y.
constexpr FunctionRecordField kSizeRecord[] = {
    {"IO_X", C::IO},        {"IO_Y", C::IO},          {"ObjectId", C::Unsigned}, {"MinX", C::Signed},
    {"MinY", C::Signed},    {"MaxX", C::Signed},      {"MaxY", C::Signed},       {"ValLow_X", C::Signed},
    {"ValLow_Y", C::Signed}, {"ValHigh_X", C::Signed}, {"ValHigh_Y", C::Signed}};
// Origin is counted here but has no row in kSizeRecord, because TOSizeFunc sends it as a code
// after the table's fields.
constexpr FunctionCostField kSizeCosts[] = {
    {"IO_X", K::IOIfChanged},          {"IO_Y", K::IOIfChanged},         {"ObjectId", K::Number},
    {"MinX", K::NumberIfChanged},      {"MinY", K::NumberIfChanged},     {"MaxX", K::NumberIfChanged},
    {"MaxY", K::NumberIfChanged},      {"ValLow_X", K::NumberIfChanged}, {"ValLow_Y", K::NumberIfChanged},
    {"ValHigh_X", K::NumberIfChanged}, {"ValHigh_Y", K::NumberIfChanged}, {"Origin", K::ChoiceIfChanged}};

constexpr FunctionRecordField kMoveRecord[] = {
    {"IO_X", C::IO},      {"IO_Y", C::IO},         {"ObjectId", C::Unsigned}, {"X1", C::Signed},
    {"Y1", C::Signed},    {"X2", C::Signed},       {"Y2", C::Signed},         {"ValLow_X", C::Signed},
    {"ValLow_Y", C::Signed}, {"ValHigh_X", C::Signed}, {"ValHigh_Y", C::Signed}};
constexpr FunctionCostField kMoveCosts[] = {
    {"IO_X", K::IOIfChanged},          {"IO_Y", K::IOIfChanged},          {"ObjectId", K::Number},
    {"X1", K::NumberIfChanged},        {"Y1", K::NumberIfChanged},        {"X2", K::NumberIfChanged},
    {"Y2", K::NumberIfChanged},        {"ValLow_X", K::NumberIfChanged},  {"ValLow_Y", K::NumberIfChanged},
    {"ValHigh_X", K::NumberIfChanged}, {"ValHigh_Y", K::NumberIfChanged}};

constexpr FunctionKind kEvent{"EV", kEventRecord, kEventCosts};
constexpr FunctionKind kDigitalProperty{"DP", kDigitalRecord, kDigitalCosts};
constexpr FunctionKind kAnalogProperty{"AP", kAnalogRecord, kAnalogCosts};
constexpr FunctionKind kSizeFunc{"SZ", kSizeRecord, kSizeCosts};
constexpr FunctionKind kMoveFunc{"MA", kMoveRecord, kMoveCosts};

// A macro call goes as this word followed by the macro's number.
constexpr std::string_view kMacroPrefix = "MACRO";

// These two bound the origins that have a transfer code of their own, which is the origin less
// one.
constexpr std::uint32_t kOriginLowerLeft = 1;
constexpr std::uint32_t kOriginLowerRight = 4;

std::string Text(TransferMessage& message)
{
    std::string text;
    message.GetString(text);
    return text;
}

} // namespace

// ---- TOFunction ----------------------------------------------------------------------------------

DDataField* TOFunction::FindField(const DBase& function, std::string_view key) const
{
    // Goes through the levels until one has no enumerator, and through each level until
    // GetFieldRef runs out. The first match wins, so a key found on two levels resolves to the
    // lower-numbered one.
    for (int level = 0; FieldEnumerator enumerator = function.GetFieldEnumerator(level); ++level) {
        FieldRef ref;
        for (int index = 0; DBase::GetFieldRef(function, enumerator, index, ref); ++index)
            if (ref.field && ref.field->GetKeyView() == key)
                return ref.field;
    }
    return nullptr;
}

int TOFunction::WriteField(TransferMessage& message, const DDataField& field, FunctionCoding coding) const
{
    switch (coding) {
    case C::Text: return message.PutString(field.GetText());
    case C::IO: {
        const auto* io = dynamic_cast<const DIOValue*>(&field);
        // A field that is no DIOValue still puts an empty string, so the values after it keep
        // their places.
        return message.PutString(io ? IOToTransferText(GetTerminal(), *io) : std::string());
    }
    case C::Unsigned: return message.PutUShort(std::uint32_t(FieldValue(field)));
    case C::Signed: return message.PutShort(std::int32_t(FieldValue(field)));
    }
    return 0;
}

void TOFunction::ReadField(TransferMessage& message, DDataField& field, FunctionCoding coding) const
{
    switch (coding) {
    case C::Text: field.SetText(Text(message)); return;
    case C::IO: field.SetTextNormalized(TransferTextToIO(Text(message))); return;
    case C::Unsigned: {
        // Starting at 0 means the field is set to 0 if GetUInt leaves the value untouched.
        std::uint32_t value = 0;
        message.GetUInt(value);
        SetFieldValue(field, value);
        return;
    }
    case C::Signed: {
        std::int32_t value = 0;
        message.GetLong(value);
        SetFieldValue(field, value);
        return;
    }
    }
}

// The chain stops at the first put that fails and returns 0. The group end must come before the
// tag, and the tag before the fields.
int TOFunction::WriteObject(TransferMessage& message, DBase& function)
{
    return message.PutGroupEnd() && message.PutString(GetKindTag()) && WriteFields(message, function);
}

// Reading starts at the first field: the group end and tag that WriteObject puts in front are not
// taken here, so the message must already stand behind them.
int TOFunction::ReadObject(TransferMessage& message, DBase& function)
{
    return ReadFields(message, function);
}

int TOFunction::WriteFields(TransferMessage& message, DBase& function)
{
    for (const FunctionRecordField& entry : m_kind.record) {
        // Values carry no keys in the message, only their position tells them apart. Each key in
        // the table must therefore exist in the function, as a skipped one would shift all that
        // follow.
        const DDataField* field = FindField(function, entry.key);
        assert(field && "a record field the function kind does not have");
        if (field && !WriteField(message, *field, entry.coding))
            return 0;
    }
    return 1;
}

int TOFunction::ReadFields(TransferMessage& message, DBase& function)
{
    for (const FunctionRecordField& entry : m_kind.record) {
        DDataField* field = FindField(function, entry.key);
        assert(field && "a record field the function kind does not have");
        if (field)
            ReadField(message, *field, entry.coding);
    }
    return 1;
}

// Adds the costs of the fields that count to a fixed 2 and the terminal's two record overheads. An
// analog property named "Value" with no IO and a Length of 4 gives 8 for the name (5 + 3), 3 for
// ObjectId and 3 for Length, so 16 before the overheads.
std::uint32_t TOFunction::GetMemorySize(const DBase& function)
{
    const Terminal& terminal = GetTerminal();
    const std::uint32_t ioCost = std::uint32_t(terminal.GetIOReferenceSize()) + 1;
    std::unique_ptr<DBase> fresh;  // made on the first field that is compared with a new function's
    // Compares a field with the same field of a newly created function. When no new function or no
    // such field can be had, the field counts as changed and is charged.
    const auto changed = [&](const DDataField& field, std::string_view key) {
        if (!fresh)
            fresh = function.CreateNew();
        const DDataField* freshField = fresh ? FindField(*fresh, key) : nullptr;
        return !freshField || !field.IsEqual(*freshField);
    };
    std::uint32_t size = 1;
    for (const FunctionCostField& entry : m_kind.costs) {
        const DDataField* field = FindField(function, entry.key);
        if (!field)
            continue;
        switch (entry.cost) {
        case K::TextIfSet: {
            const std::string text = field->GetText();
            size += text.empty() ? 0 : std::uint32_t(text.size()) + 3;
            break;
        }
        case K::IOIfSet: size += HasIO(*field) ? ioCost : 0; break;
        case K::Number: size += 3; break;
        case K::NumberIfSet: size += FieldValue(*field) != 0 ? 3 : 0; break;
        case K::IOIfChanged: size += changed(*field, entry.key) ? ioCost : 0; break;
        case K::NumberIfChanged: size += changed(*field, entry.key) ? 3 : 0; break;
        case K::ChoiceIfChanged: size += changed(*field, entry.key) ? 2 : 0; break;
        }
    }
    return size + 1 + std::uint32_t(terminal.GetRecordOverheadA() + terminal.GetRecordOverheadB());
}

// ---- TOEvent -------------------------------------------------------------------------------------

TOEvent::TOEvent(Terminal& owner) : TOFunction(owner, kEvent)
{
}

// The cast to DEvent is unchecked, so this adapter must be given events only. IO and Parameter
// come straight from the members; other keys go through the general search.
DDataField* TOEvent::FindField(const DBase& function, std::string_view key) const
{
    auto& event = const_cast<DEvent&>(static_cast<const DEvent&>(function));
    if (key == "IO")
        return &event.m_io;
    if (key == "Parameter")
        return &event.m_parameter;
    return TOFunction::FindField(function, key);
}

int TOEvent::WriteFields(TransferMessage& message, DBase& function)
{
    auto& event = static_cast<DEvent&>(function);
    if (!TOFunction::WriteFields(message, event))
        return 0;
    // The macro's number is joined to the word, so a Parameter2 of "12" goes as "MACRO12". The two
    // zeros fill the places of the parameters, keeping three values after the table's fields as
    // for other actions.
    if (event.IsRunMacro())
        return message.PutString(std::string(kMacroPrefix) + event.m_parameter2.GetText()) && message.PutShort(0)
               && message.PutShort(0);
    // An IO condition sends its IO in the parameter's place, so the count of values stays the
    // same.
    const std::string parameter =
        event.IsIOCondition() ? IOToTransferText(GetTerminal(), event.m_io) : event.m_parameter.GetText();
    return message.PutString(event.m_action.GetText()) && message.PutString(parameter)
           && message.PutString(event.m_parameter2.GetText());
}

int TOEvent::ReadFields(TransferMessage& message, DBase& function)
{
    auto& event = static_cast<DEvent&>(function);
    TOFunction::ReadFields(message, event);
    // The action has to be taken first, since its prefix decides how the next two values are
    // understood.
    const std::string action = Text(message);
    if (action.starts_with(kMacroPrefix)) {
        event.SetRunMacroAction();
        event.m_parameter2.SetText(action.substr(kMacroPrefix.size()));
        event.m_parameter.SetText(Text(message));
        // Taken and dropped: the macro's number is already in Parameter2, but the second filler
        // must be consumed so that the next read starts in the right place.
        Text(message);
        return 1;
    }
    event.m_action.SetText(action);
    // Asked only after the table's fields and the action are stored, so the answer depends on the
    // received event and not on what the object held before.
    if (event.IsIOCondition())
        event.m_io.SetTextNormalized(TransferTextToIO(Text(message)));
    else
        event.m_parameter.SetText(Text(message));
    event.m_parameter2.SetText(Text(message));
    return 1;
}

// An event may hold functions of its own. They add a flat 3, however many there are, and only when
// the terminal has an adapter for digital properties.
std::uint32_t TOEvent::GetMemorySize(const DBase& function)
{
    const DFuncContainer* functions = function.GetFuncContainer();
    const bool ownDynamics = functions && functions->GetCount() > 0
                             && GetTerminal().GetAdapter(AdapterKind::DigitalProperty) != nullptr;
    return TOFunction::GetMemorySize(function) + (ownDynamics ? 3 : 0);
}

// ---- Properties, size and move -------------------------------------------------------------------

TODigitalProperty::TODigitalProperty(Terminal& owner) : TOFunction(owner, kDigitalProperty)
{
}

TOAnalogProperty::TOAnalogProperty(Terminal& owner) : TOFunction(owner, kAnalogProperty)
{
}

TOMoveFunc::TOMoveFunc(Terminal& owner) : TOFunction(owner, kMoveFunc)
{
}

TOSizeFunc::TOSizeFunc(Terminal& owner) : TOFunction(owner, kSizeFunc)
{
}

// Origins 1 to 4 become codes 0 to 3; a value outside that range becomes 0, the code of lower
// left.
int TOSizeFunc::OriginToCode(std::uint32_t origin)
{
    return origin >= kOriginLowerLeft && origin <= kOriginLowerRight ? int(origin - 1) : 0;
}

// The inverse of OriginToCode: codes 1 to 3 give origins 2 to 4, while 0 and any other code give
// lower left. The origin is both stored in the field and returned.
std::uint32_t TOSizeFunc::CodeToOrigin(int code, DEnumerated& origin)
{
    const std::uint32_t value = code >= 1 && code <= 3 ? std::uint32_t(code + 1) : kOriginLowerLeft;
    origin.SetValue(value);
    return value;
}

// The origin's code goes last, behind the table's fields. Without an Origin field the result is 0,
// though the other fields have been put by then.
int TOSizeFunc::WriteFields(TransferMessage& message, DBase& function)
{
    const auto* origin = dynamic_cast<const DEnumerated*>(FindField(function, "Origin"));
    return TOFunction::WriteFields(message, function) && origin
           && message.PutShort(OriginToCode(origin->GetValue()));
}

int TOSizeFunc::ReadFields(TransferMessage& message, DBase& function)
{
    TOFunction::ReadFields(message, function);
    std::int32_t code = 0;
    // Taken even if the function has no Origin field, so the message still moves past the code.
    message.GetLong(code);
    if (auto* origin = dynamic_cast<DEnumerated*>(FindField(function, "Origin")))
        CodeToOrigin(code, *origin);
    return 1;
}

// Registers each adapter class under its name, the function container's included. A further
// function adapter needs its own row here to be created by name.
void InstallFunctionAdapters(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOEvent", &CreateAdapter<TOEvent>},
        {"TODigitalProperty", &CreateAdapter<TODigitalProperty>},
        {"TOAnalogProperty", &CreateAdapter<TOAnalogProperty>},
        {"TOSizeFunc", &CreateAdapter<TOSizeFunc>},
        {"TOMoveFunc", &CreateAdapter<TOMoveFunc>},
        {"TOFuncContainer", &CreateAdapter<TOFuncContainer>},
    };
    AddAdapterCreators(creators, rows);
}
