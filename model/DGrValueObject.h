#pragma once

#include "core/DEnumerated.h"
#include "model/RuledField.h"
#include "model/DGrObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class DIOValue;

// How a field of a value-showing graphic kind is built.
enum class GrFieldType : std::uint8_t {
    IO,             // the address of the value shown; both I/O use flags
    IOAnaNum,       // the same, with the numeric field's data-type rule
    IOText,         // a string's first register: the first I/O use flag only
    IONumTable,     // a table's first register, with the table's data-type rule
    MinValue, MaxValue, Offset, Gain,
    Number,         // a plain double
    ScaleDiv, ScaleTic,
    Direction, Choice,
    Switch, Man, Weekday, Time, Date,
    Pattern, Frame, ValueForm, Adjust,
    BgColor, ScaleColor, NeedleColor, TextColor, Color,
    Angle,          // 16 bits
    Count,          // a 16-bit count
    Positions, Decimals, SecurityLevel,
    GroupName,      // an alarm group's name
    Text,           // an 8-bit text
};

// Who decides whether a field applies: the adapter's general query or a query of its own.
enum class GrAsk : std::uint8_t { General, Own };
// How a proposed value is tested: not at all, by the adapter's validator for the field, or by the
// adapter's general hook.
enum class GrTest : std::uint8_t { None, Adapter, Hook };

// One member field of a kind, in member order.
struct GrFieldSpec
{
    const char* key;
    GrFieldType type;
    GrAsk ask = GrAsk::General;
    GrTest test = GrTest::None;
    double value = 0;     // the constructor's default
    EnumArray choices{};  // Direction and Choice
    std::int8_t repeat = -1;  // the index of a field sharing its key with others ("key_N")
};

// The range test that closes a kind's object check.
enum class GrRangeTest : std::uint8_t {
    None,
    RangeAndScale,   // maximum above minimum (1006, 1049), then the scale check
    MaxNotBelowMin,  // maximum not below minimum (1006); equal values pass
    LastRegister,    // the string's last register must exist (1068)
    TableRun,        // the table's last register must exist (1068), then MaxNotBelowMin
};

// The dynamics a kind offers (bits).
enum : std::uint8_t {
    kGrDigital = 1, kGrAnalog = 2, kGrEvents = 4, kGrSize = 8, kGrMove = 16,
};

// How a line of a kind's full printout shows its field.
enum class GrPrint : std::uint8_t {
    Field,   // the field's text
    YesNo,   // "YES" or "NO"
    Choice,  // the display text of the choice
    Frame,   // the frame line (None, Raised, Inset)
    Font,    // the font's text
    Offered, // the field's text, only where the model offers the field
};

struct GrPrintRow
{
    unsigned labelId;
    const char* key;
    GrPrint how = GrPrint::Field;
};

// The texts of a kind's compact listing line after the address.
enum class GrListing : std::uint8_t {
    None,      // two empty texts
    Range,     // "<min> - <max> <scaling>"
    RangeMan,  // the same and " MAN" (or " ") with "Man" on
    Numeric,   // "<positions>,<decimals> <min> - <max> <scaling> MAN"
    Man,       // "MAN" or empty
    ManLast,   // empty, then "MAN" or empty
    Table,     // "<rows>,<columns>," and the Numeric texts
    Fields,    // the text forms of the kind's listed fields, one blank apart
};

// What a value-showing graphic kind is: the data that drives the one implementation below.
struct GrValueKind
{
    std::uint32_t type;
    unsigned kindNameId;
    std::span<const GrFieldSpec> fields;
    // The enumerator: the member field at each position. A field may come twice.
    std::span<const std::int8_t> order;
    // Positions from conditionalFrom on exist only while the switch at member conditionField is on.
    int conditionalFrom = -1;
    int conditionField = -1;
    // The whole-object check: keys in order, then the range test.
    std::span<const char* const> checks;
    GrRangeTest rangeTest = GrRangeTest::None;
    std::uint8_t dynamics = 0;
    // Keys of the toolbar colours and pattern; null when the kind has none.
    const char* fgColor = nullptr;
    const char* bgColor = nullptr;
    const char* pattern = nullptr;
    // Verify requires an address.
    bool needsIO = false;
    // The full printout after the title (and the address line of kinds with an address).
    std::span<const GrPrintRow> print{};
    GrListing listing = GrListing::None;
    // The label of the address line of the full printout; 0 for "Analog signal".
    unsigned ioLabelId = 0;
    // The keys of the fields a Fields listing shows.
    std::span<const char* const> listed{};
};

// The fields of a value-showing graphic object, built from its kind's table. Their availability and
// value tests go to the kind's adapter rules on the current terminal (TGrValueRules).
class GrValueFields : protected FieldJudge
{
public:
    virtual ~GrValueFields();

    const GrValueKind& GetKind() const { return m_kind; }
    int GetFieldCount() const { return int(m_fields.size()); }
    // Member field i; null past the end.
    DDataField* GetField(int index) const;
    // The member field of a key; null when the kind has none.
    DDataField* FindField(std::string_view key) const;
    // The first address field of the kind; null when it has none.
    DIOValue* GetIO() const;
    // Numbers, switches and choices as numbers; 0 for a missing key.
    double GetNumber(std::string_view key) const;
    void SetNumber(std::string_view key, double value);

    virtual DGrObject& GetObject() = 0;
    const DGrObject& GetObject() const { return const_cast<GrValueFields*>(this)->GetObject(); }
    // The kinds of fixed size set their size through it; free sizes through the object.
    virtual void SetDefaultSize(std::int32_t, std::int32_t) {}
    // The base's font field; null for kinds without a font.
    virtual const DDataField* GetBaseFontField() const { return nullptr; }

    // The kind's printed documentation: one listing line when compact, else the title, the
    // address and the kind's lines. False when printing was cancelled.
    bool PrintDocumentation(PrintContext& context, bool compact);

protected:
    explicit GrValueFields(const GrValueKind& kind);
    GrValueFields(const GrValueFields&) = delete;

    // The enumerator of the kind's level.
    bool SelectField(int index, FieldRef& ref) const;
    bool IsFieldOffered(int fieldId) const override;
    bool CheckFieldValue(int fieldId, const DDataField& candidate) const override;

private:
    const GrValueKind& m_kind;
    std::vector<std::unique_ptr<DDataField>> m_fields;
};

// A value-showing graphic object over one of the graphic bases: the archive, text form, copy,
// compare and purge of its kind's level, support by the terminal, dynamics, toolbar colours and
// the check. Built for the bases of the kinds in DGrValueObject.cpp.
template <class Base>
class DGrValueObject : public Base, public GrValueFields
{
public:
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    std::uint32_t GetType() const override { return GetKind().type; }
    unsigned GetKindNameId() const override { return GetKind().kindNameId; }
    bool IsSupportedByTerminal() const override;
    bool SupportsDigitalDynamics() const override;
    bool SupportsAnalogDynamics() const override;
    bool SupportsEvents() const override;
    bool SupportsSizeDynamics() const override;
    bool SupportsMoveDynamics() const override;
    // The adapter's object check, the dynamics, then an address where the kind needs one (1031).
    bool Verify(std::uint32_t context) override;
    bool PurgeUnsupported(bool apply) override;
    bool GetBgColor(DFColor& colour) const override;
    bool SetBgColor(const DFColor& colour) override;
    bool GetFgColor(DFColor& colour) const override;
    bool SetFgColor(const DFColor& colour) override;
    bool GetPattern(DFPattern& pattern) const override;
    // Marks the object modified.
    bool SetPattern(const DFPattern& pattern) override;

    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    DGrObject& GetObject() override { return *this; }
    const DDataField* GetBaseFontField() const override;
    // The stored size of the fixed-size kinds; nothing for the others.
    void SetDefaultSize(std::int32_t width, std::int32_t height) override;

protected:
    // The fields get the table's defaults, then the adapter's defaults for a new object.
    explicit DGrValueObject(const GrValueKind& kind);

private:
    static bool EnumKindFields(DBase& object, int index, FieldRef& ref);
};
