#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DTxObject.h"
#include "model/RuledField.h"
#include "terminals/AdapterKind.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TTxDynamicRules;
class TextFormFile;

// How a field of a text dynamic is built and what the base adapter of its kind says of it.
enum class TxFieldType : std::uint8_t {
    IO,            // analog or digital I/O of the value shown (DIOValue)
    IOSystem,      // I/O of system-signal data types (DIOValueSystem)
    Positions,     // number of cells
    MinValue,
    MaxValue,
    Offset,
    Gain,
    Decimals,
    Man,
    SecurityLevel,
    Switch,        // a plain boolean
    Direction,
    TextOn,
    TextOff,
    Text,          // a multi-language text
    BlockNo,
    Weekday,
    Time,
    Date,
    No,            // a message-library table number
    Unsigned,
};

// One row of a kind's field table: count > 1 makes a group whose entries share the key and carry
// their index in the text form ("key_N").
struct TxFieldSpec
{
    const char* key;
    TxFieldType type;
    int count = 1;
};

class DTxFieldObject;

// What a key line of a kind's description section does.
enum class TxDescriptionAction : std::uint8_t {
    Handle,          // the object's handle number
    Address,         // the I/O field's address text
    IndexRegister,   // the index register of the I/O field's address
    ApplicationNumber,  // the application part of the I/O field's address, in the model's way
    Integer,
    Flag,            // an integer; non-zero is true
    Number,
    InverseDirection,  // non-zero: "Left", 0: "Right"
    Text,            // set and read back through the text field
    Ignore,
};

struct TxDescriptionKey
{
    const char* key;
    TxDescriptionAction action;
    const char* field = nullptr;
    int entry = 0;
};

// What a kind of text dynamic is: the data that drives the one implementation below.
struct TxKind
{
    std::uint32_t type;
    AdapterKind adapterKind;
    std::span<const TxFieldSpec> fields;
    // The section of the text-block description it reads.
    const char* section;
    // The cells the object occupies.
    std::uint32_t (*length)(const DTxFieldObject&);
    // The width the object keeps between recomputations; null when the length needs none.
    std::uint32_t (*width)(const DTxFieldObject&);
    // Fields (flat indexes) the alarm ordering compares, in order; empty when the kind has none.
    std::span<const int> order;
    bool (*print)(const DTxFieldObject&, PrintContext&, bool listing);
    std::span<const TxDescriptionKey> description;
};

// A dynamic text-block object whose fields are built from its kind's field table and whose
// defaults, availability, checks and memory size come from the kind's adapter rules on the current
// terminal. The eight text dynamics are this class with their kind's table.
class DTxFieldObject : public DTxDynamic, protected FieldJudge
{
public:
    static const RuntimeClass kRuntimeClass;

    ~DTxFieldObject() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return m_kind.type; }
    void Serialize(Archive& archive) override;
    void Initialize() override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool ReadFieldText(TextFormFile& file) override;
    bool IsSupportedByTerminal() const override;
    bool PurgeUnsupported(bool apply) override;
    bool Verify(std::uint32_t context) override;
    void RecalcSize() override;
    bool EditProperties(int page) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool LinkMacroEvents(BlockReferenceSink& sink) override;
    void RecomputeSize() override;
    std::uint32_t GetLength() const override { return m_kind.length(*this); }
    // A kind as wide as its longest text: where the language of the shortest texts ends.
    TxCell GetEndInEveryLanguage() override;

    // The alarm ordering: the kind's ordered fields, the first difference deciding (I/O addresses
    // in address order, texts as 8-bit strings, false before true). IsGreater: neither less nor
    // equivalent.
    bool IsLess(const DTxFieldObject& other) const;
    bool IsGreater(const DTxFieldObject& other) const;

    // Reads the kind's section of a text-block description; the handle number (0 when the section
    // gives none) comes back through handle. Answers the stream's state (0 at the end of input).
    int ReadDescription(TextFormFile& file, int& handle);

    const TxKind& GetKind() const { return m_kind; }
    int GetFieldCount() const { return int(m_fields.size()); }
    // Field at a flat index (the enumerator's order); null past the end.
    DDataField* GetField(int index) const;
    // The first field of a key; null when the kind has none.
    DDataField* FindField(std::string_view key, int entry = 0) const;
    int FindFieldIndex(std::string_view key, int entry = 0) const;
    // Field values by key: numbers, switches and choices as numbers; texts as shown.
    double GetNumber(std::string_view key, int entry = 0) const;
    void SetNumber(std::string_view key, double value, int entry = 0);
    std::string GetFieldText(std::string_view key, int entry = 0) const;
    void SetFieldText(std::string_view key, std::string_view text, int entry = 0);
    // The width kept by kinds whose length follows their settings.
    std::uint32_t GetWidth() const { return m_width; }
    // The characters the block number of a jump takes in its edit: the current model's adapter's
    // answer; 0 for other kinds or without the kind on the model.
    std::uint32_t GetBlockNoTextLimit() const;

    // The adapter rules of the kind on the current terminal; null without a terminal or when the
    // model lacks the kind.
    const TTxDynamicRules* GetRules() const;
    // The kind's table and rules for one kind on a terminal (used by the rules themselves).
    static const TTxDynamicRules* RulesOf(AdapterKind kind);

protected:
    explicit DTxFieldObject(const TxKind& kind, std::uint32_t row = 0, std::uint32_t col = 0);

    bool IsFieldOffered(int fieldId) const override;
    bool CheckFieldValue(int fieldId, const DDataField& candidate) const override;
    std::size_t GetFieldMaxLength(int fieldId) const override;

    template <class Derived>
    static bool EnumKindFields(DBase& object, int index, FieldRef& ref)
    {
        return static_cast<DTxFieldObject&>(object).SelectField(index, ref);
    }

private:
    bool SelectField(int index, FieldRef& ref);
    void SetAdapterDefaults();
    // With a security level only the first signal drives a multiple choice: the others are emptied
    // (without apply only looked at). True when a signal was, or would be, emptied.
    bool ApplySignalRule(bool apply = true);
    virtual FieldEnumerator OwnEnumerator() const = 0;

    const TxKind& m_kind;
    std::vector<std::unique_ptr<DDataField>> m_fields;
    std::vector<int> m_entries;  // group entry of each field; -1 for single fields
    std::uint32_t m_width = 0;
};

// The concrete kinds: the runtime class, type and creation of each over the shared implementation.
template <class Derived>
class DTxKindObject : public DTxFieldObject
{
public:
    explicit DTxKindObject(std::uint32_t row = 0, std::uint32_t col = 0) : DTxFieldObject(Derived::kKind, row, col) {}
    const RuntimeClass& GetRuntimeClass() const override { return Derived::kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<Derived>(); }

private:
    FieldEnumerator OwnEnumerator() const override { return &EnumKindFields<Derived>; }
};

#define DIVA_TX_KIND(Name)                                                                                             \
    class Name final : public DTxKindObject<Name>                                                                      \
    {                                                                                                                  \
    public:                                                                                                            \
        using DTxKindObject::DTxKindObject;                                                                            \
        static const TxKind kKind;                                                                                     \
        static const RuntimeClass kRuntimeClass;                                                                       \
    }

// An analog value as a number of "Positions" cells.
DIVA_TX_KIND(DTxAnaNumeric);
// An analog value as a bar of cells growing from the left or the right.
DIVA_TX_KIND(DTxAnaBar);
// One of two texts chosen by a digital signal.
DIVA_TX_KIND(DTxDigText);
// A cell from which the operator jumps to another block.
DIVA_TX_KIND(DTxJump);
// The terminal's weekday, date and time; its width follows the clock setup's formats.
DIVA_TX_KIND(DTxDateTime);
// A string read from controller registers.
DIVA_TX_KIND(DTxText);
// A text of a message-library table chosen by an analog signal; its width is "Positions" or the
// table's longest text.
DIVA_TX_KIND(DTxLibText);
// One of eight texts chosen by up to three digital signals.
DIVA_TX_KIND(DTxMultipleChoice);

#undef DIVA_TX_KIND

class DTextLibraryTable;

// The project's message-library table of that number; null when there is none.
DTextLibraryTable* FindLibraryTable(std::uint32_t number);
// The width of a library text: its positions when not 0, else the table's longest text, at least 1.
std::uint32_t LibraryTextWidth(std::uint32_t positions, std::uint32_t tableNumber);
