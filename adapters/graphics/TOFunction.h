#pragma once

#include "adapters/core/TObject.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class DEnumerated;

// How a field of a function goes into its record.
enum class FunctionCoding : std::uint8_t {
    Text,      // the text as it stands
    IO,        // the address's transfer text
    Unsigned,  // a 16-bit number
    Signed,    // a signed 16-bit number
};

// What a field of a function costs in terminal memory.
enum class FunctionCost : std::uint8_t {
    TextIfSet,        // its length + 3 when not empty
    IOIfSet,          // an I/O reference + 1 when it holds an address
    Number,           // 3, whatever it holds
    NumberIfSet,      // 3 when not 0
    IOIfChanged,      // an I/O reference + 1 when it differs from a new function's
    NumberIfChanged,  // 3 when it differs from a new function's
    ChoiceIfChanged,  // 2 when it differs from a new function's
};

struct FunctionRecordField
{
    std::string_view key;
    FunctionCoding coding;
};

struct FunctionCostField
{
    std::string_view key;
    FunctionCost cost;
};

// One kind of function: its record tag, the fields of its record in order and what it costs.
struct FunctionKind
{
    std::string_view tag;
    std::span<const FunctionRecordField> record;
    std::span<const FunctionCostField> costs;
};

// The adapter of one kind of an object's dynamics (an event, a property, a size or a move
// function). Each function is a record of its own after its object's record: the group end that
// closes the record before it, the kind's tag, then the fields of the kind's table.
class TOFunction : public TObject
{
public:
    TOFunction(Terminal& owner, const FunctionKind& kind) : TObject(owner), m_kind(kind) {}

    int WriteObject(TransferMessage& message, DBase& function) override;
    // The graphic block's reader has taken the tag that chose this adapter.
    int ReadObject(TransferMessage& message, DBase& function) override;
    // 1 + the costs of the kind's fields + 1 + the two record overheads.
    std::uint32_t GetMemorySize(const DBase& function) override;
    std::string GetKindTag() const override { return std::string(m_kind.tag); }

    // The fields after the tag; 0 at the first one that does not fit.
    virtual int WriteFields(TransferMessage& message, DBase& function);
    // Every field is stored, an empty one as 0 or empty text. Always 1.
    virtual int ReadFields(TransferMessage& message, DBase& function);

protected:
    // The function's field of that key; null when its kind has none.
    virtual DDataField* FindField(const DBase& function, std::string_view key) const;

    int WriteField(TransferMessage& message, const DDataField& field, FunctionCoding coding) const;
    void ReadField(TransferMessage& message, DDataField& field, FunctionCoding coding) const;

private:
    const FunctionKind& m_kind;
};

// Events also go out from macros, where they have no object and carry ObjectId 0. Fields 4 to 6
// depend on the action: a macro call, an I/O action or any other.
class TOEvent : public TOFunction
{
public:
    explicit TOEvent(Terminal& owner);

    int WriteFields(TransferMessage& message, DBase& function) override;
    int ReadFields(TransferMessage& message, DBase& function) override;
    // Also 3 when the model has digital dynamics and the event carries functions of its own.
    std::uint32_t GetMemorySize(const DBase& function) override;

protected:
    // "IO" and "Parameter" whatever the action (the event's field table holds one of them).
    DDataField* FindField(const DBase& function, std::string_view key) const override;
};

class TODigitalProperty : public TOFunction
{
public:
    explicit TODigitalProperty(Terminal& owner);
};

class TOAnalogProperty : public TOFunction
{
public:
    explicit TOAnalogProperty(Terminal& owner);
};

// The last field is the corner the size is measured from, as a code of its own.
class TOSizeFunc : public TOFunction
{
public:
    explicit TOSizeFunc(Terminal& owner);

    int WriteFields(TransferMessage& message, DBase& function) override;
    int ReadFields(TransferMessage& message, DBase& function) override;

    // "Origin" 1 to 4 (LowerLeft, UpperLeft, UpperRight, LowerRight) gives 0 to 3; other values 0.
    static int OriginToCode(std::uint32_t origin);
    // Code 1 to 3 gives "Origin" 2 to 4, any other code LowerLeft (1); stored and returned.
    static std::uint32_t CodeToOrigin(int code, DEnumerated& origin);
};

class TOMoveFunc : public TOFunction
{
public:
    explicit TOMoveFunc(Terminal& owner);
};

// Adds the creators of the dynamics adapters.
void InstallFunctionAdapters(NamedCreators<AdapterCreator>& creators);
