/*
 * Carries a diagram into and out of a terminal's message, counts its memory, fits its rectangle
 * and paints it. RecordOf turns the record kind into one ordered list of rows, and WriteObject and
 * ReadObject both walk that list, so a change to a row table moves both directions together.
 * GetMemorySize walks a cost table of its own, which has to be kept in step by hand. GetPlotArea
 * gives the plot edges that writing, fitting and painting share. The record kind is fixed at
 * construction and is the only state the class declares itself.
 */
#include "adapters/graphics/TOGrDiagram.h"

#include "adapters/graphics/BasePainting.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"
#include "model/TransferValues.h"

#include "core/DFuncContainer.h"
#include "core/DIOValue.h"
#include "core/FontSize.h"
#include "model/DGrDiagram.h"
#include "raster/canvas/PlotLayout.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

using R = DiagramVariant::Record;

// curves, colour family, grid, two-curve fields, operator input, default frame
constexpr DiagramVariant kBase{{}, R::ZAV90};
constexpr DiagramVariant kJ700{{1, true, true, false, false, 1}, R::J700};
constexpr DiagramVariant kJ300{{1, true, false, false, false, 0}, R::J300};
constexpr DiagramVariant kJ900{{2, true, true, true, true, 1}, R::J900};
// Differs from kJ900 only in the operator input flag; it writes the same J900 record.
constexpr DiagramVariant kJ700_400{{2, true, true, true, false, 1}, R::J900};

// Two names share kJ700_400, so a change to that variant reaches both adapters.
const AdapterCreatorRow kDiagramAdapters[] = {
    {"TOGrDiagram", &CreateVariantAdapter<TOGrDiagram, kBase>},
    {"TOGrDiagram_J700", &CreateVariantAdapter<TOGrDiagram, kJ700>},
    {"TOGrDiagram_J300", &CreateVariantAdapter<TOGrDiagram, kJ300>},
    {"TOGrDiagram_J900", &CreateVariantAdapter<TOGrDiagram, kJ900>},
    {"TOGrDiagram_J700_400", &CreateVariantAdapter<TOGrDiagram, kJ700_400>},
    {"TOGrDiagram_J910_400", &CreateVariantAdapter<TOGrDiagram, kJ700_400>},
};

// Record fields that are no field of the diagram's table.
enum : int {
    // Negative, so that they can't meet a table index, which counts from 0. Each switch over a
    // row's field must catch these before its default case, because the default hands the number
    // to GetField.
    kX = -1, kY = -2, kRight = -3, kBottom = -4, kPlotLeft = -5, kPlotTop = -6, kPlotRight = -7, kPlotBottom = -8,
    kFont = -9, kObjectId = -10,
};
// Picks the Put call in WriteObject. Signal fields are marked Text because they travel as strings.
enum class Enc : std::uint8_t { Signed, Unsigned, Double, Text };

// One position in a record. The order of the rows in the tables below is the order in the message,
// so inserting or moving a row changes the format.
struct Row
{
    int field;
    Enc form;
    // Handed to GetField to select the curve: 0 is the first, 1 the second. Fields that belong to
    // the whole diagram leave it at 0.
    int curve = 0;
};

constexpr Row kGeometry[] = {{kX, Enc::Signed}, {kY, Enc::Signed}, {kRight, Enc::Signed}, {kBottom, Enc::Signed}};
constexpr Row kPlot[] = {{kPlotLeft, Enc::Signed}, {kPlotTop, Enc::Signed}, {kPlotRight, Enc::Signed},
                         {kPlotBottom, Enc::Signed}};
constexpr Row kFontRow[] = {{kFont, Enc::Signed}};
constexpr Row kAxes[] = {
    {kDgRegCount, Enc::Unsigned},  {kDgYIO, Enc::Text},           {kDgYMinValue, Enc::Double},
    {kDgYMaxValue, Enc::Double},   {kDgYScaleDiv, Enc::Double},   {kDgYScaleTic, Enc::Double},
    {kDgXIO, Enc::Text},           {kDgXMinValue, Enc::Double},   {kDgXMaxValue, Enc::Double},
    {kDgXScaleDiv, Enc::Double},   {kDgXScaleTic, Enc::Double},   {kDgValueForm, Enc::Signed},
};
constexpr Row kFrameRow[] = {{kDgFrame, Enc::Signed}};
constexpr Row kColours[] = {{kDgBgColor, Enc::Unsigned}, {kDgScaleColor, Enc::Unsigned},
                            {kDgCurveColor, Enc::Unsigned}, {kDgGrid, Enc::Signed}, {kDgGridColor, Enc::Unsigned}};
// Mixes three sorts of rows: fields of curve 1, fields of the whole diagram such as the edit
// steps, and last kDgMan and kDgGraphName for both curves. The curve 0 values of those last two
// are sent here and not among the axes.
constexpr Row kSecondCurve[] = {
    {kDgRegCount, Enc::Unsigned, 1}, {kDgYIO, Enc::Text, 1},           {kDgXIO, Enc::Text, 1},
    {kDgValueForm, Enc::Signed, 1},  {kDgCurveColor, Enc::Unsigned, 1}, {kDgCurveThickness, Enc::Signed},
    {kDgYEditStep, Enc::Unsigned},   {kDgXEditStep, Enc::Unsigned},    {kDgCurrentCursorIO, Enc::Text},
    {kDgCurrentCurveIO, Enc::Text},  {kDgMan, Enc::Unsigned, 0},       {kDgMan, Enc::Unsigned, 1},
    {kDgGraphName, Enc::Text, 0},    {kDgGraphName, Enc::Text, 1},
};
constexpr Row kObjectIdRow[] = {{kObjectId, Enc::Unsigned}};

// Joins the parts in message order. That gives 20 rows for ZAV90 (4 + 4 + 12), 19 for J300 (4 + 1
// + 12 + 1 + 1), 23 for J700 (4 + 1 + 12 + 1 + 5) and 38 for J900, which adds 14 rows and the
// object's number to the 23.
std::vector<Row> RecordOf(R record)
{
    std::vector<Row> rows;
    const auto append = [&](std::span<const Row> part) { rows.insert(rows.end(), part.begin(), part.end()); };
    append(kGeometry);
    // The two arrays differ in length and so in type; both sides must become spans for the
    // conditional to compile.
    append(record == R::ZAV90 ? std::span<const Row>(kPlot) : std::span<const Row>(kFontRow));
    append(kAxes);
    if (record == R::ZAV90)
        return rows;
    append(kFrameRow);
    if (record == R::J300) {
        append(kObjectIdRow);
        return rows;
    }
    append(kColours);
    if (record == R::J900) {
        append(kSecondCurve);
        append(kObjectIdRow);
    }
    return rows;
}

// The transfer codes of the two choices: the second value 1, the first 0.
bool IsChoice(int field)
{
    return field == kDgValueForm || field == kDgCurveThickness;
}

bool IsSwitch(int field)
{
    return field == kDgGrid || field == kDgMan;
}

// Tries the double field first and sends other fields through FieldValue. WriteObject carries
// numbers as double up to the Put call, which loses nothing for 32-bit whole numbers.
double NumberOf(const DDataField& field)
{
    if (const auto* number = dynamic_cast<const DRangedField<double>*>(&field))
        return number->GetValue();
    return double(FieldValue(field));
}

PlotRect PlotOf(const GrRect& rect)
{
    return {rect.Left(), rect.Top(), rect.Right(), rect.Bottom()};
}

// Takes an optional minus and the digits after it, and stops at the first other character: "-12.7"
// gives -12, while "", "+5" and " 7" give 0.
std::int64_t ParseWhole(std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    std::int64_t value = 0;
    for (std::size_t c = negative ? 1 : 0; c < text.size() && text[c] >= '0' && text[c] <= '9'; ++c)
        value = value * 10 + (text[c] - '0');
    return negative ? -value : value;
}

// std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first: "
// +2.5" gives 2.5. Text that is no number or is out of range gives 0, and the decimal sign is a
// point in every locale.
double ParseDouble(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// The field of the table by its key; -1 for another key.
int FieldOfKey(std::string_view key)
{
    for (int field = 0; field < kDgFieldCount; ++field)
        if (key == DiagramKeyName(field))
            return field;
    return -1;
}

// How a field counts in the memory size when it differs from a new diagram's.
enum class When : std::uint8_t { Always, IfUsed, IfTwoCurves };
enum class Unit : std::uint8_t { Coordinate, Font, Number, Double, IO, Colour, Small, Text };
// One charge in the memory size: the unit sets the bytes, and When says for which families the row
// counts at all.
struct Cost
{
    int field;
    int curve;
    Unit unit;
    When when;
};
// The plot edges and the object's number have no row and so add nothing. TextOf has no case for
// them either, so a row for one of them would first need a case there.
constexpr Cost kCosts[] = {
    {kX, 0, Unit::Coordinate, When::Always},           {kY, 0, Unit::Coordinate, When::Always},
    {kRight, 0, Unit::Coordinate, When::Always},       {kBottom, 0, Unit::Coordinate, When::Always},
    {kFont, 0, Unit::Font, When::Always},              {kDgRegCount, 0, Unit::Number, When::Always},
    {kDgYIO, 0, Unit::IO, When::Always},               {kDgYMinValue, 0, Unit::Double, When::Always},
    {kDgYMaxValue, 0, Unit::Double, When::Always},     {kDgYScaleDiv, 0, Unit::Double, When::Always},
    {kDgYScaleTic, 0, Unit::Double, When::Always},     {kDgXIO, 0, Unit::IO, When::Always},
    {kDgXMinValue, 0, Unit::Double, When::Always},     {kDgXMaxValue, 0, Unit::Double, When::Always},
    {kDgXScaleDiv, 0, Unit::Double, When::Always},     {kDgXScaleTic, 0, Unit::Double, When::Always},
    {kDgValueForm, 0, Unit::Small, When::IfUsed},      {kDgFrame, 0, Unit::Small, When::Always},
    {kDgBgColor, 0, Unit::Colour, When::IfUsed},       {kDgScaleColor, 0, Unit::Colour, When::IfUsed},
    {kDgCurveColor, 0, Unit::Colour, When::IfUsed},    {kDgGridColor, 0, Unit::Colour, When::IfUsed},
    {kDgGrid, 0, Unit::Small, When::IfUsed},           {kDgRegCount, 1, Unit::Number, When::IfTwoCurves},
    {kDgYIO, 1, Unit::IO, When::IfTwoCurves},          {kDgXIO, 1, Unit::IO, When::IfTwoCurves},
    {kDgValueForm, 1, Unit::Small, When::IfTwoCurves}, {kDgCurveColor, 1, Unit::Colour, When::IfTwoCurves},
    {kDgCurveThickness, 0, Unit::Small, When::IfUsed}, {kDgYEditStep, 0, Unit::Number, When::IfUsed},
    {kDgXEditStep, 0, Unit::Number, When::IfUsed},     {kDgCurrentCursorIO, 0, Unit::IO, When::IfUsed},
    {kDgCurrentCurveIO, 0, Unit::IO, When::IfUsed},    {kDgMan, 0, Unit::Small, When::IfUsed},
    {kDgMan, 1, Unit::Small, When::IfUsed},            {kDgGraphName, 0, Unit::Text, When::Always},
    {kDgGraphName, 1, Unit::Text, When::Always},
};

} // namespace

namespace {

// The value of a field of the record that is no field of the table, and the text of one that is.
std::string TextOf(const DGrDiagram& diagram, int field, int curve)
{
    // Turning every value into text lets GetMemorySize compare coordinates, fonts, numbers and
    // signals with one string comparison.
    switch (field) {
    case kX: return std::to_string(diagram.GetX());
    case kY: return std::to_string(diagram.GetY());
    case kRight: return std::to_string(diagram.GetRight());
    case kBottom: return std::to_string(diagram.GetBottom());
    case kFont: return diagram.GetFontField().GetText();
    default: return diagram.GetField(field, curve).GetText();
    }
}

} // namespace

// Puts the rows one by one and returns 0 at the first one the message refuses; the fields put
// before it are not taken back here. The object must be a DGrDiagram, since the cast is unchecked.
int TOGrDiagram::WriteObject(TransferMessage& message, DBase& object)
{
    auto& diagram = static_cast<DGrDiagram&>(object);
    const Terminal& terminal = GetTerminal();
    int font = 0;
    // Worked out once before the loop. Only the ZAV90 record has rows for these edges, and the
    // font code set here is not what kFont sends, which is the diagram's own font.
    const PlotRect plot = GetPlotArea(diagram, PlotOf(diagram.GetRect()), font);
    for (const Row& row : RecordOf(m_record)) {
        double value = 0;
        std::string text;
        switch (row.field) {
        case kX: value = diagram.GetX(); break;
        case kY: value = diagram.GetY(); break;
        case kRight: value = diagram.GetRight(); break;
        case kBottom: value = diagram.GetBottom(); break;
        case kPlotLeft: value = plot.left; break;
        case kPlotTop: value = plot.top; break;
        case kPlotRight: value = plot.right; break;
        case kPlotBottom: value = plot.bottom; break;
        case kFont: {
            const DFFont& f = diagram.GetFontField();
            // The font goes out as the terminal's index, not its name; ReadObject turns the index
            // back with GetFontName.
            value = terminal.GetFontIndex(FontSize(int(f.GetWidth()), int(f.GetHeight()), f.GetSizeText()));
            break;
        }
        case kObjectId: value = diagram.GetObjectId().GetValue(); break;
        default: {
            DDataField& field = diagram.GetField(row.field, row.curve);
            // The signal test comes first because it goes by the field's type. Of the rest, a
            // choice stored as 2 is sent as 1 and another value as 0, and a switch that is not 0
            // is sent as 1.
            if (auto* io = dynamic_cast<DIOValue*>(&field))
                text = IOToTransferText(terminal, *io);
            else if (row.form == Enc::Text)
                text = field.GetText();
            else if (IsChoice(row.field))
                value = FieldValue(field) == 2 ? 1 : 0;
            else if (IsSwitch(row.field))
                value = FieldValue(field) ? 1 : 0;
            else
                value = NumberOf(field);
        }
        }
        int written = 0;
        switch (row.form) {
        case Enc::Signed: written = message.PutShort(std::int32_t(value)); break;
        case Enc::Unsigned: written = message.PutUShort(std::uint32_t(value)); break;
        case Enc::Double: written = message.PutDouble(value); break;
        case Enc::Text: written = message.PutString(text); break;
        }
        if (!written)
            return 0;
    }
    return 1;
}

int TOGrDiagram::ReadObject(TransferMessage& message, DBase& object)
{
    auto& diagram = static_cast<DGrDiagram&>(object);
    const Terminal& terminal = GetTerminal();
    const bool keepsEmpty = m_record != R::ZAV90;
    // Must run before the loop, because an empty field is skipped there and keeps what this call
    // set.
    if (keepsEmpty)
        SetDefaults(diagram);
    for (const Row& row : RecordOf(m_record)) {
        std::string text;
        // GetField is called for each row, even one whose value is then dropped, so that rows and
        // message fields stay in step. In the ZAV90 record an empty text goes on, parses to 0 and
        // is stored.
        const bool got = message.GetField(text) && !message.WasFieldEmpty() && !text.empty();
        if (!got && keepsEmpty)
            continue;
        const std::int64_t whole = ParseWhole(text);
        switch (row.field) {
        case kX: diagram.SetX(std::int32_t(whole)); break;
        case kY: diagram.SetY(std::int32_t(whole)); break;
        case kRight: diagram.SetRight(std::int32_t(whole)); break;
        case kBottom: diagram.SetBottom(std::int32_t(whole)); break;
        // Taken from the message to keep the place but not stored, since GetPlotArea works the
        // edges out again from the rectangle and the axis limits.
        case kPlotLeft: case kPlotTop: case kPlotRight: case kPlotBottom: break;
        case kFont: {
            const std::string name = terminal.GetFontName(int(whole));
            // An index for which the terminal gives no name leaves the font as it was.
            if (!name.empty())
                diagram.GetFontField().SetSize(name);
            break;
        }
        case kObjectId: diagram.GetObjectId().SetValue(std::uint32_t(whole)); break;
        default: {
            // Undoes WriteObject's coding: 1 becomes the second choice, 2, and other numbers
            // become 1. A row marked Enc::Double must name a DRangedField<double>, because that
            // cast is unchecked.
            DDataField& field = diagram.GetField(row.field, row.curve);
            if (auto* io = dynamic_cast<DIOValue*>(&field))
                io->SetText(TransferTextToIO(text));
            else if (row.form == Enc::Text)
                field.SetText(text);
            else if (row.form == Enc::Double)
                static_cast<DRangedField<double>&>(field).SetValue(ParseDouble(text));
            else if (IsChoice(row.field))
                SetFieldValue(field, whole == 1 ? 2 : 1);
            else if (IsSwitch(row.field))
                SetFieldValue(field, whole != 0 ? 1 : 0);
            else
                SetFieldValue(field, whole);
        }
        }
    }
    return 1;
}

// Charges each field that applies and differs from a new diagram. If only the Y minimum and the
// frame differ, the sum is 1 + 5 + 2 = 8, and the two record overheads and a closing 1 come on
// top.
std::uint32_t TOGrDiagram::GetMemorySize(const DBase& object)
{
    if (m_record == R::ZAV90)
        return 50;
    const auto& diagram = static_cast<const DGrDiagram&>(object);
    // The reference is a diagram as constructed, not one that went through SetDefaults, so a
    // default that differs from the constructor's value counts as a change.
    const DGrDiagram fresh;
    const Terminal& terminal = GetTerminal();
    std::uint32_t size = 1;
    for (const Cost& cost : kCosts) {
        // The class name is needed: the IsFieldUsed of this class takes a field and hides the
        // inherited one that takes an index.
        if ((cost.when == When::IfUsed && !TGrDiagramRules::IsFieldUsed(cost.field)) ||
            (cost.when == When::IfTwoCurves && GetCurveCount() < 2))
            continue;
        const std::string text = TextOf(diagram, cost.field, cost.curve);
        if (text == TextOf(fresh, cost.field, cost.curve))
            continue;
        // The 1 added to the terminal's sizes is part of each charge. A text pays by its length: a
        // name of four characters costs 3 + 4 = 7.
        switch (cost.unit) {
        case Unit::Coordinate: size += std::uint32_t(terminal.GetPositionSize()) + 1; break;
        case Unit::IO: size += std::uint32_t(terminal.GetIOReferenceSize()) + 1; break;
        case Unit::Colour: size += std::uint32_t(terminal.GetColorSize()) + 1; break;
        case Unit::Font: case Unit::Small: size += 2; break;
        case Unit::Number: size += 3; break;
        case Unit::Double: size += 5; break;
        case Unit::Text: size += 3 + std::uint32_t(text.size()); break;
        }
    }
    // A flat charge, the same for one function or many, and made only where the terminal has the
    // DigitalProperty adapter.
    const DFuncContainer* functions = diagram.GetFuncContainer();
    if (terminal.HasAdapterKind(AdapterKind::DigitalProperty) && functions && functions->GetCount())
        size += 3;
    return size + std::uint32_t(terminal.GetRecordOverheadA() + terminal.GetRecordOverheadB()) + 1;
}

void TOGrDiagram::InitNewObject(DGrObject& object)
{
    object.SetWidth(100);
    object.SetHeight(50);
}

bool TOGrDiagram::IsFieldUsed(const DDataField& field)
{
    // Index 0 is a real field, so only a negative result sends the question to TOGrObject.
    const int id = FieldOfKey(field.GetKeyName());
    return id >= 0 ? TGrDiagramRules::IsFieldUsed(id) : TOGrObject::IsFieldUsed(field);
}

int TOGrDiagram::ValidateField(DDataField& field)
{
    const int id = FieldOfKey(field.GetKeyName());
    return id >= 0 ? CheckField(id, field) : TOGrObject::ValidateField(field);
}

// Resets fontCode first, so the caller's starting value has no effect, and ZAV90 leaves it at 0.
// That family cuts the axis limits to whole numbers, 2.9 to 2, and ignores the scale divisions and
// the frame, which the J layout takes into account.
PlotRect TOGrDiagram::GetPlotArea(const DGrDiagram& diagram, const PlotRect& rect, int& fontCode) const
{
    const auto value = [&](int field) { return NumberOf(diagram.GetField(field)); };
    fontCode = 0;
    if (m_record == R::ZAV90)
        return LayoutDiagramZAV90(rect, std::int32_t(value(kDgYMinValue)), std::int32_t(value(kDgYMaxValue)),
                                  std::int32_t(value(kDgXMinValue)), std::int32_t(value(kDgXMaxValue)));
    return LayoutDiagramJ(rect, float(value(kDgYMinValue)), float(value(kDgYMaxValue)), float(value(kDgYScaleDiv)),
                          float(value(kDgXMinValue)), float(value(kDgXMaxValue)), float(value(kDgXScaleDiv)),
                          int(FieldValue(diagram.GetField(kDgFrame))), fontCode);
}

GrRect TOGrDiagram::FitRect(const DGrDiagram& diagram, const GrRect& rect) const
{
    const GrRect widened = TGrDiagramRules::FitRect(diagram, rect);
    const TDisplay* display = GetTerminal().GetDisplay();
    // Without a display there are no bounds to fit into, so the widened rectangle is the answer.
    if (!display)
        return widened;
    // The callback lays out the plot for each rectangle FitPlotRect tries, so the result depends
    // on the diagram's limits and scales as well as on its size.
    const PlotRect fitted = FitPlotRect(PlotOf(widened), display->GetPixelWidth(), display->GetPixelHeight(),
                                       m_record == R::ZAV90 ? PlotGrowth::ByPixel : PlotGrowth::ByDifference,
                                       [&](const PlotRect& area) {
                                           int font = 0;
                                           return GetPlotArea(diagram, area, font);
                                       });
    return {fitted.left, fitted.top, fitted.right, fitted.bottom};
}

void TOGrDiagram::Paint(DGrObject& object)
{
    auto* diagram = dynamic_cast<DGrDiagram*>(&object);
    if (!diagram)
        return;
    switch (m_record) {
    // Both records share one painter, which is handed a finished plot area and font. The J300 and
    // ZAV90 painters get the adapter itself instead.
    case DiagramVariant::Record::J700:
    case DiagramVariant::Record::J900: {
        int font = 1;
        const GrRect rect = object.GetRect();
        const PlotRect plot = GetPlotArea(*diagram, {rect.Left(), rect.Top(), rect.Right(), rect.Bottom()}, font);
        PaintDiagram_J700(object, plot, font);
        break;
    }
    case DiagramVariant::Record::J300: PaintJ300Diagram(*this, object); break;
    case DiagramVariant::Record::ZAV90: PaintBaseDiagram(*this, object); break;
    }
}

void InstallDiagramAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kDiagramAdapters);
}
