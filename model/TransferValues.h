#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DBoolean;
class DEnumerated;
class DIOValue;
class Terminal;
class TransferMessage;

// How records carry I/O references, yes/no flags and a few enumerated values, shared by every
// adapter so that one reference has one text form in all records of a terminal family.

// The reference's text in a record of the terminal: the driver-formatted address with its "@"
// controller suffix, or on the older models the split address part, re-based from octal to
// hexadecimal when octal translation is on and the driver counts the address in base 16.
std::string IOToTransferText(const Terminal& terminal, const DIOValue& io);
// The text to store into an I/O field from a record: an address without suffix that resolves to
// controller 1 is pinned to it with "@1"; with octal translation, a base-16 address is turned
// back into octal, keeping its "@" suffix.
std::string TransferTextToIO(std::string_view text);
// The "Settings"/"OctalTranslation" user setting.
bool IsOctalTranslation();

// An I/O reference with its one-bit flag, and the number field behind them. Older models: the
// reference, then 4 or 0 for the flag. Formatted models: the reference with an "R" appended for a
// set flag, or, when the driver names data type 0x40000, the reference rebuilt with that data type
// (on a copy: the project is left as it is); then 0. Nonzero when every field fitted.
int WriteIOField(TransferMessage& message, const Terminal& terminal, const DIOValue& io, const DBoolean& flag);
// Reads back what WriteIOField wrote; a missing or empty field leaves its data unchanged. Returns 1.
int ReadIOField(TransferMessage& message, const Terminal& terminal, DIOValue& io, DBoolean& flag);
// The reference with its flag as the "R" suffix or the 0x40000 data type, on every model, no
// number field behind it.
int WriteIOFieldWithEdge(TransferMessage& message, const Terminal& terminal, const DIOValue& io,
                         const DBoolean& flag);
int ReadIOFieldWithEdge(TransferMessage& message, DIOValue& io, DBoolean& flag);

// The data type a driver may name for a reference with its flag set.
constexpr std::uint32_t kFlaggedDataType = 0x40000;

// Yes/no letters.
std::string BoolFieldToYN(const DBoolean& field);
std::string BoolToYN(int value);
bool YNToBool(std::string_view text);

// Line pattern (Solid 1, Dashed 2): 1 for Dashed, else 0; back: 1 gives Dashed, anything else Solid.
int PatternToTransferCode(std::uint32_t pattern);
std::uint32_t TransferCodeToPattern(int code, DEnumerated& field);

// Text alignment (Right 1, Left 2, Center 3): with leftFirst 0 left, 1 center, 2 right; without it
// 0 right, 1 center, 2 left.
int AdjustToTransferCode(std::uint32_t adjust, bool leftFirst);
std::uint32_t TransferCodeToAdjust(int code, DEnumerated& field, bool leftFirst);

// The controller driver codes of the older setup records.
struct DriverNames
{
    std::string id;
    std::string description;
    std::string protocol;
};
// 0 for a name not known; compared without regard to case.
int DriverCodeFromName(std::string_view name);
// Unknown codes give the row of code 2. Returns 0.
int DriverNamesFromCode(int code, DriverNames& names);
