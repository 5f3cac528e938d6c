// The alarm view's edit area: the controls that show the selected alarm, and the checks and the
// storing of what was typed into them.
#include "views/CViewAlarm.h"

#include "core/StringTable.h"
#include "dialogs/items/CChooseEmail.h"
#include "model/CLangTool.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CEmailListBox.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/DataExchange.h"
#include "uikit/FillHelpers.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"
#include "uikit/ShownText.h"
#include "views/CAlarmEdit.h"
#include "views/CViewAlarmParts.h"
#include "views/ListViewSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <string>
#include <vector>

using namespace CViewAlarmParts;

namespace {

enum : unsigned {
    kStringMustNotBeBlank = 17428,
    kStringDigitalWithAnalog = 27921,
    kStringAnalogWithDigital = 27922,
};

} // namespace

// Indices 0 to 3 are the check boxes, taken from a table, 4 is the alarm text and 5 the repeat
// box; for another index the answer is false and the binding is not filled for use. The table is
// built on each call because its rows refer to the fields of the editor's current working alarm.
bool CViewAlarm::GetBinding(int index, ControlBinding& binding)
{
    DAlarm& alarm = m_editor->GetAlarm();
    binding = ControlBinding();
    binding.SetDialog(this);
    struct CheckRow
    {
        DBoolean& field;
        int& variable;
        QWidget* control;
    };
    const CheckRow checks[] = {{alarm.m_toPrinter, m_toPrinter, m_printer},
                               {alarm.m_history, m_historyValue, m_history},
                               {alarm.m_ackIOReset, m_ackReset, m_reset},
                               {alarm.m_acknowledge, m_acknowledgeValue, m_acknowledge}};
    if (index >= 0 && index < 4) {
        binding.SetField4(checks[index].field);
        binding.SetVariable3(checks[index].variable);
        binding.SetControl(checks[index].control);
        return true;
    }
    switch (index) {
    case 4:
        // With several languages the text lives in the editor's 16-bit field and buffer, otherwise
        // in the alarm's own text field and m_textAnsi. DoDataExchange makes the same choice, so
        // the two must be changed together.
        if (m_multiLanguage) {
            binding.SetField10(m_editor->WideTextField());
            binding.SetVariable2(m_editor->WideText());
        } else {
            binding.SetField6(alarm.m_text);
            binding.SetVariable1(m_textAnsi);
        }
        binding.SetControl(m_editor);
        return true;
    case 5:
        binding.SetField4(alarm.m_repeat);
        binding.SetVariable3(m_repeatValue);
        binding.SetControl(m_repeat);
        return true;
    default:
        return false;
    }
}

// Moves values between the controls and the view's variables only; the working alarm's fields are
// reached through the bindings that GetBinding describes.
void CViewAlarm::DoDataExchange(DataExchange& dx)
{
    dx.Check(m_printer, m_toPrinter);
    dx.Check(m_history, m_historyValue);
    dx.Check(m_reset, m_ackReset);
    dx.Check(m_acknowledge, m_acknowledgeValue);
    dx.Check(m_repeat, m_repeatValue);
    if (m_multiLanguage)
        DDX_UniCodeEdit(dx, *m_editor, m_editor->WideText());
    else
        dx.Text(m_editor, m_textAnsi);
}
// The blank first line stands for no block, which ControlsToAlarm stores as 0, so a block numbered
// 0 gets no line. A block without a name gets a number line but no name line. Line positions in
// the two combos therefore need not match, and a name must be looked up by its text.
void CViewAlarm::FillBlockCombos()
{
    m_blockNumber->clear();
    m_blockName->clear();
    m_blockNumber->addItem(QString());
    if (DBlockContainer* blocks = GetBlockContainer())
        for (const auto& child : blocks->Children()) {
            auto& block = static_cast<DBlock&>(*child);
            if (block.GetNumber() == 0)
                continue;
            m_blockNumber->addItem(ToQt(NumberText(block.GetNumber())));
            if (const std::string name = block.GetNameField().GetText(); !name.empty())
                m_blockName->addItem(ToQt(OemToControlText(m_blockName, name)));
        }
    BlockNameFollowsNumber();
}

void CViewAlarm::BlockNameFollowsNumber()
{
    // The text "12" is read as 12 and finds block 12. A blank text makes sscanf answer something
    // other than 1, so block stays null and the name combo is set to no line. The name goes
    // through the same conversion as in FillBlockCombos, or the lookup would miss names with
    // special letters.
    int number = 0;
    DBlockContainer* blocks = GetBlockContainer();
    const std::string text = FromQt(m_blockNumber->currentText());
    DBlock* block = blocks && std::sscanf(text.c_str(), "%d", &number) == 1 ? blocks->FindBlock(number) : nullptr;
    m_blockName->setCurrentIndex(
        block ? m_blockName->findText(ToQt(OemToControlText(m_blockName, block->GetNameField().GetText()))) : -1);
}

// Each line carries the text number of its group's name as item data, which ShowAlarmGroup
// searches and StoreAlarmGroup writes back. The loop ends at the first position for which
// FindGroup answers null.
void CViewAlarm::FillAlarmGroupCombo()
{
    m_group->clear();
    if (DAlarmGroupContainer* groups = GetAlarmGroupContainer())
        for (std::size_t index = 0; DAlarmGroup* group = groups->FindGroup(index); ++index)
            m_group->addItem(ShownText(group->m_groupName), int(group->m_groupName.GetValue().GetTextNumber()));
}

void CViewAlarm::ShowAlarmGroup()
{
    const DAlarm& alarm = m_editor->GetAlarm();
    if (!alarm.m_groupName.IsAvailable())
        return;
    // The alarm and its group may hold the same name under two library entries (the alarm made
    // before the project had languages): the name then finds the group.
    const std::uint32_t number = alarm.m_groupName.GetValue().GetTextNumber();
    int line = number != 0 ? m_group->findData(int(number)) : -1;
    // This match ignores upper and lower case. If it fails too, line stays -1 and the combo shows
    // no group.
    if (line < 0)
        line = m_group->findText(ShownText(alarm.m_groupName), Qt::MatchFixedString);
    m_group->setCurrentIndex(line);
}

// Without a chosen line the alarm keeps the group name it has. A line with a text number links the
// alarm to that library entry, so data 57 becomes SetTextNumber(57); a line with 0 has no entry,
// and its shown text is converted back to the 8-bit project form and stored.
void CViewAlarm::StoreAlarmGroup()
{
    DAlarm& alarm = m_editor->GetAlarm();
    const int line = m_group->currentIndex();
    if (line >= 0) {
        const int number = m_group->itemData(line).toInt();
        if (number != 0)
            alarm.m_groupName.SetTextNumber(std::uint32_t(number));
        else
            alarm.m_groupName.SetTextEx(AnsiToOem(FromQt(m_group->itemText(line))), true);
    }
    EnableUpdate();
}

// Looks at whether the list has rows, not at the selection; OnUpdateAlarm itself returns unless
// exactly one row is selected.
void CViewAlarm::EnableUpdate()
{
    m_update->setEnabled(m_list->GetItemCount() > 0);
}

// A reset needs the address of an acknowledge signal, so an empty address also takes the check
// mark away. ShowSelection calls this after AcknowledgeRule, which disables the box in every case.
void CViewAlarm::ResetRule()
{
    const bool address = !m_ackSignal->text().isEmpty();
    m_reset->setEnabled(address);
    if (!address)
        m_reset->setChecked(false);
}

void CViewAlarm::AcknowledgeRule()
{
    const bool on = m_acknowledge->isChecked();
    m_ackSignal->setEnabled(on);
    m_ackBrowse->setEnabled(on && m_browseEnabled);
    // Without acknowledgement the signal's address and name are emptied, not just disabled, so no
    // leftover address is stored with the alarm.
    if (!on) {
        m_ackSignal->clear();
        m_ackName->clear();
    }
    m_reset->setEnabled(false);
    EnableUpdate();
    UpdateRepeatCount();
}

// Repeating is offered only for an alarm that is acknowledged or kept in the history, and only
// where the alarm has the field. The mark is removed when the box is disabled, so a hidden choice
// is not stored.
void CViewAlarm::UpdateRepeatCount()
{
    const bool enable = (m_acknowledge->isChecked() || m_history->isChecked()) && m_editor->GetAlarm().m_repeat.IsAvailable();
    m_repeat->setEnabled(enable);
    if (!enable)
        m_repeat->setChecked(false);
}

// Digital alarms use the on and off buttons, analog ones the condition and its value. All of them
// are loaded from the working alarm again, so a condition or value typed but not yet stored is
// lost when the kind changes.
void CViewAlarm::OnSignalKind()
{
    const bool digital = m_digital->isChecked();
    m_on->setEnabled(digital);
    m_off->setEnabled(digital);
    m_condition->setEnabled(!digital);
    m_value->setEnabled(!digital);
    DAlarm& alarm = m_editor->GetAlarm();
    (alarm.m_alarmOnFalling.GetValue() ? m_off : m_on)->setChecked(true);
    SelectFieldTextInCombo(alarm.m_condition, *m_condition);
    // A condition that takes no value is not an analog one, so the combo is left without a line.
    if (!NeedsValue(alarm.m_condition))
        m_condition->setCurrentIndex(-1);
    m_value->setText(ToQt(alarm.m_conditionValue.GetText()));
    EnableUpdate();
}

void CViewAlarm::LoadControls()
{
    DAlarm& alarm = m_editor->GetAlarm();
    LoadAll();
    m_signalBinder->UpdateData(false);
    m_ackBinder->UpdateData(false);
    m_remoteBinder->UpdateData(false);
    UpdateData(false);
    const std::uint32_t block = alarm.m_blockNo.GetValue();
    m_blockNumber->setCurrentText(block == 0 ? QString() : ToQt(NumberText(block)));
    m_recipients = alarm.m_mailTo.GetText();
    m_mail->SetRecipients(m_recipients);
    // The kind is not read from a field of its own: a condition that needs a value means analog,
    // otherwise digital. OnSignalKind has to follow, since it reads these buttons to enable the
    // right controls.
    if (alarm.m_conditionValue.IsAvailable())
        (NeedsValue(alarm.m_condition) ? m_analog : m_digital)->setChecked(true);
    OnSignalKind();
}

// The working alarm's field is not written here. ControlsToAlarm copies m_recipients into it, so a
// choice reaches the alarm when the form is stored.
void CViewAlarm::ChooseRecipients()
{
    CChooseEmail dialog(m_recipients, this);
    if (dialog.exec() == QDialog::Accepted && dialog.IsChanged()) {
        SetModified(true);
        EnableUpdate();
    }
    m_mail->SetRecipients(m_recipients);
}

// Loads the working alarm for the present selection: one row gives a copy of its alarm, no row a
// blank alarm ready for adding, and several rows a blank alarm with most of the controls disabled.
// Code that selects a row itself calls this afterwards, and clears the modified mark first if the
// user is not to be asked about edits.
void CViewAlarm::ShowSelection()
{
    const std::vector<int> rows = SelectedRows();
    DAlarmContainer* alarms = GetAlarmContainer();
    bool single = rows.size() == 1;
    if (!rows.empty() && !ConfirmDiscard()) {
        // The edits stay, and so does the mark that they are not applied.
        if (single && m_lastShownKey >= 0) {
            // The list goes back to the alarm still being edited. The key is a position in the
            // container, so RowOfAlarm has to find its row in a sorted list, and the blocker keeps
            // the list from signalling this change.
            const QSignalBlocker blocker(m_list);
            m_list->SelectItem(RowOfAlarm(std::size_t(m_lastShownKey)));
        }
        return;
    }
    DAlarm* alarm = single && alarms ? alarms->GetAlarmAt(m_list->GetItemData(rows.front())) : nullptr;
    if (alarm) {
        // The working copy refers to the alarm's library entries, so showing an alarm makes no new
        // ones.
        LangCopyMode mode(CLangTool::kShareEntry);
        m_editor->SetAlarm(*alarm);
    } else {
        DAlarm blank;
        if (!rows.empty()) {
            blank.m_acknowledge.SetValue(false);
            blank.m_history.SetValue(false);
        }
        m_editor->SetAlarm(blank);
    }
    LoadControls();
    m_editor->RefreshText();
    const bool editable = rows.size() <= 1;
    for (QWidget* control : {static_cast<QWidget*>(m_signal), static_cast<QWidget*>(m_ackSignal),
                             static_cast<QWidget*>(m_editor)})
        control->setEnabled(editable);
    DAlarm& working = m_editor->GetAlarm();
    m_remoteSignal->setEnabled(editable && working.m_ioRemoteAck.IsAvailable());
    m_signalBrowse->setEnabled(editable && m_browseEnabled);
    m_remoteBrowse->setEnabled(editable && m_browseEnabled && working.m_ioRemoteAck.IsAvailable());
    // Recipient numbers are offered only where the alarm has them and the texts are 8-bit.
    const bool mail = editable && working.m_mailTo.IsAvailable() && !(GetProject() && GetProject()->GetLangTool() && GetProject()->GetLangTool()->IsUnicode());
    m_mail->setVisible(mail);
    m_mailLabel->setEnabled(mail);
    m_chooseMail->setEnabled(mail && m_browseEnabled);
    m_delete->setEnabled(!rows.empty());
    // With no group line StoreAlarmGroup changes nothing, so several alarms do not appear to share
    // one group.
    if (rows.size() > 1)
        m_group->setCurrentIndex(-1);
    else
        ShowAlarmGroup();
    if (editable)
        AcknowledgeRule();
    // Remembered so that a later selection the user refuses can return to this alarm; -1 means
    // there is none to return to.
    m_lastShownKey = alarm ? int(m_list->GetItemData(rows.front())) : -1;
    SetModified(false);
    BlockNameFollowsNumber();
    // Must stay behind AcknowledgeRule, which has just disabled the reset box; here it is enabled
    // again if an address is present.
    ResetRule();
    EnableUpdate();
    SetDefaultButton(*this, m_add);
    m_editor->SelectAll();
}

// Brings all controls into the working alarm; the project's alarm is not touched. Validate and
// StoreData both use it.
void CViewAlarm::ControlsToAlarm()
{
    DAlarm& alarm = m_editor->GetAlarm();
    StoreAll();
    UpdateData(true);
    unsigned block = 0;
    // "7" gives block 7, while a blank or unreadable text gives 0, meaning no block.
    if (std::sscanf(FromQt(m_blockNumber->currentText()).c_str(), "%u", &block) != 1)
        block = 0;
    alarm.m_blockNo.SetValue(block);
    alarm.m_alarmOnFalling.SetValue(m_off->isChecked());
    // The condition and its value belong to an analog alarm only.
    if (m_analog->isChecked() && m_condition->currentIndex() >= 0) {
        alarm.m_condition.SetText(FromQt(m_condition->currentText()));
        alarm.m_conditionValue.SetText(FromQt(m_value->text()));
    } else if (m_digital->isChecked()) {
        // A digital alarm drops any condition left from an earlier analog setting. An analog alarm
        // without a chosen condition takes neither branch and keeps what it had.
        alarm.m_condition.SetValue(0);
        alarm.m_conditionValue.SetText("");
    }
    m_signalBinder->UpdateData(true);
    m_ackBinder->UpdateData(true);
    m_remoteBinder->UpdateData(true);
    if (alarm.m_mailTo.IsAvailable())
        alarm.m_mailTo.SetText(m_recipients);
    StoreAlarmGroup();
}

// The checks run from the single controls to the whole alarm: bindings, then signals, then Verify
// on the filled working alarm. A refusal by Verify therefore leaves the typed values in the
// working alarm.
bool CViewAlarm::Validate()
{
    ControlBinding failing;
    if (!AreBindingsValid(failing)) {
        if (failing.GetControl())
            failing.GetControl()->setFocus();
        return false;
    }
    for (IOFieldBinder* binder : {m_signalBinder.get(), m_ackBinder.get(), m_remoteBinder.get()})
        if (!binder->ValidateEx(true))
            return false;
    ControlsToAlarm();
    DAlarm& alarm = m_editor->GetAlarm();
    // The length checks measure the 16-bit text by its characters.
    if (m_multiLanguage)
        alarm.m_text.SetText(std::string(m_editor->GetUnicodeText().size(), 'W'));
    DDataField* failingField = nullptr;
    if (alarm.Verify(failingField))
        return true;
    ControlBinding binding;
    // Verify names a field, so the binding of that field is searched to find the control that gets
    // the focus.
    if (failingField && FindBindingByField(*this, failingField, binding) && binding.GetControl())
        binding.GetControl()->setFocus();
    return false;
}

void CViewAlarm::StoreData()
{
    ControlsToAlarm();
    SetModified(false);
}

// Reads the signal from the working alarm, so a caller must first bring the typed address there
// through m_signalBinder. A signal that is both analog and digital passes for either kind, and so
// does an empty one. Only adding insists on a condition and a value.
bool CViewAlarm::SignalKindChecks(bool adding)
{
    DIOValue& signal = m_editor->GetAlarm().m_ioActive;
    auto refuse = [](unsigned text, QWidget* focus) {
        ShowMessage(LoadResString(text), LoadResString(kStringTitle), MessageIcon::Exclamation);
        focus->setFocus();
        return false;
    };
    if (m_digital->isChecked() && !signal.IsEmpty() && signal.IsAnalog() && !signal.IsDigital())
        return refuse(kStringDigitalWithAnalog, m_digital);
    if (m_analog->isChecked() && !signal.IsEmpty() && signal.IsDigital() && !signal.IsAnalog())
        return refuse(kStringAnalogWithDigital, m_analog);
    if (adding && m_analog->isChecked()) {
        if (m_condition->currentIndex() < 0)
            return refuse(kStringMustNotBeBlank, m_condition);
        if (m_value->text().isEmpty())
            return refuse(kStringMustNotBeBlank, m_value);
    }
    return true;
}

void CViewAlarm::FocusEditor()
{
    m_editor->setFocus();
    m_editor->SelectAll();
}
