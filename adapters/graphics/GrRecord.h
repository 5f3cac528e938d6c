#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DBase;
class DDataField;
class DGrObject;
class DIOValue;
class Terminal;
class TransferMessage;

// The graphic adapters describe their records, defaults and counted sizes as tables of these rows;
// the functions here walk them, so that every kind and family variant shares one writer, one reader
// and one counter.

// What one field of a graphic record carries.
enum class GrSource : std::uint8_t {
    Field,                   // the object's field of the key: a number, switch or choice; an address as text
    X, Y, Right, Bottom,     // the object's rectangle
    HalfWidth, HalfHeight,   // width and height div 2, at least 1
    CentreX, CentreY,        // (x + right) div 2, (y + bottom) div 2
    XLess1, YLess1,          // x - 1, y - 1
    StartX, StartY, EndX, EndY,  // a line's end points
    Dashed,                  // 1 when "Pattern" is dashed, else 0
    IOType,                  // the model's I/O type code of the address of the key
    Reserved,                // always empty
    Computed,                // a value the adapter computes (an area, a layout's font): slot of the row
    SizeRight, SizeBottom,   // x + "xSize" - 1 and y + "ySize" - 1; 0 for a stored size of 0
    HexText,                 // the text field of the key, hexadecimal digits, as their value
    // The text kinds' fields.
    FontCode,                // the model's code of the "Font" field
    AdjustCode,              // the "Adjust" field as a text record's alignment code (left 0, centre 1, right 2)
    CharCount,               // the object's character count; read and dropped
    One, Zero,               // always 1, always 0; read and dropped
    BgColorOr254,            // "BgColor" where it applies, else 254 (no background); read into "BgColor"
    // Only on models with scalable fonts: the right and bottom edges (they size an object in the
    // resizable font when both are non-zero), a 0 that is read and dropped, and the font's style byte.
    ScalableRight, ScalableBottom, ScalableZero, StyleByte,
};

enum class GrForm : std::uint8_t { Signed, Unsigned, Text, Double };

// A choice that travels as a small code: value to code by the pairs, any other value gives
// otherCode; back, any code not in the pairs gives otherValue.
struct GrCodePair
{
    std::int32_t value;
    std::int32_t code;
};
struct GrCodeMap
{
    std::span<const GrCodePair> pairs;
    std::int32_t otherCode;
    std::int32_t otherValue;

    std::int32_t ToCode(std::int64_t value) const;
    std::int32_t ToValue(std::int64_t code) const;
};

struct GrRecordField
{
    GrSource source;
    GrForm form = GrForm::Signed;
    const char* key = nullptr;
    // Sent empty when it equals the value of a default object of the kind (an address, its type
    // code and a hexadecimal text are compared as the texts of the key's field).
    bool differential = false;
    // The field's value travels as this code (Field rows).
    const GrCodeMap* codes = nullptr;
    // Computed rows: the index into the adapter's computed values.
    std::uint8_t slot = 0;
};

// How the reader turns the geometry fields back into the object's rectangle.
struct GrReadRule
{
    // Empty fields keep the values the object holds (the J-series readers, after the defaults);
    // else an empty or missing field counts as 0.
    bool keepsEmpty = false;
    // Width and height from the half sizes: 2 x half + 1 (odd) or 2 x half (even).
    bool oddHalves = false;
    // How many leading fields count in the reader's result (-1: all).
    int countedReads = -1;
};

// Writes the fields in order; 0 at the first one that does not fit, 1 when all did. A differential
// field is compared with reference (none: never empty). Computed rows take computed[slot].
int WriteGrRecord(TransferMessage& message, const Terminal& terminal, DGrObject& object,
                  std::span<const GrRecordField> record, DGrObject* reference = nullptr,
                  std::span<const std::int64_t> computed = {});
// Reads the fields in order and stores them by the rule. read is the logical and of the field reads.
// Computed rows are handed back in computed[slot] (left as they are when the field came empty).
void ReadGrRecord(TransferMessage& message, const Terminal& terminal, DGrObject& object,
                  std::span<const GrRecordField> record, const GrReadRule& rule, int& read,
                  std::span<std::int64_t> computed = {});

// The value of a field of a new object, by key; kDefaultFgColor and its siblings stand for the
// model's default colours.
struct GrDefault
{
    const char* key;
    std::int32_t value;
};
inline constexpr std::int32_t kDefaultFgColor = -1;
inline constexpr std::int32_t kDefaultBgColor = -2;
inline constexpr std::int32_t kDefaultOnColor = -3;
inline constexpr std::int32_t kDefaultOffColor = -4;
inline constexpr std::int32_t kDefaultFillColor = -5;
inline constexpr std::int32_t kDefaultNeedleColor = -6;
inline constexpr std::int32_t kDefaultButtonColor = -7;
void ApplyGrDefaults(DBase& object, const Terminal& terminal, std::span<const GrDefault> defaults);

// One term of a size counted against a default object: the field of the key costs its unit when it
// differs and applies on the model.
// Small costs 2 bytes, Word 3, Number (a floating-point value) 5, Text its transfer text and 3.
enum class GrCostUnit : std::uint8_t { Coordinate, IOReference, Color, Small, Word, Number, Text };
struct GrCost
{
    const char* key;
    GrCostUnit unit;
};
// Small costs 2 bytes, Word 3, Name the text's length and 3.
// 1, the costs of the fields that differ from reference, dynamicsCost when the model has digital
// dynamics and the object has functions, then the two record overheads and 1.
std::uint32_t CountGrSize(const Terminal& terminal, const DBase& object, const DBase& reference,
                          std::span<const GrCost> costs, std::uint32_t dynamicsCost);
// What the scalable-font fields of a text object cost where they differ from reference, on models
// with scalable fonts: width and height a coordinate each, the style byte 2, a non-zero character
// count 2.
std::uint32_t CountScalableSize(const Terminal& terminal, const DGrObject& object, const DGrObject& reference,
                                std::uint32_t charCount);
// The bytes of the record overheads and, on a model with digital dynamics, its allowance of 2.
std::uint32_t GrRecordOverhead(const Terminal& terminal);

// The field of an object by its key, at any class level; null when it has none.
DDataField* GrFieldOfKey(const DBase& object, std::string_view key);
// The value of an object's number field by its key: a real as it is, any other field as its
// terminal value; 0 when it has none.
double GrNumberOfKey(const DBase& object, std::string_view key);

// The number a graphic record carries after an I/O address, from the data type the controller
// driver reports for it: 8 gives 1, 16 and 32 give 2, 64 gives 3, 128 gives 7, 256 gives 8, any
// other 0. The models that take driver-formatted addresses always give 0.
int GetIOTypeCode(const Terminal& terminal, const DIOValue& io);
// The reverse on upload: the code's data type set on the address; nothing on the models that
// always give 0, for code 0 or where the driver cannot rebuild the address. Returns 1.
int SetIOTypeFromCode(const Terminal& terminal, DIOValue& io, int code);
// The tag that begins an object's graphic record: its adapter's record tag for the object (the
// oldest graphic family tags a filled rectangle "FS" and a filled ellipse "FC"); empty without
// adapter.
std::string GetRecordTagOfObject(Terminal& terminal, const DBase& object);
