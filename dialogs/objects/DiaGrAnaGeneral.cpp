#include "dialogs/objects/DiaGrAnaGeneral.h"

#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "model/graphics/DGrObject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

// When leaving the page turns the object's rectangle.
enum class OrientationRule {
    None,
    Axis,       // a change between vertical (Up, Down) and horizontal (Right, Left)
    AnyChange,  // every change of the direction
};

// What one analog General page class shows and does.
struct AnalogPageLayout
{
    const char* pageClass;
    std::span<const BoundRow> rows;
    OrientationRule orientation;
    bool scaling;  // the binder keeps the scaling edits in step with the signal; "Calc..." is there
    bool barRule;  // the arc settings follow "Sho&w bar"
};

namespace {

using K = RowKind;

constexpr int kSignalLabel = 337;
constexpr int kSignalEdit = 338;
constexpr int kSignalButton = 339;
constexpr int kSignalIndex = 334;
constexpr int kSignalType = 335;
constexpr int kSignalName = 340;
constexpr int kMinEdit = 224;
constexpr int kMaxEdit = 225;
constexpr int kOffsetEdit = 226;
constexpr int kGainEdit = 227;
constexpr int kCalcButton = 341;
constexpr int kShowBar = 1500;
constexpr int kIndicatorGroup = 349;
constexpr int kArcGroup = 350;
constexpr std::uint32_t kUp = 1;
constexpr std::uint32_t kDown = 2;

constexpr RadioChoice kBarDirections[] = {{413, "&Up"}, {414, "&Down"}, {354, "&Right"}, {355, "&Left"}};
constexpr int kBarDirectionValues[] = {1, 2, 3, 4};
const RadioGroup kBarDirection = {kBarDirections, &RadioValues<kBarDirectionValues>::ToValue,
                                  &RadioValues<kBarDirectionValues>::ToRadio};

constexpr RadioChoice kSlideDirections[] = {{413, "&Up"}, {354, "&Right"}};
constexpr int kSlideDirectionValues[] = {1, 2};
const RadioGroup kSlideDirection = {kSlideDirections, &RadioValues<kSlideDirectionValues>::ToValue,
                                    &RadioValues<kSlideDirectionValues>::ToRadio};

// None, Low, High, Low/High stand for "None", "Min", "Max", "MinMax".
constexpr RadioChoice kBarIndicators[] = {{416, "&None"}, {417, "&Low"}, {356, "&High"}, {357, "Lo&w/High"}};
constexpr int kBarIndicatorValues[] = {1, 4, 3, 2};
const RadioGroup kBarIndicator = {kBarIndicators, &RadioValues<kBarIndicatorValues>::ToValue,
                                  &RadioValues<kBarIndicatorValues>::ToRadio};

constexpr RadioChoice kMeterIndicators[] = {{197, "Needle"}, {548, "Arc"}, {549, "Both"}};
constexpr int kMeterIndicatorValues[] = {0, 1, 2};
const RadioGroup kMeterIndicator = {kMeterIndicators, &RadioValues<kMeterIndicatorValues>::ToValue,
                                    &RadioValues<kMeterIndicatorValues>::ToRadio};

constexpr BoundRow kSignal = {K::Signal, 0, "Analog &signal:", nullptr, kSignalLabel};
constexpr BoundRow kMinimum = {K::Double, kMinEdit, "M&inimum value:", "MinValue", 153};
constexpr BoundRow kMaximum = {K::Double, kMaxEdit, "M&aximum value:", "MaxValue", 154};
constexpr BoundRow kScaling[] = {
    {K::Group, 0, "&Engineering units scaling"},
    {K::Double, kOffsetEdit, "&Offset:", "Offset", 155},
    {K::Double, kGainEdit, "&Gain:", "Gain", 156},
    {K::Button, kCalcButton, "Calc..."},
    {K::EndGroup, 0},
};

const BoundRow kBarRows[] = {
    kSignal,
    {K::Double, 228, "Scale &division:", "ScaleDiv", 158},
    {K::Double, 229, "Scale &ticks:", "ScaleTic", 161},
    kMinimum,
    kMaximum,
    {K::Check, 396, "Bo&x", "Box"},
    {K::Check, 397, "&Scale", "Scale"},
    {K::Pattern, 415, "&Pattern:", "Pattern", 157},
    {K::Radios, 0, "&Direction", "Direction", 348, &kBarDirection},
    {K::Radios, 0, "&Border style", "Frame", 404, &kBorderStyleGroup},
    {K::Radios, 0, "I&ndicators", "Indicator", kIndicatorGroup, &kBarIndicator},
    kScaling[0], kScaling[1], kScaling[2], kScaling[3], kScaling[4],
    {K::Colour, 571, "Scale", "ScaleColor"},
    {K::Colour, 585, "Fill", "FillColor"},
    {K::Colour, 570, "BG", "BgColor"},
};

const BoundRow kFillRows[] = {kSignal};

const BoundRow kSlideRows[] = {
    kSignal,
    {K::Double, 228, "Scale &division:", "ScaleDiv", 157},
    {K::Double, 229, "Scale &ticks:", "ScaleTic", 158},
    kMinimum,
    kMaximum,
    {K::Radios, 0, "&Direction", "Direction", 348, &kSlideDirection},
    {K::Radios, 0, "&Border style", "Frame", 404, &kBorderStyleGroup},
    kScaling[0], kScaling[1], kScaling[2], kScaling[3], kScaling[4],
    {K::Colour, 571, "Scale", "ScaleColor"},
    {K::Colour, 583, "Button", "ButtonColor"},
    {K::Colour, 570, "BG", "BgColor"},
};

// The angle takes label 161, so the ticks' label has no id of its own here.
const BoundRow kMeterRows[] = {
    kSignal,
    {K::Double, 228, "Scale &division:", "ScaleDiv", 158},
    {K::Double, 229, "Scale &ticks:", "ScaleTic"},
    {K::Double, kMinEdit, "&Minimum value:", "MinValue", 153},
    {K::Double, kMaxEdit, "Ma&ximum value:", "MaxValue", 154},
    {K::Unsigned, 234, "An&gle:", "Angle", 161},
    {K::Radios, 0, "&Border style", "Frame", 404, &kBorderStyleGroup},
    kScaling[0], kScaling[1], kScaling[2], kScaling[3], kScaling[4],
    {K::Colour, 576, "Needle", "NeedleColor"},
    {K::Colour, 571, "Scale", "ScaleColor"},
    {K::Colour, 570, "BG", "BgColor"},
    {K::Check, kShowBar, "Sho&w bar", "ShowBar"},
    {K::Radios, 0, "&Indicator", "Indicator", kIndicatorGroup, &kMeterIndicator},
    {K::Group, kArcGroup, "&Arc settings"},
    {K::Double, 230, "Low value", "BarValue1", 159},
    {K::Double, 231, "High value", "BarValue2", 160},
    {K::Colour, 577, "Low", "BarColor1"},
    {K::Colour, 578, "Medium", "BarColor2"},
    {K::Colour, 579, "High", "BarColor3"},
    {K::EndGroup, 0},
};

const BoundRow kVuRows[] = {
    kSignal,
    {K::Double, 228, "Scale &division:", "ScaleDiv", 158},
    {K::Double, 229, "Scale &ticks:", "ScaleTic", 161},
    kMinimum,
    kMaximum,
    {K::Radios, 0, "&Border style", "Frame", 404, &kBorderStyleGroup},
    kScaling[0], kScaling[1], kScaling[2], kScaling[3], kScaling[4],
    {K::Colour, 576, "Needle", "NeedleColor"},
    {K::Colour, 571, "Scale", "ScaleColor"},
    {K::Colour, 570, "BG", "BgColor"},
};

const AnalogPageLayout kLayouts[] = {
    {"DiaGrAnaBarGeneral", kBarRows, OrientationRule::Axis, true, false},
    {"DiaGrAnaFillGeneral", kFillRows, OrientationRule::None, false, false},
    {"DiaGrAnaSlideGeneral", kSlideRows, OrientationRule::AnyChange, true, false},
    {"DiaGrAnaSMeterGeneral", kMeterRows, OrientationRule::None, true, true},
    {"DiaGrAnaVUGeneral", kVuRows, OrientationRule::None, true, false},
};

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

bool IsVertical(std::uint32_t direction)
{
    return direction == kUp || direction == kDown;
}

} // namespace

DiaGrAnaGeneral::DiaGrAnaGeneral(GraphicObjectSheet& sheet, unsigned captionId, const AnalogPageLayout& layout)
    : BoundRowPage(sheet, captionId, layout.rows), m_layout(layout)
{
}

DiaGrAnaGeneral::~DiaGrAnaGeneral() = default;

void DiaGrAnaGeneral::Register()
{
    RegisterAll(std::make_integer_sequence<int, int(std::size(kLayouts))>());
}

void DiaGrAnaGeneral::BuildControls(DialogBuilder& builder)
{
    BoundRowPage::BuildControls(builder);
    if (auto* calc = qobject_cast<QAbstractButton*>(RowControl(kCalcButton)))
        connect(calc, &QAbstractButton::clicked, this, [this] { OnCalc(); });
    if (auto* showBar = qobject_cast<QAbstractButton*>(RowControl(kShowBar)))
        connect(showBar, &QAbstractButton::clicked, this, [this] { ApplyBarRule(); });
}

void DiaGrAnaGeneral::OnPostInit()
{
    BoundRowPage::OnPostInit();
    Remember();
    SetupControls();
    InitSignal();
    FillPatternLists();
    ApplyBarRule();
}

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
    binder->Init(RowControl(kSignalLabel), qobject_cast<CIOEdit*>(RowControl(kSignalEdit)),
                 qobject_cast<QPushButton*>(RowControl(kSignalButton)),
                 qobject_cast<QComboBox*>(RowControl(kSignalIndex)), qobject_cast<QComboBox*>(RowControl(kSignalType)),
                 qobject_cast<QLineEdit*>(RowControl(kSignalName)), field);
}

void DiaGrAnaGeneral::Remember()
{
    const DGrObject& copy = Sheet().GetWorkingCopy();
    m_width = copy.GetWidth();
    m_height = copy.GetHeight();
    const auto* direction = dynamic_cast<const DEnumerated*>(CopyField("Direction"));
    m_direction = direction ? direction->GetValue() : 0;
}

void DiaGrAnaGeneral::ApplyOrientationRule()
{
    const auto* field = dynamic_cast<const DEnumerated*>(CopyField("Direction"));
    if (!field || field->GetValue() == m_direction)
        return;
    const std::uint32_t direction = field->GetValue();
    const bool turned = m_layout.orientation == OrientationRule::AnyChange ||
                        (m_layout.orientation == OrientationRule::Axis && IsVertical(direction) != IsVertical(m_direction));
    if (!turned)
        return;
    DGrObject& copy = Sheet().GetWorkingCopy();
    copy.SetWidth(m_height);
    copy.SetHeight(m_width);
}

bool DiaGrAnaGeneral::OnKillActive()
{
    if (!BoundRowPage::OnKillActive())
        return false;
    if (IsCreated() && m_layout.orientation != OrientationRule::None) {
        ApplyOrientationRule();
        Remember();
    }
    return true;
}

void DiaGrAnaGeneral::ApplyBarRule()
{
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
    CDiaOffsetGainCalc calc(RowControl(kMinEdit), RowControl(kMaxEdit), RowControl(kOffsetEdit),
                            RowControl(kGainEdit), this);
    calc.exec();
}
