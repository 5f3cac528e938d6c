/*
 * Builds, binds and checks the three property pages of a diagram: axes and colours, the curves
 * with their signals, and the maneuver and operator input settings. DiaGrDiagramPage runs binding
 * and exchange for all three from a row table and leaves out the second curve's rows when the
 * model has one curve. The signals are not rows: OnPostInit joins each one's controls to a binder
 * of the sheet and a field of the working copy, and Validate checks those binders.
 */
#include "dialogs/objects/DiaGrDiagramPages.h"

#include "core/DDataField.h"
#include "model/DGrDiagram.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using K = PageRowKind;

// First rows of the blocks: 0 to 3 for the X axis, 4 to 7 for the Y axis, 8 to 12 for the page
// itself. A row inserted in one block moves the markers after it.
enum GeneralRow : std::size_t { kXFirst = 0, kYFirst = 4, kFrame = 8, kGeneralRows = 13 };

const PageRow kGeneralTable[] = {
    {K::Real, "XScaleDiv", 0, 234, "Scale division:", 161, &IsNumberChar, 25},
    {K::Real, "XScaleTic", 0, 235, "Scale ticks:", 162, &IsNumberChar, 25},
    {K::Real, "XMinValue", 0, 226, "Minimum value:", 155, &IsNumberChar, 25},
    {K::Real, "XMaxValue", 0, 227, "Maximum value:", 156, &IsNumberChar, 25},
    {K::Real, "YScaleDiv", 0, 543, "Scale division:", 537, &IsNumberChar, 25},
    {K::Real, "YScaleTic", 0, 544, "Scale ticks:", 538, &IsNumberChar, 25},
    {K::Real, "YMinValue", 0, 545, "Minimum value:", 539, &IsNumberChar, 25},
    {K::Real, "YMaxValue", 0, 546, "Maximum value:", 549, &IsNumberChar, 25},
    {K::Radios, "Frame", 0, 404, "&Border style", 0, nullptr, 0, &RadioIsValue, &RadioIsValue, {196, 553, 554},
     {"&None", "&Raised", "&Sunken"}},
    {K::Check, "Grid", 0, 588, "&Grid"},
    {K::Color, "ScaleColor", 0, 571, "Scale"},
    {K::Color, "GridColor", 0, 572, "Grid"},
    {K::Color, "BgColor", 0, 570, "BG"},
};
// Compares the count alone; a row in the wrong block still compiles.
static_assert(std::size(kGeneralTable) == kGeneralRows);

// The curves' rows: curve 1, the shared thickness, then curve 2 (left out on one-curve models).
enum CurveRow : std::size_t { kName1, kCount1, kForm1, kColor1, kThickness, kCount2, kForm2, kColor2, kName2,
                              kCurveRows };
// The second curve's rows must form the end of the table, because Omitted leaves out everything
// from kCount2 on. The number after the key is the curve, 0 or 1, since both curves use the same
// keys.
const PageRow kCurveTable[] = {
    {K::Text, "GraphName", 0, 976, "Graph name:", 975, &IsPrintable, 40},
    {K::Unsigned, "RegCount", 0, 551, "Register pair count:", 550, &IsDigitOrBlank, 5},
    {K::Radios, "ValueForm", 0, 403, "&Value form", 0, nullptr, 0, &RadioPlusOne, &RadioMinusOne, {547, 548},
     {"&Line", "&Bar"}},
    {K::Color, "CurveColor", 0, 569, "Curve"},
    {K::Radios, "CurveThickness", 0, 405, "&Thickness", 0, nullptr, 0, &RadioPlusOne, &RadioMinusOne, {561, 562},
     {"________", "========"}},
    {K::Unsigned, "RegCount", 1, 553, "Register pair count:", 552, &IsDigitOrBlank, 5},
    {K::Radios, "ValueForm", 1, 404, "&Value form", 0, nullptr, 0, &RadioPlusOne, &RadioMinusOne, {549, 554},
     {"&Line", "&Bar"}},
    {K::Color, "CurveColor", 1, 573, "Curve"},
    {K::Text, "GraphName", 1, 978, "Graph name:", 977, &IsPrintable, 40},
};
static_assert(std::size(kCurveTable) == kCurveRows);

struct CurveSignal
{
    const char* key;
    int curve;
    const char* caption;
    // In the order label, address edit, browse button, index-register list, data-type list, name.
    // The two lists have 0 in the tables below.
    std::array<int, 6> ids;
};
// X comes before Y for each curve, so a signal's place is curve * 2 + s: the second curve's Y
// signal is entry 3. m_signals uses the same places.
const CurveSignal kCurveSignals[] = {
    {"XIO", 0, "X Analog &signal:", {341, 342, 343, 0, 0, 344}},
    {"YIO", 0, "Y Analog signal:", {536, 540, 541, 0, 0, 542}},
    {"XIO", 1, "X Analog &signal:", {345, 346, 347, 0, 0, 348}},
    {"YIO", 1, "Y Analog signal:", {537, 555, 556, 0, 0, 557}},
};

enum AccessRow : std::size_t { kXStep, kYStep, kMan1, kMan2, kAccessRows };
// The second curve's switch has to stay last, as the page passes kMan2 as the first row to leave
// out on one-curve models.
const PageRow kAccessTable[] = {
    {K::Unsigned, "XEditStep", 0, 558, "X Edit step:", 552, &IsDigitOrBlank, 5},
    {K::Unsigned, "YEditStep", 0, 560, "Y Edit step:", 559, &IsDigitOrBlank, 5},
    {K::Check, "Man", 0, 336, "&Enable operator input curve 1"},
    {K::Check, "Man", 1, 399, "&Enable operator input curve 2"},
};
static_assert(std::size(kAccessTable) == kAccessRows);

const CurveSignal kAccessSignals[] = {
    {"CurrentCurveIO", 0, "Current graph signal:", {960, 963, 964, 0, 0, 965}},
    {"CurrentCursorIO", 0, "Current cursor signal:", {961, 966, 967, 0, 0, 968}},
};
constexpr int kManeuverGroup = 962;

template <class Page>
GraphicSheetPage* MakePage(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new Page(sheet, captionId);
}

// Null when the object has no field of that key and curve, and also when the field is of another
// type.
DIOValue* SignalField(DGrDiagram& diagram, const CurveSignal& signal)
{
    return dynamic_cast<DIOValue*>(FindFieldOfKey(diagram, signal.key, signal.curve));
}

} // namespace

// ---- the sheet's binders ----

IOFieldBinder* DiaGrDiagram::GetXSignalBinder(const GraphicObjectSheet& sheet, int curve)
{
    // A curve number other than 0 or 1 gives null without asking the sheet.
    return curve == 0 || curve == 1 ? sheet.GetBinder("XIO", curve) : nullptr;
}

IOFieldBinder* DiaGrDiagram::GetYSignalBinder(const GraphicObjectSheet& sheet, int curve)
{
    return curve == 0 || curve == 1 ? sheet.GetBinder("YIO", curve) : nullptr;
}

IOFieldBinder* DiaGrDiagram::GetCurrentCurveBinder(const GraphicObjectSheet& sheet)
{
    // The binder is looked up only on a sheet that has the Dynamics page; otherwise the result is
    // null.
    return sheet.FindPage("DiaGrDiagramDynamics") ? sheet.GetBinder("CurrentCurveIO") : nullptr;
}

IOFieldBinder* DiaGrDiagram::GetCurrentCursorBinder(const GraphicObjectSheet& sheet)
{
    return sheet.FindPage("DiaGrDiagramDynamics") ? sheet.GetBinder("CurrentCursorIO") : nullptr;
}

unsigned DiaGrDiagram::CurveCount()
{
    // The model's count is a static function, so it holds for diagrams in general and not for the
    // one being edited.
    return DGrDiagram::GetCurveCount();
}

void DiaGrDiagram::Register()
{
    SetGraphicPageFactory("DiaGrDiagramGeneral", &MakePage<DiaGrDiagramGeneral>);
    SetGraphicPageFactory("DiaGrDiagramCurves", &MakePage<DiaGrDiagramCurves>);
    // The two FindPage calls above use this same name, so they have to change together.
    SetGraphicPageFactory("DiaGrDiagramDynamics", &MakePage<DiaGrDiagramDynamics>);
}

// ---- the pages' common part ----

DiaGrDiagramPage::DiaGrDiagramPage(GraphicObjectSheet& sheet, unsigned captionId, std::span<const PageRow> rows,
                                   std::size_t secondCurveRow)
    : SignalSheetPage(sheet, captionId), m_rows(rows), m_secondCurveRow(secondCurveRow)
{
}

DiaGrDiagramPage::~DiaGrDiagramPage() = default;

// The cast is unchecked: these pages belong on a sheet whose working copy is a DGrDiagram.
DGrDiagram& DiaGrDiagramPage::Diagram() const
{
    return static_cast<DGrDiagram&>(Sheet().GetWorkingCopy());
}

// Bit n stands for row n. On the Curves page the start is kCount2, 5, so a one-curve model sets
// the bits from 5 up and loses rows 5 to 8; with two curves the mask is 0. General passes its row
// count, 13, so its rows 0 to 12 all stay. The start must be below 64, since a shift by the full
// width is undefined.
std::uint64_t DiaGrDiagramPage::Omitted() const
{
    // A one-curve model leaves the second curve's values as the object stores them.
    return DiaGrDiagram::CurveCount() < 2 ? ~std::uint64_t(0) << m_secondCurveRow : 0;
}

bool DiaGrDiagramPage::GetPageBinding(int index, ControlBinding& binding)
{
    // DoDataExchange uses the same mask, so binding and exchange agree on the rows.
    return m_rows.GetBinding(Diagram(), index, binding, Omitted());
}

void DiaGrDiagramPage::DoDataExchange(DataExchange& dx)
{
    m_rows.Exchange(dx, Omitted());
}

// ---- General ----

DiaGrDiagramGeneral::DiaGrDiagramGeneral(GraphicObjectSheet& sheet, unsigned captionId)
    : DiaGrDiagramPage(sheet, captionId, kGeneralTable, kGeneralRows)
{
}

void DiaGrDiagramGeneral::BuildControls(DialogBuilder&)
{
    QGridLayout* grid = nullptr;
    // AddFrame points grid at the new frame's layout, so it has to run before that axis's rows are
    // built.
    QGroupBox* frame = AddFrame(*this, "X-axis", 0, grid);
    for (std::size_t row = kXFirst; row < kYFirst; ++row)
        m_rows.Build(row, *frame, *grid);
    frame = AddFrame(*this, "Y-axis", 0, grid);
    for (std::size_t row = kYFirst; row < kFrame; ++row)
        m_rows.Build(row, *frame, *grid);
    for (std::size_t row = kFrame; row < kGeneralRows; ++row)
        m_rows.Build(row, *this, PageGrid(*this));
}

void DiaGrDiagramGeneral::OnPostInit()
{
    LimitTexts(this);
}

// ---- Curves ----

DiaGrDiagramCurves::DiaGrDiagramCurves(GraphicObjectSheet& sheet, unsigned captionId)
    : DiaGrDiagramPage(sheet, captionId, kCurveTable, kCount2)
{
}

void DiaGrDiagramCurves::BuildControls(DialogBuilder&)
{
    // The order on screen, which differs from the table's: the second curve's name is row 8 but
    // comes first in its frame, as the first curve's does.
    const std::array<std::array<std::size_t, 4>, 2> rows{{{kName1, kCount1, kForm1, kColor1},
                                                           {kName2, kCount2, kForm2, kColor2}}};
    // Both frames are built for one-curve models too; OnPostInit then disables the contents of the
    // second.
    for (std::size_t curve = 0; curve < 2; ++curve) {
        QGridLayout* grid = nullptr;
        QGroupBox* frame = AddFrame(*this, curve == 0 ? "Curve 1" : "Curve 2", curve == 0 ? 959 : 942, grid);
        m_rows.Build(rows[curve][0], *frame, *grid);
        for (std::size_t s = 0; s < 2; ++s) {
            const CurveSignal& signal = kCurveSignals[curve * 2 + s];
            m_signals[curve * 2 + s] = SignalControls::Make(*frame, *grid, signal.caption, signal.ids);
        }
        for (std::size_t part = 1; part < 4; ++part)
            m_rows.Build(rows[curve][part], *frame, *grid);
    }
    m_rows.Build(kThickness, *this, PageGrid(*this));
}

void DiaGrDiagramCurves::OnPostInit()
{
    LimitTexts(this);
    DGrDiagram& diagram = Diagram();
    const DDataField* colour = FindFieldOfKey(diagram, "CurveColor", 0);
    // Disabled when the object lacks the field as well as when the field is not available.
    m_rows.Control(kColor1)->setEnabled(colour && colour->IsAvailable());
    for (std::size_t i = 0; i < m_signals.size(); ++i) {
        const CurveSignal& signal = kCurveSignals[i];
        // The key's first letter chooses the axis, and whatever is not X counts as Y, so new keys
        // in kCurveSignals must keep to that.
        IOFieldBinder* binder = signal.key[0] == 'X' ? DiaGrDiagram::GetXSignalBinder(Sheet(), signal.curve)
                                                     : DiaGrDiagram::GetYSignalBinder(Sheet(), signal.curve);
        m_signals[i].Init(binder, SignalField(diagram, signal));
    }
    // Comes after Init has run for all four signals, so the disabling below has the last word on
    // the second curve's controls.
    if (DiaGrDiagram::CurveCount() >= 2)
        return;
    // Everything of curve 2 but its frame.
    for (std::size_t row : {kCount2, kForm2, kColor2, kName2}) {
        m_rows.Control(row)->setEnabled(false);
        if (QWidget* label = m_rows.Label(row))
            label->setEnabled(false);
    }
    // The second curve's "&Line" and "&Bar" radios, which must match the ids in kCurveTable. On
    // the General page 549 is a label and 554 a border radio, so the search starts from this page.
    for (int id : {549, 554})
        FindControl(*this, id)->setEnabled(false);
    // Places 2 and 3 are the second curve's X and Y signals.
    m_signals[2].Enable(false);
    m_signals[3].Enable(false);
}

bool DiaGrDiagramCurves::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    const GraphicObjectSheet& sheet = Sheet();
    const bool two = DiaGrDiagram::CurveCount() >= 2;
    // On a one-curve model nulls stand in for the second curve's binders, so signals the user
    // can't edit are not handed over for checking.
    return ValidateBinders({DiaGrDiagram::GetXSignalBinder(sheet, 0), DiaGrDiagram::GetYSignalBinder(sheet, 0),
                            two ? DiaGrDiagram::GetXSignalBinder(sheet, 1) : nullptr,
                            two ? DiaGrDiagram::GetYSignalBinder(sheet, 1) : nullptr},
                           result, false);
}

// ---- Access ----

DiaGrDiagramDynamics::DiaGrDiagramDynamics(GraphicObjectSheet& sheet, unsigned captionId)
    : DiaGrDiagramPage(sheet, captionId, kAccessTable, kMan2)
{
}

void DiaGrDiagramDynamics::BuildControls(DialogBuilder&)
{
    QGridLayout* grid = nullptr;
    QGroupBox* frame = AddFrame(*this, "Diagram maneuver", kManeuverGroup, grid);
    for (std::size_t i = 0; i < m_signals.size(); ++i)
        m_signals[i] = SignalControls::Make(*frame, *grid, kAccessSignals[i].caption, kAccessSignals[i].ids);
    for (std::size_t row = 0; row < kAccessRows; ++row)
        m_rows.Build(row, *frame, *grid);
}

void DiaGrDiagramDynamics::OnPostInit()
{
    LimitTexts(this);
    // The frame follows the X edit step.
    FindControl(*this, kManeuverGroup)->setEnabled(m_rows.Control(kXStep)->isEnabled());
    const GraphicObjectSheet& sheet = Sheet();
    // The order follows kAccessSignals: the curve signal is entry 0 and the cursor signal entry 1.
    m_signals[0].Init(DiaGrDiagram::GetCurrentCurveBinder(sheet), SignalField(Diagram(), kAccessSignals[0]));
    m_signals[1].Init(DiaGrDiagram::GetCurrentCursorBinder(sheet), SignalField(Diagram(), kAccessSignals[1]));
    // The mask already keeps this row out of binding and exchange; disabling the check box shows
    // that to the user.
    if (DiaGrDiagram::CurveCount() < 2)
        m_rows.Control(kMan2)->setEnabled(false);
}

bool DiaGrDiagramDynamics::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    const GraphicObjectSheet& sheet = Sheet();
    return ValidateBinders({DiaGrDiagram::GetCurrentCurveBinder(sheet), DiaGrDiagram::GetCurrentCursorBinder(sheet)},
                           result);
}
