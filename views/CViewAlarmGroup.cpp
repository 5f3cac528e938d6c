/*
 * Shows the project's alarm groups in a list and edits one of them through a working copy.
 * LoadEditArea fills that copy from the selected group, or from a template, and passes it to the
 * controls; Validate and StoreData bring the controls back into it, and appending, inserting or
 * updating copies it into the container. A row's number is the group's position there, so a change
 * to the container is followed by FillRows, SelectRow and LoadEditArea. A group with the default
 * name fills an otherwise empty list and gives way when another arrives, after the alarms naming
 * it are dealt with.
 */
#include "views/CViewAlarmGroup.h"

#include "core/CharClasses.h"
#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "model/CLangTool.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroupContainer.h"
#include "model/ProjectAccessors.h"
#include "model/TAlarmRules.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/PendingGoTo.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/QtText.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"
#include "views/ListViewSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

enum : unsigned {
    kStringTitle = 27640,
    kStringColumnNumber = 27611,
    kStringColumnName = 27641,
    kStringUpdate = 27614,
    kStringAppend = 27642,
    kStringInsert = 27616,
    kStringDelete = 27617,
    kStringExit = 27618,
    kStringNameTaken = 27643,
    kStringWarning = 27644,
    kStringAlarmGroup = 27645,
    kStringWillBeDeleted = 27646,
    kStringNameLabel = 27647,
    kStringSummaryNotify = 27648,
    kStringActiveSignal = 27649,
    kStringUnackSignal = 27650,
    kStringRemoteAck = 27651,
    kStringColors = 27652,
    kStringBg = 27653,
    kStringFg = 27654,
    kStringActiveState = 27655,
    kStringAckState = 27656,
    kStringInactiveState = 27657,
    kStringNormalState = 27658,
    kStringStillUsed = 27659,
};

// Bindings 1 to 8 bind these colours of the group (its colour order), under these state labels.
struct ColorBinding
{
    int color;
    int stateLabel;  // 0: none
};
// A colour's index is its state times 2, plus 1 for the foreground: 7 is the foreground of state
// 3, the last one. Only the foreground entries carry a state label, so each label belongs to one
// binding.
constexpr ColorBinding kColorBindings[] = {{2, 0}, {7, 594}, {6, 0}, {5, 593}, {4, 0}, {1, 591}, {0, 0}, {3, 592}};

AlarmGroupDeletionOpener& DeletionOpener()
{
    // Made on first use, so an opener can be installed even while other static objects are still
    // being set up.
    static AlarmGroupDeletionOpener opener;
    return opener;
}

// The name a new group gets from the model's alarm group adapter.
std::string DefaultName()
{
    return DAlarmGroupContainer::kDefaultName;
}

bool IsMultiLanguageActive()
{
    DProject* project = GetProject();
    return project && project->IsMultiLanguageActive();
}

// Whether a name is the default name exactly, in the form the project shows it.
bool IsDefaultName(const DMultiLangString& name)
{
    // The comparison is exact, letter case included.
    return IsMultiLanguageActive() ? name.GetWideText() == AnsiToUtf16(DefaultName()) : name.GetText() == DefaultName();
}

// The name as the user reads it, in its own letters.
std::u16string ShownName(const DMultiLangString& name)
{
    return IsMultiLanguageActive() ? name.GetWideText() : OemToUtf16(name.GetText());
}

// The deletion dialog on the group; without one installed the group stays as it is, and the user
// is told which group alarms still use.
bool RunDeletion(DAlarmGroup& group, const std::string& newName, const std::u16string& wideNewName)
{
    if (DeletionOpener())
        return DeletionOpener()(group, newName, wideNewName);
    ShowMessage(TextNaming(LoadResString(kStringStillUsed), "%s", ShownName(group.m_groupName)),
                LoadResString(kStringWarning), MessageIcon::Exclamation);
    return false;
}

} // namespace

// Answers the opener that was installed before, so a caller can put it back later. Installing an
// empty one makes RunDeletion show its message and refuse.
AlarmGroupDeletionOpener SetAlarmGroupDeletionOpener(AlarmGroupDeletionOpener opener)
{
    return std::exchange(DeletionOpener(), std::move(opener));
}

CViewAlarmGroup::CViewAlarmGroup(QWidget* parent) : CItemListForm(kViewAlarmGroup, parent)
{
    // A label with id 0 is made without a control id, so it cannot be found through FindControl;
    // the labels that are enabled or bound later need an id.
    auto label = [this](unsigned textId, int id, int x, int y, int width) {
        QLabel* made = id ? DialogBuilder::Make<QLabel>(*this, id) : new QLabel(this);
        made->setText(ToQt(LoadResString(textId)));
        made->setGeometry(x, y, width, 20);
        return made;
    };
    label(kStringNameLabel, 0, 8, 10, 130)->setBuddy(m_name = DialogBuilder::Make<CUniCodeEdit>(*this, IDC_NAME));
    m_name->setGeometry(140, 8, 150, 22);

    QLabel* summary = label(kStringSummaryNotify, 0, 8, 38, 200);
    const unsigned signalLabels[] = {kStringActiveSignal, kStringUnackSignal, kStringRemoteAck};
    for (int signal = 0; signal < 3; ++signal) {
        // The four ids are, in order, the label, the address edit, the browse button and the name
        // edit. FillList relies on the same order when it connects the binders.
        const std::array<int, 4>& ids = kSignalIds[signal];
        const int y = 62 + signal * 28;
        QLabel* signalLabel = label(signalLabels[signal], ids[0], 8, y + 2, 130);
        m_addresses[signal] = DialogBuilder::Make<CIOEdit>(*this, ids[1]);
        m_addresses[signal]->setGeometry(140, y, 110, 22);
        signalLabel->setBuddy(m_addresses[signal]);
        auto* button = DialogBuilder::Make<CIOButton>(*this, ids[2]);
        button->setGeometry(254, y, 40, 22);
        m_names[signal] = DialogBuilder::Make<QLineEdit>(*this, ids[3]);
        m_names[signal]->setReadOnly(true);
        m_names[signal]->setGeometry(298, y, 110, 22);
        // Only created here; FillList ties it to its controls and to a signal of the working copy.
        m_binders[signal] = std::make_unique<IOFieldBinder>();
    }
    summary->setBuddy(m_addresses[0]);

    label(kStringColors, IDC_COLORS_LABEL, 8, 150, 100);
    label(kStringBg, IDC_BG_LABEL, 140, 150, 40);
    label(kStringFg, IDC_FG_LABEL, 190, 150, 40);
    const unsigned stateLabels[] = {kStringActiveState, kStringAckState, kStringInactiveState, kStringNormalState};
    for (int state = 0; state < 4; ++state) {
        const int y = 172 + state * 26;
        QLabel* stateLabel = label(stateLabels[state], kStateLabelIds[state], 8, y + 2, 130);
        for (int side = 0; side < 2; ++side) {
            // State 2 with side 1 gives colour 5, placed at x 190 and y 224. DoDataExchange and
            // kColorBindings use the same numbering.
            const int color = state * 2 + side;
            m_colors[color] = new CColorSelectButton(QString(), this);
            SetControlId(m_colors[color], kColorIds[color]);
            m_colors[color]->setGeometry(140 + side * 50, y, 40, 22);
        }
        stateLabel->setBuddy(m_colors[state * 2]);
    }

    MakeListAndButtons(IDC_LIST, QRect(8, 282, 400, 150), 418,
                       {kStringUpdate, kStringAppend, kStringInsert, kStringDelete, kStringExit});
    // Code that selects a row through SelectRow calls LoadEditArea itself afterwards.
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { LoadEditArea(); });
    resize(516, 440);
}

CViewAlarmGroup::~CViewAlarmGroup() = default;

std::string CViewAlarmGroup::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

// Index 0 is the group's name and 1 to 8 are the colours, so a colour's table entry is found at
// index - 1. All fields belong to m_working, never to a group in the project.
bool CViewAlarmGroup::GetBinding(int index, ControlBinding& binding)
{
    if (index < 0 || index > int(std::size(kColorBindings)))
        return false;
    binding = ControlBinding();
    binding.SetDialog(this);
    if (index == 0) {
        binding.SetField11(m_working.m_groupName);
        // The variable must be the one that DoDataExchange fills under the same condition;
        // FillRows sets the flag.
        if (m_multiLanguage)
            binding.SetVariable2(m_nameWide);
        else
            binding.SetVariable1(m_nameAnsi);
        binding.SetControl(m_name);
        binding.SetInputFilter(&IsNameCharOem);
        return true;
    }
    const ColorBinding& entry = kColorBindings[index - 1];
    binding.SetField9(m_working.m_colors[entry.color]);
    binding.SetVariable9(m_colorValues[entry.color]);
    binding.SetControl(m_colors[entry.color]);
    if (entry.stateLabel)
        binding.AddGroupControl(FindControl(*this, entry.stateLabel));
    return true;
}

void CViewAlarmGroup::DoDataExchange(DataExchange& dx)
{
    if (m_multiLanguage)
        DDX_UniCodeEdit(dx, *m_name, m_nameWide);
    else
        dx.Text(m_name, m_nameAnsi);
    for (std::size_t color = 0; color < m_colors.size(); ++color)
        DDX_ColorSelectButton(dx, m_colors[color], m_colorValues[color]);
}

void CViewAlarmGroup::PreInitialUpdate()
{
    for (CColorSelectButton* button : m_colors) {
        button->m_notifyCommandId = IDC_COLOR_CHANGED;
        connect(button, &CColorSelectButton::NotifyCommand, this, [this](int) {
            // A colour button may also report while another view is active; such a report does not
            // mark this form as edited.
            if (GetActiveView() == this)
                SetModified(true);
        });
    }
}

// Without an adapter the limit is 0, and UpdateButtons then allows neither appending nor
// inserting.
int CViewAlarmGroup::MaxGroups() const
{
    const TAlarmGroupRules* rules = DAlarmGroup::GetGroupAdapter();
    return rules ? rules->GetMaxGroups() : 0;
}

void CViewAlarmGroup::EnableColorLabels()
{
    // The first colour stands for all of them: the headings are enabled if it is available.
    const bool colors = m_working.m_colors[0].IsAvailable();
    for (int id : {int(IDC_COLORS_LABEL), int(IDC_BG_LABEL), int(IDC_FG_LABEL)})
        FindControl(*this, id)->setEnabled(colors);
}

// Sets up the list and the edit area once the controls exist. The binders must be initialised
// before LoadEditArea, which moves the signals through them, and the rows must be there before a
// pending jump to a group is carried out.
void CViewAlarmGroup::FillList()
{
    InsertListColumns(*m_list, {{kStringColumnNumber, 30}, {kStringColumnName, 100}});
    LimitTexts();
    EnableColorLabels();
    FillRows();
    m_name->setMaxLength(int(m_working.m_groupName.GetMaxLength()));
    for (int signal = 0; signal < 3; ++signal) {
        const std::array<int, 4>& ids = kSignalIds[signal];
        // The fields follow the order of kSignalIds: active, unacknowledged, then acknowledgement
        // of the group.
        DIOValue* fields[] = {&m_working.m_ioActive, &m_working.m_ioUnAck, &m_working.m_ioGrpAck};
        m_binders[signal]->Init(FindControl(*this, ids[0]), m_addresses[signal],
                                Control<QPushButton>(*this, ids[2]), nullptr, nullptr, m_names[signal], fields[signal]);
    }
    SetModified(false);
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    // A project without groups gets the default one, so the list has a row to select; the rows are
    // then built a second time.
    if (groups && !groups->FindGroup(0)) {
        groups->CreateDefaultGroup();
        FillRows();
    }
    SelectRow(0);
    NotifyViews(this, kHintAlarmGroupsChanged, nullptr);
    // Read before LoadEditArea first switches these edits on or off. Later it decides, together
    // with the selection, whether an address can be edited.
    m_ioEditEnabled = m_addresses[0]->isEnabled();
    m_lastCount = -1;
    LoadEditArea();
    FocusName();
    SetDefaultButton(*this, m_append);
    if (DBase* pending = GetPendingGoToObject(GoToList::AlarmGroups))
        GoTo(pending);
}

void CViewAlarmGroup::FillRows()
{
    DProject* project = GetProject();
    // Read again on each rebuild, because it decides which form of the names the list, the
    // bindings and the data exchange use.
    m_multiLanguage = project && project->IsMultiLanguageActive();
    m_list->DeleteAllItems();
    if (m_multiLanguage)
        m_list->SetUnicodeColumn(0);
    m_name->EnableUnicode(m_multiLanguage);
    if (DAlarmGroupContainer* groups = GetAlarmGroupContainer())
        for (std::size_t index = 0; DAlarmGroup* group = groups->FindGroup(index); ++index) {
            // The user sees numbers from 1, so the group at position 0 is shown as 1, while the
            // item data keeps the position.
            const int row = m_list->InsertItem(int(index), NumberText(long(index) + 1));
            if (m_multiLanguage)
                m_list->SetItemUnicodeText(row, 1, group->m_groupName.GetWideText());
            else
                m_list->SetItemText(row, 1, OemToAnsi(group->m_groupName.GetText()));
            m_list->SetItemData(row, std::uint32_t(index));
        }
    // After a rebuild the remembered row may hold another group, so LoadEditArea must not return
    // to it.
    m_lastCount = -1;
}

// Takes a row that does not exist as no selection, so callers may pass a row before the first or
// after the last.
void CViewAlarmGroup::SelectRow(int row)
{
    m_list->SelectItem(row >= 0 && row < m_list->GetItemCount() ? row : -1);
}

// Starts with everything allowed and takes away. Without a selection only appending is left, with
// two or more selected rows only deleting. A full list stops appending and inserting but still
// lets a single group be updated.
void CViewAlarmGroup::UpdateButtons()
{
    const int rows = m_list->GetItemCount();
    const int selected = m_list->GetSelectedCount();
    bool insert = true, remove = true, update = true, append = true;
    if (rows == 0 || selected == 0)
        insert = remove = update = false;
    if (selected > 1)
        insert = update = append = false;
    if (rows >= MaxGroups())
        insert = append = false;
    m_insert->setEnabled(insert);
    m_delete->setEnabled(remove);
    m_update->setEnabled(update);
    m_append->setEnabled(append);
}

// Loads the working copy for the present selection: one row gives its group, no row the template
// for a new group, and several rows the template with the area disabled. Callers that have just
// stored or deleted something clear the modified mark first, so that ConfirmDiscard has nothing to
// ask.
void CViewAlarmGroup::LoadEditArea()
{
    const std::vector<int> rows = SelectedRows();
    const int count = int(rows.size());
    bool areaEnabled = true;
    // Showing a group changes no library text: the working copy shares the group's.
    LangCopyMode copyMode(CLangTool::kShareEntry);
    // The stand-in name a new group starts with enters no language before the group is added.
    m_template.m_groupName.MakeWorkingCopy();
    if (count == 0) {
        // The colours are applied on each load, so a new group starts from the current colour
        // scheme.
        m_template.ApplyColorScheme();
        m_working.CopyFrom(m_template);
    } else {
        const bool discard = ConfirmDiscard();
        // The user wants to keep the edits, so the row they belong to is selected again and the
        // controls stay untouched. This works only if exactly one row was loaded before.
        if (!discard && m_lastCount == 1) {
            SelectRow(m_lastSelection);
            return;
        }
        DAlarmGroupContainer* groups = GetAlarmGroupContainer();
        DAlarmGroup* group = groups ? groups->FindGroup(std::size_t(rows.front())) : nullptr;
        // Several rows, a missing group or a refusal with no single row to return to leave nothing
        // that could be edited.
        if (!discard || count > 1 || !group) {
            m_working.CopyFrom(m_template);
            areaEnabled = false;
        } else {
            m_working.CopyFrom(*group);
            m_lastSelection = rows.front();
        }
    }
    // Whichever branch filled it, the name is detached for editing; adding the group commits it
    // through CommitWorkingCopies.
    m_working.m_groupName.MakeWorkingCopy();
    LoadAll();
    for (auto& binder : m_binders)
        binder->UpdateData(false);
    UpdateData(false);
    m_name->setEnabled(areaEnabled);
    for (auto& binder : m_binders)
        binder->EnableControls(areaEnabled);
    // Comes after the binders have switched their controls, so that an address edit found disabled
    // in FillList does not become editable here.
    for (CIOEdit* address : m_addresses)
        address->setEnabled(areaEnabled && m_ioEditEnabled);
    for (std::size_t color = 0; color < m_colors.size(); ++color)
        m_colors[color]->setEnabled(areaEnabled && m_working.m_colors[color].IsAvailable());
    // Kept for the next call, which may return to m_lastSelection only if this count is 1.
    m_lastCount = count;
    SetModified(false);
    SetDefaultButton(*this, m_update);
    UpdateButtons();
}

// The controls are stored into the working copy before it is checked, because WorkingCopyValid
// reads the copy and not the controls. The project's group stays unchanged whatever the result.
bool CViewAlarmGroup::Validate()
{
    if (!BindingsValid())
        return false;
    for (auto& binder : m_binders)
        if (!binder->ValidateEx(true))
            return false;
    StoreData();
    return WorkingCopyValid(m_working);
}

void CViewAlarmGroup::StoreData()
{
    // Must come first: it brings in the typed name, which is then put into capitals.
    StoreAll();
    // Group names are kept in capitals, as the project file reads them.
    m_working.m_groupName.MakeUpper();
    for (auto& binder : m_binders)
        binder->UpdateData(true);
}

void CViewAlarmGroup::FocusName()
{
    m_name->setFocus();
    m_name->selectAll();
}

// Answers true, after a message, if the name may not be used. The parameter except is the row of
// the group being updated, which may keep its own name: for row 2 the holder found at position 2
// does not count. New groups pass -1, so any holder counts.
bool CViewAlarmGroup::RefuseName(bool refuseDefault, int except)
{
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    DAlarmGroup* holder = groups ? groups->FindGroupNamed(m_working.m_groupName) : nullptr;
    const bool taken = holder && groups->IndexOf(holder) != except;
    if (!taken && !(refuseDefault && IsDefaultName(m_working.m_groupName)))
        return false;
    ShowMessage(LoadResString(kStringNameTaken), LoadResString(kStringWarning), MessageIcon::Exclamation);
    return true;
}

// Asks before a new group displaces the default one. It agrees at once if there is no default
// group or no alarm names it; otherwise the deletion dialog decides, with the new group's name
// offered for those alarms. The group itself is removed later, by RemoveDefault.
bool CViewAlarmGroup::MayRemoveDefault(const DMultiLangString* newName)
{
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    DAlarmGroup* standIn = groups ? groups->FindGroupByName(DefaultName()) : nullptr;
    return !standIn || !DAlarmGroupContainer::IsNamedByAlarms(standIn->m_groupName)
           || RunDeletion(*standIn, newName ? newName->GetText() : std::string(),
                          newName ? newName->GetWideText() : std::u16string());
}

int CViewAlarmGroup::RemoveDefault()
{
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    DAlarmGroup* standIn = groups ? groups->FindGroupByName(DefaultName()) : nullptr;
    // The default group stays while it is the only one, so this step never empties the container.
    if (!standIn || groups->GetCount() < 2)
        return -1;
    // Views that refer to the group must hear of it while it still exists.
    NotifyReferenceViews(this, kHintObjectRemoving, standIn);
    return groups->RemoveDefaultGroup();
}

void CViewAlarmGroup::OnAppend()
{
    DProject* project = GetProject();
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    // The order of these tests matters. ApplyChanges brings the controls into m_working, which the
    // next tests read, and MayRemoveDefault comes last because its dialog should open only when
    // nothing else stands against the new group.
    if (project && groups && ApplyChanges() && ConfirmAddObject(*project, m_working) && !RefuseName(true, -1)
        && MayRemoveDefault(&m_working.m_groupName)) {
        DAlarmGroup* added = nullptr;
        {
            // The share mode covers only the copy into the container and ends before the name is
            // committed.
            LangCopyMode mode(CLangTool::kShareEntry);
            added = groups->AddGroupCopy(m_working);
        }
        if (added) {
            CommitWorkingCopies(*added, true);
            Host().SetActiveDocumentModified(true);
            // Comes before the rows are rebuilt, since removing the default group shifts the
            // positions of the groups behind it.
            RemoveDefault();
            DAlarmGroupContainer::LinkReferences(*added);
            FillRows();
            SelectRow(groups->IndexOf(added));
            // Without this LoadEditArea would ask about edits that are already in the new group.
            SetModified(false);
            LoadEditArea();
            FocusName();
            NotifyViews(this, kHintAlarmGroupsChanged, nullptr);
            NotifyReferenceViews(this, kHintObjectAdded, added);
        }
    }
    SetDefaultButton(*this, m_append);
}

// Works like OnAppend, but puts the new group at the selected row, so the selected group moves
// down by one. Without a selection it appends.
void CViewAlarmGroup::OnInsert()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return OnAppend();
    DProject* project = GetProject();
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (rows.size() == 1 && project && groups && ApplyChanges() && ConfirmAddObject(*project, m_working)
        && !RefuseName(true, -1) && MayRemoveDefault(&m_working.m_groupName)) {
        DAlarmGroup* added = nullptr;
        {
            LangCopyMode mode(CLangTool::kShareEntry);
            added = groups->InsertGroupCopyAt(std::size_t(rows.front()), m_working);
        }
        if (added) {
            CommitWorkingCopies(*added, true);
            RemoveDefault();
            DAlarmGroupContainer::LinkReferences(*added);
            FillRows();
            // The position is looked up again and not taken from the selected row: a group
            // inserted at 1 behind the default group stands at 0 once that one is removed.
            SelectRow(groups->IndexOf(added));
            SetModified(false);
            LoadEditArea();
            FocusName();
            Host().SetActiveDocumentModified(true);
            NotifyViews(this, kHintAlarmGroupsChanged, nullptr);
            NotifyReferenceViews(this, kHintObjectAdded, added);
        }
    }
    SetDefaultButton(*this, m_append);
}

// Replaces the selected group with the working copy. The name is checked first, then alarms using
// the old name are handled by the deletion dialog, and only then is the group changed; a refusal
// at any step leaves it as it was.
void CViewAlarmGroup::OnUpdateItem()
{
    const std::vector<int> rows = SelectedRows();
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (rows.size() != 1 || !groups || !ApplyChanges())
        return;
    const int row = rows.front();
    DAlarmGroup* group = groups->FindGroup(std::size_t(row));
    if (!group)
        return;
    // The default name is refused only beside other groups; a single group may carry it. Passing
    // the row lets the group keep its present name.
    if (RefuseName(groups->GetCount() > 1, row))
        return;
    // Alarms that name the group follow a new name only through the deletion dialog.
    if (!DAlarmGroupContainer::SameGroupName(m_working.m_groupName, group->m_groupName)
        && DAlarmGroupContainer::IsNamedByAlarms(group->m_groupName)
        && !RunDeletion(*group, m_working.m_groupName.GetText(), m_working.m_groupName.GetWideText()))
        return;
    {
        LangCopyMode mode(CLangTool::kShareEntry);
        // The group that RenameGroup answers replaces the former pointer. It may be null, hence
        // the tests before linking and notifying.
        group = groups->RenameGroup(std::size_t(row), m_working);
    }
    if (group)
        DAlarmGroupContainer::LinkReferences(*group);
    FillRows();
    // Moves on to the next group but stays on the last: with three rows, row 2 remains selected.
    SelectRow(row + 1 < m_list->GetItemCount() ? row + 1 : row);
    SetModified(false);
    LoadEditArea();
    Host().SetActiveDocumentModified(true);
    FocusName();
    NotifyViews(this, kHintAlarmGroupsChanged, nullptr);
    if (group)
        NotifyReferenceViews(this, kHintObjectChanged, group);
    SetDefaultButton(*this, m_append);
}

void CViewAlarmGroup::OnDelete()
{
    DeleteSelected();
    SetDefaultButton(*this, m_append);
}

// Treats each selected group on its own, so the user may agree to one and refuse another.
// Afterwards the list is rebuilt, and a container left empty gets its default group back.
void CViewAlarmGroup::DeleteSelected()
{
    std::vector<int> rows = SelectedRows();
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (rows.empty() || !groups)
        return;
    WaitCursor wait;
    const int first = rows.front();
    const std::string defaultName = DefaultName();
    // The highest position goes first, so deleting a group does not shift those still to be
    // handled.
    std::reverse(rows.begin(), rows.end());
    for (int row : rows) {
        DAlarmGroup* group = groups->FindGroup(std::size_t(row));
        if (!group)
            continue;
        bool remove = false;
        // While other groups remain no new name is suggested. For the last group the default name
        // is, since the default group is created below once the list is empty.
        const std::string proposed = groups->GetCount() > 1 ? std::string() : defaultName;
        // A group in use goes through the deletion dialog and an unused one needs a simple
        // confirmation. An unused group with the default name fits neither case and stays.
        if (DAlarmGroupContainer::IsNamedByAlarms(group->m_groupName))
            remove = RunDeletion(*group, proposed, AnsiToUtf16(proposed));
        else if (!IsDefaultName(group->m_groupName))
            remove = ShowMessage(AnsiToUtf16(LoadResString(kStringAlarmGroup)) + u' ' + ShownName(group->m_groupName)
                                     + u' ' + AnsiToUtf16(LoadResString(kStringWillBeDeleted)),
                                 LoadResString(kStringAlarmGroup), MessageIcon::Exclamation, MessageButtons::OkCancel)
                  == MessageResult::Ok;
        if (remove) {
            NotifyReferenceViews(this, kHintObjectRemoving, group);
            groups->DeleteGroupAt(std::size_t(row));
        }
    }
    NotifyViews(this, kHintAlarmGroupsChanged, nullptr);
    FillRows();
    SetModified(false);
    // The row that moved up is selected, or the one before it at the end: after row 2 of three is
    // deleted, row 1 is taken. If nothing is left above either, SelectRow selects none.
    SelectRow(first < m_list->GetItemCount() ? first : first - 1);
    LoadEditArea();
    FocusName();
    Host().SetActiveDocumentModified(true);
    // Alarms may already name the default group, so the references are linked once it exists
    // again.
    if (groups->GetCount() == 0) {
        groups->CreateDefaultGroup();
        FillRows();
        SelectRow(0);
        LoadEditArea();
        FocusName();
        NotifyViews(this, kHintAlarmGroupsChanged, nullptr);
        if (DAlarmGroup* standIn = groups->FindGroup(0)) {
            DAlarmGroupContainer::LinkReferences(*standIn);
            NotifyReferenceViews(this, kHintObjectAdded, standIn);
        }
    }
}

void CViewAlarmGroup::GoTo(DBase* object)
{
    // The request is cleared before the search, so a group that cannot be found is not tried again
    // later.
    if (object && GetPendingGoToObject(GoToList::AlarmGroups) == object)
        ClearPendingGoTo(GoToList::AlarmGroups);
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    const int index = groups && object ? groups->IndexOf(object) : -1;
    if (index < 0 || index >= m_list->GetItemCount())
        return;
    SelectRow(index);
    LoadEditArea();
    m_list->EnsureVisible(index);
}

bool CViewAlarmGroup::CopySelection()
{
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (!groups)
        return false;
    DAlarmGroupContainer copies;
    copies.DeleteAll();  // a new list holds "DEFAULT"
    // The clipboard's copies refer to the groups' entries: copying makes none.
    LangCopyMode shared(CLangTool::kShareEntry);
    for (int row : SelectedRows())
        if (DAlarmGroup* group = groups->FindGroup(std::size_t(row)))
            copies.AddGroupCopy(*group);
    const bool copied = CopyObjectToClipboardFor(copies, true);
    Host().SetActiveDocumentModified(true);
    return copied;
}

void CViewAlarmGroup::RemoveCutSelection()
{
    DeleteSelected();
}

std::uint32_t CViewAlarmGroup::ClipboardType() const
{
    return kTypeAlarmGroupContainer;
}

// Pastes groups at the first selected row, or at the end without a selection; several selected
// groups are deleted first. The question about the default group comes before any change, so
// refusing it leaves the list as it was.
void CViewAlarmGroup::PasteItems()
{
    DProject* project = GetProject();
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (!project || !groups || !ClipboardHasObject(kTypeAlarmGroupContainer))
        return;
    std::unique_ptr<DBase> object = PasteObjectFromClipboard(kTypeAlarmGroupContainer);
    auto* pasted = dynamic_cast<DAlarmGroupContainer*>(object.get());
    if (!pasted || pasted->GetCount() == 0 || !ConfirmAddObject(*project, *pasted))
        return;
    // Alarms that still name the default group are offered the first pasted group's name.
    const DAlarmGroup* first = pasted->FindGroup(0);
    if (!MayRemoveDefault(first ? &first->m_groupName : nullptr))
        return;
    std::vector<int> rows = SelectedRows();
    if (rows.size() > 1)
        DeleteSelected();
    // The rows were read before the deletion, so the position is held within the present count:
    // with rows 2 and 3 of four deleted, two groups remain and pasting starts at 2.
    std::size_t at = rows.empty() ? groups->GetCount() : std::min(std::size_t(rows.front()), groups->GetCount());
    // "DEFAULT" leaves room for a group of the user's own: it goes once one has arrived.
    const DAlarmGroup* standIn = groups->FindGroupByName(DefaultName());
    // The default group does not count towards the limit because it leaves afterwards: with a
    // limit of 16 the list may hold 17 groups for the moment.
    const std::size_t limit = std::size_t(std::max(MaxGroups(), 0)) + (standIn ? 1 : 0);
    DAlarmGroup* last = nullptr;
    for (std::size_t index = 0; DAlarmGroup* group = pasted->FindGroup(index); ++index) {
        if (groups->GetCount() >= limit)
            break;
        // As copies do, the pasted group shares or duplicates the copied one's entry.
        DAlarmGroup* added = groups->InsertGroupCopyAt(at, *group);
        if (!added)
            continue;
        // Moving on keeps the pasted groups in their order.
        ++at;
        last = added;
        NotifyReferenceViews(this, kHintObjectAdded, added);
    }
    if (last)
        RemoveDefault();
    FillRows();
    // Selects the row behind the last pasted group. If there is none, nothing is selected and the
    // edit area shows the template for a new group.
    SelectRow(last ? groups->IndexOf(last) + 1 : int(at));
    LoadEditArea();
    Host().SetActiveDocumentModified(true);
    NotifyViews(this, kHintAlarmGroupsChanged, nullptr);
}

// Stops at the first group for which the request answers 0 and passes that 0 on; otherwise the
// answer is 1, also with nothing selected.
int CViewAlarmGroup::ApplyToSelection(SelectionRequest& request)
{
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    for (int row : SelectedRows())
        if (DAlarmGroup* group = groups ? groups->FindGroup(std::size_t(row)) : nullptr)
            if (request.ApplyTo(*group) == 0)
                return 0;
    return 1;
}

void CViewAlarmGroup::OnUpdate(CView* sender, int hint, DBase* object)
{
    switch (hint) {
    case kHintProjectChanged:
    case kHintAlarmGroupsChanged:
        // The view's own changes have already rebuilt its rows, so only changes reported by others
        // are taken over.
        if (sender != this) {
            // The selection is noted before the rows are deleted and restored on the new ones; the
            // edit area is loaded after that because it depends on the selection.
            ListSelection selection(*m_list);
            selection.Refresh();
            FillRows();
            selection.Restore();
            LoadEditArea();
        }
        break;
    case kHintIONamesChanged:
        for (auto& binder : m_binders)
            binder->SyncEnable();
        break;
    case kHintGoToObject:
        GoTo(object);
        break;
    case kHintModelChanged:
        // Another model may allow other text lengths and may or may not have colours.
        LimitTexts();
        EnableColorLabels();
        break;
    case kHintDriverChanged:
        FillRows();
        break;
    case kHintUnicodeFontChanged:
        m_name->UpdateFont();
        m_list->CreateUnicodeFont();
        break;
    default:
        break;
    }
}

void CViewAlarmGroup::SetupResizeControls()
{
    AddListResizeControls(IDC_LIST);
    for (const std::array<int, 4>& ids : kSignalIds)
        ResizeManager().AddControl(ids[3], 0, 1, 0, 0);
}

void RegisterAlarmGroupView()
{
    RegisterViewClass(kViewAlarmGroup, [] { return new CViewAlarmGroup; });
}
