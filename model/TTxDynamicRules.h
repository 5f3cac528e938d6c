#pragma once

#include "terminals/AdapterKind.h"

#include <cstddef>
#include <cstdint>

class DDataField;
class DTxFieldObject;

// What the adapter of a text-dynamic kind decides on a terminal family: which fields it offers,
// which values and objects pass, the fields' defaults and the object's terminal memory. An adapter
// variant derives from TObject and from this class; one that does not answers as the base adapter
// of its kind, which is what this class answers from the kind's field table.
class TTxDynamicRules
{
public:
    explicit TTxDynamicRules(std::uint32_t memorySize = 0) : m_memorySize(memorySize) {}
    virtual ~TTxDynamicRules() = default;

    virtual bool IsFieldOffered(const DTxFieldObject& object, int field) const;
    // Validation code of a temporary field holding a value for field `field`.
    virtual int ValidateField(const DTxFieldObject& object, int field, const DDataField& candidate) const;
    // The longest text of a text field.
    virtual std::size_t GetMaxTextLength(const DTxFieldObject& object, int field) const;
    virtual void SetDefaults(DTxFieldObject& object) const;
    // The kind's check of the whole object: the first failing code and its field, or 0.
    virtual int ValidateObject(const DTxFieldObject& object, int& badField) const;
    virtual std::uint32_t GetMemorySize(const DTxFieldObject&) const { return m_memorySize; }
    // The characters a block number takes in the edit of a kind that jumps to a block; 0 for the
    // kinds without one.
    virtual std::uint32_t GetBlockNoTextLimit() const { return 0; }

    // The base adapter of each kind.
    static const TTxDynamicRules* Base(int adapterKind);

protected:
    // The field's own check in the kind's object check.
    int CheckField(const DTxFieldObject& object, int field) const;

private:
    std::uint32_t m_memorySize;
};

// How far "Positions" goes on a variant.
enum class TxPositionsLimit : std::uint8_t {
    Kind,     // the kind's own: the columns (numeric), columns x rows (bar, text), 150 or 40 (library text)
    Thirty,   // 30 characters
    Columns,  // the display's text columns
};

// What a family variant of a text dynamic's adapter answers, as data: the fields it offers, its
// limits and its defaults. The checks' order and the object checks belong to the kind.
struct TxRules
{
    AdapterKind kind;
    std::uint32_t memorySize = 0;    // the old families' bytes in terminal memory
    bool securityLevel = false;      // "SecurityLevel" offered
    bool zeroFill = false;           // "ZeroFill" offered
    bool indexRange = false;         // "StartIndex" and "EndIndex" offered (without touch keys)
    bool wordSignals = false;        // one analog signal chooses the text; only it is checked
    bool noMan = false;              // "Man" not offered
    bool noScaling = false;          // "Gain", "Offset" and "Decimals" not offered
    std::size_t textLength = 7;      // the texts' limit; 0 the display's columns
    TxPositionsLimit positions = TxPositionsLimit::Kind;
    std::uint32_t positionsDefault = 0;  // 0: the kind's
};

// What the text multiple-choice adapter of a model tells the property sheet launcher: the number of
// choices its text multiple choice takes. The sheet opens only from 20 on.
class TextChoiceCapacity
{
public:
    virtual ~TextChoiceCapacity() = default;
    virtual int GetChoiceCount() const = 0;
};

// The answers of a variant from its rules.
class TTxTraitsRules : public TTxDynamicRules, public TextChoiceCapacity
{
public:
    explicit TTxTraitsRules(const TxRules& rules) : TTxDynamicRules(rules.memorySize), m_rules(rules) {}

    const TxRules& GetRules() const { return m_rules; }
    bool IsFieldOffered(const DTxFieldObject& object, int field) const override;
    int ValidateField(const DTxFieldObject& object, int field, const DDataField& candidate) const override;
    std::size_t GetMaxTextLength(const DTxFieldObject& object, int field) const override;
    void SetDefaults(DTxFieldObject& object) const override;
    int ValidateObject(const DTxFieldObject& object, int& badField) const override;
    // A multiple choice takes as many choices as its texts' limit: 7 in the older families, 30 from
    // the J300 family on, the display's columns where the limit follows the display.
    int GetChoiceCount() const override;

private:
    const TxRules& m_rules;
};

// The message-library rules that the text-block and the graphic library texts share.
namespace LibraryTextRules {
// 1062 when the project's message library has tables but none of that number.
int CheckTableNo(std::uint32_t number);
// 1002 above the terminal's longest library text (or above limit when given), 1073 for 0 while
// the library-index signal is set.
int CheckPositions(double positions, std::size_t limit = 0);
// 1006 when start is above end, 1002 for a range of 64 or more indexes.
int CheckIndexRange(double start, double end);
} // namespace LibraryTextRules
