#pragma once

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

    // The base adapter of each kind.
    static const TTxDynamicRules* Base(int adapterKind);
    // A named variant of a kind that the text dynamics themselves describe; null for others.
    static const TTxDynamicRules* Variant(const char* name);

protected:
    // The field's own check in the kind's object check.
    int CheckField(const DTxFieldObject& object, int field) const;

private:
    std::uint32_t m_memorySize;
};

// The message-library rules that the text-block and the graphic library texts share.
namespace LibraryTextRules {
// 1062 when no table of the message library has that number.
int CheckTableNo(std::uint32_t number);
// 1002 above the terminal's longest library text, 1073 for 0 while the library-index signal is set.
int CheckPositions(double positions);
// 1006 when start is above end, 1002 for a range of 64 or more indexes.
int CheckIndexRange(double start, double end);
} // namespace LibraryTextRules
