/*
 * Edits the terminal's date and time settings on a private copy that StoreData writes back to the
 * live object. The constructor ties the rows to the copy's fields, and OnPostInit adapts them to
 * the controllers the project has. UpdateEnabling then runs on each click of a clock radio or copy
 * box and derives the enabled state of the dependent controls. ApplyDefaultRule fills the
 * daylight-saving rows from the profile, with kRuleKeys as the fallback. That table's order ties
 * it to the arrays in ApplyDefaultRule.
 */
#include "dialogs/setup/CDiaSetupClock.h"

#include "dialogs/setup/PortLineControls.h"
#include "drivers/DriverDll.h"
#include "model/DSetupClock.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <array>
#include <charconv>

namespace {

// The driver function that reads and sets the controller's clock.
constexpr std::uint16_t kClockFunction = 4;

// The profile keys of a daylight-saving rule and their defaults for Europe and the U.S.; the start
// week day's key is spelled with a small d, as the terminals' own tools write it.
struct RuleKey
{
    const char* key;
    const char* europe;
    const char* us;
};
// The order is fixed: ApplyDefaultRule pairs entries 0 to 5 with the choice combos and entries 6
// to 9 with the text edits. StoreData also uses entry 0 to see whether the rules are in the
// profile yet.
constexpr std::array<RuleKey, 10> kRuleKeys{{
    {"StartWday", "Sunday", "Sunday"},
    {"StartOrderWDay", "Last", "First"},
    {"StartMonth", "March", "April"},
    {"EndWDay", "Sunday", "Sunday"},
    {"EndOrderWDay", "Last", "Last"},
    {"EndMonth", "October", "October"},
    {"StartHour", "2", "2"},
    {"StartAdjust", "+1", "+1"},
    {"EndHour", "3", "2"},
    {"EndAdjust", "-1", "-1"},
}};

// Null without a project, and otherwise whatever the project holds for that slot, so callers test
// the pointer first. The dialog asks for slots 1 and 2.
DriverDll* ControllerDriver(unsigned slot)
{
    DProject* project = GetProject();
    return project ? project->GetControllerDriver(slot) : nullptr;
}

bool SupportsClock(unsigned slot)
{
    DriverDll* driver = ControllerDriver(slot);
    return driver && driver->IsFunctionSupported(kClockFunction);
}

// "1" shows as "+1": an hour forward reads as such.
void ShowForwardAdjust(QLineEdit& edit)
{
    const std::string text = FromQt(edit.text());
    int value = 0;
    // from_chars takes no leading plus sign, so "+1" fails to parse and keeps its single sign. "1"
    // parses completely and becomes "+1", "-1" fails the range test, and "1x" stops before the end
    // of the text; these last two stay unchanged.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= 1)
        edit.setText(QStringLiteral("+") + edit.text());
}

} // namespace

std::unique_ptr<CDiaSetupClock> CDiaSetupClock::Create()
{
    DSetupClock* clock = GetSetupClock();
    return clock ? std::make_unique<CDiaSetupClock>(*clock) : nullptr;
}

CDiaSetupClock::CDiaSetupClock(DSetupClock& clock) : m_clock(clock), m_copy(std::make_unique<DSetupClock>())
{
    // The rows below are given fields of this copy rather than of m_clock, so cancelling leaves
    // the live settings as they were.
    m_copy->CopyFrom(clock);
    setWindowTitle(QStringLiteral("Date / Time Format"));
    DSetupClock& copy = *m_copy;
    DialogBuilder& b = Builder();
    QComboBox* date = AddTextCombo(IDC_DATE_FORMAT, "&Date format:", 104, copy.m_dateFormat,
                                   int(copy.m_dateFormat.GetMaxLength()));
    // LastRow is the row added just before, so this line must directly follow the call that adds
    // the date combo.
    LastRow().filter = &IsDateOrderChar;
    QComboBox* time = AddTextCombo(IDC_TIME_FORMAT, "&Time format:", 105, copy.m_timeFormat,
                                   int(copy.m_timeFormat.GetMaxLength()));
    LastRow().filter = &IsTimeOrderChar;
    date->addItems({QStringLiteral("YY-MM-DD"), QStringLiteral("YYMMDD"), QStringLiteral("DD.MM.YY"),
                    QStringLiteral("DD/MM/YY"), QStringLiteral("MM/DD/YY")});
    time->addItems({QStringLiteral("HH:MM:SS"), QStringLiteral("HH:MM")});
    AddRadioGroup("Cl&ock used", 172, {{IDC_TERMINAL, "Ter&minal"}, {IDC_CONTROLLER1, "Controller 1"},
                                       {IDC_CONTROLLER2, "Controller 2"}},
                  copy.m_useTermClock, nullptr, nullptr, false);
    LastRow().choiceIds = {IDC_CONTROLLER1};
    AddCheck(IDC_DUMP1, "Clock -> Controller &1", copy.m_dumpToDevice);
    AddNumberEdit(IDC_INTERVAL1, "Update interval (seconds):", 173, copy.m_interval, 6);
    // This is address row 0 and the register of controller 2 below is row 1; OnPostInit and
    // UpdateEnabling rely on that order.
    AddAddress("Controller register:", {168, 169, 170, 171}, copy.m_ioDump);
    AddCheck(IDC_DUMP2, "Clock -> Controller &2", copy.m_dumpToDevice2);
    AddNumberEdit(IDC_INTERVAL2, "Update interval (seconds):", 185, copy.m_interval2, 6);
    AddAddress("Controller register:", {187, 190, 192, 193}, copy.m_ioDump2);

    // The daylight saving rule stands beside the clock settings: one column would be too tall.
    b.NextColumn();
    b.Group("Daylight saving", 191);
    QWidget* start = b.Label("Start", 188);
    AddChoiceCombo(598, "Day of &week:", 176, copy.m_startWDay);
    // The "Start" heading has no row of its own, so it joins the group of the first row below it.
    LastRow().group.push_back(start);
    AddChoiceCombo(111, "Week In &Month:", 177, copy.m_startOrderWDay);
    AddChoiceCombo(112, "Mont&h:", 178, copy.m_startMonth);
    AddTextEdit(174, "Ho&ur:", 179, copy.m_startHour, 5);
    AddTextEdit(IDC_START_ADJUST, "&Adjust:", 180, copy.m_startAdjust, 25);
    QWidget* end = b.Label("End", 189);
    AddChoiceCombo(599, "Day of week:", 0, copy.m_endWDay);
    LastRow().group.push_back(end);
    AddChoiceCombo(113, "Week in month:", 0, copy.m_endOrderWDay);
    AddChoiceCombo(114, "Month:", 0, copy.m_endMonth);
    AddTextEdit(181, "Hour:", 0, copy.m_endHour, 5);
    AddTextEdit(IDC_END_ADJUST, "Adjust:", 0, copy.m_endAdjust, 25);
    b.EndGroup();
    QWidget* defaults = b.Group("Set Default", 186);
    QPushButton* europe = b.Button(IDC_EUROPE, "Europe");
    QPushButton* us = b.Button(IDC_US, "U.S.");
    b.EndGroup();
    // The rule's month row carries the default buttons: they are offered with the rule.
    if (Row* month = RowOf(copy.m_startMonth)) {
        month->group.push_back(defaults);
        month->choiceIds = {IDC_EUROPE, IDC_US};
    }
    FinishLayout();

    connect(europe, &QPushButton::clicked, this, [this] { ApplyDefaultRule(true); });
    connect(us, &QPushButton::clicked, this, [this] { ApplyDefaultRule(false); });
    // clicked is not emitted by setChecked, so UpdateEnabling can clear the copy boxes without
    // calling itself again.
    for (int id : {IDC_TERMINAL, IDC_CONTROLLER1, IDC_CONTROLLER2, IDC_DUMP1, IDC_DUMP2})
        connect(Control<QAbstractButton>(*this, id), &QAbstractButton::clicked, this, [this] { UpdateEnabling(); });
}

CDiaSetupClock::~CDiaSetupClock() = default;

void CDiaSetupClock::OnPostInit()
{
    // The second register belongs to controller 2 only when there is one; a new address there is
    // taken as a controller 2 address.
    AddressRow& second = *Addresses()[1];
    // Settled before the base step and read again in UpdateEnabling, which passes over the
    // register controls of a row that is not attached.
    second.attached = ControllerDriver(2) != nullptr;
    BindingTableDialog::OnPostInit();
    // An address that is already stored keeps the controller it names; only an empty field is
    // switched to controller 2.
    if (second.attached && m_copy->m_ioDump2.GetText().empty())
        second.binder->SetController(2);
    // Without a driver for controller 2, these controls are disabled once here and stay so, since
    // UpdateEnabling does not touch them.
    if (!second.attached)
        for (QWidget* control : std::initializer_list<QWidget*>{second.label, second.edit, second.button, second.name})
            control->setEnabled(false);
    UpdateEnabling();
    for (int id : {IDC_START_ADJUST, IDC_END_ADJUST})
        ShowForwardAdjust(*Control<QLineEdit>(*this, id));
}

void CDiaSetupClock::UpdateEnabling()
{
    LimitTexts();
    auto* terminal = Control<QRadioButton>(*this, IDC_TERMINAL);
    terminal->setEnabled(m_copy->m_useTermClock.IsAvailable());
    // The two controller radios depend only on their drivers: a missing driver, or one without the
    // clock function, disables the radio.
    Control<QRadioButton>(*this, IDC_CONTROLLER1)->setEnabled(SupportsClock(1));
    Control<QRadioButton>(*this, IDC_CONTROLLER2)->setEnabled(SupportsClock(2));
    auto* dump1 = Control<QCheckBox>(*this, IDC_DUMP1);
    auto* dump2 = Control<QCheckBox>(*this, IDC_DUMP2);
    // Only the terminal's own clock can be copied to a controller. Choosing a controller clock
    // therefore clears both ticks, and going back to the terminal does not restore them.
    if (!terminal->isChecked()) {
        dump1->setChecked(false);
        dump2->setChecked(false);
    }
    dump1->setEnabled(m_copy->m_dumpToDevice.IsAvailable() && terminal->isChecked());
    dump2->setEnabled(m_copy->m_dumpToDevice2.IsAvailable() && terminal->isChecked() && ControllerDriver(2));
    const struct
    {
        QCheckBox* dump;
        DDataField& interval;
        int intervalId;
        DDataField& address;
        AddressRow& row;
    } copies[] = {{dump1, m_copy->m_interval, IDC_INTERVAL1, m_copy->m_ioDump, *Addresses()[0]},
                  {dump2, m_copy->m_interval2, IDC_INTERVAL2, m_copy->m_ioDump2, *Addresses()[1]}};
    // Has to follow the changes to the copy boxes above, as it reads their new state. With
    // controller 1 chosen, for instance, both boxes are now unticked and disabled, so dumping is
    // false and both intervals are disabled.
    for (const auto& c : copies) {
        const bool dumping = c.dump->isEnabled() && c.dump->isChecked();
        EnableWithLabel(*Control<QLineEdit>(*this, c.intervalId), dumping && c.interval.IsAvailable());
        if (c.row.attached)
            c.row.binder->EnableControls(dumping && c.address.IsAvailable());
    }
}

// Loads one of the two standard rules into the dialog. The six choices go into the copy at once
// and their combos are matched to it; the four texts go only into their edits. The live settings
// change in neither case before StoreData.
void CDiaSetupClock::ApplyDefaultRule(bool europe)
{
    const char* section = europe ? kEuropeSection : kUSSection;
    DSetupClock& copy = *m_copy;
    DEnumerated* const choices[] = {&copy.m_startWDay, &copy.m_startOrderWDay, &copy.m_startMonth,
                                    &copy.m_endWDay,   &copy.m_endOrderWDay,   &copy.m_endMonth};
    // Runs parallel to choices and to the first six rule keys. Index 1, for example, is
    // StartOrderWDay, m_startOrderWDay and combo 111, with "Last" as the European and "First" as
    // the U.S. fallback.
    constexpr int kChoiceCombos[] = {598, 111, 112, 599, 113, 114};
    for (std::size_t i = 0; i < std::size(choices); ++i) {
        const RuleKey& key = kRuleKeys[i];
        // Kept because SetFromKeyword overwrites the value before IsValid can judge the new one.
        const std::uint32_t before = choices[i]->GetValue();
        choices[i]->SetFromKeyword(Profile::GetString(section, key.key, europe ? key.europe : key.us));
        // A value the field does not accept leaves the rule as it was.
        if (!choices[i]->IsValid())
            choices[i]->SetValue(before);
        auto* combo = Control<QComboBox>(*this, kChoiceCombos[i]);
        // The field already holds the value, so the combo is brought in line without reporting a
        // change.
        const QSignalBlocker block(combo);
        SelectFieldTextInCombo(*choices[i], *combo);
    }
    const struct
    {
        DDataField& field;
        int editId;
    } texts[] = {{copy.m_startHour, 174}, {copy.m_startAdjust, IDC_START_ADJUST}, {copy.m_endHour, 181},
                 {copy.m_endAdjust, IDC_END_ADJUST}};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // The texts begin after the six choices: index 0 reads entry 6, StartHour, and index 3
        // reads entry 9, EndAdjust.
        const RuleKey& key = kRuleKeys[6 + i];
        const std::string text = Profile::GetString(section, key.key, europe ? key.europe : key.us);
        // A text from the profile that the field refuses leaves the edit as it was, while the
        // other texts are still applied.
        if (texts[i].field.IsValidText(text))
            Control<QLineEdit>(*this, texts[i].editId)->setText(ToQt(text));
    }
}

bool CDiaSetupClock::Validate()
{
    // The addresses are checked only after the bindings have passed.
    return ValidateBindings() && ValidateAllAddresses();
}

void CDiaSetupClock::StoreData()
{
    BindingTableDialog::StoreData();
    m_clock.CopyFrom(*m_copy);
    // Done after CopyFrom, so the block texts are refreshed with the new settings in place. The
    // size and the views are updated only if the refresh returns true.
    if (DProject* project = GetProject(); project && project->RefreshAllBlockTexts()) {
        project->RecalcSize();
        UpdateActiveDocumentViews(nullptr, kHintProjectChanged);
    }
    // The first store writes both rules into the profile, where the user can change them.
    if (Profile::GetString(kEuropeSection, kRuleKeys[0].key).empty())
        for (const RuleKey& key : kRuleKeys) {
            // The first European key stands for the whole set: once it has a text, later stores
            // write neither section and a user's changes stay.
            Profile::WriteString(kEuropeSection, key.key, key.europe);
            Profile::WriteString(kUSSection, key.key, key.us);
        }
}

void CDiaSetupClock::AfterApply()
{
    // Names the live object, not the copy, as the one that changed.
    UpdateActiveDocumentViews(nullptr, kHintObjectChanged, &m_clock);
}
