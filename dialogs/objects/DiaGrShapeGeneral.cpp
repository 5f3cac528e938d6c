#include "dialogs/objects/DiaGrShapeGeneral.h"

#include "core/DDataField.h"
#include "core/DNumericFields.h"
#include "core/NumberFormat.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "dialogs/objects/DiaInput.h"
#include "model/DGrObject.h"
#include "platform/UserInteraction.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

#include <charconv>
#include <span>
#include <string>

// What one shape or clock General page class shows.
struct ShapePageLayout
{
    const char* pageClass;
    std::span<const PageRow> rows;
};

namespace {

using K = PageRowKind;

constexpr unsigned kStringIntegerRange = 29300;  // "Enter an integer between %d and %d."
constexpr std::uint32_t kMaxAngle = 360;
constexpr int kStartAngle = 223;
constexpr int kEndAngle = 224;
constexpr int kWeekday = 345;
constexpr int kDate = 347;
constexpr int kTime = 346;
constexpr int kAmPm = 555;

constexpr int kTimeFormatValues[] = {0, 1};
constexpr PageRow kTimeFormat = {K::Radios, "AMPM", 0, 405, "&Time Format", 0, nullptr, 0,
                                 &RadioValues<kTimeFormatValues>::ToValue, &RadioValues<kTimeFormatValues>::ToRadio,
                                 {197, kAmPm}, {"&24 Hour", "&AM/PM"}, true};

constexpr PageRow kLineWidth = {K::Unsigned, "LineWidth", 0, 222, "&Line width:", 158};
constexpr PageRow kForeground = {K::Color, "FgColor", 0, 567, "FG"};

const PageRow kArcRows[] = {
    {K::Pattern, "Pattern", 0, 425, "Line &pattern:", 424},
    kLineWidth,
    {K::Unsigned, "StartAngle", 0, kStartAngle, "&Start angle:", 161},
    {K::Unsigned, "EndAngle", 0, kEndAngle, "&End angle:", 162},
    kForeground,
};

const PageRow kLineRows[] = {
    {K::Pattern, "Pattern", 0, 425, "Line &pattern:", 424},
    kLineWidth,
    kForeground,
};

const PageRow kEllipseRows[] = {
    {K::Pattern, "Pattern", 0, 415, "&Pattern:", 157},
    kLineWidth,
    {K::Check, "Filled", 0, 395, "&Filled"},
    kForeground,
};

const PageRow kRectangleRows[] = {
    {K::Pattern, "Pattern", 0, 415, "&Pattern:", 157},
    {K::Check, "Filled", 0, 395, "Filled"},
    kBorderStyleRow,
    kLineWidth,
    kForeground,
};

const PageRow kAnalogClockRows[] = {
    kBorderStyleRow,
    {K::Check, "Seconds", 0, 396, "&Show seconds"},
    {K::Color, "BgColor", 0, 570, "BG"},
    {K::Color, "ScaleColor", 0, 571, "Scale"},
    {K::Color, "HandColor", 0, 584, "Hand"},
};

const PageRow kDigitalClockRows[] = {
    {K::Check, "Weekday", 0, kWeekday, "Day of the &week"},
    {K::Check, "Date", 0, kDate, "&Date"},
    {K::Check, "Time", 0, kTime, "&Time"},
    kTimeFormat,
    kBorderStyleRow,
    {K::Color, "TextColor", 0, 572, "Text"},
    {K::Color, "BgColor", 0, 570, "BG"},
};

const ShapePageLayout kLayouts[] = {
    {"DiaGrArcGeneral", kArcRows},
    {"DiaGrEllipseGeneral", kEllipseRows},
    {"DiaGrLineGeneral", kLineRows},
    {"DiaGrRectGeneral", kRectangleRows},
    {"DiaGrClockAnalogGeneral", kAnalogClockRows},
    {"DiaGrClockDigitalGeneral", kDigitalClockRows},
};
constexpr const char* kDigitalClockPage = "DiaGrClockDigitalGeneral";
constexpr const char* kDigitalClockAccess = "DiaInputMini";

template <int Index>
GraphicSheetPage* MakePage(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrShapeGeneral(sheet, captionId, kLayouts[Index]);
}

template <int... Index>
void RegisterAll(std::integer_sequence<int, Index...>)
{
    (SetGraphicPageFactory(kLayouts[Index].pageClass, &MakePage<Index>), ...);
}

bool IsTicked(const QWidget* control)
{
    const auto* check = qobject_cast<const QAbstractButton*>(control);
    return check && check->isChecked();
}

// Whether the digital clock shows the date or the time: its General page's boxes once the page is
// built, else the working copy's fields.
bool ShowsDateOrTime(GraphicObjectSheet& sheet)
{
    GraphicSheetPage* general = sheet.FindPage(kDigitalClockPage);
    if (general && general->IsCreated())
        return IsTicked(FindControl(*general, kDate)) || IsTicked(FindControl(*general, kTime));
    const DGrObject& copy = sheet.GetWorkingCopy();
    for (const char* key : {"Date", "Time"})
        if (const auto* field = dynamic_cast<const DBoolean*>(FindFieldOfKey(copy, key)); field && field->GetValue())
            return true;
    return false;
}

// A digital clock that shows neither the date nor the time cannot be set by the operator: its Access
// page's operator input is cleared (which puts the level back to 0) and closed. The rule acts when
// the Access page is set up or activated, and on the General page's date and time while the Access
// page is built.
void DigitalClockPageActivate(GraphicObjectSheet& sheet, CPropertyPageGeneral& page)
{
    auto* access = dynamic_cast<DiaInput*>(sheet.FindPage(kDigitalClockAccess));
    if (!access || (&page != access && !(&page == sheet.FindPage(kDigitalClockPage) && access->IsCreated())))
        return;
    const bool dateOrTime = ShowsDateOrTime(sheet);
    QCheckBox* input = access->GetInputCheck();
    if (!dateOrTime) {
        if (input && input->isChecked() && input->isEnabled())
            input->click();
        if (input)
            input->setChecked(false);
        access->inputEnabled = 0;
    }
    const DDataField* man = FindFieldOfKey(sheet.GetWorkingCopy(), "Man");
    if (input)
        input->setEnabled(man && man->IsAvailable() && dateOrTime);
}

const GraphicSheetSteps kDigitalClockSteps = {nullptr, nullptr, nullptr, nullptr, &DigitalClockPageActivate};

// Reads an edit's text as an unsigned number; false when it is none.
bool ReadUnsigned(const QWidget* control, std::uint32_t& value)
{
    const auto* edit = qobject_cast<const QLineEdit*>(control);
    if (!edit)
        return false;
    const std::string text = FromQt(edit->text().trimmed());
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

DiaGrShapeGeneral::DiaGrShapeGeneral(GraphicObjectSheet& sheet, unsigned captionId, const ShapePageLayout& layout)
    : GraphicSheetPage(sheet, captionId), m_layout(layout), m_rows(layout.rows)
{
}

DiaGrShapeGeneral::~DiaGrShapeGeneral() = default;

void DiaGrShapeGeneral::Register()
{
    RegisterAll(std::make_integer_sequence<int, int(std::size(kLayouts))>());
    SetGraphicSheetSteps(kTypeGrClockDigital, &kDigitalClockSteps);
}

void DiaGrShapeGeneral::BuildControls(DialogBuilder&)
{
    // The page lays its rows out itself, below what the builder placed (nothing).
    auto* grid = new QGridLayout;
    auto* outer = static_cast<QBoxLayout*>(layout());
    outer->addLayout(grid);
    m_rows.BuildAll(*this, *grid);
    outer->addStretch();
    for (int id : {kDate, kTime})
        if (auto* check = qobject_cast<QAbstractButton*>(FindControl(*this, id)))
            connect(check, &QAbstractButton::clicked, this, [this] { Sheet().PreparePage(this); });
}

bool DiaGrShapeGeneral::GetPageBinding(int index, ControlBinding& binding)
{
    return m_rows.GetBinding(Sheet().GetWorkingCopy(), index, binding);
}

void DiaGrShapeGeneral::DoDataExchange(DataExchange& dx)
{
    m_rows.Exchange(dx);
}

void DiaGrShapeGeneral::OnPostInit()
{
    GraphicSheetPage::OnPostInit();
    // Setting up also lets the sheet react to the page (the digital clock's Access rule).
    LimitTexts(this);
    m_rows.FillPatternLists(Sheet().GetWorkingCopy());
    // "&AM/PM" opens only where the terminal offers the time format.
    if (QWidget* amPm = FindControl(*this, kAmPm)) {
        const DDataField* field = FindFieldOfKey(Sheet().GetWorkingCopy(), "AMPM");
        amPm->setEnabled(field && field->IsAvailable());
    }
}

bool DiaGrShapeGeneral::AnglesInRange()
{
    for (int id : {kStartAngle, kEndAngle}) {
        QWidget* edit = FindControl(*this, id);
        std::uint32_t angle = 0;
        // A text that is no number is left to the exchange's own message.
        if (!edit || !ReadUnsigned(edit, angle) || angle <= kMaxAngle)
            continue;
        ShowMessage(FormatNumbers(LoadResFormat(kStringIntegerRange), {0, kMaxAngle}), {}, MessageIcon::Exclamation);
        edit->setFocus();
        static_cast<QLineEdit*>(edit)->selectAll();
        return false;
    }
    return true;
}

bool DiaGrShapeGeneral::OnKillActive()
{
    if (IsCreated() && !AnglesInRange())
        return false;
    return GraphicSheetPage::OnKillActive();
}
