/*
 * Edits the project's time channels through a working copy, m_working, and lists them by position.
 * LoadEditArea carries the selected channel into m_working, the string variables and then the
 * controls; Validate and StoreData bring the input back, and the append, insert and update
 * handlers hand m_working to the container. GetBinding ties each variable to its field and
 * control, while the signal goes through m_binder. Handlers that change the list clear the
 * modified state before they select a row and call LoadEditArea, which may otherwise ask about
 * discarding edits.
 */
#include "views/CViewTimeCh.h"

#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "model/CLangTool.h"
#include "model/DTimeChContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/FillHelpers.h"
#include "uikit/FrameworkHost.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/PendingGoTo.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/QtText.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ValidationReport.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"
#include "views/ListViewSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

enum : unsigned {
    kStringTitle = 27610,
    kStringColumnNumber = 27611,
    kStringColumnIO = 27612,
    kStringColumnText = 27613,
    kStringUpdate = 27614,
    kStringAppend = 27615,
    kStringInsert = 27616,
    kStringDelete = 27617,
    kStringExit = 27618,
    kStringDeleteQuestion = 27619,
    kStringTextLabel = 27620,
    kStringSignalLabel = 27621,
    kStringInterval = 27622,
    kStringFromDay = 27623,
    kStringToDay = 27624,
    kStringFromTime = 27625,
    kStringToTime = 27626,
    kStringTimeForm = 60600,
};

constexpr int kTimeLimit = 4;

// The four parts of an interval in the order of the controls of its row.
std::array<DDataField*, 4> IntervalParts(DTimeChannel::IntervalField& interval)
{
    // The pointers lead into the caller's interval and are good only as long as it lives. Parts 0
    // and 1 are the days, 2 and 3 the times; the loops over m_interval and m_intervalTexts count
    // on this order.
    return {&interval.m_startDay, &interval.m_endDay, &interval.m_startTime, &interval.m_endTime};
}

} // namespace

CViewTimeCh::CViewTimeCh(QWidget* parent)
    : CItemListForm(kViewTimeChannel, parent), m_binder(std::make_unique<IOFieldBinder>())
{
    auto* textLabel = new QLabel(ToQt(LoadResString(kStringTextLabel)), this);
    textLabel->setGeometry(8, 10, 90, 20);
    m_text = DialogBuilder::Make<CUniCodeEdit>(*this, IDC_TEXT);
    m_text->setGeometry(100, 8, 250, 22);
    textLabel->setBuddy(m_text);
    auto* signalLabel = new QLabel(ToQt(LoadResString(kStringSignalLabel)), this);
    signalLabel->setGeometry(8, 38, 90, 20);
    m_address = DialogBuilder::Make<CIOEdit>(*this, IDC_ADDRESS);
    m_address->setGeometry(100, 36, 110, 22);
    signalLabel->setBuddy(m_address);
    m_browse = DialogBuilder::Make<CIOButton>(*this, IDC_BROWSE);
    m_browse->setGeometry(214, 36, 40, 22);
    m_name = DialogBuilder::Make<QLineEdit>(*this, IDC_NAME);
    m_name->setReadOnly(true);
    m_name->setGeometry(258, 36, 92, 22);

    auto* group = DialogBuilder::Make<QGroupBox>(*this, IDC_INTERVAL_GROUP);
    group->setTitle(ToQt(LoadResString(kStringInterval)));
    group->setGeometry(8, 64, 342, 150);
    const unsigned headers[] = {kStringFromDay, kStringToDay, kStringFromTime, kStringToTime};
    constexpr int kLeft[] = {30, 120, 210, 275};
    constexpr int kWidth[] = {86, 86, 60, 60};
    for (int part = 0; part < 4; ++part)
        (new QLabel(ToQt(LoadResString(headers[part])), group))->setGeometry(kLeft[part], 18, kWidth[part], 18);
    for (int row = 0; row < DTimeChannel::kIntervalCount; ++row) {
        auto* rowLabel = new QLabel(ToQt(PrefixedNumber("&", row + 1)), group);
        rowLabel->setGeometry(8, 40 + row * 26, 20, 22);
        for (int part = 0; part < 4; ++part) {
            // Days are combo boxes and times are line edits. FillList and LoadEditArea cast the
            // stored QWidget pointers back by the same split at part 2, so a change here has to be
            // made there too.
            QWidget* control = part < 2 ? static_cast<QWidget*>(DialogBuilder::Make<QComboBox>(*group, kIntervalIds[row][part]))
                                        : DialogBuilder::Make<QLineEdit>(*group, kIntervalIds[row][part]);
            control->setGeometry(kLeft[part], 40 + row * 26, kWidth[part], 22);
            // A message about the control names its column and row: "From Day 1".
            control->setAccessibleName(ToQt(LoadResString(headers[part]) + " " + std::to_string(row + 1)));
            m_interval[row][part] = control;
        }
        // The label's "&1" to "&4" becomes a shortcut that puts the focus on the row's first
        // control.
        rowLabel->setBuddy(m_interval[row][0]);
    }

    MakeListAndButtons(IDC_LIST, QRect(8, 222, 342, 170), 360,
                       {kStringUpdate, kStringAppend, kStringInsert, kStringDelete, kStringExit});
    // Covers selections made by the user; the handlers that select a row in code call LoadEditArea
    // themselves afterwards.
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { LoadEditArea(); });
    resize(458, 400);
}

CViewTimeCh::~CViewTimeCh() = default;

std::string CViewTimeCh::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

bool CViewTimeCh::GetBinding(int index, ControlBinding& binding)
{
    // Index 0 is the text and the interval controls follow row by row, so the last valid index is
    // 4 * kIntervalCount itself, not one less.
    if (index < 0 || index > 4 * DTimeChannel::kIntervalCount)
        return false;
    binding = ControlBinding();
    binding.SetDialog(this);
    if (index == 0) {
        // The variable bound here has to be the one DoDataExchange moves for the same
        // m_multiLanguage, or the field and the control would work on different strings.
        binding.SetField11(m_working.m_text);
        if (m_multiLanguage)
            binding.SetVariable2(m_textWide);
        else
            binding.SetVariable1(m_textAnsi);
        binding.SetControl(m_text);
        return true;
    }
    // Index 7, for example, gives row 6 / 4 = 1 and part 6 % 4 = 2: the start time of the second
    // interval.
    const int row = (index - 1) / 4;
    const int part = (index - 1) % 4;
    DTimeChannel::IntervalField& interval = m_working.m_intervals[row];
    if (part == 0)
        binding.SetField1(interval.m_startDay);
    else if (part == 1)
        binding.SetField1(interval.m_endDay);
    else
        binding.SetField6(part == 2 ? interval.m_startTime : interval.m_endTime);
    binding.SetVariable1(m_intervalTexts[row][part]);
    binding.SetControl(m_interval[row][part]);
    return true;
}

// Moves the text and the interval strings between variables and controls. The signal is not among
// them: m_binder has its own UpdateData, which LoadEditArea and StoreData call next to this
// exchange.
void CViewTimeCh::DoDataExchange(DataExchange& dx)
{
    if (m_multiLanguage)
        DDX_UniCodeEdit(dx, *m_text, m_textWide);
    else
        dx.Text(m_text, m_textAnsi);
    for (int row = 0; row < DTimeChannel::kIntervalCount; ++row)
        for (int part = 0; part < 4; ++part)
            dx.Text(m_interval[row][part], m_intervalTexts[row][part]);
}

void CViewTimeCh::FillList()
{
    InsertListColumns(*m_list, {{kStringColumnNumber, 30}, {kStringColumnIO, 50}, {kStringColumnText, 250}});
    FillRows();
    m_text->setMaxLength(int(m_working.m_text.GetMaxLength()));
    // A time holds digits and blanks only: a ':' is refused as it is typed, not cut off at the end.
    for (auto& row : m_interval)
        for (int part = 2; part < 4; ++part) {
            auto* time = static_cast<QLineEdit*>(row[part]);
            time->setMaxLength(kTimeLimit);
            InstallEditFilter(*time, IsDigitOrBlank);
            SetFormatHint(*time, LoadResString(kStringTimeForm));
        }
    m_binder->Init(nullptr, m_address, m_browse, nullptr, nullptr, m_name, &m_working.m_io);
    m_list->SelectItem(0);
    // The choices come from the first channel's first interval, or from a default channel when the
    // list is empty, and serve the day combo boxes of every row.
    DTimeChannel first;
    if (DTimeChContainer* channels = GetTimeChContainer(); channels && channels->GetAt(0))
        first.CopyFrom(*channels->GetAt(0));
    for (auto& row : m_interval)
        for (int part = 0; part < 2; ++part)
            FillChoiceList(*IntervalParts(first.m_intervals[0])[part], *static_cast<QComboBox*>(row[part]));
    // Remembers whether the address was enabled once the binder was set up, so that EnableEditArea
    // does not enable an address that was disabled then. It has to be read before the next
    // LoadEditArea.
    m_ioEditEnabled = m_address->isEnabled();
    SetModified(false);
    // FillRows has already loaded the edit area, but before the combo boxes had their choices and
    // a row was selected. This second load shows the first channel with its days selected.
    m_lastCount = -1;
    LoadEditArea();
    FocusText();
    // Has to follow LoadEditArea, which makes Update the default button.
    SetDefaultButton(*this, m_append);
    // A channel asked for before the list was filled can be selected only now that its row exists.
    if (DBase* pending = GetPendingGoToObject(GoToList::TimeChannels))
        GoTo(pending);
}

// Rebuilds every row from the container, so that row number and container index agree; the other
// methods use one for the other. m_multiLanguage is read again first because WriteRow and the load
// of the edit area depend on it. GetAt ends the loop by returning null past the last channel.
void CViewTimeCh::FillRows()
{
    DProject* project = GetProject();
    m_multiLanguage = project && project->IsMultiLanguageActive();
    m_list->DeleteAllItems();
    if (m_multiLanguage)
        m_list->SetUnicodeColumn(1);
    m_text->EnableUnicode(m_multiLanguage);
    if (DTimeChContainer* channels = GetTimeChContainer())
        for (std::size_t index = 0; DTimeChannel* channel = channels->GetAt(index); ++index)
            WriteRow(m_list->InsertItem(int(index), {}), *channel);
    // The rows are new, so m_lastSelection may stand for another channel. A count of -1 keeps
    // LoadEditArea from going back to it.
    m_lastCount = -1;
    LoadEditArea();
}

// Shows the channel at its position, counted from 1: row 0 reads "1". The signal, and the text
// outside multi-language mode, are converted from OEM to ANSI for display.
void CViewTimeCh::WriteRow(int row, DTimeChannel& channel)
{
    m_list->SetItemText(row, 0, NumberText(row + 1));
    m_list->SetItemText(row, 1, OemToAnsi(channel.m_io.GetText()));
    if (m_multiLanguage)
        m_list->SetItemUnicodeText(row, 2, channel.m_text.GetWideText());
    else
        m_list->SetItemText(row, 2, OemToAnsi(channel.m_text.GetText()));
    m_list->SetItemData(row, std::uint32_t(row));
}

void CViewTimeCh::SetButtons(bool insert, bool update, bool append, bool remove)
{
    m_insert->setEnabled(insert);
    m_update->setEnabled(update);
    m_append->setEnabled(append);
    m_delete->setEnabled(remove);
}

void CViewTimeCh::EnableEditArea(bool enable)
{
    m_text->setEnabled(enable);
    for (auto& row : m_interval)
        for (QWidget* control : row)
            control->setEnabled(enable);
    m_binder->EnableControls(enable);
    // Comes after the binder's own enabling, so that the state remembered in m_ioEditEnabled has
    // the last word on the address.
    m_address->setEnabled(enable && m_ioEditEnabled);
}

// Brings the edit area in line with the selection. No row gives an empty channel that can be
// appended, one row gives that channel with all four buttons, and several rows give an empty,
// disabled area where only Delete works. Callers that have changed or rebuilt the list set
// m_lastCount to -1 or clear the modified state first.
void CViewTimeCh::LoadEditArea()
{
    const std::vector<int> rows = SelectedRows();
    const int count = int(rows.size());
    bool areaEnabled = true;
    // Showing a channel changes no library text: the working copy shares the channel's.
    LangCopyMode copyMode(CLangTool::kShareEntry);
    if (count == 0) {
        SetButtons(false, false, true, false);
        m_working.CopyFrom(DTimeChannel());
    } else {
        const bool discard = ConfirmDiscard();
        // The user keeps the edits: the selection returns to the channel they belong to, and
        // leaving here keeps m_working and the controls as they are. This needs a single channel
        // loaded before, as m_lastSelection is set only for one.
        if (!discard && m_lastCount == 1) {
            m_list->SelectItem(m_lastSelection);
            return;
        }
        DTimeChContainer* channels = GetTimeChContainer();
        DTimeChannel* channel = channels ? channels->GetAt(std::size_t(rows.front())) : nullptr;
        // Also taken when the discard was refused with no single channel to return to, or when the
        // row has no channel.
        if (!discard || count > 1 || !channel) {
            m_working.CopyFrom(DTimeChannel());
            areaEnabled = false;
            SetButtons(false, false, false, true);
        } else {
            m_working.CopyFrom(*channel);
            m_lastSelection = rows.front();
            SetButtons(true, true, true, true);
        }
    }
    // Has to come after CopyFrom, which replaces the text, and before LoadAll, which reads the
    // fields. CommitWorkingCopies is the other end, called once the container has taken the
    // channel.
    m_working.m_text.MakeWorkingCopy();
    LoadAll();
    m_binder->UpdateData(false);
    UpdateData(false);
    // The days are selected from the fields themselves, after UpdateData has written the controls.
    for (int row = 0; row < DTimeChannel::kIntervalCount; ++row)
        for (int part = 0; part < 2; ++part)
            SelectFieldTextInCombo(*IntervalParts(m_working.m_intervals[row])[part],
                                   *static_cast<QComboBox*>(m_interval[row][part]));
    EnableEditArea(areaEnabled);
    m_lastCount = count;
    // Controls and working copy now agree, so nothing counts as edited.
    SetModified(false);
    SetDefaultButton(*this, m_update);
}

// Checks from the single input to the whole channel: first the bindings and the signal, then each
// interval, and after storing, the working copy itself. A failure before StoreData leaves
// m_working's intervals unchanged; a failure of the last check leaves the new input in it.
bool CViewTimeCh::Validate()
{
    if (!BindingsValid() || !m_binder->ValidateEx(true))
        return false;
    for (int row = 0; row < DTimeChannel::kIntervalCount; ++row) {
        // The four texts of a row are tried together in a scratch interval, because parts that are
        // valid one by one need not form a valid interval. The focus goes to the start day of the
        // first row that fails.
        DTimeChannel::IntervalField interval;
        const std::array<DDataField*, 4> parts = IntervalParts(interval);
        for (int part = 0; part < 4; ++part)
            parts[part]->SetText(m_intervalTexts[row][part]);
        if (!interval.IsValid()) {
            m_interval[row][0]->setFocus();
            return false;
        }
    }
    StoreData();
    return WorkingCopyValid(m_working);
}

void CViewTimeCh::StoreData()
{
    StoreAll();
    m_binder->UpdateData(true);
}

void CViewTimeCh::FocusText()
{
    m_text->setFocus();
    m_text->selectAll();
}

void CViewTimeCh::OnAppend()
{
    DProject* project = GetProject();
    DTimeChContainer* channels = GetTimeChContainer();
    // ApplyChanges has to come before ConfirmAddObject, which weighs m_working and would otherwise
    // see the values from before the edit. A refusal at either step leaves list and edit area
    // alone.
    if (project && channels && ApplyChanges() && ConfirmAddObject(*project, m_working)) {
        DTimeChannel* added = nullptr;
        {
            // The block limits the sharing mode to the copy: CommitWorkingCopies runs after the
            // mode has been set back.
            LangCopyMode mode(CLangTool::kShareEntry);
            added = channels->AppendCopy(m_working);
        }
        if (added) {
            CommitWorkingCopies(*added, true);
            const int row = m_list->InsertItem(m_list->GetItemCount(), {});
            WriteRow(row, *added);
            // The input is now in the list, so LoadEditArea has no edits to ask about when the new
            // row is selected.
            SetModified(false);
            m_list->SelectItem(row);
            LoadEditArea();
            FocusText();
            Host().SetActiveDocumentModified(true);
            NotifyReferenceViews(this, kHintObjectAdded, added);
        }
    }
    // LoadEditArea has made Update the default; setting Append again lets the user enter one
    // channel after another with the Enter key.
    SetDefaultButton(*this, m_append);
}

// Puts the new channel at the selected position and moves the rest down. With the second of three
// selected, the new one becomes number 2 and the old 2 and 3 become 3 and 4, which is why all rows
// are written again instead of one.
void CViewTimeCh::OnInsert()
{
    const std::vector<int> rows = SelectedRows();
    DProject* project = GetProject();
    DTimeChContainer* channels = GetTimeChContainer();
    if (rows.size() != 1 || !project || !channels || !ApplyChanges() || !ConfirmAddObject(*project, m_working))
        return;
    DTimeChannel* added = nullptr;
    {
        LangCopyMode mode(CLangTool::kShareEntry);
        added = channels->InsertAt(std::size_t(rows.front()), m_working);
    }
    if (added)
        CommitWorkingCopies(*added, true);
    SetModified(false);
    FillRows();
    m_list->SelectItem(rows.front());
    LoadEditArea();
    FocusText();
    Host().SetActiveDocumentModified(true);
    if (added)
        NotifyReferenceViews(this, kHintObjectAdded, added);
}

void CViewTimeCh::OnUpdateItem()
{
    const std::vector<int> rows = SelectedRows();
    DTimeChContainer* channels = GetTimeChContainer();
    if (rows.size() != 1 || !channels)
        return;
    if (!ApplyChanges())
        return;
    // Kept from before the change, since the selection moves on below.
    const int row = rows.front();
    DTimeChannel* replaced = nullptr;
    {
        LangCopyMode mode(CLangTool::kShareEntry);
        replaced = channels->SetAt(std::size_t(row), m_working);
    }
    if (!replaced)
        return;
    CommitWorkingCopies(*replaced, false);
    WriteRow(row, *replaced);
    SetModified(false);
    // Moves on to the next channel so that a list can be worked through with Update. In a list of
    // three, row 0 leads to row 1, while row 2, the last, stays selected.
    m_list->SelectItem(row + 1 < m_list->GetItemCount() ? row + 1 : row);
    LoadEditArea();
    Host().SetActiveDocumentModified(true);
    FocusText();
    NotifyReferenceViews(this, kHintObjectChanged, replaced);
    SetDefaultButton(*this, m_update);
}

void CViewTimeCh::OnDelete()
{
    DeleteSelected(true);
    SetDefaultButton(*this, m_update);
}

// Serves the Delete button, which asks first, as well as cutting and pasting over several rows,
// which do not.
void CViewTimeCh::DeleteSelected(bool ask)
{
    std::vector<int> rows = SelectedRows();
    DTimeChContainer* channels = GetTimeChContainer();
    if (rows.empty() || !channels)
        return;
    WaitCursor wait;
    if (ask && !AskDelete(kStringDeleteQuestion))
        return;
    const int first = rows.front();
    // Removal runs from the bottom up because each one shifts the rows below it. With rows 1 and 3
    // selected, removing 1 first would turn 3 into the index of the former row 4.
    std::reverse(rows.begin(), rows.end());
    for (int row : rows) {
        // The views are told before the removal, while the pointer still stands for a channel in
        // the list.
        if (DTimeChannel* channel = channels->GetAt(std::size_t(row)))
            NotifyReferenceViews(this, kHintObjectRemoving, channel);
        channels->RemoveAt(std::size_t(row));
    }
    // Edits to a channel that is gone need no question, and FillRows loads the edit area at once,
    // so this comes first.
    SetModified(false);
    FillRows();
    // Selects the channel that moved up into the first gap. Deleting rows 1 and 3 of five selects
    // row 1, the former row 2; when the deleted rows were the last ones, -1 is passed.
    m_list->SelectItem(first < m_list->GetItemCount() ? first : -1);
    LoadEditArea();
    FocusText();
    Host().SetActiveDocumentModified(true);
}

// Selects the channel and scrolls to it. A matching pending request is cleared first, so that it
// is not carried out again; an object that is not in the list changes nothing else.
void CViewTimeCh::GoTo(DBase* object)
{
    if (object && GetPendingGoToObject(GoToList::TimeChannels) == object)
        ClearPendingGoTo(GoToList::TimeChannels);
    DTimeChContainer* channels = GetTimeChContainer();
    const int index = channels && object ? channels->IndexOf(object) : -1;
    if (index < 0 || index >= m_list->GetItemCount())
        return;
    m_list->SelectItem(index);
    LoadEditArea();
    m_list->EnsureVisible(index);
}

bool CViewTimeCh::CopySelection()
{
    DTimeChContainer* channels = GetTimeChContainer();
    if (!channels)
        return false;
    DTimeChContainer copies;
    {
        // The clipboard's copies refer to the channels' entries: copying makes none.
        LangCopyMode shared(CLangTool::kShareEntry);
        for (int row : SelectedRows())
            if (DTimeChannel* channel = channels->GetAt(std::size_t(row)))
                copies.AppendCopy(*channel);
    }
    const bool copied = CopyObjectToClipboardFor(copies, true);
    Host().SetActiveDocumentModified(true);
    return copied;
}

void CViewTimeCh::RemoveCutSelection()
{
    DeleteSelected(false);
}

std::uint32_t CViewTimeCh::ClipboardType() const
{
    return kTypeTimeChContainer;
}

// Inserts the pasted channels before a single selected row, appends them when none is selected,
// and puts them in place of several selected rows. The size question comes before any deletion, so
// a refusal leaves the list as it was.
void CViewTimeCh::PasteItems()
{
    DProject* project = GetProject();
    DTimeChContainer* channels = GetTimeChContainer();
    if (!project || !channels || !ClipboardHasObject(kTypeTimeChContainer))
        return;
    std::unique_ptr<DBase> object = PasteObjectFromClipboard(kTypeTimeChContainer);
    auto* pasted = dynamic_cast<DTimeChContainer*>(object.get());
    // The whole pasted list is weighed, not one channel of it.
    if (!pasted || !ConfirmAddObject(*project, *pasted))
        return;
    const std::vector<int> rows = SelectedRows();
    // Taken before DeleteSelected changes the selection. It stays right afterwards because only
    // rows from this one on are removed: with rows 1 to 3 of five selected, two channels remain
    // and the pasted ones start at 1.
    std::size_t at = rows.empty() ? channels->GetCount() : std::size_t(rows.front());
    if (rows.size() > 1)
        DeleteSelected(false);
    const int first = int(at);
    for (std::size_t index = 0; DTimeChannel* channel = pasted->GetAt(index); ++index) {
        // As copies do, the pasted channel shares or duplicates the copied one's entry.
        DTimeChannel* added = channels->InsertAt(at, *channel);
        if (!added)
            continue;
        // Advances only after a successful insert, so the channels keep their copied order and
        // leave no gap for one that was not taken.
        ++at;
        NotifyReferenceViews(this, kHintObjectAdded, added);
    }
    FillRows();
    m_list->SelectItem(first < m_list->GetItemCount() ? first : -1);
    LoadEditArea();
    Host().SetActiveDocumentModified(true);
}

// Stops with 0 at the first channel for which the request returns 0. An empty selection, like a
// missing container, gives 1.
int CViewTimeCh::ApplyToSelection(SelectionRequest& request)
{
    DTimeChContainer* channels = GetTimeChContainer();
    for (int row : SelectedRows())
        if (DTimeChannel* channel = channels ? channels->GetAt(std::size_t(row)) : nullptr)
            if (request.ApplyTo(*channel) == 0)
                return 0;
    return 1;
}

void CViewTimeCh::OnUpdate(CView*, int hint, DBase* object)
{
    switch (hint) {
    case kHintProjectChanged: {
        // FillRows deletes all rows and the selection with them, so it is noted before and
        // restored after.
        ListSelection selection(*m_list);
        selection.Refresh();
        FillRows();
        selection.Restore();
        if (selection.GetCount() > 0) {
            // FillRows loaded the edit area before the selection was back. The load is repeated
            // for the restored rows, with -1 so that an old row is not selected again.
            m_lastCount = -1;
            LoadEditArea();
        }
        break;
    }
    case kHintIONamesChanged:
        m_binder->SyncEnable();
        break;
    case kHintGoToObject:
        GoTo(object);
        break;
    case kHintUnicodeFontChanged:
        m_text->UpdateFont();
        m_list->CreateUnicodeFont();
        break;
    default:
        break;
    }
}

void CViewTimeCh::SetupResizeControls()
{
    AddListResizeControls(IDC_LIST);
    for (int id : {IDC_TEXT, IDC_NAME, IDC_INTERVAL_GROUP})
        ResizeManager().AddControl(id, 0, 1, 0, 0);
}

void RegisterTimeChannelView()
{
    RegisterViewClass(kViewTimeChannel, [] { return new CViewTimeCh; });
}
