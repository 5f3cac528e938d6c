/*
 * Moves a numeric table between its model object and the terminal record, and counts the memory it
 * takes there. One master field list is filtered by what the terminal can do, and both writing and
 * reading use that filtered list, so the two directions stay in step. Values that are no plain
 * field (the edges, the effects and the font code) pass through a small array indexed by slot.
 * Size counting instead compares the table with a freshly created one and charges only the
 * differences.
 */
#include "adapters/graphics/TOGrNumericTable.h"

#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"

#include "adapters/graphics/GrRecord.h"
#include "core/DFuncContainer.h"
#include "core/Validation.h"
#include "model/DGrDynText.h"
#include "model/DGrValueObject.h"
#include "terminals/Terminal.h"

#include <memory>
#include <string_view>

namespace {

using S = GrSource;
using F = GrForm;

// "Vertical" goes as 0, anything else as 1; back, 0 gives "Vertical" and any other code "Horizontal".
constexpr GrCodePair kDirectionPairs[] = {{1, 0}, {2, 1}};
constexpr GrCodeMap kDirection{kDirectionPairs, 1, 2};
// "Center" goes as 1, "Right" and "Left" as 0; back, 1 gives "Center" and anything else "Right".
constexpr GrCodePair kCentredPairs[] = {{3, 1}};
constexpr GrCodeMap kCentred{kCentredPairs, 0, 1};

// The slot numbers are positions in the value arrays of both WriteObject and ReadObject, so a
// change here has to be matched by the order of the initialisers there.
constexpr int kRightSlot = 0;
constexpr int kBottomSlot = 1;
constexpr int kEffectsSlot = 2;
constexpr int kFontSlot = 3;
// Marks a slot whose field did not come, which has to be told apart from a field that came as 0.
constexpr std::int64_t kNotRead = INT64_MIN;

// A slot row has no key, so code that walks the record has to test the key before using it as
// text.
constexpr GrRecordField Slot(int slot, F form = F::Signed)
{
    return {S::Computed, form, nullptr, false, nullptr, std::uint8_t(slot)};
}

// Every field a model may carry, in record order.
constexpr GrRecordField kRecord[] = {
    {S::Field, F::Signed, "Columns"}, {S::Field, F::Signed, "Rows"},
    {S::Field, F::Signed, "Direction", false, &kDirection}, {S::X}, {S::Y},
    {S::Field, F::Text, "StartIO"}, {S::IOType, F::Signed, "StartIO"},
    {S::Field, F::Double, "MinValue"}, {S::Field, F::Double, "MaxValue"}, {S::Field, F::Double, "Offset"},
    {S::Field, F::Double, "Gain"}, {S::Field, F::Signed, "Positions"}, {S::Field, F::Signed, "Decimals"},
    {S::Field, F::Signed, "Man"}, {S::Field, F::Signed, "Adjust", false, &kCentred},
    {S::Field, F::Signed, "ZeroFill"}, Slot(kFontSlot), {S::Field, F::Signed, "ItemFrame"},
    {S::Field, F::Unsigned, "BgColor"}, {S::Field, F::Unsigned, "TextColor"},
    {S::Field, F::Unsigned, "SecurityLevel"}, {S::Field, F::Signed, "TableFrame"},
    Slot(kRightSlot), Slot(kBottomSlot), Slot(kEffectsSlot, F::Unsigned), {S::Field, F::Unsigned, "ObjectId"}};

// The fields a counted size charges besides the geometry and the font.
struct Cost
{
    const char* key;
    int bytes;  // 0: an address; -1: a colour
};
// Compared by text with a new table's fields, one row at a time: a table that differs in Positions
// and Gain is charged 2 + 5 = 7 for them. SecurityLevel is absent because its charge depends on
// the terminal.
constexpr Cost kCosts[] = {{"Direction", 2}, {"StartIO", 0}, {"MinValue", 5}, {"MaxValue", 5}, {"Offset", 5},
                           {"Gain", 5}, {"Positions", 2}, {"Decimals", 2}, {"Man", 2}, {"TableFrame", 2},
                           {"ItemFrame", 2}, {"Adjust", 2}, {"ZeroFill", 2}, {"TextColor", -1}, {"BgColor", -1}};

// These are named constants rather than literals because the adapter stores a reference to its
// family, which must outlive it.
constexpr GrFamily kColourFamily = GrFamily::J700;
constexpr GrFamily kMonoFamily = GrFamily::J300;

const AdapterCreatorRow kNumericTableAdapters[] = {
    {"TOGrNumericTable", &CreateVariantAdapter<TOGrNumericTable, kColourFamily>},
    {"TOGrNumericTable_J600", &CreateVariantAdapter<TOGrNumericTable, kMonoFamily>},
};

// Gives null for an object that is no dynamic text, so callers have to test the result before
// touching the font.
DGrDynText::FontField* FontOf(DBase& object)
{
    auto* text = dynamic_cast<DGrDynText*>(&object);
    return text ? &text->GetFontField() : nullptr;
}

bool IsColourKey(std::string_view key)
{
    return key == "BgColor" || key == "TextColor";
}

} // namespace

// Filters the master list without changing its order. Of the 26 fields, a terminal with neither
// colours nor scalable fonts drops two colours and three slots and keeps 21.
std::vector<GrRecordField> TOGrNumericTable::Record() const
{
    const Terminal& terminal = GetTerminal();
    std::vector<GrRecordField> record;
    for (const GrRecordField& row : kRecord) {
        // The key is tested first because a string view must not be built from a null pointer.
        if (row.key && IsColourKey(row.key) && !terminal.HasColors())
            continue;
        // The font code is a computed slot too, but it is exempt here and goes to every terminal.
        if (row.source == S::Computed && row.slot != kFontSlot && !terminal.HasScalableFonts())
            continue;
        record.push_back(row);
    }
    return record;
}

int TOGrNumericTable::WriteObject(TransferMessage& message, DBase& object)
{
    auto& table = static_cast<DGrObject&>(object);
    const DGrDynText::FontField* font = FontOf(object);
    // The edges are inclusive, hence the 1 taken off: x = 10 with a width of 100 gives 109. An
    // object without a font sends effects 0 and font code 1, the code a new table also starts
    // with.
    const std::int64_t values[] = {table.GetWidth() + table.GetX() - 1, table.GetHeight() + table.GetY() - 1,
                                   font ? font->PackStyle() : 0, font ? GetGrFontCode(m_family, *font) : 1};
    return WriteGrRecord(message, GetTerminal(), table, Record(), nullptr, values);
}

int TOGrNumericTable::ReadObject(TransferMessage& message, DBase& object)
{
    // An object that carries no value fields is left untouched, and the result is still 1.
    auto* fields = dynamic_cast<GrValueFields*>(&object);
    if (!fields)
        return 1;
    // Fields that come empty keep these defaults, so they have to be in place before the record is
    // read.
    SetDefaults(*fields);
    DGrObject& table = fields->GetObject();
    std::int64_t values[] = {kNotRead, kNotRead, kNotRead, kNotRead};
    int read = 0;
    ReadGrRecord(message, GetTerminal(), table, Record(), {true, false, -1}, read, values);
    DGrDynText::FontField* font = FontOf(object);
    if (font && values[kFontSlot] != kNotRead)
        SetGrFontFromCode(m_family, int(values[kFontSlot]), *font);
    if (font && values[kEffectsSlot] != kNotRead)
        font->UnpackStyle(std::uint8_t(values[kEffectsSlot]));
    // A missing edge is folded into 0, and an edge of 0 means that no rectangle was sent.
    const std::int64_t right = values[kRightSlot] == kNotRead ? 0 : values[kRightSlot];
    const std::int64_t bottom = values[kBottomSlot] == kNotRead ? 0 : values[kBottomSlot];
    // This step comes last because it needs the position from the record and the font already
    // chosen: only a resizable font lets the edges set the table's rectangle.
    if (GetTerminal().HasScalableFonts() && right != 0 && bottom != 0 && font && font->IsResizable())
        table.SetRect({table.GetX(), table.GetY(), std::int32_t(right), std::int32_t(bottom)});
    return 1;
}

std::uint32_t TOGrNumericTable::GetMemorySize(const DBase& object)
{
    const auto* fields = dynamic_cast<const GrValueFields*>(&object);
    // The new object supplies the values that cost nothing. It is owned here and must live until
    // the last comparison, since the reference fields and font point into it.
    const std::unique_ptr<DBase> made = object.CreateNew();
    const auto* reference = dynamic_cast<const GrValueFields*>(made.get());
    const Terminal& terminal = GetTerminal();
    const std::uint32_t overheads = std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2()) + 1;
    if (!fields || !reference)
        return 1 + overheads;
    const DGrObject& table = fields->GetObject();
    const DGrObject& other = reference->GetObject();
    const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
    const bool scalable = terminal.HasScalableFonts();
    const bool wider = table.GetWidth() != other.GetWidth();
    const bool higher = table.GetHeight() != other.GetHeight();
    // With a position size of 2 a coordinate costs 3, so a changed width adds 3, or 6 where the
    // fonts are scalable.
    std::uint32_t size = 1;
    // The scalable fonts' records carry the size a second time, as edges.
    size += (wider ? coordinate : 0) * (scalable ? 2 : 1) + (higher ? coordinate : 0) * (scalable ? 2 : 1);
    size += (table.GetX() != other.GetX() ? coordinate : 0) + (table.GetY() != other.GetY() ? coordinate : 0);
    for (const Cost& cost : kCosts) {
        const DDataField* field = fields->FindField(cost.key);
        const DDataField* otherField = reference->FindField(cost.key);
        // A field that either object lacks is skipped, as is one whose text equals the new
        // table's.
        if (!field || !otherField || field->GetText() == otherField->GetText())
            continue;
        if (cost.bytes == 0)
            size += std::uint32_t(terminal.GetIOReferenceSize()) + 1;
        else if (cost.bytes < 0)
            size += terminal.HasColors() ? std::uint32_t(terminal.GetColorSize()) + 1 : 0;
        else
            size += std::uint32_t(cost.bytes);
    }
    // The cast only satisfies the helper's signature; the font is read and not changed.
    const DGrDynText::FontField* font = FontOf(const_cast<DBase&>(object));
    const DGrDynText::FontField* otherFont = FontOf(*made);
    if (font && otherFont) {
        size += font->GetSizeText() != otherFont->GetSizeText() ? 2 : 0;
        size += scalable && font->PackStyle() != otherFont->PackStyle() ? 2 : 0;
    }
    if (const DDataField* level = fields->FindField("SecurityLevel"); level && terminal.GetTFSecurityLevel() &&
                                                                      level->GetText() != reference->FindField("SecurityLevel")->GetText())
        size += 3;
    const DFuncContainer* functions = object.GetFuncContainer();
    // The charge is flat: one function costs the same 3 as ten.
    if (terminal.HasAdapterKind(AdapterKind::DigitalProperty) && functions && functions->GetCount())
        size += 3;
    return size + overheads;
}

int TOGrNumericTable::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    // Colours and the adjustment are answered before the base rules get the field, so those rules
    // never judge either of them here.
    if (IsColourKey(key))
        return GetTerminal().ValidateColor(int(FieldValue(candidate)));
    // Every adjustment is offered ("Left" travels as "Right").
    if (key == "Adjust")
        return kValid;
    return TGrValueRules::ValidateField(kind, candidate);
}

void TOGrNumericTable::SetDefaults(GrValueFields& object) const
{
    TGrValueRules::SetDefaults(object);
    // The base defaults go first, so that the family's font code 1 has the last word on the font.
    if (DGrDynText::FontField* font = FontOf(object.GetObject()))
        SetGrFontFromCode(m_family, 1, *font);
}

void TOGrNumericTable::Paint(DGrObject& object)
{
    switch (m_family) {
    case GrFamily::J700: PaintNumericTable_J700(object); break;
    case GrFamily::J300: PaintJ300NumericTable(*this, object); break;
    default: break;
    }
}

void InstallNumericTableAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kNumericTableAdapters);
}
