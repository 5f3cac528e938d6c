/*
 * Provides the choice lists of key functions and I/O events, checks security levels against the
 * current terminal and works out which fields a key has. The value of type steers
 * KeyFunctionFields: it decides which fields Select offers, what FunctionText appends and what
 * IsEquivalent compares. Old Key sections are read into the same fields, with special words in the
 * IO entry turned into functions.
 */
#include "model/ItemFields.h"

#include "core/Validation.h"
#include "model/LegacySection.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <string>
#include <string_view>

namespace {

// The entries are not in numeric order, so a place in the list is not a function number: place 1,
// counted from zero, holds 16. ReadLegacyKeySection repeats the numbers 2, 3 and 4 as constants,
// which must agree with this table.
constexpr EnumEntry kKeyFunctions[] = {
    {1, "I/O", 24000},          {16, "RecRead", 24001},        {17, "RecWrite", 24002},
    {18, "RecDelete", 24003},   {34, "RecAppend", 24004},      {13, "Login", 24005},
    {14, "Logout", 24006},      {15, "LogSet", 24007},         {3, "PageUp", 24008},
    {4, "PageDown", 24009},     {19, "ZoomUp", 24010},         {20, "ZoomDown", 24011},
    {26, "RecToCard", 24012},   {27, "RecFromCard", 24013},    {28, "RecDeleteCard", 24014},
    {29, "ProjToCard", 24015},  {30, "ProjFromCard", 24016},   {31, "ProjDeleteCard", 24017},
    {5, "AlarmAck", 24018},     {6, "AlarmList", 24019},       {25, "AlarmInfo", 24020},
    {23, "List", 24021},        {2, "Return", 24022},          {8, "Main", 24023},
    {11, "BlockJump", 24024},   {9, "Increment", 24025},       {10, "Decrement", 24026},
    {12, "Momentary", 24027},   {24, "Set", 24028},            {7, "Info", 24029},
    {21, "Enter", 24030},       {22, "Diag", 24031},           {32, "Connect", 24032},
    {33, "Disconnect", 24033},  {35, "Macro", 24034},          {36, "RecCD", 24035},
    {37, "RecMD", 24036},       {38, "RecDD", 24037},
};

constexpr EnumEntry kIOEventTypes[] = {
    {1, "Momentary", 24040}, {2, "Toggle", 24041},    {3, "Set", 24042},       {4, "Reset", 24043},
    {5, "Grouped", 24044},   {6, "SetAnalog", 24045}, {7, "IncAnalog", 24046}, {8, "DecAnalog", 24047},
};

} // namespace

EnumArray KeyFunctionChoices()
{
    return kKeyFunctions;
}

EnumArray IOEventTypeChoices()
{
    return kIOEventTypes;
}

// The model names its security-level descriptor in its variant table; the table decides while the
// descriptor itself is not built.
bool HasSecurityLevels()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasAdapterKind(AdapterKind::SecurityLevel);
}

int ValidateSecurityLevel(std::uint32_t level)
{
    const Terminal* terminal = GetCurrentTerminal();
    // HasSecurityLevels is true only with a current terminal, so the pointer is not null in the
    // first branch. Without security levels even level 0 gives kErrSecurityLevel.
    return HasSecurityLevels() ? terminal->ValidateSecurityLevel(int(level)) : kErrSecurityLevel;
}

bool SecurityLevelField::IsAvailable() const
{
    return HasSecurityLevels();
}

bool SecurityLevelField::IsInRange(std::uint32_t level) const
{
    return GetValidationText(ValidateSecurityLevel(level));
}

bool KeyFunctionFields::Select(int index, FieldRef& ref) const
{
    const std::uint32_t function = type.GetValue();
    // I/O, block jump and the functions with a value share one place in the list below; for the
    // others it stays null.
    DDataField* functionField = function == kKeyFunctionIO          ? &io
                                : function == kKeyFunctionBlockJump ? &blockNo
                                : usesValue(function)               ? &value
                                                                    : nullptr;
    const bool eventValueApplies = function == kKeyFunctionIO && HasEventValue(ioEventType.GetValue());
    // Places are fixed: a field that does not apply leaves a null behind, so the event value sits
    // at 5 whatever the function is.
    DDataField* const fields[] = {&no, &type, &securityLevel, &ioEventType, functionField,
                                  eventValueApplies ? &eventValue : nullptr};
    // The second test turns a place holding null into false.
    return ref.Select(fields, index) && ref.field;
}

// Builds "type event: value" for an I/O key; the event part needs ioEventType to be available, and
// the value part an event that has a value.
std::string KeyFunctionFields::FunctionText() const
{
    std::string text = type.GetText();
    if (type.GetValue() == kKeyFunctionIO && ioEventType.IsAvailable()) {
        text.append(" ").append(ioEventType.GetText());
        if (HasEventValue(ioEventType.GetValue()))
            text.append(": ").append(eventValue.GetText());
    }
    return text;
}

// The key number is left out, so keys with different numbers can be equivalent. For functions such
// as PageUp, the same function and security level are enough.
bool KeyFunctionFields::IsEquivalent(const KeyFunctionFields& other) const
{
    const std::uint32_t function = type.GetValue();
    if (function != other.type.GetValue() || !securityLevel.IsEqual(other.securityLevel))
        return false;
    if (function == kKeyFunctionBlockJump)
        return blockNo.IsEqual(other.blockNo);
    if (function == kKeyFunctionIO || function == kKeyFunctionIncrement || function == kKeyFunctionDecrement)
        return io.IsEqual(other.io);
    return true;
}

int KeyFunctionFields::ReadLegacyKeySection(TextFormFile& file) const
{
    constexpr std::uint32_t kReturn = 2;
    constexpr std::uint32_t kPageUp = 3;
    constexpr std::uint32_t kPageDown = 4;
    // Entry names match in upper or lower case, and names other than KeyName and IO are passed
    // over.
    return ReadLegacySection(file, "Key", [this](std::string_view name, const std::string& text) {
        if (AnsiEqualsNoCase(name, "KeyName")) {
            no.SetText(std::to_string(FirstNumberIn(text)));
        } else if (AnsiEqualsNoCase(name, "IO")) {
            // These comparisons are exact, so "pgup" does not count as PageUp but becomes the io
            // text of an I/O key.
            const std::uint32_t function = text == "PGUP"   ? kPageUp
                                           : text == "PGDN" ? kPageDown
                                           : text == "RET"  ? kReturn
                                                            : kKeyFunctionIO;
            // For the three special words type alone is set, and io keeps its former content.
            type.SetValue(function);
            if (function == kKeyFunctionIO)
                io.SetText(text);
        }
    });
}
