/*
 * Creates alarms for a range of controller signals, taking each alarm's text from the signal's
 * comment and its other settings from the dialog. Four binders link the address controls to two
 * sets of alarm fields: m_first holds the start address and shared settings, m_second supplies the
 * end address. Import runs Check, which reads the controls and refuses bad input, and then
 * Generate, which walks the naming from start to end. The dialog stays open afterwards; m_imported
 * records that at least one alarm was added and decides DoModal's result and whether closing asks
 * first.
 */
#include "dialogs/items/CDiaAlarmImport.h"

#include "core/ControllerAddressing.h"
#include "core/NumberFormat.h"
#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "dialogs/items/CChooseEmail.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/ShownText.h"
#include "uikit/ViewHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr int kHintProjectChanged = 4;
constexpr const char* kImportCaption = "Import";

// The caption and control ids of one address row: label, edit, button and name field.
struct BinderControls
{
    const char* label;
    int labelId, editId, buttonId, nameId;
};
// Indexed by the binder constants, like the fields array in Build. The order here must match both,
// or a row would write its address into another field.
constexpr BinderControls kBinderControls[] = {
    {"Start I/O:", 701, CDiaAlarmImport::IDC_START, 705, 528},
    {"End I/O:", 1502, CDiaAlarmImport::IDC_END, 1504, 685},
    {"Ac&knowledge notify:", 306, CDiaAlarmImport::IDC_ACK, 302, 327},
    {"&Remote acknowledge:", 994, CDiaAlarmImport::IDC_REMOTE_ACK, 996, 997},
};

}  // namespace

CDiaAlarmImport::CDiaAlarmImport(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Alarm Import"));
    // Comes first because the calls below work on the controls it creates.
    Build();
    FillGroups();
    FillChoiceListAndSelect(m_first.m_condition, *m_condition);
    m_digital->setChecked(true);
    // Analog can be picked only if the alarm's condition value is available.
    m_analog->setEnabled(m_first.m_conditionValue.IsAvailable());
    m_on->setChecked(true);
    // setChecked does not emit clicked, so the handler is called here to bring the dependent
    // controls into line with Digital.
    OnSignalKind();
    FillInfoBlocks();
    m_ackRequired->setChecked(true);
    m_history->setChecked(true);
}

void CDiaAlarmImport::Build()
{
    auto* outer = new QVBoxLayout(this);
    auto* rows = new QGridLayout;
    outer->addLayout(rows);
    DIOValue* fields[kBinderCount] = {&m_first.m_ioActive, &m_second.m_ioActive, &m_first.m_ioAck,
                                      &m_first.m_ioRemoteAck};
    // Creates one label, edit, button and name field in a grid row and ties them to the field with
    // the same index. It takes the grid as an argument because the rows are spread over two
    // layouts.
    const auto addBinderRow = [&](QGridLayout& grid, int row, int binder) {
        const BinderControls& c = kBinderControls[binder];
        auto* label = DialogBuilder::Make<QLabel>(*this, c.labelId);
        label->setText(ToQt(c.label));
        m_edits[binder] = DialogBuilder::Make<CIOEdit>(*this, c.editId);
        auto* button = DialogBuilder::Make<CIOButton>(*this, c.buttonId);
        auto* name = DialogBuilder::Make<QLineEdit>(*this, c.nameId);
        label->setBuddy(m_edits[binder]);
        grid.addWidget(label, row, 0);
        grid.addWidget(m_edits[binder], row, 1);
        grid.addWidget(button, row, 2);
        grid.addWidget(name, row, 3);
        m_binders[binder].Init(label, m_edits[binder], button, nullptr, nullptr, name, fields[binder]);
    };
    addBinderRow(*rows, 0, kStart);
    addBinderRow(*rows, 1, kEnd);

    auto* settings = DialogBuilder::Make<QGroupBox>(*this, 679);
    settings->setTitle(QStringLiteral("Alarm settings"));
    outer->addWidget(settings);
    auto* grid = new QGridLayout(settings);
    auto* when = DialogBuilder::Make<QGroupBox>(*settings, 1487);
    when->setTitle(QStringLiteral("Alarm when"));
    auto* whenGrid = new QGridLayout(when);
    m_digital = DialogBuilder::Make<QRadioButton>(*when, IDC_DIGITAL);
    m_digital->setText(QStringLiteral("Digital signal is:"));
    m_analog = DialogBuilder::Make<QRadioButton>(*when, IDC_ANALOG);
    m_analog->setText(QStringLiteral("Analog signal is:"));
    // On and Off get a parent of their own. Qt makes radio buttons exclusive among those with the
    // same parent, so sharing one with Digital and Analog would allow just one checked button out
    // of four.
    auto* edges = new QWidget(when);
    auto* edgeRow = new QHBoxLayout(edges);
    edgeRow->setContentsMargins(0, 0, 0, 0);
    m_on = DialogBuilder::Make<QRadioButton>(*edges, IDC_ON);
    m_on->setText(QStringLiteral("On"));
    m_off = DialogBuilder::Make<QRadioButton>(*edges, IDC_OFF);
    m_off->setText(QStringLiteral("Off"));
    edgeRow->addWidget(m_on);
    edgeRow->addWidget(m_off);
    m_condition = DialogBuilder::Make<QComboBox>(*when, IDC_CONDITION);
    m_value = DialogBuilder::Make<QLineEdit>(*when, IDC_VALUE);
    whenGrid->addWidget(m_digital, 0, 0);
    whenGrid->addWidget(edges, 0, 1, 1, 2);
    whenGrid->addWidget(m_analog, 1, 0);
    whenGrid->addWidget(m_condition, 1, 1);
    whenGrid->addWidget(m_value, 1, 2);
    grid->addWidget(when, 0, 0, 1, 4);
    connect(m_digital, &QRadioButton::clicked, this, &CDiaAlarmImport::OnSignalKind);
    connect(m_analog, &QRadioButton::clicked, this, &CDiaAlarmImport::OnSignalKind);

    addBinderRow(*grid, 1, kAck);
    m_reset = DialogBuilder::Make<QCheckBox>(*settings, IDC_RESET);
    m_reset->setText(QStringLiteral("R&eset"));
    grid->addWidget(m_reset, 2, 1);
    addBinderRow(*grid, 3, kRemoteAck);

    auto* groupLabel = DialogBuilder::Make<QLabel>(*settings, 307);
    groupLabel->setText(QStringLiteral("Alarm group:"));
    m_group = DialogBuilder::Make<QComboBox>(*settings, IDC_GROUP);
    grid->addWidget(groupLabel, 4, 0);
    grid->addWidget(m_group, 4, 1, 1, 3);
    auto* infoLabel = DialogBuilder::Make<QLabel>(*settings, 343);
    infoLabel->setText(QStringLiteral("&Info block:"));
    m_infoNumber = DialogBuilder::Make<QComboBox>(*settings, IDC_INFO_NUMBER);
    m_infoNumber->setEditable(true);
    // A typed number is used as it stands and is not added to the drop-down entries.
    m_infoNumber->setInsertPolicy(QComboBox::NoInsert);
    m_infoName = DialogBuilder::Make<QComboBox>(*settings, IDC_INFO_NAME);
    infoLabel->setBuddy(m_infoNumber);
    grid->addWidget(infoLabel, 5, 0);
    grid->addWidget(m_infoNumber, 5, 1);
    grid->addWidget(m_infoName, 5, 2, 1, 2);
    // The number reacts to any text change, typed or set by code, but the name reacts only to a
    // user's choice. So when OnInfoNumber selects a name, OnInfoName is not called back.
    connect(m_infoNumber, &QComboBox::currentTextChanged, this, &CDiaAlarmImport::OnInfoNumber);
    connect(m_infoName, &QComboBox::activated, this, &CDiaAlarmImport::OnInfoName);

    // Recipients are chosen from the mail client's address entries; without the service the row
    // is off.
    auto* mailLabel = DialogBuilder::Make<QLabel>(*settings, 318);
    mailLabel->setText(QStringLiteral("&Mail to address:"));
    m_mailList = DialogBuilder::Make<CEmailListBox>(*settings, IDC_MAIL_LIST);
    QPushButton* chooseMail = DialogBuilder::MakeButton(*settings, IDC_CHOOSE_MAIL, "...");
    grid->addWidget(mailLabel, 6, 0);
    grid->addWidget(m_mailList, 6, 1, 1, 2);
    grid->addWidget(chooseMail, 6, 3);
    const bool mail = FindSmtpClient() != nullptr;
    mailLabel->setEnabled(mail);
    chooseMail->setEnabled(mail);
    m_mailList->setVisible(mail);
    // The chooser writes to m_mailTo only on OK, so refreshing the list after Cancel shows the
    // same recipients as before.
    connect(chooseMail, &QPushButton::clicked, this, [this] {
        CChooseEmail chooser(m_mailTo, this);
        chooser.exec();
        m_mailList->SetRecipients(m_mailTo);
    });

    const std::pair<QCheckBox**, std::pair<int, const char*>> checks[] = {
        {&m_ackRequired, {IDC_ACK_REQUIRED, "Ack. re&quired"}},
        {&m_history, {IDC_HISTORY, "&History"}},
        {&m_toPrinter, {IDC_TO_PRINTER, "&To printer"}},
        {&m_repeat, {IDC_REPEAT, "Repeat &count"}},
    };
    for (int i = 0; i < 4; ++i) {
        *checks[i].first = DialogBuilder::Make<QCheckBox>(*settings, checks[i].second.first);
        (*checks[i].first)->setText(ToQt(checks[i].second.second));
        // Places the boxes two to a row, each two columns wide: i = 0 and 1 go to row 7, columns 0
        // and 2; i = 2 and 3 go to row 8, columns 0 and 2.
        grid->addWidget(*checks[i].first, 7 + i / 2, (i % 2) * 2, 1, 2);
    }

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    QPushButton* import = DialogBuilder::MakeButton(*this, IDC_IMPORT, "Import");
    QPushButton* exit = DialogBuilder::MakeButton(*this, IDC_EXIT, "Exit");
    import->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(import);
    buttons->addWidget(exit);
    connect(import, &QPushButton::clicked, this, &CDiaAlarmImport::OnImport);
    connect(exit, &QPushButton::clicked, this, &CDiaAlarmImport::reject);
}

void CDiaAlarmImport::FillGroups()
{
    // With the group field unavailable the combo is disabled, and Check then does not ask for a
    // group.
    if (!m_first.m_groupName.IsAvailable()) {
        m_group->setEnabled(false);
        return;
    }
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (!groups)
        return;
    // Makes sure there is a group to choose, since Check insists on one while the combo is
    // enabled.
    if (!groups->FindGroup(0))
        groups->CreateDefaultGroup();
    // Combo rows follow the container's index. ApplySettings relies on that when it passes the
    // current row to FindGroup, so the combo must not be sorted.
    for (std::size_t index = 0; DAlarmGroup* group = groups->FindGroup(index); ++index)
        m_group->addItem(ShownText(group->m_groupName), int(group->m_groupName.GetValue().GetTextNumber()));
    // Starts without a choice, so the user has to pick a group before Check lets the import go on.
    m_group->setCurrentIndex(-1);
}

void CDiaAlarmImport::FillInfoBlocks()
{
    // The empty entry means no info block; ApplySettings turns it into number 0.
    m_infoNumber->addItem(QString());
    if (DBlockContainer* blocks = GetBlockContainer()) {
        for (const auto& child : blocks->Children()) {
            auto* block = dynamic_cast<DBlock*>(child.get());
            // Number 0 is what an alarm without an info block gets, so a block with that number is
            // not offered.
            if (!block || block->GetNumber() == 0)
                continue;
            m_infoNumber->addItem(QString::number(block->GetNumber()));
            const std::string name = block->GetNameField().GetText();
            // Blocks without a name appear by number only. The rows of the two combos therefore
            // need not line up, and the handlers match by number or text instead of by row.
            if (!name.empty())
                m_infoName->addItem(ToQt(OemToAnsi(name)));
        }
    }
    // Brings the name in line with the number now that both lists are filled.
    OnInfoNumber();
}

void CDiaAlarmImport::OnSignalKind()
{
    const bool digital = m_digital->isChecked();
    m_on->setEnabled(digital);
    m_off->setEnabled(digital);
    m_condition->setEnabled(!digital);
    m_value->setEnabled(!digital);
    if (digital) {
        // An analog choice has cleared both edges, so on the way back to digital one must be
        // checked again, and Off is taken.
        if (!m_on->isChecked() && !m_off->isChecked())
            m_off->setChecked(true);
        m_condition->setCurrentIndex(-1);
        m_value->clear();
    } else {
        // Neither edge belongs to an analog alarm.
        m_on->setAutoExclusive(false);
        m_off->setAutoExclusive(false);
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // off while both are cleared and comes back afterwards.
        m_on->setChecked(false);
        m_off->setChecked(false);
        m_on->setAutoExclusive(true);
        m_off->setAutoExclusive(true);
    }
}

void CDiaAlarmImport::OnInfoNumber()
{
    unsigned number = 0;
    const DBlockContainer* blocks = GetBlockContainer();
    // Reads the leading digits only: "12" and "12 x" both look up block 12. Empty text, text
    // without a number or an unknown number leaves no block and clears the name.
    DBlock* block = blocks && std::sscanf(FromQt(m_infoNumber->currentText()).c_str(), "%u", &number) == 1
                              ? blocks->FindBlock(number)
                              : nullptr;
    m_infoName->setCurrentIndex(
        block ? m_infoName->findText(ToQt(OemToAnsi(block->GetNameField().GetText())), Qt::MatchExactly) : -1);
}

void CDiaAlarmImport::OnInfoName()
{
    // The combo shows names converted from OEM to ANSI, so the text is converted back before it is
    // compared with the stored names.
    const std::string name = AnsiToOem(FromQt(m_infoName->currentText()));
    if (DBlockContainer* blocks = GetBlockContainer())
        for (const auto& child : blocks->Children())
            if (auto* block = dynamic_cast<DBlock*>(child.get());
                block && block->GetNumber() != 0 && block->GetNameField().GetText() == name) {
                // The first block with this name wins. Setting the text also triggers
                // OnInfoNumber, which looks the name up again.
                m_infoNumber->setEditText(QString::number(block->GetNumber()));
                return;
            }
}

// Shows the message, moves the focus to the control at fault and returns false in each case, so
// Check can report and leave in one statement. The application flag selects an empty caption with
// an exclamation icon instead of the Import caption without an icon.
bool CDiaAlarmImport::RefuseAt(unsigned messageId, QWidget* control, bool application)
{
    ShowMessage(LoadResString(messageId), application ? "" : kImportCaption,
                application ? MessageIcon::Exclamation : MessageIcon::None);
    if (control) {
        control->setFocus();
        // A line edit also gets its text selected for retyping; a combo or radio button just takes
        // the focus.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
    }
    return false;
}

bool CDiaAlarmImport::AcceptsSignal(const DIOValue& address) const
{
    // Asks the start field's own rule, so the start, the end and the signals between them are
    // judged alike.
    return m_first.m_ioActive.IsAddressAccepted(address);
}

// Validates the input in a fixed order and stops at the first refusal. The naming and the end
// signal's name are handed on to Generate and are meant for use only when the result is true.
bool CDiaAlarmImport::Check(IONaming*& naming, std::string& endName)
{
    // Brings the typed addresses into the fields first, since the tests below read the fields and
    // not the controls.
    for (IOFieldBinder& binder : m_binders)
        binder.UpdateData(true);
    const DIOValue& start = m_first.m_ioActive;
    const DIOValue& end = m_second.m_ioActive;
    if (start.IsEmpty() || !AcceptsSignal(start))
        return RefuseAt(726, m_edits[kStart]);
    naming = GetIONaming(m_binders[kStart].GetController());
    std::string address, name;
    // The search may stop at a different address from the one asked for, so the result must equal
    // the typed text for the signal to count as existing.
    if (!naming || !naming->IOFindGE(start.GetText(), address, name) || address != start.GetText())
        return RefuseAt(724, m_edits[kStart]);
    if (end.IsEmpty() || !AcceptsSignal(end))
        return RefuseAt(725, m_edits[kEnd]);
    if (!naming->IOFindGE(end.GetText(), address, endName) || address != end.GetText())
        return RefuseAt(724, m_edits[kEnd]);
    // A range must not start digital and end otherwise; the next test does the same for analog.
    if (start.IsDigital() && !end.IsDigital())
        return RefuseAt(17408, m_edits[kEnd]);
    if (start.IsAnalog() && !end.IsAnalog())
        return RefuseAt(17409, m_edits[kEnd]);
    if (m_group->isEnabled() && m_first.m_groupName.IsAvailable() && m_group->currentIndex() < 0)
        return RefuseAt(727, m_group);
    // Equal addresses, ignoring case, form a range of one signal and need no walk.
    bool ordered = AnsiEqualsNoCase(start.GetText(), end.GetText());
    bool startMet = false;
    // Walks the naming from its first entry to see whether the end comes after the start. In a
    // naming A, B, C the range B to C is found at C; for C to B the end passes before the start is
    // met, and the range is refused.
    for (bool more = naming->IOFindFirst(address, name); more && !ordered; more = naming->IOFindNext(address, name)) {
        if (startMet && AnsiEqualsNoCase(address, end.GetText()))
            ordered = true;
        // Updated after the end test, so an end counts only if the start was met at an earlier
        // entry.
        startMet = startMet || AnsiEqualsNoCase(address, start.GetText());
    }
    if (!ordered)
        return RefuseAt(728, m_edits[kEnd]);
    // The range's kind must also fit the chosen button. A start that is neither digital nor analog
    // passes the pair tests above but is refused here or in the next test.
    if (m_digital->isChecked() && !start.IsDigital())
        return RefuseAt(21336, m_digital, true);
    if (m_analog->isChecked() && !start.IsAnalog())
        return RefuseAt(21337, m_analog, true);
    if (m_analog->isChecked() && m_condition->currentText().isEmpty())
        return RefuseAt(17428, m_condition, true);
    if (m_analog->isChecked() && m_value->text().isEmpty())
        return RefuseAt(17428, m_value, true);
    return true;
}

// Copies what the imported alarms have in common. The address, the text and the analog condition
// differ by signal and are set by Generate afterwards.
void CDiaAlarmImport::ApplySettings(DAlarm& alarm)
{
    alarm.m_ioActive.SetController(m_binders[kStart].GetController());
    // Off sets this. So does an analog choice, because OnSignalKind leaves both edges unchecked.
    alarm.m_alarmOnFalling.SetValue(!m_on->isChecked());
    alarm.m_ioAck.Assign(m_first.m_ioAck);
    alarm.m_ackIOReset.SetValue(m_reset->isChecked());
    alarm.m_ioRemoteAck.Assign(m_first.m_ioRemoteAck);
    // The alarm names the chosen group by the group's own text, in every language.
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    // A row of -1 would become a huge index when converted to size_t, so it is raised to 0 for the
    // lookup. The row test in the same condition then keeps group 0 from being assigned when
    // nothing is chosen.
    if (const DAlarmGroup* group = groups ? groups->FindGroup(std::size_t(std::max(m_group->currentIndex(), 0))) : nullptr;
        group && m_group->currentIndex() >= 0)
        alarm.m_groupName.AssignFrom(group->m_groupName, true);
    unsigned block = 0;
    // Uses the same parsing as OnInfoNumber, and text without a leading number gives block 0. The
    // number is not checked against the existing blocks.
    if (std::sscanf(FromQt(m_infoNumber->currentText()).c_str(), "%u", &block) != 1)
        block = 0;
    alarm.m_blockNo.SetValue(block);
    alarm.m_mailTo.SetText(m_mailTo);
    alarm.m_acknowledge.SetValue(m_ackRequired->isChecked());
    alarm.m_history.SetValue(m_history->isChecked());
    alarm.m_toPrinter.SetValue(m_toPrinter->isChecked());
    alarm.m_repeat.SetValue(m_repeat->isChecked());
}

void CDiaAlarmImport::Generate(IONaming& naming, const std::string& endName)
{
    DAlarmContainer* alarms = GetAlarmContainer();
    const std::string endAddress = m_second.m_ioActive.GetText();
    const std::size_t maxLength = m_first.m_text.GetMaxLength();
    int imported = 0;
    int missing = 0;
    std::string address, name;
    // Starts again at the start address, because Check's walk ran from the first entry of the
    // naming. Without an alarm container the loop is skipped and the report says 0 imported.
    for (bool more = naming.IOFindGE(m_first.m_ioActive.GetText(), address, name); more && alarms;
         more = naming.IOFindNext(address, name)) {
        // Both address and name must match the entry that Check found for the end.
        const bool last = address == endAddress && name == endName;
        // A scratch copy for the acceptance test, so that m_first keeps the start address for
        // later imports.
        DIOValue signal(m_first.m_ioActive);
        signal.SetText(address);
        signal.SetController(m_binders[kStart].GetController());
        if (AcceptsSignal(signal)) {
            std::string comment;
            // A signal without a comment, or whose comment cannot be fetched, gets no alarm and is
            // counted for the report. Signals that are not accepted at all appear in neither
            // count.
            if (naming.HasComment(address) == 0 || !naming.IOToComment(address, comment)) {
                ++missing;
            } else {
                // Cuts the comment to the length the alarm's text field allows.
                if (comment.size() > maxLength)
                    comment.resize(maxLength);
                auto alarm = std::make_unique<DAlarm>();
                ApplySettings(*alarm);
                alarm->m_ioActive.SetText(address);
                alarm->m_ioActive.SetController(m_binders[kStart].GetController());
                alarm->m_text.SetText(comment);
                // Asked of the new alarm once its address and controller are set. Other signals
                // get no condition or value from the dialog.
                if (alarm->m_ioActive.IsAnalog()) {
                    alarm->m_condition.SetText(FromQt(m_condition->currentText()));
                    alarm->m_conditionValue.SetText(FromQt(m_value->text()));
                }
                alarm->InsertTextAtCursor(comment);
                // A refused alarm is discarded and ends the import.
                if (!alarms->AddTail(std::move(alarm)))
                    break;
                // Stays set over later imports, while the counter starts at 0 each time.
                m_imported = true;
                ++imported;
            }
        }
        // Tested after the signal is handled, so the end belongs to the range: with start and end
        // equal, that one signal is still processed.
        if (last)
            break;
    }
    // Five accepted signals of which two have no comment report 3 imported and, on a second line,
    // 2 missing. The report also appears when a refused alarm ended the walk early.
    std::string report = FormatNumbers(LoadResString(937), {imported});
    if (missing > 0)
        report += '\n' + FormatNumbers(LoadResString(938), {missing});
    ShowMessage(report, "", MessageIcon::Information);
    // The document is marked modified and its views are refreshed only if this run added an alarm.
    if (imported > 0) {
        Host().SetActiveDocumentModified(true);
        UpdateActiveDocumentViews(nullptr, kHintProjectChanged);
    }
}

void CDiaAlarmImport::OnImport()
{
    IONaming* naming = nullptr;
    std::string endName;
    // Check returns true only with a naming found, so the pointer can be dereferenced here.
    if (Check(naming, endName))
        Generate(*naming, endName);
}

int CDiaAlarmImport::DoModal()
{
    // The dialog's own result code is ignored: the dialog is left through reject even after a
    // successful import, so m_imported tells the caller whether alarms were added.
    exec();
    return m_imported ? 1 : 0;
}

// Runs for the Exit button and for Escape. It asks before closing if both addresses are filled in
// but nothing has been imported yet.
void CDiaAlarmImport::reject()
{
    // Reads the controls again, since the addresses may have been typed or changed after the last
    // import attempt.
    for (IOFieldBinder& binder : m_binders)
        binder.UpdateData(true);
    // The message is the last operand, so it appears only if the other conditions hold. OK keeps
    // the dialog open; any other answer goes on to close it.
    if (!m_first.m_ioActive.IsEmpty() && !m_second.m_ioActive.IsEmpty() && !m_imported &&
        ShowMessage(LoadResString(723), LoadResString(722), MessageIcon::Question, MessageButtons::OkCancel) ==
            MessageResult::Ok)
        return;
    QDialog::reject();
}
