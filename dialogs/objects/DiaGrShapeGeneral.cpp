#include "dialogs/objects/DiaGrShapeGeneral.h"

#include "core/DDataField.h"
#include "core/DNumericFields.h"
#include "core/NumberFormat.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "dialogs/objects/DiaInput.h"
#include "model/graphics/DGrObject.h"
#include "platform/UserInteraction.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include <charconv>
#include <string>

// What one shape or clock General page class shows.
struct ShapePageLayout
{
    const char* pageClass;
    std::span<const BoundRow> rows;
};

namespace {

using K = RowKind;

constexpr unsigned kStringIntegerRange = 29300;  // "Enter an integer between %d and %d."
constexpr std::uint32_t kMaxAngle = 360;
constexpr int kStartAngle = 223;
constexpr int kEndAngle = 224;
constexpr int kWeekday = 345;
constexpr int kDate = 347;
constexpr int kTime = 346;
constexpr int kAmPm = 555;

constexpr RadioChoice kTimeFormats[] = {{197, "&24 Hour"}, {kAmPm, "&AM/PM"}};
constexpr int kTimeFormatValues[] = {0, 1};
const RadioGroup kTimeFormat = {kTimeFormats, &RadioValues<kTimeFormatValues>::ToValue,
                                &RadioValues<kTimeFormatValues>::ToRadio};

constexpr BoundRow kBorder = {K::Radios, 0, "&Border style", "Frame", 404, &kBorderStyleGroup};
constexpr BoundRow kLineWidth = {K::Unsigned, 222, "&Line width:", "LineWidth", 158};
constexpr BoundRow kForeground = {K::Colour, 567, "FG", "FgColor"};

const BoundRow kArcRows[] = {
    {K::Pattern, 425, "Line &pattern:", "Pattern", 424},
    kLineWidth,
    {K::Unsigned, kStartAngle, "&Start angle:", "StartAngle", 161},
    {K::Unsigned, kEndAngle, "&End angle:", "EndAngle", 162},
    kForeground,
};

const BoundRow kLineRows[] = {
    {K::Pattern, 425, "Line &pattern:", "Pattern", 424},
    kLineWidth,
    kForeground,
};

const BoundRow kEllipseRows[] = {
    {K::Pattern, 415, "&Pattern:", "Pattern", 157},
    kLineWidth,
    {K::Check, 395, "&Filled", "Filled"},
    kForeground,
};

const BoundRow kRectangleRows[] = {
    {K::Pattern, 415, "&Pattern:", "Pattern", 157},
    {K::Check, 395, "Filled", "Filled"},
    kBorder,
    kLineWidth,
    kForeground,
};

const BoundRow kAnalogClockRows[] = {
    kBorder,
    {K::Check, 396, "&Show seconds", "Seconds"},
    {K::Colour, 570, "BG", "BgColor"},
    {K::Colour, 571, "Scale", "ScaleColor"},
    {K::Colour, 584, "Hand", "HandColor"},
};

const BoundRow kDigitalClockRows[] = {
    {K::Check, kWeekday, "Day of the &week", "Weekday"},
    {K::Check, kDate, "&Date", "Date"},
    {K::Check, kTime, "&Time", "Time"},
    {K::Radios, 0, "&Time Format", "AMPM", 405, &kTimeFormat},
    kBorder,
    {K::Colour, 572, "Text", "TextColor"},
    {K::Colour, 570, "BG", "BgColor"},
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
    const std::string text = edit->text().trimmed().toStdString();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

DiaGrShapeGeneral::DiaGrShapeGeneral(GraphicObjectSheet& sheet, unsigned captionId, const ShapePageLayout& layout)
    : BoundRowPage(sheet, captionId, layout.rows), m_layout(layout)
{
}

DiaGrShapeGeneral::~DiaGrShapeGeneral() = default;

void DiaGrShapeGeneral::Register()
{
    RegisterAll(std::make_integer_sequence<int, int(std::size(kLayouts))>());
    SetGraphicSheetSteps(kTypeGrClockDigital, &kDigitalClockSteps);
}

void DiaGrShapeGeneral::BuildControls(DialogBuilder& builder)
{
    BoundRowPage::BuildControls(builder);
    for (int id : {kDate, kTime})
        if (auto* check = qobject_cast<QAbstractButton*>(RowControl(id)))
            connect(check, &QAbstractButton::clicked, this, [this] { Sheet().PreparePage(this); });
}

void DiaGrShapeGeneral::OnPostInit()
{
    BoundRowPage::OnPostInit();
    // Setting up also lets the sheet react to the page (the digital clock's Access rule).
    SetupControls();
    FillPatternLists();
    // "&AM/PM" opens only where the terminal offers the time format.
    if (QWidget* amPm = RowControl(kAmPm)) {
        const DDataField* field = CopyField("AMPM");
        amPm->setEnabled(field && field->IsAvailable());
    }
}

bool DiaGrShapeGeneral::AnglesInRange()
{
    for (int id : {kStartAngle, kEndAngle}) {
        QWidget* edit = RowControl(id);
        std::uint32_t angle = 0;
        // A text that is no number is left to the exchange's own message.
        if (!edit || !ReadUnsigned(edit, angle) || angle <= kMaxAngle)
            continue;
        ShowMessage(FormatNumbers(LoadResString(kStringIntegerRange), {0, kMaxAngle}), {}, MessageIcon::Exclamation);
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
    return BoundRowPage::OnKillActive();
}
