/*
 * Shows the project's alarms in a list under a form that edits one of them. The editor holds a
 * working alarm: the form's fields are bound to it, and adding copies it into the project. Rows
 * carry an alarm's position in the project's container as item data, and the nested row source
 * makes their texts from the alarms on demand. A refill therefore rebuilds positions, signals and
 * row order together, and code that keeps a selection across it saves positions, not rows. The
 * sort column and direction are static, so all views of this kind share them.
 */
#include "views/CViewAlarm.h"

#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "dialogs/items/CDiaAlarmImport.h"
#include "model/CLangTool.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DItemClass.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/AlarmSync.h"
#include "project/GrowthConfirmations.h"
#include "terminals/Terminal.h"
#include "uikit/CEmailListBox.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/FrameworkHost.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/PendingGoTo.h"
#include "uikit/QtText.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"
#include "views/AlarmRowOrder.h"
#include "views/CAlarmEdit.h"
#include "views/CViewAlarmParts.h"
#include "views/ListViewSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>

#include <memory>
#include <span>
#include <utility>

using namespace AlarmRowOrder;
using namespace CViewAlarmParts;

namespace {

// Numbers of the captions in the string table, read with LoadResString. The plain enumerators
// convert to unsigned without a cast.
enum : unsigned {
    kStringNumberColumn = 27611,
    kStringUpdate = 27614,
    kStringDelete = 27617,
    kStringExit = 27618,
    kStringSignalLabel = 27621,
    kStringSignalColumn = 27901,
    kStringTextColumn = 27902,
    kStringAdd = 27903,
    kStringImport = 27904,
    kStringTextLabel = 27906,
    kStringAckLabel = 27907,
    kStringRemoteLabel = 27908,
    kStringGroupLabel = 27909,
    kStringBlockLabel = 27910,
    kStringMailLabel = 27911,
    kStringDigital = 27912,
    kStringAnalog = 27913,
    kStringOn = 27914,
    kStringOff = 27915,
    kStringReset = 27916,
    kStringAckRequired = 27917,
    kStringHistory = 27918,
    kStringPrinter = 27919,
    kStringRepeat = 27920,
    kStringAlarmWhen = 27923,
};

// Both commands insert a field into the alarm text: OnCommand carries them out, and
// OnUpdateCommand offers them only while the editor has the focus and can take a field.
constexpr int kCommandAnalogNumeric = 30021;
constexpr int kCommandDigitalText = 30067;
// The list's column of the alarm texts.
constexpr int kTextColumn = 3;

// Shared by every alarm view while the program runs.
int s_sortColumn = 0;
// Stays 0 until a header is clicked, then 1 or -1. It has a meaning only together with
// s_sortColumn, so the two are set together.
int s_sortDirection = 0;

std::string GroupText(const DAlarm& alarm)
{
    return alarm.m_groupName.GetText();
}

// Works for widgets that have setText, here check boxes and radio buttons. Callers pass c_str() of
// a temporary string, which lives only until the call has ended.
template <class Widget>
Widget* MakeLabelled(QWidget& parent, int id, const char* caption)
{
    auto* widget = DialogBuilder::Make<Widget>(parent, id);
    widget->setText(ToQt(caption));
    return widget;
}

} // namespace

// The alarm list's cells, made from the alarms whenever a row is shown or read: the list holds no
// texts of its own. The alarms by position are those of the last refill; rows added since are
// appended. A row of an alarm added by "&Add" shows its signal in the short form. Each row's
// signal is kept as the refill, "&Add" or "&Update" found it, for sorting.
class CViewAlarm::Rows final : public ListRowSource
{
public:
    // The three vectors run in parallel, indexed by alarm position, so alarms and signals must
    // arrive with the same length and in the same order. The short form is forgotten for every row
    // here.
    void Reset(std::vector<DAlarm*> alarms, std::vector<RowSignal> signals, bool multiLanguage)
    {
        m_alarms = std::move(alarms);
        m_signals = std::move(signals);
        m_shortAddress.assign(m_alarms.size(), false);
        m_multiLanguage = multiLanguage;
    }
    // Returns the position of the new entry, which the caller uses as the row's item data. The
    // alarm must already be the last in the project's container, otherwise position and container
    // index would differ.
    std::uint32_t Append(DAlarm& alarm)
    {
        m_alarms.push_back(&alarm);
        m_signals.push_back(SignalOf(alarm));
        m_shortAddress.push_back(false);
        return std::uint32_t(m_alarms.size() - 1);
    }
    // The alarms by position, as the rows show them; empty when the project's alarms changed in
    // number since.
    std::span<DAlarm* const> Alarms() const
    {
        // The stored pointers are handed out only while the container's count matches. With 10
        // rows and an 11th alarm just appended, the span is empty and the cells are blank until
        // Append or a refill brings the counts together.
        const DAlarmContainer* alarms = GetAlarmContainer();
        if (!alarms || alarms->GetCount() != m_alarms.size())
            return {};
        return m_alarms;
    }
    // The rows' signals by alarm position.
    std::span<const RowSignal> Signals() const { return m_signals; }
    // The row of the alarm at index shows it again, its signal in the short form or the long one.
    void Rewrite(std::size_t index, const DAlarm& alarm, bool shortForm)
    {
        // Positions past the end are ignored. Rewrite changes only what is remembered about the
        // row; the cell texts follow from it the next time they are read.
        if (index >= m_alarms.size())
            return;
        m_shortAddress[index] = shortForm;
        m_signals[index] = SignalOf(alarm);
    }

    // The index is the alarm's position in the project, not the row on screen.
    QString CellText(std::uint32_t index, int column) const override
    {
        DAlarm* alarm = At(index);
        if (!alarm)
            return {};
        switch (column) {
        case 0:
            // Positions count from 0 and the shown number from 1, so position 4 reads "5" and
            // keeps that number wherever sorting moves the row.
            return ToQt(NumberText(std::int64_t(index) + 1));
        case 1:
            return ToQt(OemToAnsi(alarm->m_ioActive.FormatAddress(m_shortAddress[index])));
        case 2:
            return ToQt(AlarmWhenText(*alarm));
        case kTextColumn:
            // With multi-language the list draws the 16-bit text; its cell holds as many 'W's.
            if (m_multiLanguage)
                return QString(qsizetype(alarm->GetTextString(alarm->GetMaxTextLength()).size()), QLatin1Char('W'));
            return ToQt(OemToAnsi(alarm->m_text.GetText()));
        default:
            return {};
        }
    }
    // Gives a text for the alarm text column only, and only with multi-language on. In the other
    // cases the empty result leaves CellText as the source.
    std::u16string CellUnicodeText(std::uint32_t index, int column) const override
    {
        DAlarm* alarm = column == kTextColumn && m_multiLanguage ? At(index) : nullptr;
        return alarm ? alarm->GetTextString(alarm->GetMaxTextLength()) : std::u16string();
    }

private:
    // Null when the project's alarms changed in number since: the rows wait for their refill.
    DAlarm* At(std::uint32_t index) const
    {
        const std::span<DAlarm* const> alarms = Alarms();
        return index < alarms.size() ? alarms[index] : nullptr;
    }

    // Pointers to alarms the project's container owns, never deleted here.
    std::vector<DAlarm*> m_alarms;
    std::vector<RowSignal> m_signals;
    // True for rows that show their signal in the short form. Append starts with false, and OnAdd
    // turns it on through WriteRow.
    std::vector<bool> m_shortAddress;
    bool m_multiLanguage = false;
};

// Builds the controls from top to bottom with a running y position in top, then connects them. No
// project data is read here; FillList does that later. The binders exist from the start but have
// no controls until FillList calls Init.
CViewAlarm::CViewAlarm(QWidget* parent)
    : CFormViewGeneral(kViewAlarm, parent),
      m_rows(std::make_unique<Rows>()),
      m_signalBinder(std::make_unique<IOFieldBinder>()),
      m_ackBinder(std::make_unique<IOFieldBinder>()),
      m_remoteBinder(std::make_unique<IOFieldBinder>())
{
    auto label = [this](unsigned id, int x, int y, int width) {
        auto* made = new QLabel(ToQt(LoadResString(id)), this);
        made->setGeometry(x, y, width, 20);
        return made;
    };
    auto place = [](QWidget* widget, int x, int y, int width, int height = 22) {
        widget->setGeometry(x, y, width, height);
    };
    // The assignment inside the argument sets m_editor before setBuddy runs, so the next line can
    // already place it.
    label(kStringTextLabel, 8, 10, 100)->setBuddy(m_editor = DialogBuilder::Make<CAlarmEdit>(*this, IDC_TEXT));
    place(m_editor, 110, 8, 400);

    // Holds the addresses of the member pointers, so that one loop can create the three signal
    // rows and store each control in its own member.
    struct SignalRow
    {
        unsigned labelId;
        int address, browse, name;
        CIOEdit** edit;
        QPushButton** browseButton;
        QLineEdit** nameEdit;
    };
    const SignalRow rows[] = {
        {kStringSignalLabel, IDC_SIGNAL, IDC_SIGNAL_BROWSE, IDC_SIGNAL_NAME, &m_signal, &m_signalBrowse, &m_signalName},
        {kStringAckLabel, IDC_ACK_SIGNAL, IDC_ACK_BROWSE, IDC_ACK_NAME, &m_ackSignal, &m_ackBrowse, &m_ackName},
        {kStringRemoteLabel, IDC_REMOTE_SIGNAL, IDC_REMOTE_BROWSE, IDC_REMOTE_NAME, &m_remoteSignal, &m_remoteBrowse,
         &m_remoteName}};
    int top = 36;
    for (int i = 0; i < 3; ++i) {
        QLabel* signalLabel = label(rows[i].labelId, 8, top + 2, 100);
        *rows[i].edit = DialogBuilder::Make<CIOEdit>(*this, rows[i].address);
        place(*rows[i].edit, 110, top, 110);
        signalLabel->setBuddy(*rows[i].edit);
        *rows[i].browseButton = DialogBuilder::Make<CIOButton>(*this, rows[i].browse);
        place(*rows[i].browseButton, 224, top, 40);
        *rows[i].nameEdit = DialogBuilder::Make<QLineEdit>(*this, rows[i].name);
        place(*rows[i].nameEdit, 268, top, 242);
        top += 28;
        // Only the acknowledge row has a reset box. top has already moved on to 92, so top - 28
        // gives 64, the y position of that row.
        if (i == 1) {
            m_reset = MakeLabelled<QCheckBox>(*this, IDC_RESET, LoadResString(kStringReset).c_str());
            place(m_reset, 520, top - 28, 90);
        }
    }

    auto* when = DialogBuilder::Make<QGroupBox>(*this, IDC_CONDITION_GROUP);
    when->setTitle(ToQt(LoadResString(kStringAlarmWhen)));
    place(when, 8, top, 502, 80);
    m_digital = MakeLabelled<QRadioButton>(*when, IDC_DIGITAL, LoadResString(kStringDigital).c_str());
    place(m_digital, 8, 20, 140);
    m_on = MakeLabelled<QRadioButton>(*when, IDC_ON, LoadResString(kStringOn).c_str());
    place(m_on, 160, 20, 60);
    m_off = MakeLabelled<QRadioButton>(*when, IDC_OFF, LoadResString(kStringOff).c_str());
    place(m_off, 230, 20, 60);
    m_analog = MakeLabelled<QRadioButton>(*when, IDC_ANALOG, LoadResString(kStringAnalog).c_str());
    place(m_analog, 8, 48, 140);
    m_condition = DialogBuilder::Make<QComboBox>(*when, IDC_CONDITION);
    place(m_condition, 160, 48, 130);
    m_value = DialogBuilder::Make<QLineEdit>(*when, IDC_VALUE);
    place(m_value, 300, 48, 100);
    // The two pairs of radios are separate groups: the signal kind and the digital state.
    auto* kindGroup = new QButtonGroup(this);
    // Qt makes radio buttons with a common parent exclude one another. Without the groups,
    // checking "on" would clear the choice of digital or analog.
    kindGroup->addButton(m_digital);
    kindGroup->addButton(m_analog);
    auto* stateGroup = new QButtonGroup(this);
    stateGroup->addButton(m_on);
    stateGroup->addButton(m_off);
    top += 88;

    QLabel* groupLabel = label(kStringGroupLabel, 8, top + 2, 100);
    m_group = DialogBuilder::Make<QComboBox>(*this, IDC_GROUP);
    groupLabel->setBuddy(m_group);
    place(m_group, 110, top, 160);
    QLabel* blockLabel = label(kStringBlockLabel, 280, top + 2, 80);
    m_blockNumber = DialogBuilder::Make<QComboBox>(*this, IDC_BLOCK_NUMBER);
    blockLabel->setBuddy(m_blockNumber);
    // Being editable, the box also takes typed numbers; currentTextChanged below reacts to those
    // as well as to picked ones.
    m_blockNumber->setEditable(true);
    place(m_blockNumber, 360, top, 60);
    m_blockName = DialogBuilder::Make<CZAVComboBox>(*this, IDC_BLOCK_NAME);
    place(m_blockName, 424, top, 86);
    top += 28;
    m_mailLabel = label(kStringMailLabel, 8, top + 2, 100);
    SetControlId(m_mailLabel, IDC_MAIL_LABEL);
    m_mail = DialogBuilder::Make<CEmailListBox>(*this, IDC_MAIL);
    m_mailLabel->setBuddy(m_mail);
    place(m_mail, 110, top, 360, 48);
    m_chooseMail = DialogBuilder::MakeButton(*this, IDC_CHOOSE_MAIL, "...");
    place(m_chooseMail, 474, top, 36, 24);
    connect(m_chooseMail, &QPushButton::clicked, this, [this] { ChooseRecipients(); });
    top += 52;

    struct CheckSpec
    {
        QCheckBox** box;
        int id;
        unsigned caption;
    };
    const CheckSpec checks[] = {{&m_acknowledge, IDC_ACKNOWLEDGE, kStringAckRequired},
                                {&m_history, IDC_HISTORY, kStringHistory},
                                {&m_printer, IDC_PRINTER, kStringPrinter},
                                {&m_repeat, IDC_REPEAT, kStringRepeat}};
    // The boxes start at 8, 133, 258 and 383. Each is 120 wide, so the last ends at 503, inside
    // the 510 where the list ends.
    int left = 8;
    for (const CheckSpec& spec : checks) {
        *spec.box = MakeLabelled<QCheckBox>(*this, spec.id, LoadResString(spec.caption).c_str());
        place(*spec.box, left, top, 120);
        left += 125;
    }
    // With the steps above, the list starts at 318: three signal rows from 36 to 120, then 88, 28,
    // 52 and 30. It ends at 518, within the form's height of 560.
    top += 30;

    m_list = DialogBuilder::Make<CQMListCtrlUni>(*this, IDC_LIST);
    place(m_list, 8, top, 502, 200);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // A null handler means the button is connected separately, as the import button is. The
    // button's address is stored because the members are still unset when the table is made.
    struct ButtonSpec
    {
        QPushButton** button;
        int id;
        unsigned caption;
        void (CViewAlarm::*handler)();
    };
    // The exit button needs no member: nothing uses it after the loop has connected it.
    QPushButton* exit = nullptr;
    const ButtonSpec buttons[] = {
        {&m_update, IDC_UPDATE, kStringUpdate, &CViewAlarm::OnUpdateAlarm},
        {&m_add, IDC_ADD, kStringAdd, &CViewAlarm::OnAdd},
        {&m_delete, IDC_DELETE, kStringDelete, &CViewAlarm::OnDelete},
        {&m_import, IDC_IMPORT, kStringImport, nullptr},
        {&exit, IDC_EXIT, kStringExit, &CViewAlarm::CloseFrame},
    };
    int buttonTop = 8;
    for (const ButtonSpec& spec : buttons) {
        *spec.button = DialogBuilder::MakeButton(*this, spec.id, LoadResString(spec.caption));
        place(*spec.button, 620, buttonTop, 90, 24);
        buttonTop += 30;
        // The handler is copied into the lambda, since the table it comes from is gone once the
        // constructor returns.
        if (spec.handler)
            connect(*spec.button, &QPushButton::clicked, this, [this, handler = spec.handler] { (this->*handler)(); });
    }
    // The import adds its alarms to the project and tells the views itself.
    connect(m_import, &QPushButton::clicked, this, [this] {
        CDiaAlarmImport dialog(this);
        dialog.DoModal();
    });

    m_syncGroup = DialogBuilder::Make<QGroupBox>(*this, IDC_SYNC_GROUP);
    m_syncGroup->setTitle(QStringLiteral("TagBridge"));
    place(m_syncGroup, 620, buttonTop, 90, 80);
    const std::pair<int, const char*> syncButtons[] = {{IDC_SYNCHRONISE, "S&ynchronise"}, {IDC_SYNC_IMPORT, "Imp&ort..."}};
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = DialogBuilder::MakeButton(*m_syncGroup, syncButtons[i].first, syncButtons[i].second);
        place(button, 6, 20 + i * 28, 78, 24);
        // The second button, at i == 1, passes force as true; the first passes false.
        connect(button, &QPushButton::clicked, this, [this, force = i == 1] { Synchronise(force); });
    }

    // The list asks before it changes the selection, so ConfirmDiscard can still refuse and leave
    // the edited alarm selected. The form is filled only by the later signal, once the change has
    // gone through.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) { *refuse = !ConfirmDiscard(); });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { ShowSelection(); });
    connect(m_list, &CQMListCtrl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete)
            OnDelete();
    });
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
    // textEdited is sent for typing, not for setText, so filling the form from an alarm does not
    // enable the update through these edits.
    connect(m_editor, &QLineEdit::textEdited, this, [this] { EnableUpdate(); });
    connect(m_signal, &QLineEdit::textEdited, this, [this] { EnableUpdate(); });
    // Unlike the other two signals, this one listens to textChanged: the reset box depends on
    // whether an acknowledge signal is there, so ResetRule must also run when code sets the text.
    connect(m_ackSignal, &QLineEdit::textChanged, this, [this] {
        EnableUpdate();
        ResetRule();
    });
    connect(m_remoteSignal, &QLineEdit::textEdited, this, [this] { EnableUpdate(); });
    connect(m_printer, &QCheckBox::clicked, this, [this] { EnableUpdate(); });
    connect(m_reset, &QCheckBox::clicked, this, [this] { EnableUpdate(); });
    connect(m_acknowledge, &QCheckBox::clicked, this, [this] { AcknowledgeRule(); });
    connect(m_history, &QCheckBox::clicked, this, [this] {
        EnableUpdate();
        UpdateRepeatCount();
    });
    connect(m_digital, &QRadioButton::clicked, this, [this] { OnSignalKind(); });
    connect(m_analog, &QRadioButton::clicked, this, [this] { OnSignalKind(); });
    connect(m_group, &QComboBox::activated, this, [this] { StoreAlarmGroup(); });
    connect(m_blockNumber, &QComboBox::currentTextChanged, this, [this] { BlockNameFollowsNumber(); });
    // Picking a name looks up its block and writes the number, whose change signal then runs
    // BlockNameFollowsNumber. The name is converted first so that it is compared in the encoding
    // the blocks store. Block number 0 is passed over, and of several blocks with the same name
    // the first one counts.
    connect(m_blockName, &QComboBox::activated, this, [this] {
        const std::string name = ControlTextToOem(m_blockName, FromQt(m_blockName->currentText()));
        if (DBlockContainer* blocks = GetBlockContainer())
            for (const auto& child : blocks->Children()) {
                auto& block = static_cast<DBlock&>(*child);
                if (block.GetNumber() != 0 && block.GetNameField().GetText() == name) {
                    m_blockNumber->setCurrentText(ToQt(NumberText(block.GetNumber())));
                    break;
                }
            }
    });
    m_editor->SetChangeHandler([this] {
        SetModified(true);
        EnableUpdate();
    });
    resize(720, 560);
}

// The rows ask m_rows for their texts: they go first.
CViewAlarm::~CViewAlarm()
{
    // C++ destroys the members, m_rows among them, before the base class deletes the child
    // widgets. A list that still had rows could then ask a row source that no longer exists.
    m_list->DeleteAllItems();
}

// Affects the next refill or sort of every alarm view. Rows already shown keep their order.
void CViewAlarm::ResetSorting()
{
    s_sortColumn = 0;
    s_sortDirection = 0;
}

std::string CViewAlarm::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

CQMListCtrl* CViewAlarm::GetListCtrl() const
{
    return m_list;
}


// Prepares an opened view. The order matters: rows before the selection, the default group before
// the group box, and a pending jump last, because it looks for its alarm among the finished rows.
void CViewAlarm::FillList()
{
    InsertListColumns(*m_list, {{kStringNumberColumn, 30}, {kStringSignalColumn, 50}, {kStringAlarmWhen, 20},
                                {kStringTextColumn, 100}});
    // A default alarm serves only as the source of the condition choices and the longest text
    // length. The binders below take the editor's alarm instead, which outlives this call.
    DAlarm blank;
    FillChoiceList(blank.m_condition, *m_condition);
    LimitTexts();
    m_reset->setEnabled(false);
    RefillList();
    m_editor->setMaxLength(int(blank.GetMaxTextLength()));
    DAlarm& working = m_editor->GetAlarm();
    // Each binder gets a field of the editor's working alarm, so a typed signal does not touch the
    // project's alarm directly.
    m_signalBinder->Init(nullptr, m_signal, m_signalBrowse, nullptr, nullptr, m_signalName, &working.m_ioActive);
    m_ackBinder->Init(nullptr, m_ackSignal, m_ackBrowse, nullptr, nullptr, m_ackName, &working.m_ioAck);
    m_remoteBinder->Init(nullptr, m_remoteSignal, m_remoteBrowse, nullptr, nullptr, m_remoteName, &working.m_ioRemoteAck);
    m_list->SelectItem(0);
    if (DAlarmGroupContainer* groups = GetAlarmGroupContainer())
        groups->CreateDefaultGroup();
    FillAlarmGroupCombo();
    m_group->setEnabled(HasCurrentAdapter(kTypeAlarmGroup));
    // Remembers the state the browse button has after its binder was set up.
    m_browseEnabled = m_signalBrowse->isEnabled();
    FillBlockCombos();
    m_condition->setEnabled(false);
    m_value->setEnabled(false);
    m_digital->setChecked(true);
    m_analog->setEnabled(working.m_conditionValue.IsAvailable());
    SetModified(false);
    ShowSyncControls();
    ShowSelection();
    SetDefaultButton(*this, m_add);
    // Replaces the selection of the first row made above. SelectAlarm also clears the pending
    // request, so the jump happens once.
    if (DBase* pending = GetPendingGoToObject(GoToList::Alarms))
        SelectAlarm(pending);
}

void CViewAlarm::RefillList()
{
    Refill();
}

// Rebuilds the rows from the project and returns the alarm positions in row order: {2, 0, 1} means
// that the first row shows alarm 2. The selection is lost with the old rows; callers that want to
// keep it read SelectedKeys before and pass the result to SelectRowsOf.
std::vector<std::uint32_t> CViewAlarm::Refill()
{
    DProject* project = GetProject();
    m_multiLanguage = project && project->IsMultiLanguageActive();
    // The old rows go before m_rows gets new contents, so no row reads from a source that is being
    // replaced.
    m_list->DeleteAllItems();
    if (m_multiLanguage)
        m_list->SetUnicodeColumn(kTextColumn - 1);  // the list counts its 16-bit columns from column 1
    m_editor->EnableUnicode(m_multiLanguage);
    // The alarms by position and their signals, in the one walk of the project's list that also
    // makes their text lines: looking each up in the list again would cost a walk per row, and
    // reading the signals again when the rows are sorted a second wait for memory per alarm.
    std::vector<DAlarm*> byIndex;
    std::vector<RowSignal> signals;
    if (DAlarmContainer* alarms = GetAlarmContainer()) {
        byIndex.reserve(alarms->GetCount());
        signals.reserve(alarms->GetCount());
        // The fields this walk reads and writes besides the text objects lie apart from them: they
        // are fetched two alarms ahead, and one alarm ahead the text field's own buffer, whose
        // place is known once that alarm's fields have arrived. So the waits for memory overlap
        // with the making of the lines. A field may span two cache lines; the longest text length
        // lies just behind the text field.
        const auto fetchFields = [](const DBase& child) {
            // The cast relies on the alarm container holding nothing but alarms, as do the casts
            // below.
            const auto& alarm = static_cast<const DAlarm&>(child);
            const auto fetchWhole = [](const auto& field) {
                __builtin_prefetch(&field);
                // The address one byte before the field's end lies in its last cache line, so a
                // field that crosses a line boundary is fetched whole.
                __builtin_prefetch(reinterpret_cast<const char*>(&field + 1) - 1);
            };
            fetchWhole(alarm.m_ioActive);
            fetchWhole(alarm.m_ioAck.GetAddress());
            __builtin_prefetch(&alarm.m_ackIOReset, 1);
            fetchWhole(alarm.m_text.GetString());
            __builtin_prefetch(&alarm.m_text + 1);
        };
        const auto fetchTextBuffer = [](const DBase& child) {
            __builtin_prefetch(static_cast<const DAlarm&>(child).m_text.GetString().data());
        };
        const DAlarmContainer::ChildList& children = alarms->Children();
        auto ahead = children.begin();
        // Gives ahead its lead of two. With three alarms, 0 and 1 are fetched here, the loop
        // fetches 2 while it handles 0, and then ahead stays at the end. Lists of fewer than two
        // alarms stop this loop early.
        for (int i = 0; i < 2 && ahead != children.end(); ++i, ++ahead)
            fetchFields(**ahead);
        for (auto child = children.begin(); child != children.end(); ++child) {
            auto* alarm = static_cast<DAlarm*>(child->get());
            if (ahead != children.end())
                fetchFields(**ahead++);
            if (const auto next = std::next(child); next != children.end())
                fetchTextBuffer(**next);
            // The reset option belongs to an acknowledge signal, so it is cleared in the alarm
            // itself when that signal is empty. A refill can thus change project data, not only
            // the display.
            if (alarm->m_ioAck.IsEmpty())
                alarm->m_ackIOReset.SetValue(false);
            // The text field mostly holds its line already: reading it costs less than writing it.
            if (std::string line = alarm->FillTextLine(alarm->GetMaxTextLength()); line != alarm->m_text.GetString())
                alarm->m_text.SetText(line);
            byIndex.push_back(alarm);
            signals.push_back(SignalOf(*alarm));
        }
    }
    // Sorting comes before the move into m_rows, as it still needs both vectors. The order holds
    // positions, so it stays valid after the move.
    std::vector<std::uint32_t> order = SortedOrder(byIndex, signals, s_sortColumn, s_sortDirection, m_multiLanguage);
    m_rows->Reset(std::move(byIndex), std::move(signals), m_multiLanguage);
    // All rows in one insert: a row at a time makes the list announce each.
    m_list->AppendSourceRows(*m_rows, order);
    return order;
}

// Ties a row to an alarm: the row source learns the signal and its form, and the item data gets
// the position that selection and search go by.
void CViewAlarm::WriteRow(int row, std::size_t index, const DAlarm& alarm, bool shortAddress)
{
    m_rows->Rewrite(index, alarm, shortAddress);
    m_list->SetItemData(row, std::uint32_t(index));
}

// The first click on a column sorts with direction 1, and each further click on it flips the sign:
// clicks on 3, 3, 1 give 1, -1, 1. Column 0, the number, does not sort and leaves the current
// order alone.
void CViewAlarm::SortByColumn(int column)
{
    if (column <= 0)
        return;
    if (s_sortColumn == column)
        s_sortDirection = -s_sortDirection;
    else
        s_sortDirection = 1;
    s_sortColumn = column;
    // The selection is read as positions before sorting, because SortRows may move the rows or
    // delete and refill them.
    const std::vector<std::size_t> keys = SelectedKeys();
    SelectRowsOf(keys, SortRows());
    m_list->SetSortColumn(column);
}

std::vector<std::uint32_t> CViewAlarm::SortRows()
{
    // The rows' own alarms: walking the project's list of alarms again costs a cache miss per
    // alarm. The view makes every row, one per alarm, so the rows show each of them once and take
    // their new order in one step; after the project's alarms changed in number behind the view's
    // back, the rows are filled anew.
    const std::span<DAlarm* const> alarms = m_rows->Alarms();
    // An empty span means either no alarms or a changed number of them; a refill is right for
    // both. The row count is checked too, since the reorder needs exactly one row per alarm.
    if (alarms.empty() || std::size_t(m_list->GetItemCount()) != alarms.size())
        return Refill();
    std::vector<std::uint32_t> order = SortedOrder(alarms, m_rows->Signals(), s_sortColumn, s_sortDirection, m_multiLanguage);
    // If the list cannot take the new order in one step, a refill reaches the same order by making
    // the rows again.
    if (!m_list->ReorderSourceRowsByData(*m_rows, order))
        return Refill();
    return order;
}

// shown lists the alarm position of each row. Inverting it once saves a search through the rows
// for every key: {2, 0, 1} gives rowOf {1, 2, 0}, so key 0 selects row 1. It adds to the selection
// and clears nothing, which suits rows just refilled.
void CViewAlarm::SelectRowsOf(const std::vector<std::size_t>& keys, std::span<const std::uint32_t> shown)
{
    if (keys.empty())
        return;
    std::vector<int> rowOf(shown.size(), -1);
    for (std::size_t row = 0; row < shown.size(); ++row)
        if (shown[row] < rowOf.size())
            rowOf[shown[row]] = int(row);
    // An alarm that is gone has no row to select.
    for (std::size_t key : keys)
        if (key < rowOf.size() && rowOf[key] >= 0)
            m_list->SetItemSelected(rowOf[key], true);
}

// Searches the rows by item data, because after sorting the row number no longer equals the
// alarm's position. Returns -1 when no row shows the alarm.
int CViewAlarm::RowOfAlarm(std::size_t index) const
{
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->GetItemData(row) == index)
            return row;
    return -1;
}

std::vector<int> CViewAlarm::SelectedRows() const
{
    return m_list->GetSelectedItems(m_list->GetItemCount());
}

std::vector<std::size_t> CViewAlarm::SelectedKeys() const
{
    std::vector<std::size_t> keys;
    for (int row : SelectedRows())
        keys.push_back(m_list->GetItemData(row));
    return keys;
}

// Copies the working alarm into the project and shows it as a new last row, whatever the sorting;
// the next sort or refill puts it in its place. The signal is read from the form first, since
// SignalKindChecks judges it, and a failed check leaves before anything is changed.
void CViewAlarm::OnAdd()
{
    m_signalBinder->UpdateData(true);
    if (!SignalKindChecks(true))
        return;
    m_editor->ParseTextIntoAlarm();
    DProject* project = GetProject();
    DAlarmContainer* alarms = GetAlarmContainer();
    DAlarm& working = m_editor->GetAlarm();
    // The conditions run from left to right, so the user is asked to confirm only after the form's
    // values were accepted.
    if (project && alarms && ApplyChanges() && ConfirmAddObject(*project, working)) {
        // An alarm without a group gets the one named "DEFAULT" or, if that name is not found, the
        // first group. It is set in the working alarm before the copy, so the added alarm has it
        // too. The group box is refilled because the default group may be new.
        if (working.m_groupName.IsAvailable() && GroupText(working).empty())
            if (DAlarmGroupContainer* groups = GetAlarmGroupContainer()) {
                groups->CreateDefaultGroup();
                DAlarmGroup* group = groups->FindGroupByName("DEFAULT");
                if (!group)
                    group = groups->FindGroup(0);
                if (group)
                    working.m_groupName.AssignFrom(group->m_groupName, true);
                FillAlarmGroupCombo();
            }
        // Declared outside the block, so that the copy mode ends with the block while the new
        // alarm stays usable.
        DAlarm* added = nullptr;
        {
            // The group name refers to the group's text; the typed texts become texts of their own.
            LangCopyMode mode(CLangTool::kShareEntry);
            added = alarms->AppendCopy(working);
        }
        if (added) {
            added->CommitTextEdits(true);
            NotifyAlarmChange(*added, kHintObjectAdded);
            Host().SetActiveDocumentModified(true);
            // The row source must know the alarm before the list gets a row for it, as the list
            // reads the texts from there. The container already counts the new alarm, so Append
            // also makes the two counts equal again.
            const std::uint32_t index = m_rows->Append(*added);
            m_list->AppendSourceRows(*m_rows, std::span(&index, 1));
            const int row = m_list->GetItemCount() - 1;
            WriteRow(row, index, *added, true);
            // Cleared before the selection moves, so that the values just added do not count as
            // unsaved edits. It is cleared again below because ShowSelection refills the form, and
            // the editor's change handler sets the flag.
            SetModified(false);
            m_list->SelectItem(row);
            ShowSelection();
            FocusEditor();
            SetModified(false);
        }
    }
    StepSignal();
    SetDefaultButton(*this, m_add);
}

// Does nothing for null, for an alarm not in the container or for one without a row. A pending
// jump to this alarm is cleared first, even when no row is found.
void CViewAlarm::SelectAlarm(DBase* alarm)
{
    if (alarm && GetPendingGoToObject(GoToList::Alarms) == alarm)
        ClearPendingGoTo(GoToList::Alarms);
    DAlarmContainer* alarms = GetAlarmContainer();
    const int index = alarms && alarm ? alarms->IndexOf(alarm) : -1;
    const int row = index >= 0 ? RowOfAlarm(std::size_t(index)) : -1;
    if (row < 0)
        return;
    m_list->SelectItem(row);
    ShowSelection();
    m_list->EnsureVisible(row);
}

bool CViewAlarm::OnCommand(int id)
{
    switch (id) {
    // Clears text or deletes alarms depending on the focus. With the focus elsewhere nothing
    // happens, but the command still counts as handled and does not reach the base class.
    case ID_EDIT_CLEAR:
        if (EditorHasFocus())
            m_editor->Clear();
        else if (ListHasFocus())
            OnDelete();
        return true;
    case kCommandAnalogNumeric:
        m_editor->InsertAnalogNumeric();
        return true;
    case kCommandDigitalText:
        m_editor->InsertDigitalText();
        return true;
    default:
        return CFormViewGeneral::OnCommand(id);
    }
}

bool CViewAlarm::OnUpdateCommand(CCmdUI& ui)
{
    switch (ui.GetId()) {
    case ID_EDIT_CLEAR:
        // The focus alone picks the condition: in the editor without selected text the command is
        // disabled, even if rows are selected in the list.
        ui.Enable(EditorHasFocus() ? m_editor->GetAlarm().HasSelection() : ListHasFocus() && m_list->GetSelectedCount() > 0);
        return true;
    case kCommandAnalogNumeric:
    case kCommandDigitalText:
        ui.Enable(EditorHasFocus() && m_editor->CanInsertField());
        return true;
    default:
        return CFormViewGeneral::OnUpdateCommand(ui);
    }
}

// Applies the request to the selected alarms in row order and stops with 0 as soon as one
// application returns 0. Positions without an alarm are skipped, and an empty selection gives 1.
int CViewAlarm::ApplyToSelection(SelectionRequest& request)
{
    DAlarmContainer* alarms = GetAlarmContainer();
    for (std::size_t key : SelectedKeys())
        if (DAlarm* alarm = alarms ? alarms->GetAlarmAt(key) : nullptr)
            if (request.ApplyTo(*alarm) == 0)
                return 0;
    return 1;
}

void CViewAlarm::OnUpdate(CView*, int hint, DBase* object)
{
    switch (hint) {
    case kHintProjectChanged: {
        // Positions survive the refill, rows do not. If alarms were removed or moved, a position
        // may now mean another alarm; one past the end selects nothing.
        const std::vector<std::size_t> keys = SelectedKeys();
        const std::vector<std::uint32_t> shown = Refill();
        // Keeps the list's signals from running the discard question and the form update while the
        // selection is being restored. ShowSelection is called by hand for that reason, once,
        // after all rows are selected.
        const QSignalBlocker blocker(m_list);
        SelectRowsOf(keys, shown);
        ShowSelection();
        break;
    }
    case kHintIONamesChanged:
        for (IOFieldBinder* binder : {m_signalBinder.get(), m_ackBinder.get(), m_remoteBinder.get()})
            binder->SyncEnable();
        ShowSyncControls();
        break;
    case kHintGoToObject:
        SelectAlarm(object);
        break;
    case kHintAlarmGroupsChanged:
        FillAlarmGroupCombo();
        // Unsaved edits keep the group the user chose; otherwise the group is shown again from the
        // selected alarm.
        if (!IsModified() && m_list->GetSelectedCount() > 0)
            ShowAlarmGroup();
        break;
    case kHintDriverChanged:
        RefillList();
        break;
    case kHintAlarmsDeleted:
        RefillList();
        ShowSelection();
        break;
    case kHintUnicodeFontChanged:
        m_editor->UpdateFont();
        m_list->CreateUnicodeFont();
        m_blockName->UpdateFont();
        break;
    default:
        break;
    }
}

// The group of buttons is shown only when a project is open and synchronising is available for it.
// It is checked when the view is filled and again when the signal names change.
void CViewAlarm::ShowSyncControls()
{
    DProject* project = GetProject();
    m_syncGroup->setVisible(project && IsAlarmSyncAvailable(*project));
}

void CViewAlarm::Synchronise(bool force)
{
    DProject* project = GetProject();
    if (!project)
        return;
    const AlarmSyncOutcome outcome = SynchronizeAlarms(*project, force, true);
    if (!outcome.Changed())
        return;
    Host().SetActiveDocumentModified(true);
    // A change that touched no alarm and no group only marks the document as modified. Otherwise
    // both hints go out, alarms first, and this view handles each one by a direct call as well.
    if (outcome.deleted + outcome.added + outcome.updated > 0 || outcome.groupsChanged)
        for (int hint : {kHintProjectChanged, kHintAlarmGroupsChanged}) {
            NotifyViews(this, hint, nullptr);
            OnUpdate(nullptr, hint, nullptr);
        }
}

// Enter presses whichever of the two buttons is the default and enabled. If neither is, the key
// goes on to the base class like any other.
void CViewAlarm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        for (QPushButton* button : {m_add, m_update})
            if (button->isDefault() && button->isEnabled()) {
                button->click();
                return;
            }
    CFormViewGeneral::keyPressEvent(event);
}

// Controls are named by ID, so the IDs given in the constructor must stay in step with these
// lists.
void CViewAlarm::SetupResizeControls()
{
    for (int id : {IDC_UPDATE, IDC_DELETE, IDC_ADD, IDC_EXIT, IDC_IMPORT})
        ResizeManager().AddControl(id, 1, 0, 0, 0);
    ResizeManager().AddControl(IDC_LIST, 0, 1, 0, 1);
    for (int id : {IDC_TEXT, IDC_SIGNAL_NAME, IDC_ACK_NAME, IDC_REMOTE_NAME, IDC_CONDITION_GROUP})
        ResizeManager().AddControl(id, 0, 1, 0, 0);
}

void RegisterAlarmView()
{
    // Uses the same kind the constructor passes to its base class. Each call of the factory makes
    // a new view without a parent argument and hands the pointer to its caller.
    RegisterViewClass(kViewAlarm, [] { return new CViewAlarm; });
}
