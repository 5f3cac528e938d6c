/*
 * Converts between project values and the texts and codes held in transfer records: I/O references
 * with their flag, yes/no letters, patterns, alignments and controller drivers. The Write
 * functions put a reference into a TransferMessage and the Read functions take it out again.
 * Whether the flag travels as a number, as an "R" or as a data type depends on the terminal and on
 * the type names the driver gives, so a reader has to test the same conditions as its writer.
 * Apart from a constant table of driver rows, nothing is kept between calls.
 */
#include "model/TransferValues.h"

#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "platform/Profile.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace {

constexpr std::uint32_t kPatternSolid = 1;
constexpr std::uint32_t kPatternDashed = 2;
constexpr std::uint32_t kAdjustRight = 1;
constexpr std::uint32_t kAdjustLeft = 2;
constexpr std::uint32_t kAdjustCenter = 3;
constexpr std::uint32_t kFlagNumber = 4;

// The first character of an address, then the number behind it read in one base and written in
// the other; digits stop at the first character that is not one of the base.
std::string Rebase(std::string_view text, int from, int to)
{
    if (text.empty())
        return {};
    // strtoul needs a terminated string, which a string_view does not promise, hence the copy.
    // From octal to hexadecimal "X20" is read as 16 and becomes "X10"; a lone "X" reads as 0 and
    // becomes "X0". Text behind the last valid digit is dropped.
    const std::string digits(text.substr(1));
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, from);
    std::array<char, 32> buffer{};
    // to_chars writes lowercase letters and no terminator, so the end pointer marks the length:
    // octal "X17" gives "Xf". Even a 64-bit value in octal needs only 22 of the 32 characters.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, to).ptr;
    return std::string(1, text.front()) + std::string(buffer.data(), end);
}

bool IsBase16(const DIOValue& io)
{
    return io.GetAddressBase() == 16;
}

bool HasFlaggedTypeName(const DIOValue& io)
{
    // An empty name means that the driver has no flagged type, and the flag then has to travel as
    // an "R" suffix.
    std::string name, description;
    io.GetDatatypeString(kFlaggedDataType, name, description);
    return !name.empty();
}

// The reference's text with the flag as the "R" suffix, or built with the flagged data type.
std::string EdgeText(const Terminal& terminal, const DIOValue& io, bool flag)
{
    if (!flag)
        return IOToTransferText(terminal, io);
    if (!HasFlaggedTypeName(io))
        return IOToTransferText(terminal, io) + "R";
    DIOValue flagged(io);
    flagged.SetDataType(kFlaggedDataType);
    return IOToTransferText(terminal, flagged);
}

bool EndsWithR(std::string_view text)
{
    return !text.empty() && text.back() == 'R';
}

struct DriverRow
{
    int code;
    DriverNames names;
};

const std::array<DriverRow, 7>& DriverRows()
{
    // DriverNamesFromCode takes the row at index 1, that of code 2, as its fallback, so the row
    // must keep its place. Code 7 has no row.
    static const std::array<DriverRow, 7> rows = {{
        {1, {"FXCPU32", "Orlan FX CPU", "OrlanFXn"}},
        {2, {"ACPU32", "Orlan A CPU", "OrlanA"}},
        {3, {"C2432", "Orlan A C24", "OrlanA"}},
        {4, {"S5PG32", "SIS5PG", "S5PG_GER"}},
        {5, {"S7DP32", "SIS7DP", "S7_SIMATIC"}},
        {6, {"DF132", "Allen Bradley DF1", "MicroLogix"}},
        {8, {"QCPU32", "Orlan Q CPU", "Orlan_QnA"}},
    }};
    return rows;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool IsOctalTranslation()
{
    return Profile::GetInt("Settings", "OctalTranslation", 0) != 0;
}

std::string IOToTransferText(const Terminal& terminal, const DIOValue& io)
{
    if (terminal.UsesFormattedIO())
        return io.FormatAddress(true);
    std::string base, name;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    io.SplitAddress(base, dataType, indexRegister, name);
    // The base is tested before the setting, so the profile is read only for addresses counted in
    // base 16.
    if (!base.empty() && IsBase16(io) && IsOctalTranslation())
        return Rebase(base, 8, 16);
    return base;
}

std::string TransferTextToIO(std::string_view text)
{
    std::string result(text);
    if (result.empty())
        return result;
    // The scratch value parses the text as it came, to learn the controller and address base
    // before the text is changed.
    DIOValue scratch;
    scratch.SetText(result);
    const std::size_t at = result.find('@');
    if (at == std::string::npos && scratch.GetController() == 1)
        result += "@1";
    if (IsBase16(scratch) && IsOctalTranslation()) {
        // Rebase would stop at the "@" and lose the suffix, so the address is converted alone and
        // the suffix put back. With translation on, a base-16 "X10" on controller 1 becomes
        // "X10@1" and then "X20@1".
        const std::size_t suffix = result.find('@');
        const std::string address = result.substr(0, suffix);
        result = Rebase(address, 16, 8) + (suffix == std::string::npos ? std::string() : result.substr(suffix));
    }
    return result;
}

int WriteIOField(TransferMessage& message, const Terminal& terminal, const DIOValue& io, const DBoolean& flag)
{
    // The && stops at the first field that does not fit, so no number is written behind a failed
    // reference.
    if (!terminal.UsesFormattedIO())
        return message.PutString(IOToTransferText(terminal, io)) && message.PutShort(flag.GetValue() ? kFlagNumber : 0);
    // The flag is already in the text here; the 0 keeps the number of fields the same as on the
    // older models.
    return message.PutString(EdgeText(terminal, io, flag.GetValue())) && message.PutShort(0);
}

int ReadIOField(TransferMessage& message, const Terminal& terminal, DIOValue& io, DBoolean& flag)
{
    std::string text;
    if (!message.GetString(text))
        return 1;
    std::uint32_t number = 0;
    // The number field follows an empty reference too.
    if (message.WasFieldEmpty() || text.empty()) {
        // The number is read and dropped so that the next read starts at the following field.
        message.GetUInt(number);
        return 1;
    }
    if (!terminal.UsesFormattedIO()) {
        io.SetTextNormalized(text);
        // A missing or empty number leaves the flag as it was; otherwise any nonzero number sets
        // it, not just 4.
        if (message.GetUInt(number) && !message.WasFieldEmpty())
            flag.SetValue(number != 0);
        return 1;
    }
    // The driver is asked through io as it stands before the new text is stored.
    if (!HasFlaggedTypeName(io)) {
        if (text.size() > 1) {
            flag.SetValue(EndsWithR(text));
            if (EndsWithR(text))
                text.pop_back();
        }
        io.SetTextNormalized(text);
    } else {
        io.SetTextNormalized(text);
        // The flag follows from the data type that the new text resolved to, so the text has to be
        // stored first.
        flag.SetValue(io.GetDataType() == kFlaggedDataType);
    }
    message.GetUInt(number);
    return 1;
}

int WriteIOFieldWithEdge(TransferMessage& message, const Terminal& terminal, const DIOValue& io,
                         const DBoolean& flag)
{
    return message.PutString(EdgeText(terminal, io, flag.GetValue()));
}

int ReadIOFieldWithEdge(TransferMessage& message, DIOValue& io, DBoolean& flag)
{
    std::string text;
    if (!message.GetString(text) || message.WasFieldEmpty() || text.empty())
        return 1;
    if (!HasFlaggedTypeName(io)) {
        const bool set = EndsWithR(text);
        flag.SetValue(set);
        // The suffix is cut before the conversion, since the "R" is not part of the address.
        if (set)
            text.pop_back();
        io.SetTextNormalized(TransferTextToIO(text));
    } else {
        io.SetTextNormalized(TransferTextToIO(text));
        flag.SetValue(io.GetDataType() == kFlaggedDataType);
    }
    return 1;
}

std::string BoolFieldToYN(const DBoolean& field)
{
    return BoolToYN(field.GetValue() ? 1 : 0);
}

std::string BoolToYN(int value)
{
    return value ? "Y" : "N";
}

bool YNToBool(std::string_view text)
{
    return !text.empty() && (text.front() == 'Y' || text.front() == 'y');
}

int PatternToTransferCode(std::uint32_t pattern)
{
    return pattern == kPatternDashed ? 1 : 0;
}

std::uint32_t TransferCodeToPattern(int code, DEnumerated& field)
{
    return field.SetValue(code == 1 ? kPatternDashed : kPatternSolid);
}

int AdjustToTransferCode(std::uint32_t adjust, bool leftFirst)
{
    if (adjust == kAdjustCenter)
        return 1;
    // Any value other than right and center counts as left. With leftFirst, right gives 2 and left
    // 0; without it they swap.
    const bool right = adjust == kAdjustRight;
    return leftFirst ? (right ? 2 : 0) : (right ? 0 : 2);
}

std::uint32_t TransferCodeToAdjust(int code, DEnumerated& field, bool leftFirst)
{
    if (code == 1)
        return field.SetValue(kAdjustCenter);
    // Code 0 is the first side and any other code but 1 the second. Code 0 with leftFirst gives
    // left, code 2 with leftFirst gives right, and without leftFirst both turn round.
    const bool first = code == 0;
    return field.SetValue(first == leftFirst ? kAdjustLeft : kAdjustRight);
}

int DriverCodeFromName(std::string_view name)
{
    // Several names may share a code, so the way back through DriverNamesFromCode can give another
    // name: "ADP32" gives 2, which returns "ACPU32".
    static constexpr std::pair<std::string_view, int> kNames[] = {
        {"FXCPU32", 1}, {"ACPU32", 2}, {"ADP32", 2}, {"C2432", 3}, {"QCPU32", 8},
        {"S7DP32", 5},  {"S5DP32", 4}, {"S5PG32", 4}, {"DF132", 6},
    };
    for (const auto& [id, code] : kNames)
        if (EqualNoCase(name, id))
            return code;
    return 0;
}

int DriverNamesFromCode(int code, DriverNames& names)
{
    names = DriverRows()[1].names;
    for (const DriverRow& row : DriverRows())
        if (row.code == code && code != 2)
            names = row.names;
    return 0;
}
