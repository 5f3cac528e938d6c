/*
 * Drives the General page of five kinds of analog object with one class and a table of layouts.
 * Register enters a factory for each layout, and the factory hands that layout to the page, where
 * it decides which rows are built and which rules run. BuildControls makes the controls;
 * OnPostInit then attaches the signal and notes the object's size and direction. OnKillActive
 * compares the stored direction with that note and may turn the rectangle, so the note has to be
 * taken before the user edits anything.
 */
#include "dialogs/objects/DiaGrAnaGeneral.h"

#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "model/DGrObject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <span>

// When leaving the page turns the object's rectangle.
enum class OrientationRule {
    None,
    Axis,       // a change between vertical (Up, Down) and horizontal (Right, Left)
    AnyChange,  // every change of the direction
};

// What one analog General page class shows and does.
struct AnalogPageLayout
{
    // The name under which Register enters the page's factory.
    const char* pageClass;
    // A view, not a copy: the table behind it has to outlive the pages.
    std::span<const PageRow> rows;
    OrientationRule orientation;
    bool scaling;  // the binder keeps the scaling edits in step with the signal; "Calc..." is there
    bool barRule;  // the arc settings follow "Sho&w bar"
};

namespace {

using K = PageRowKind;

// The controls of the signal: label, address edit, browse button, index-register and data-type
// lists, and the read-only name.
constexpr std::array<int, 6> kSignalIds = {337, 338, 339, 334, 335, 340};
// These ids serve both the row tables and the lookups after building, so a control is found by the
// same constant that made it.
constexpr int kMinEdit = 224;
constexpr int kMaxEdit = 225;
constexpr int kOffsetEdit = 226;
constexpr int kGainEdit = 227;
constexpr int kCalcButton = 341;
constexpr int kShowBar = 1500;
constexpr int kIndicatorGroup = 349;
constexpr int kArcGroup = 350;
// The vertical directions in the bar graph's numbering, the first two of kBarDirectionValues.
constexpr std::uint32_t kUp = 1;
constexpr std::uint32_t kDown = 2;

// A radio's place in the row picks the value at the same place here.
constexpr int kBarDirectionValues[] = {1, 2, 3, 4};
constexpr PageRow kBarDirection = {K::Radios, "Direction", 0, 348, "&Direction", 0, nullptr, 0,
                                   &RadioValues<kBarDirectionValues>::ToValue,
                                   &RadioValues<kBarDirectionValues>::ToRadio, {413, 414, 354, 355},
                                   {"&Up", "&Down", "&Right", "&Left"}, true};

// Here 2 means Right, while for the bar graph 2 means Down. IsVertical would take both slider
// directions for vertical, so the slider's layout needs AnyChange; with Axis its rectangle would
// not turn.
constexpr int kSlideDirectionValues[] = {1, 2};
constexpr PageRow kSlideDirection = {K::Radios, "Direction", 0, 348, "&Direction", 0, nullptr, 0,
                                     &RadioValues<kSlideDirectionValues>::ToValue,
                                     &RadioValues<kSlideDirectionValues>::ToRadio, {413, 354}, {"&Up", "&Right"}, true};

// None, Low, High, Low/High stand for "None", "Min", "Max", "MinMax".
constexpr int kBarIndicatorValues[] = {1, 4, 3, 2};
// Places and values differ in order: Low, at place 1, goes with 4, and Low/High, at place 3, with
// 2.
constexpr PageRow kBarIndicator = {K::Radios, "Indicator", 0, kIndicatorGroup, "I&ndicators", 0, nullptr, 0,
                                   &RadioValues<kBarIndicatorValues>::ToValue,
                                   &RadioValues<kBarIndicatorValues>::ToRadio, {416, 417, 356, 357},
                                   {"&None", "&Low", "&High", "Lo&w/High"}, true};

// The values start at 0 here and equal the radios' places, unlike the bar graph's indicator, which
// starts at 1.
constexpr int kMeterIndicatorValues[] = {0, 1, 2};
constexpr PageRow kMeterIndicator = {K::Radios, "Indicator", 0, kIndicatorGroup, "&Indicator", 0, nullptr, 0,
                                     &RadioValues<kMeterIndicatorValues>::ToValue,
                                     &RadioValues<kMeterIndicatorValues>::ToRadio, {197, 548, 549},
                                     {"Needle", "Arc", "Both"}, true};

// The speedometer has its own rows for these two fields, with other shortcut letters but the same
// ids, so the scaling and calculator lookups work there too.
constexpr PageRow kMinimum = {K::Real, "MinValue", 0, kMinEdit, "M&inimum value:", 153};
constexpr PageRow kMaximum = {K::Real, "MaxValue", 0, kMaxEdit, "M&aximum value:", 154};
// The five rows belong together in this order, as EndGroup closes the box that Group opens. An
// array can't be spliced into an initializer, so the tables name the elements one by one.
constexpr PageRow kScaling[] = {
    {K::Group, nullptr, 0, 0, "&Engineering units scaling"},
    {K::Real, "Offset", 0, kOffsetEdit, "&Offset:", 155},
    {K::Real, "Gain", 0, kGainEdit, "&Gain:", 156},
    {K::Button, nullptr, 0, kCalcButton, "Calc..."},
    {K::EndGroup, nullptr, 0, 0, nullptr},
};

const PageRow kBarRows[] = {
    {K::Real, "ScaleDiv", 0, 228, "Scale &division:", 158},
    {K::Real, "ScaleTic", 0, 229, "Scale &ticks:", 161},
    kMinimum,
    kMaximum,
    {K::Check, "Box", 0, 396, "Bo&x"},
    {K::Check, "Scale", 0, 397, "&Scale"},
    {K::Pattern, "Pattern", 0, 415, "&Pattern:", 157},
    kBarDirection,
    kBorderStyleRow,
    kBarIndicator,
    kScaling[0], kScaling[1], kScaling[2], kScaling[3], kScaling[4],
    {K::Color, "ScaleColor", 0, 571, "Scale"},
    {K::Color, "FillColor", 0, 585, "Fill"},
    {K::Color, "BgColor", 0, 570, "BG"},
};

// Default-constructed and therefore empty: the analog fill page shows its signal and no further
// rows.
constexpr std::span<const PageRow> kFillRows;

// The scale labels have ids 157 and 158 here but 158 and 161 on the bar graph's page, so a label
// id means something only together with its page class.
const PageRow kSlideRows[] = {
    {K::Real, "ScaleDiv", 0, 228, "Scale &division:", 157},
    {K::Real, "ScaleTic", 0, 229, "Scale &ticks:", 158},
    kMinimum,
    kMaximum,
    kSlideDirection,
    kBorderStyleRow,
    kScaling[0], kScaling[1], kScaling[2], kScaling[3], kScaling[4],
    {K::Color, "ScaleColor", 0, 571, "Scale"},
    {K::Color, "ButtonColor", 0, 583, "Button"},
    {K::Color, "BgColor", 0, 570, "BG"},
};

// The angle takes label 161, so the ticks' label has no id of its own here.
const PageRow kMeterRows[] = {
    {K::Real, "ScaleDiv", 0, 228, "Scale &division:", 158},
    {K::Real, "ScaleTic", 0, 229, "Scale &ticks:"},
    {K::Real, "MinValue", 0, kMinEdit, "&Minimum value:", 153},
    {K::Real, "MaxValue", 0, kMaxEdit, "Ma&ximum value:", 154},
    {K::Unsigned, "Angle", 0, 234, "An&gle:", 161},
    kBorderStyleRow,
    kScaling[0], kScaling[1], kScaling[2], kScaling[3], kScaling[4],
    {K::Color, "NeedleColor", 0, 576, "Needle"},
    {K::Color, "ScaleColor", 0, 571, "Scale"},
    {K::Color, "BgColor", 0, 570, "BG"},
    {K::Check, "ShowBar", 0, kShowBar, "Sho&w bar"},
    kMeterIndicator,
    {K::Group, nullptr, 0, kArcGroup, "&Arc settings"},
    {K::Real, "BarValue1", 0, 230, "Low value", 159},
    {K::Real, "BarValue2", 0, 231, "High value", 160},
    {K::Color, "BarColor1", 0, 577, "Low"},
    {K::Color, "BarColor2", 0, 578, "Medium"},
    {K::Color, "BarColor3", 0, 579, "High"},
    {K::EndGroup, nullptr, 0, 0, nullptr},
};

const PageRow kVuRows[] = {
    {K::Real, "ScaleDiv", 0, 228, "Scale &division:", 158},
    {K::Real, "ScaleTic", 0, 229, "Scale &ticks:", 161},
    kMinimum,
    kMaximum,
    kBorderStyleRow,
    kScaling[0], kScaling[1], kScaling[2], kScaling[3], kScaling[4],
    {K::Color, "NeedleColor", 0, 576, "Needle"},
    {K::Color, "ScaleColor", 0, 571, "Scale"},
    {K::Color, "BgColor", 0, 570, "BG"},
};

// An entry's place in this table is the index MakePage is instantiated with. The pages keep
// references to the entries, which therefore need static storage.
const AnalogPageLayout kLayouts[] = {
    {"DiaGrAnaBarGeneral", kBarRows, OrientationRule::Axis, true, false},
    {"DiaGrAnaFillGeneral", kFillRows, OrientationRule::None, false, false},
    {"DiaGrAnaSlideGeneral", kSlideRows, OrientationRule::AnyChange, true, false},
    {"DiaGrAnaSMeterGeneral", kMeterRows, OrientationRule::None, true, true},
    {"DiaGrAnaVUGeneral", kVuRows, OrientationRule::None, true, false},
};

// The index is a template argument, so each layout gets a function of its own and the factory call
// needs no parameter that names the layout.
template <int Index>
GraphicSheetPage* MakePage(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrAnaGeneral(sheet, captionId, kLayouts[Index]);
}

template <int... Index>
void RegisterAll(std::integer_sequence<int, Index...>)
{
    (SetGraphicPageFactory(kLayouts[Index].pageClass, &MakePage<Index>), ...);
}

// Fits the bar graph's numbering: 1 and 2 are vertical, 3 and 4 horizontal.
bool IsVertical(std::uint32_t direction)
{
    return direction == kUp || direction == kDown;
}

} // namespace

DiaGrAnaGeneral::DiaGrAnaGeneral(GraphicObjectSheet& sheet, unsigned captionId, const AnalogPageLayout& layout)
    : GraphicSheetPage(sheet, captionId), m_layout(layout), m_rows(layout.rows)
{
}

DiaGrAnaGeneral::~DiaGrAnaGeneral() = default;

void DiaGrAnaGeneral::Register()
{
    // The count comes from the table at compile time, so a new entry in kLayouts is registered
    // without a change here.
    RegisterAll(std::make_integer_sequence<int, int(std::size(kLayouts))>());
}

// Callers put the result through dynamic_cast, which gives null for a missing field as well as for
// one of another type, so one test covers both.
DDataField* DiaGrAnaGeneral::CopyField(const char* key) const
{
    return FindFieldOfKey(Sheet().GetWorkingCopy(), key);
}

QWidget* DiaGrAnaGeneral::RowControl(int id) const
{
    return FindControl(*this, id);
}

void DiaGrAnaGeneral::BuildControls(DialogBuilder&)
{
    // The page lays its rows out itself, below what the builder placed (nothing): the signal first.
    auto* grid = new QGridLayout;
    // The page must already have a box layout at this point, as the cast does not check it.
    auto* outer = static_cast<QBoxLayout*>(layout());
    outer->addLayout(grid);
    BuildSignal(*grid);
    m_rows.BuildAll(*this, *grid);
    // Takes up the spare height, so the rows stay together at the top.
    outer->addStretch();
    // Pages without the scaling rows have no such button; qobject_cast passes the null on and the
    // connection is skipped.
    if (auto* calc = qobject_cast<QAbstractButton*>(RowControl(kCalcButton)))
        connect(calc, &QAbstractButton::clicked, this, [this] { OnCalc(); });
    // Qt emits clicked for the user's action but not for setChecked, so a state set by the program
    // needs its own call of ApplyBarRule, as in OnPostInit.
    if (auto* showBar = qobject_cast<QAbstractButton*>(RowControl(kShowBar)))
        connect(showBar, &QAbstractButton::clicked, this, [this] { ApplyBarRule(); });
}

// The signal's label, then its address, browse button and lists on one line, and below them the
// name across the page.
void DiaGrAnaGeneral::BuildSignal(QGridLayout& grid)
{
    // A widget of its own lets the four controls share one grid cell beside the label.
    auto* line = new QWidget(this);
    auto* box = new QHBoxLayout(line);
    box->setContentsMargins(0, 0, 0, 0);
    m_signal = SignalControls::Create(*line, "Analog &signal:", kSignalIds, true);
    for (QWidget* control : {static_cast<QWidget*>(m_signal.address), static_cast<QWidget*>(m_signal.browse),
                             static_cast<QWidget*>(m_signal.index), static_cast<QWidget*>(m_signal.dataType)})
        box->addWidget(control);
    // An empty QGridLayout already reports one row, so the signal lands in row 1 and its name in
    // row 2.
    const int at = grid.rowCount();
    grid.addWidget(m_signal.label, at, 0);
    grid.addWidget(line, at, 1);
    grid.addWidget(m_signal.name, at + 1, 0, 1, 2);
}

bool DiaGrAnaGeneral::GetPageBinding(int index, ControlBinding& binding)
{
    return m_rows.GetBinding(Sheet().GetWorkingCopy(), index, binding);
}

void DiaGrAnaGeneral::DoDataExchange(DataExchange& dx)
{
    m_rows.Exchange(dx);
}

void DiaGrAnaGeneral::OnPostInit()
{
    GraphicSheetPage::OnPostInit();
    // The baseline for ApplyOrientationRule, taken from the object as it was opened.
    Remember();
    LimitTexts(this);
    InitSignal();
    m_rows.FillPatternLists(Sheet().GetWorkingCopy());
    // No click has come yet, so the groups get their first state here.
    ApplyBarRule();
}

// Needs the sheet's binder and an "IO" field of type DIOValue; without either, the signal controls
// stay as they were built.
void DiaGrAnaGeneral::InitSignal()
{
    IOFieldBinder* binder = Sheet().GetIOFieldBinder();
    auto* field = dynamic_cast<DIOValue*>(CopyField("IO"));
    if (!binder || !field)
        return;
    if (m_layout.scaling)
        binder->SetScalingControls(RowControl(kOffsetEdit), RowControl(kGainEdit), RowControl(kCalcButton), nullptr,
                                   nullptr, RowControl(kMinEdit), RowControl(kMaxEdit), false, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_signal.Init(binder, field);
}

// The direction falls back to 0 for an object without that field. The 0 is not compared later,
// because ApplyOrientationRule returns early for such an object.
void DiaGrAnaGeneral::Remember()
{
    const DGrObject& copy = Sheet().GetWorkingCopy();
    m_width = copy.GetWidth();
    m_height = copy.GetHeight();
    const auto* direction = dynamic_cast<const DEnumerated*>(CopyField("Direction"));
    m_direction = direction ? direction->GetValue() : 0;
}

// A bar graph 40 wide and 200 high that goes from Up (1) to Right (3) changes axis and becomes 200
// wide and 40 high. From Up to Down (2) it stays vertical and keeps its size.
void DiaGrAnaGeneral::ApplyOrientationRule()
{
    const auto* field = dynamic_cast<const DEnumerated*>(CopyField("Direction"));
    if (!field || field->GetValue() == m_direction)
        return;
    const std::uint32_t direction = field->GetValue();
    const bool acrossAxes = IsVertical(direction) != IsVertical(m_direction);
    const bool turned = m_layout.orientation == OrientationRule::AnyChange ||
                        (m_layout.orientation == OrientationRule::Axis && acrossAxes);
    if (!turned)
        return;
    DGrObject& copy = Sheet().GetWorkingCopy();
    // Both values come from the remembered size, so writing the width first does not spoil the
    // height.
    copy.SetWidth(m_height);
    copy.SetHeight(m_width);
}

bool DiaGrAnaGeneral::OnKillActive()
{
    // The base class goes first, because the rule reads the new direction from the working copy.
    // If it refuses, the size and the baseline stay as they are.
    if (!GraphicSheetPage::OnKillActive())
        return false;
    // Before the page is created the remembered size is still 0 by 0 and must not reach the
    // object.
    if (IsCreated() && m_layout.orientation != OrientationRule::None) {
        ApplyOrientationRule();
        // Sets a new baseline; without it, leaving the page again with the same direction would
        // apply the rule a second time.
        Remember();
    }
    return true;
}

void DiaGrAnaGeneral::ApplyBarRule()
{
    // The layout's flag matters for the bar graph: it has an indicator group with the same id but
    // no "Sho&w bar", and its group must stay as it is.
    auto* showBar = qobject_cast<QAbstractButton*>(RowControl(kShowBar));
    if (!m_layout.barRule || !showBar)
        return;
    // The groups carry their radios, labels, edits and colour buttons with them; inside an open
    // group each control keeps what the terminal offers.
    for (int id : {kIndicatorGroup, kArcGroup})
        if (QWidget* group = RowControl(id))
            group->setEnabled(showBar->isChecked());
}

void DiaGrAnaGeneral::OnCalc()
{
    // The calculator gets the edit controls themselves, not their numbers, and exec blocks until
    // it is closed.
    CDiaOffsetGainCalc calc(RowControl(kMinEdit), RowControl(kMaxEdit), RowControl(kOffsetEdit),
                            RowControl(kGainEdit), this);
    calc.exec();
}
