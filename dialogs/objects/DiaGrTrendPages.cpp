/*
 * Runs the three pages of a trend's property sheet: general settings, curves and the registers of
 * the Y limits. Tables of rows describe most editors; the row engine builds, binds and exchanges
 * them, and a bit mask of omitted rows keeps out those the current model does not use. Signals go
 * another way, through binders fetched from the sheet and attached to their controls in
 * OnPostInit. Register ties page names to factories, and HandLimitsToCurves gives the curves page
 * pointers into the general page, so that its calculator can work with the Y limits.
 */
#include "dialogs/objects/DiaGrTrendPages.h"

#include "core/DDataField.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "model/DGrTrend.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/BindingSource.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using K = PageRowKind;

// The General page's rows; the real and the integer Y editors both, one set bound at a time.
enum GeneralRow : std::size_t {
    // The position of each name is the row's index in kGeneralTable and its bit in the omit masks.
    // Several loops walk ranges such as kYScale to kTicInt, so moving a name changes which frame
    // or mask a row falls into.
    kName, kSampleInt, kSampleCount, kSampleFull, kYScale, kMinReal, kMaxReal, kDivReal, kTicReal,
    kMinInt, kMaxInt, kDivInt, kTicInt, kTimeRange, kTimeDiv, kTimeTic, kFrame, kGrid, kScaleColor,
    kGridColor, kBgColor, kGeneralRows
};

// Must keep the order of GeneralRow. The real and the integer rows name the same fields, for
// example MinValue in rows 5 and 9, so binding both at once would give one field two editors.
const PageRow kGeneralTable[] = {
    {K::Text, "Name", 0, 328, "&Name:", 313, &IsPrintable},
    {K::Text, "XSampleInt", 0, 234, "&Sample interval:", 161, &IsTimeChar},
    {K::Unsigned, "XSampleCount", 0, 235, "Sample &count:", 162, &IsDigitOrBlank, 5},
    {K::Unsigned, "SampleFullLimit", 0, 239, "Sample &full limit:", 166, &IsDigitOrBlank, 5},
    {K::Radios, "YScale", 0, 408, "Y &Scale", 0, nullptr, 0, &RadioPlusOne, &RadioMinusOne,
     {404, 405, 406, 407}, {"Off", "Left", "Right", "Left+Right"}},
    {K::Real, "MinValue", 0, 224, "&Minimum value:", 153, &IsNumberChar, 25},
    {K::Real, "MaxValue", 0, 225, "Ma&ximum value:", 154, &IsNumberChar, 25},
    {K::Real, "ScaleDiv", 0, 228, "&Division:", 157, &IsNumberChar, 25},
    {K::Real, "ScaleTic", 0, 229, "Ti&cks:", 158, &IsNumberChar, 25},
    {K::Integer, "MinValue", 0, 691, "&Minimum value:", 0, &IsDigitBlankOrMinus, 6},
    {K::Integer, "MaxValue", 0, 692, "Ma&ximum value:", 0, &IsDigitBlankOrMinus, 6},
    {K::Unsigned, "ScaleDiv", 0, 528, "&Division:", 0, &IsDigitOrBlank, 5},
    {K::Unsigned, "ScaleTic", 0, 690, "Ti&cks:", 0, &IsDigitOrBlank, 5},
    {K::Text, "XTimeRange", 0, 236, "&Time range:", 163, &IsTimeChar},
    {K::Text, "TimeScaleDiv", 0, 237, "Di&vision:", 164, &IsTimeChar},
    {K::Text, "TimeScaleTic", 0, 238, "T&icks:", 165, &IsTimeChar},
    {K::Radios, "Frame", 0, 409, "&Border style", 0, nullptr, 0, &RadioIsValue, &RadioIsValue, {196, 553, 554},
     {"None", "Raised", "Sunken"}},
    {K::Check, "Grid", 0, 588, "&Grid"},
    {K::Color, "ScaleColor", 0, 572, "S&cale"},
    {K::Color, "GridColor", 0, 571, "Gri&d"},
    {K::Color, "BgColor", 0, 570, "B&G"},
};
// Catches a row added on one side only; two rows swapped still pass.
static_assert(std::size(kGeneralTable) == kGeneralRows);

// One bit per row: kMinReal is 5 and kTicReal 8, so this mask is 0x1E0, and the integer one, rows
// 9 to 12, is 0x1E00.
constexpr std::uint64_t kRealEditors = 1u << kMinReal | 1u << kMaxReal | 1u << kDivReal | 1u << kTicReal;
constexpr std::uint64_t kIntegerEditors = 1u << kMinInt | 1u << kMaxInt | 1u << kDivInt | 1u << kTicInt;

// The three control signals of the General page: label, edit, button, name text.
struct ControlSignal
{
    const char* key;
    const char* caption;
    std::array<int, 6> ids;
};
const ControlSignal kControlSignals[] = {
    {"EnableIO", "Ena&ble sampling signal:", {360, 361, 878, 0, 0, 364}},
    {"SampleFullIO", "Sample full si&gnal:", {375, 372, 373, 0, 0, 374}},
    {"EraseTrendDataIO", "&Erase samples signal:", {376, 377, 378, 0, 0, 379}},
};

// The controls of one curve of the Curves page.
struct CurveIds
{
    int frame, label, address, browse, dataType, name, color, offset, offsetLabel, gain, gainLabel, calc, solid,
        dashed;
};
// Ids count within one page only: 234 is an offset edit here and the sample interval on the
// General page. The numbers follow no series from curve to curve, so they are listed in full.
constexpr CurveIds kCurveIds[] = {
    {1463, 341, 342, 344, 336, 345, 880, 234, 163, 235, 164, 373, 1480, 617},
    {1464, 1465, 1466, 1467, 1462, 1470, 1468, 236, 165, 237, 166, 374, 1481, 618},
    {1471, 347, 348, 349, 350, 351, 881, 230, 159, 231, 160, 371, 1482, 615},
    {1472, 353, 354, 355, 356, 357, 882, 232, 161, 233, 162, 372, 1483, 616},
    {1473, 359, 360, 361, 362, 363, 883, 1477, 1476, 1479, 1478, 364, 1484, 1475},
    {1474, 365, 366, 367, 368, 369, 884, 228, 157, 229, 158, 370, 1485, 614},
};
constexpr const char* kCurveCaptions[] = {"Curve &1", "Curve &2", "Curve &3", "Curve &4", "Curve &5", "Curve &6"};
constexpr int kRowsPerCurve = 3;  // offset, gain, colour

// The row number is curve * 3 + part, and the curve also goes into the row to pick its element of
// the repeated field. A part other than 0 and 1 gives the colour.
constexpr PageRow CurveRow(int curve, int part)
{
    const CurveIds& ids = kCurveIds[curve];
    switch (part) {
    case 0:
        return {K::Real, "Offset", curve, ids.offset, "Offset:", ids.offsetLabel, &IsNumberChar, 25};
    case 1:
        return {K::Real, "Gain", curve, ids.gain, "Gain:", ids.gainLabel, &IsNumberChar, 25};
    default:
        return {K::Color, "PlotColor", curve, ids.color, "Color"};
    }
}

template <std::size_t... I>
constexpr std::array<PageRow, sizeof...(I)> MakeCurveRows(std::index_sequence<I...>)
{
    // Expands at compile time to one row per index: index 7 is 7 / 3 = 2 and 7 % 3 = 1, the gain
    // of the third curve.
    return {CurveRow(int(I) / kRowsPerCurve, int(I) % kRowsPerCurve)...};
}
constexpr auto kCurveRows = MakeCurveRows(std::make_index_sequence<DGrTrend::kCurves * kRowsPerCurve>());

constexpr unsigned kCodeNameInUse = 1058;
constexpr std::uint32_t kCurveDataTypeProbe = 16;

bool IsAvailable(const DBase& object, const char* key, int entry = 0)
{
    const DDataField* field = FindFieldOfKey(object, key, entry);
    return field && field->IsAvailable();
}

void SetEnabled(std::initializer_list<QWidget*> controls, bool enable)
{
    for (QWidget* control : controls)
        if (control)
            control->setEnabled(enable);
}

template <class Page>
GraphicSheetPage* MakePage(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new Page(sheet, captionId);
}

// The Curves page calculates with the General page's Y limits.
void HandLimitsToCurves(GraphicObjectSheet& sheet)
{
    // Both pages are needed; with either missing nothing is handed over and OnCalc returns at
    // once, since m_general stays null. The pointers lead to variables inside the general page,
    // which must therefore live as long as the curves page can run its calculator.
    auto* general = dynamic_cast<DiaGrTrendGeneral*>(sheet.FindPage("DiaGrTrendGeneral"));
    auto* curves = dynamic_cast<DiaGrTrendCurves*>(sheet.FindPage("DiaGrTrendCurves"));
    if (!general || !curves)
        return;
    curves->SetLimitSource(general, &general->RealMinimum(), &general->RealMaximum());
    curves->SetIntegerLimitSource(&general->IntegerMinimum(), &general->IntegerMaximum());
}

const GraphicSheetSteps kTrendSteps{nullptr, &HandLimitsToCurves};

} // namespace

// ---- the sheet's binders ----

IOFieldBinder* DiaGrTrend::GetCurveBinder(const GraphicObjectSheet& sheet, int curve)
{
    // An index outside the curves gives null without asking the sheet.
    return curve >= 0 && curve < DGrTrend::kCurves ? sheet.GetBinder("IO", curve) : nullptr;
}

IOFieldBinder* DiaGrTrend::GetEnableBinder(const GraphicObjectSheet& sheet)
{
    return sheet.GetBinder("EnableIO");
}

IOFieldBinder* DiaGrTrend::GetSampleFullBinder(const GraphicObjectSheet& sheet)
{
    return sheet.GetBinder("SampleFullIO");
}

IOFieldBinder* DiaGrTrend::GetEraseBinder(const GraphicObjectSheet& sheet)
{
    return sheet.GetBinder("EraseTrendDataIO");
}

IOFieldBinder* DiaGrTrend::GetYMinBinder(const GraphicObjectSheet& sheet)
{
    return sheet.GetBinder("YMinValueIO");
}

IOFieldBinder* DiaGrTrend::GetYMaxBinder(const GraphicObjectSheet& sheet)
{
    return sheet.GetBinder("YMaxValueIO");
}

void DiaGrTrend::Register()
{
    // The names are also the ones HandLimitsToCurves passes to FindPage, so they have to change
    // together. kTrendSteps is handed over by address and has static storage.
    SetGraphicPageFactory("DiaGrTrendGeneral", &MakePage<DiaGrTrendGeneral>);
    SetGraphicPageFactory("DiaGrTrendCurves", &MakePage<DiaGrTrendCurves>);
    SetGraphicPageFactory("DiaGrTrendDynamics", &MakePage<DiaGrTrendDynamics>);
    SetGraphicSheetSteps(kTypeGrTrend, &kTrendSteps);
}

// ---- the pages' common part ----

DGrTrend& DiaGrTrendPage::Trend() const
{
    // The cast is unchecked, so these pages belong only on a sheet whose working copy is a
    // DGrTrend.
    return static_cast<DGrTrend&>(Sheet().GetWorkingCopy());
}

// ---- General ----

DiaGrTrendGeneral::DiaGrTrendGeneral(GraphicObjectSheet& sheet, unsigned captionId)
    : DiaGrTrendPage(sheet, captionId), m_rows(kGeneralTable)
{
}

DiaGrTrendGeneral::~DiaGrTrendGeneral() = default;

// These four return references into the rows' storage, not copies, because HandLimitsToCurves
// passes their addresses on to the calculator.
double& DiaGrTrendGeneral::RealMinimum() { return m_rows.Real(kMinReal); }
double& DiaGrTrendGeneral::RealMaximum() { return m_rows.Real(kMaxReal); }
std::int32_t& DiaGrTrendGeneral::IntegerMinimum() { return m_rows.Integer(kMinInt); }
std::int32_t& DiaGrTrendGeneral::IntegerMaximum() { return m_rows.Integer(kMaxInt); }

QWidget* DiaGrTrendGeneral::Control(int id) const
{
    const std::size_t row = m_rows.RowOf(id);
    return row < kGeneralRows ? m_rows.Control(row) : nullptr;
}

std::uint64_t DiaGrTrendGeneral::Omitted() const
{
    // Names the set to leave out: a model with integer limits omits the real editors.
    // GetPageBinding, DoDataExchange and OnPostInit all ask here, so the set that is shown is also
    // the one bound and exchanged.
    return DGrTrend::HasIntegerLimits() ? kRealEditors : kIntegerEditors;
}

void DiaGrTrendGeneral::BuildControls(DialogBuilder&)
{
    m_rows.Build(kName, *this, PageGrid(*this));
    QGridLayout* grid = nullptr;
    QGroupBox* frame = AddFrame(*this, "Sampling", 0, grid);
    for (std::size_t row : {kSampleInt, kSampleCount, kSampleFull})
        m_rows.Build(row, *frame, *grid);
    frame = AddFrame(*this, "Control", 0, grid);
    for (std::size_t i = 0; i < m_signals.size(); ++i)
        m_signals[i] = SignalControls::Make(*frame, *grid, kControlSignals[i].caption, kControlSignals[i].ids);
    frame = AddFrame(*this, "", 0, grid);
    // Both sets of Y editors are built here; OnPostInit later hides the four that Omitted names.
    for (std::size_t row = kYScale; row <= kTicInt; ++row)
        m_rows.Build(row, *frame, *grid);
    frame = AddFrame(*this, "Time scale", 0, grid);
    for (std::size_t row : {kTimeRange, kTimeDiv, kTimeTic})
        m_rows.Build(row, *frame, *grid);
    frame = AddFrame(*this, "", 0, grid);
    for (std::size_t row = kFrame; row < kGeneralRows; ++row)
        m_rows.Build(row, *frame, *grid);
}

bool DiaGrTrendGeneral::GetPageBinding(int index, ControlBinding& binding)
{
    return m_rows.GetBinding(Trend(), index, binding, Omitted());
}

void DiaGrTrendGeneral::DoDataExchange(DataExchange& dx)
{
    m_rows.Exchange(dx, Omitted());
}

void DiaGrTrendGeneral::OnPostInit()
{
    LimitTexts(this);
    const GraphicObjectSheet& sheet = Sheet();
    IOFieldBinder* binders[] = {DiaGrTrend::GetEnableBinder(sheet), DiaGrTrend::GetSampleFullBinder(sheet),
                                DiaGrTrend::GetEraseBinder(sheet)};
    // The entries of kControlSignals, m_signals and binders share one index, so enable, sample
    // full and erase must stand in the same order in each.
    for (std::size_t i = 0; i < m_signals.size(); ++i)
        m_signals[i].Init(binders[i], dynamic_cast<DIOValue*>(FindFieldOfKey(Trend(), kControlSignals[i].key)));
    // One set of Y editors is shown, with its labels.
    const std::uint64_t hidden = Omitted();
    for (std::size_t row = kMinReal; row <= kTicInt; ++row) {
        // Shift binds tighter than &, so this tests the row's own bit. With integer limits the
        // mask is 0x1E0: row 5 gives 1 and is hidden, row 9 gives 0 and stays visible.
        const bool shown = !(hidden >> row & 1);
        m_rows.Control(row)->setVisible(shown);
        m_rows.Label(row)->setVisible(shown);
    }
    const bool name = IsAvailable(Trend(), "Name");
    SetEnabled({m_rows.Control(kName), m_rows.Label(kName)}, name);
}

bool DiaGrTrendGeneral::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    const GraphicObjectSheet& sheet = Sheet();
    if (!ValidateBinders({DiaGrTrend::GetEnableBinder(sheet), DiaGrTrend::GetSampleFullBinder(sheet),
                          DiaGrTrend::GetEraseBinder(sheet)},
                         result))
        return false;
    DGrTrend& trend = Trend();
    // A model without the Name field skips the duplicate test. Both the edited object and its
    // working copy are passed along, since the new name is held by the copy.
    if (!IsAvailable(trend, "Name") || !DGrTrend::IsNameInUse(&Sheet().GetObjectEdited(), trend))
        return true;
    GetValidationText(kCodeNameInUse);
    ControlBinding bound;
    // The name's editor is looked up through its binding; if none is found, result.control is not
    // touched here and only the page is reported.
    if (FindBindingByField(Sheet(), &trend.GetName(), bound))
        result.control = bound.GetControl();
    result.page = this;
    return false;
}

// ---- Curves ----

DiaGrTrendCurves::DiaGrTrendCurves(GraphicObjectSheet& sheet, unsigned captionId)
    : DiaGrTrendPage(sheet, captionId), m_rows(kCurveRows)
{
}

DiaGrTrendCurves::~DiaGrTrendCurves() = default;

unsigned DiaGrTrendCurves::CurveCount()
{
    // Without trend rules the count is 0, which disables every curve. The upper bound keeps a
    // larger count from running past the arrays.
    const TGrTrendRules* rules = TGrTrendRules::Current();
    return rules ? std::min<unsigned>(rules->GetCurveCount(), DGrTrend::kCurves) : 0;
}

std::uint64_t DiaGrTrendCurves::Omitted() const
{
    // The rows of the curves the model lacks: the table ends at the first of them.
    const std::size_t first = std::size_t(CurveCount()) * kRowsPerCurve;
    // Two curves give first = 6, so bits 6 and up are set and rows 0 to 5 remain. A full set of
    // curves omits nothing; the guard also keeps the shift below 64, from where on it would be
    // undefined.
    return first >= kCurveRows.size() ? 0 : ~std::uint64_t(0) << first;
}

void DiaGrTrendCurves::SetLimitSource(DiaGrTrendGeneral* page, double* low, double* high)
{
    m_general = page;
    m_low = low;
    m_high = high;
}

void DiaGrTrendCurves::SetIntegerLimitSource(std::int32_t* low, std::int32_t* high)
{
    m_intLow = low;
    m_intHigh = high;
}

void DiaGrTrendCurves::BuildControls(DialogBuilder&)
{
    // Controls are made for all curves, also those the model lacks, so OnPostInit can index them
    // without testing; the lacking ones are only disabled.
    for (int curve = 0; curve < DGrTrend::kCurves; ++curve) {
        const CurveIds& ids = kCurveIds[std::size_t(curve)];
        QGridLayout* grid = nullptr;
        QGroupBox* frame = AddFrame(*this, kCurveCaptions[curve], ids.frame, grid);
        m_signals[std::size_t(curve)] = SignalControls::Make(
            *frame, *grid, "Analog signal:", {ids.label, ids.address, ids.browse, 0, ids.dataType, ids.name});
        for (int part = 0; part < kRowsPerCurve; ++part)
            m_rows.Build(std::size_t(curve * kRowsPerCurve + part), *frame, *grid);
        QPushButton* calc = DialogBuilder::MakeButton(*frame, ids.calc, "Calc...");
        grid->addWidget(calc, grid->rowCount(), 1);
        m_calc[std::size_t(curve)] = calc;
        connect(calc, &QPushButton::clicked, this, [this, curve] { OnCalc(curve); });
        // Line samples that tell the two first curves apart on models without a grid colour.
        auto* solid = DialogBuilder::Make<QFrame>(*frame, ids.solid);
        solid->setFrameShape(QFrame::HLine);
        auto* dashed = DialogBuilder::Make<QLabel>(*frame, ids.dashed);
        dashed->setText(QStringLiteral("- - - - - - - -"));
        grid->addWidget(solid, grid->rowCount(), 0, 1, 2);
        grid->addWidget(dashed, grid->rowCount(), 0, 1, 2);
        solid->hide();
        dashed->hide();
    }
}

bool DiaGrTrendCurves::GetPageBinding(int index, ControlBinding& binding)
{
    return m_rows.GetBinding(Trend(), index, binding, Omitted());
}

void DiaGrTrendCurves::DoDataExchange(DataExchange& dx)
{
    m_rows.Exchange(dx, Omitted());
}

void DiaGrTrendCurves::OnPostInit()
{
    LimitTexts(this);
    DGrTrend& trend = Trend();
    const int count = int(CurveCount());
    const Terminal* terminal = GetCurrentTerminal();
    const bool ownColours = terminal && terminal->IsOption50();
    for (int curve = 0; curve < DGrTrend::kCurves; ++curve) {
        const CurveIds& ids = kCurveIds[std::size_t(curve)];
        const std::size_t first = std::size_t(curve * kRowsPerCurve);
        QWidget* offset = m_rows.Control(first);
        QWidget* gain = m_rows.Control(first + 1);
        QWidget* colour = m_rows.Control(first + 2);
        if (curve < count) {
            const bool hasOffset = IsAvailable(trend, "Offset", curve);
            const bool hasGain = IsAvailable(trend, "Gain", curve);
            SetEnabled({offset, m_rows.Label(first)}, hasOffset);
            SetEnabled({gain, m_rows.Label(first + 1)}, hasGain);
            // The calculator is given both edits, so it is offered only when the curve has both
            // fields.
            m_calc[std::size_t(curve)]->setEnabled(hasOffset && hasGain);
            m_signals[std::size_t(curve)].Init(DiaGrTrend::GetCurveBinder(Sheet(), curve), &trend.GetCurveIO(curve));
            colour->setEnabled(ownColours);
        } else {
            // Curves past the count get no binder. Disabling the frame covers the widgets inside
            // it as well: Qt keeps a child disabled while its parent is, so the later pass over
            // the data type controls does not bring back those in a disabled frame.
            SetEnabled({offset, m_rows.Label(first), gain, m_rows.Label(first + 1), m_calc[std::size_t(curve)],
                        colour, FindControl(*this, ids.frame), m_signals[std::size_t(curve)].address,
                        m_signals[std::size_t(curve)].name},
                       false);
        }
    }
    // The data types of the curve signals, as the model's trend takes them.
    const bool types = trend.GetCurveIO(0).IsDataTypeAllowed(kCurveDataTypeProbe);
    for (const SignalControls& signal : m_signals)
        signal.dataType->setEnabled(types);
    const bool gridColour = IsAvailable(trend, "GridColor");
    for (int curve = 0; curve < DGrTrend::kCurves; ++curve) {
        const CurveIds& ids = kCurveIds[std::size_t(curve)];
        // At most one sample per frame: solid for the first curve, dashed for the second, and
        // neither when the trend has a grid colour. FindControl's result is used unchecked, so
        // BuildControls must have made both.
        FindControl(*this, ids.solid)->setVisible(curve == 0 && !gridColour);
        FindControl(*this, ids.dashed)->setVisible(curve == 1 && !gridColour);
    }
}

bool DiaGrTrendCurves::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    // The curves the model lacks are not checked.
    const int count = int(CurveCount());
    // Curves are checked one at a time in order, and the first failure stops the loop, so result
    // describes that curve.
    for (int curve = 0; curve < count; ++curve)
        if (!ValidateBinders({DiaGrTrend::GetCurveBinder(Sheet(), curve)}, result))
            return false;
    return true;
}

void DiaGrTrendCurves::OnCalc(int curve)
{
    if (!m_general)
        return;
    // The General page stored its changes when it was left; its limits are taken afresh.
    m_general->DataToControls(m_general);
    const std::size_t first = std::size_t(curve * kRowsPerCurve);
    const bool integer = DGrTrend::HasIntegerLimits();
    // Just one pair of limits is passed, real or integer, and the other is null. Rows first and
    // first + 1 are the offset and gain edits of this curve; for curve 2 they are rows 6 and 7.
    CDiaOffsetGainCalc calculator(nullptr, nullptr, m_rows.Control(first), m_rows.Control(first + 1), this,
                                  integer ? nullptr : m_low, integer ? nullptr : m_high, integer ? m_intLow : nullptr,
                                  integer ? m_intHigh : nullptr);
    calculator.exec();
    // A changed panel range becomes the trend's Y limits.
    m_general->ControlsToData(m_general);
}

// ---- Dynamics ----

namespace {

struct RegisterSignal
{
    const char* key;
    const char* caption;
    // Slot 4 is the data type control, as the call in the Curves page shows; it gets an id here
    // although BuildControls hides it.
    std::array<int, 6> ids;
};
const RegisterSignal kRegisterSignals[] = {
    {"YMinValueIO", "Y Min value reg:", {367, 362, 365, 0, 1059, 366}},
    {"YMaxValueIO", "Y Max value reg:", {371, 368, 369, 0, 1346, 370}},
};

} // namespace

void DiaGrTrendDynamics::BuildControls(DialogBuilder&)
{
    QGridLayout& grid = PageGrid(*this);
    for (std::size_t i = 0; i < m_signals.size(); ++i) {
        m_signals[i] = SignalControls::Make(*this, grid, kRegisterSignals[i].caption, kRegisterSignals[i].ids);
        m_signals[i].dataType->hide();
    }
}

void DiaGrTrendDynamics::OnPostInit()
{
    LimitTexts(this);
    const GraphicObjectSheet& sheet = Sheet();
    // Minimum first, as in kRegisterSignals; the shared index pairs each binder with its controls
    // and field.
    IOFieldBinder* binders[] = {DiaGrTrend::GetYMinBinder(sheet), DiaGrTrend::GetYMaxBinder(sheet)};
    for (std::size_t i = 0; i < m_signals.size(); ++i)
        m_signals[i].Init(binders[i], dynamic_cast<DIOValue*>(FindFieldOfKey(Trend(), kRegisterSignals[i].key)));
}

bool DiaGrTrendDynamics::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    const GraphicObjectSheet& sheet = Sheet();
    return ValidateBinders({DiaGrTrend::GetYMinBinder(sheet), DiaGrTrend::GetYMaxBinder(sheet)}, result);
}
