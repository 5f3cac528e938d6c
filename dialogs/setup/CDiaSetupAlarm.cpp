/*
 * Edits the alarm settings on a private copy, so the live object changes only when StoreData
 * copies the result back. The constructor fills the copy and hands its fields to the rows it
 * builds; OnPostInit then settles what depends on the terminal, the font sizes and the unit of the
 * list length. Validate runs its checks in sequence and stops at the first that fails. The Reset
 * box follows the text of the list erase address, which the code finds by its position among the
 * address rows.
 */
#include "dialogs/setup/CDiaSetupAlarm.h"

#include "core/DFFont.h"
#include "core/StringTable.h"
#include "dialogs/setup/PortLineControls.h"
#include "model/DSetupAlarm.h"
#include "model/ProjectAccessors.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr unsigned kStringResizable = 21096;
constexpr unsigned kStringAlarmCount = 15125;
constexpr unsigned kStringKilobytes = 15126;

// Radio index i stands for value i + 1; no radio for 0.
int IndexToValue(int index) { return index + 1; }
// A stored 3 gives index 2, "Active" in the alarm symbol group; a stored 0 gives -1, an index that
// no radio has.
int ValueToIndex(int value) { return value - 1; }

} // namespace

// Returns null when there is no alarm setup to edit, so a caller has to test the result.
std::unique_ptr<CDiaSetupAlarm> CDiaSetupAlarm::Create()
{
    DSetupAlarm* alarm = GetSetupAlarm();
    return alarm ? std::make_unique<CDiaSetupAlarm>(*alarm) : nullptr;
}

CDiaSetupAlarm::CDiaSetupAlarm(DSetupAlarm& alarm) : m_alarm(alarm), m_copy(std::make_unique<DSetupAlarm>())
{
    m_copy->CopyFrom(alarm);
    setWindowTitle(QStringLiteral("Alarm Settings"));
    DSetupAlarm& copy = *m_copy;
    AddNumberEdit(IDC_LIST_LENGTH, LoadResString(kStringAlarmCount), IDC_LIST_LENGTH_LABEL, copy.m_listLength, 5);
    AddCheck(IDC_RESET, "&Reset", copy.m_listClearReset);
    AddRadioGroup("Alarm Symbol", 184, {{165, "No"}, {166, "Unacknowledged"}, {167, "Active"}, {168, "All"}},
                  copy.m_symbol, &IndexToValue, &ValueToIndex, false);
    AddRadioGroup("Backlight", 189, {{169, "On"}, {170, "Off"}, {171, "Timer"}}, copy.m_backlight, &IndexToValue,
                  &ValueToIndex, false);
    // The e-mail choice and the font stand beside the others: one column would not fit a small screen.
    Builder().NextColumn();
    AddRadioGroup("Send e-mail", 195, {{172, "Always"}, {173, "Active"}, {194, "Inactive"}, {196, "Acknowledge"}},
                  copy.m_sendEmail, &IndexToValue, &ValueToIndex, false);
    QComboBox* font = Builder().Combo(IDC_FONT, "D&efault font size:");
    Bind(font, copy.m_defaultFont, kVarText).group.push_back(TagLabelOf(*this, font, 157));
    AddColor(IDC_CURSOR_COLOR, "Alarm &cursor", copy.m_alarmCursorColor);
    // The order of these four calls counts: the erase signal is the third, and both the connection
    // below and UpdateResetBox reach it as Addresses()[2].
    AddAddress("&Active signal:", {178, 179, 180, 181}, copy.m_ioActive);
    AddAddress("&Unack signal:", {174, 175, 176, 177}, copy.m_ioUnAck);
    AddAddress("&List erase signal:", {185, IDC_LIST_CLEAR, 187, 188}, copy.m_ioListClear);
    AddAddress("&Enable alarms signal:", {190, 191, 192, 193}, copy.m_ioEnableAlarms);
    FinishLayout();
    // textChanged also fires when code sets the text, so the box follows addresses that were not
    // typed by hand.
    connect(Addresses()[2]->edit, &QLineEdit::textChanged, this, [this] { UpdateResetBox(); });
}

CDiaSetupAlarm::~CDiaSetupAlarm() = default;

void CDiaSetupAlarm::OnPostInit()
{
    BindingTableDialog::OnPostInit();
    if (m_copy->m_defaultFont.IsAvailable())
        FillFontCombo();
    // Comes after the base step, so this decision about the Reset box is the last one made while
    // the dialog opens.
    UpdateResetBox();
    Control<QLabel>(*this, IDC_LIST_LENGTH_LABEL)
        ->setText(ToQt(LoadResString(DSetupAlarm::IsListSizeInKilobytes() ? kStringKilobytes : kStringAlarmCount)));
}

// The sizes a fresh font offers, up to the free size, that the terminal shows in its alarm list.
void CDiaSetupAlarm::FillFontCombo()
{
    auto* combo = Control<QComboBox>(*this, IDC_FONT);
    // Holds until the function returns, so neither clearing, filling nor the final selection
    // reports a change of choice.
    const QSignalBlocker block(combo);
    combo->clear();
    const DFFont fresh;
    const std::string resizable = LoadResString(kStringResizable);
    for (int i = 0; i < fresh.GetSizeCount(); ++i) {
        const std::string size = fresh.GetSizeChoice(i);
        // The first empty or resizable entry ends the list, whereas a size refused by the test
        // below is merely skipped.
        if (size.empty() || size == resizable)
            break;
        if (fresh.IsValidText(size) && DSetupAlarm::IsValidDefaultFont(size))
            combo->addItem(ToQt(size));
    }
    // A stored size that was not listed gives -1, which leaves the combo without a current entry.
    combo->setCurrentIndex(combo->findText(ToQt(m_copy->m_defaultFont.GetText())));
}

void CDiaSetupAlarm::UpdateResetBox()
{
    auto* reset = Control<QCheckBox>(*this, IDC_RESET);
    if (!Addresses()[2]->edit->text().isEmpty()) {
        // Only the enabling changes here and the tick stays as it is. Emptying the address clears
        // the tick, so typing a new address brings back an enabled but unticked box.
        reset->setEnabled(m_copy->m_ioListClear.IsAvailable());
        return;
    }
    reset->setEnabled(false);
    reset->setChecked(false);
}

bool CDiaSetupAlarm::Validate()
{
    StoreAddresses();
    if (!ValidateBindings())
        return false;
    // The font is checked only if the field is available, because FillFontCombo has not filled the
    // combo otherwise.
    if (m_copy->m_defaultFont.IsAvailable() &&
        !DSetupAlarm::IsValidDefaultFont(FromQt(Control<QComboBox>(*this, IDC_FONT)->currentText()))) {
        Control<QComboBox>(*this, IDC_FONT)->setFocus();
        return false;
    }
    return ValidateAllAddresses();
}

void CDiaSetupAlarm::StoreData()
{
    // The base step has to come before CopyFrom: whatever it stores in the copy afterwards would
    // miss the live object.
    BindingTableDialog::StoreData();
    m_alarm.CopyFrom(*m_copy);
}

void CDiaSetupAlarm::AfterApply()
{
    UpdateActiveDocumentViews(nullptr, kHintObjectChanged, &m_alarm);
}
