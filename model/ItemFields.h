#pragma once

#include "core/DBase.h"
#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DMultiLangString.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/DWString.h"

#include <cstdint>

class TextFormFile;

// Field kinds shared by the project items.

// The kinds that hold a controller I/O address, a text that may live in the text library and a
// 16-bit text.
using IOValueKind = DIOValue;
using MultiLangKind = DMultiLangString;
using WideTextKind = DFTextW;

// A kind that also answers one more kind code (a block number is a DUnsigned of kind 15 ...).
template <class Kind, int KindCode>
class DKindField : public Kind
{
public:
    using Kind::Kind;
    bool IsKindOf(int kind) const override { return kind == KindCode || Kind::IsKindOf(kind); }
};

using BlockNoKind = DKindField<DUnsigned, kKindBlockNo>;
using KeyTypeKind = DKindField<DEnumerated, kKindKeyType>;

// The security level an operator needs (0..8); it exists where the model has security levels,
// which judge its values.
class SecurityLevelField : public DKindField<DUnsigned, kKindSecurityLevel>
{
public:
    SecurityLevelField() : DKindField("SecurityLevel") {}
    bool IsAvailable() const override;
    bool IsInRange(std::uint32_t level) const override;
};

// Whether the current model has security levels, and the validation code of a level on it (1035
// without them).
bool HasSecurityLevels();
int ValidateSecurityLevel(std::uint32_t level);

// A name: a text whose key is "Name" unless the owner gives another; owners limit its length.
class DFName : public DString
{
public:
    explicit DFName(const char* keyName = "Name", std::size_t maxLength = 0) : DString(keyName, maxLength) {}
    bool IsKindOf(int kind) const override { return kind == kKindName || DString::IsKindOf(kind); }
};

// A time span written "hh:mm:ss"; the owner's field gives the key.
class DFTimeHMS : public DString
{
public:
    using DString::DString;
};

// The function a key or a macro step performs, in the order the choices are offered.
EnumArray KeyFunctionChoices();
// How a key or step drives its signal; 6 to 8 are the analog events.
EnumArray IOEventTypeChoices();

// The function types the items refer to by number.
enum KeyFunction : std::uint32_t {
    kKeyFunctionIO = 1,
    kKeyFunctionIncrement = 9,
    kKeyFunctionDecrement = 10,
    kKeyFunctionBlockJump = 11,
    kKeyFunctionSet = 24,
    kKeyFunctionMacro = 35,
};

// The fields a key and a macro step share. Position 4 holds the field the function uses (the
// address, the block or the value) and position 5 the event value of an I/O with a grouped or
// analog event; other functions end the list earlier. Fields left out keep their values.
struct KeyFunctionFields
{
    DDataField& no;
    DEnumerated& type;
    DDataField& securityLevel;
    DEnumerated& ioEventType;
    DDataField& io;
    DDataField& blockNo;
    DDataField& value;
    DDataField& eventValue;
    bool (*usesValue)(std::uint32_t type);

    bool Select(int index, FieldRef& ref) const;
    // One definition of the older import text: 0 unless the file stands before a "Key" section.
    // "KeyName" gives the number (its first digits); "IO" the function ("PGUP", "PGDN", "RET",
    // else I/O with that address).
    int ReadLegacyKeySection(TextFormFile& file) const;
    // Same function; the same block for a jump, the same address for I/O, increment and
    // decrement; the same security level.
    bool IsEquivalent(const KeyFunctionFields& other) const;
    // The function's text; an I/O adds its event and, where the event carries one, ": " and the
    // event value.
    std::string FunctionText() const;
};

// The I/O event types 5 to 8 (grouped and the analog events) carry an event value.
inline bool HasEventValue(std::uint32_t ioEventType)
{
    return ioEventType >= 5 && ioEventType <= 8;
}
