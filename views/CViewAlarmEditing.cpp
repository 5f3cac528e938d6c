// The alarm view's changes to the project's alarms: adding, updating and deleting them, and the
// list's cut, copy and paste.
#include "views/CViewAlarm.h"

#include "core/ControllerAddressing.h"
#include "core/LanguageText.h"
#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "model/CLangTool.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DItemClass.h"
#include "model/ProjectAccessors.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/FrameworkHost.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UpdateHints.h"
#include "uikit/WaitCursor.h"
#include "views/CAlarmEdit.h"
#include "views/ListViewSupport.h"

#include <QPushButton>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

enum : unsigned {
    kStringCutNotCopied = 27627,
    kStringCutCaption = 27016,
    kStringDeleteQuestion = 27905,
};

} // namespace

// Proposes the next signal by repeating the last step. If 8 was added and then 10, and the driver
// counts these one by one, the distance is 2 and 12 is proposed; adding 12 then leads to 14. The
// first signal, or one on another controller, is only remembered, since there is no distance to
// measure yet.
void CViewAlarm::StepSignal()
{
    DIOValue& working = m_editor->GetAlarm().m_ioActive;
    if (m_lastAdded.IsEmpty() || m_lastAdded.GetController(false) != working.GetController(false)) {
        m_lastAdded.Assign(working);
        return;
    }
    ControllerAddressing* driver = GetControllerDriver(m_signalBinder->GetController());
    std::uint32_t distance = 0;
    // Without a driver, or without a usable distance (0xFFFFFFFF counts as none), the signal
    // becomes the new starting point and nothing is proposed.
    if (!driver || !driver->SubtractIO(working.GetAddress(), m_lastAdded.GetAddress(), distance) || distance == 0xFFFFFFFF) {
        m_lastAdded.Assign(working);
        return;
    }
    // Remembered before the working signal moves on, because the next step is measured from the
    // signal just added, not from the proposal.
    m_lastAdded.Assign(working);
    std::string next;
    if (!driver->AddIO(working.GetAddress(), std::int32_t(distance), next))
        return;
    // The proposal is built apart from the working signal, so an address that proves invalid
    // leaves the typed one in place.
    DIOValue proposed("IOActive");
    proposed.SetController(working.GetController(true));
    proposed.SetText(next);
    if (!proposed.IsValid())
        return;
    working.Assign(proposed);
    m_signalBinder->UpdateData(false);
    // A proposed signal is not an edit by the user, so leaving it unused brings no question.
    SetModified(false);
}

void CViewAlarm::OnUpdateAlarm()
{
    const std::vector<int> rows = SelectedRows();
    DAlarmContainer* alarms = GetAlarmContainer();
    if (rows.size() != 1 || !alarms)
        return;
    // The check looks at the signal as typed, not as the alarm was shown.
    m_signalBinder->UpdateData(true);
    if (!SignalKindChecks(false))
        return;
    m_editor->ParseTextIntoAlarm();
    if (!ApplyChanges())
        return;
    // Stays off only until ShowSelection below enables it again for the next alarm.
    m_update->setEnabled(false);
    const int row = rows.front();
    // The row may differ from the alarm's position in a sorted list, so the position comes from
    // the item data.
    const std::size_t key = m_list->GetItemData(row);
    {
        // The inner block limits the sharing of library entries to the copy and the commit; the
        // lookup and the notifications after it run in the former mode.
        LangCopyMode mode(CLangTool::kShareEntry);
        DAlarm* alarm = alarms->GetAlarmAt(key);
        if (!alarm)
            return;
        alarm->CopyFrom(m_editor->GetAlarm());
        alarm->CommitTextEdits(false);
        alarm->ResetEditState();
    }
    DAlarm& alarm = *alarms->GetAlarmAt(key);
    NotifyAlarmChange(alarm, kHintObjectChanged);
    // Only this row is written again. The list is not sorted anew, so the row keeps its place even
    // if the sorted column has changed.
    WriteRow(row, key, alarm, false);
    // Cleared before the selection moves, or ShowSelection would ask about edits that have just
    // been applied.
    SetModified(false);
    // Goes on to the next row and from the last one back to the first: with five rows, row 4 leads
    // to row 0.
    m_list->SelectItem(row + 1 < m_list->GetItemCount() ? row + 1 : 0);
    ShowSelection();
    Host().SetActiveDocumentModified(true);
    FocusEditor();
    SetModified(false);
    SetDefaultButton(*this, m_add);
}

void CViewAlarm::OnDelete()
{
    DeleteSelected(true);
}

// Deletes the selected alarms; cutting and pasting call it with ask false, so no question appears.
// With nothing selected it only returns the focus to the editor.
void CViewAlarm::DeleteSelected(bool ask)
{
    std::vector<std::size_t> keys = SelectedKeys();
    DAlarmContainer* alarms = GetAlarmContainer();
    if (keys.empty() || !alarms) {
        FocusEditor();
        return;
    }
    WaitCursor wait;
    if (ask && !AskDelete(kStringDeleteQuestion))
        return;
    // Taken before anything is deleted, so that the row that moves up into this place can be
    // selected. For several alarms there is no single place, and -1 leads to the first row.
    const int formerRow = keys.size() == 1 ? SelectedRows().front() : -1;
    std::sort(keys.begin(), keys.end());
    // From the highest position down, so the lower ones stay valid.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        // The other views are told while the alarm still exists, so they can let go of it.
        if (DAlarm* alarm = alarms->GetAlarmAt(*key))
            NotifyAlarmChange(*alarm, kHintObjectRemoving);
        alarms->DeleteAlarmAt(*key);
    }
    RefillList();
    SetModified(false);
    // The rows are selected silently here, and the one call of ShowSelection below loads the
    // result.
    const QSignalBlocker blocker(m_list);
    // After the last of five rows is deleted, row 4 no longer exists, SelectItem answers a
    // negative number and the first row is taken.
    if (formerRow < 0 || m_list->SelectItem(formerRow) < 0)
        m_list->SelectItem(0);
    ShowSelection();
    Host().SetActiveDocumentModified(true);
    FocusEditor();
}

// When an alarm goes, its child objects go with it, so each of them is announced as well; for
// other hints the alarm alone is enough.
void CViewAlarm::NotifyAlarmChange(DAlarm& alarm, int hint)
{
    NotifyReferenceViews(nullptr, hint, &alarm);
    if (hint == kHintObjectRemoving)
        for (const auto& child : alarm.Children())
            NotifyReferenceViews(nullptr, hint, child.get());
}

bool CViewAlarm::ListHasFocus() const
{
    return focusWidget() == m_list;
}

bool CViewAlarm::EditorHasFocus() const
{
    return focusWidget() == m_editor;
}

// Gathers copies in a container of its own and puts that on the clipboard. The answer tells
// whether it arrived there, and OnEditCut deletes nothing without it.
bool CViewAlarm::CopyAlarms()
{
    DAlarmContainer* alarms = GetAlarmContainer();
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (!alarms)
        return false;
    DAlarmContainer copies;
    // The clipboard's copies refer to the alarms' and groups' entries: copying makes none.
    LangCopyMode shared(CLangTool::kShareEntry);
    std::vector<DAlarm*> selected;
    for (std::size_t key : SelectedKeys())
        if (DAlarm* alarm = alarms->GetAlarmAt(key)) {
            selected.push_back(alarm);
            copies.AppendCopy(*alarm);
        }
    // The groups travel with the alarms, each once. Names are compared as shown, since while a
    // 16-bit language is current the 8-bit text is only a reference.
    std::vector<const DAlarmGroup*> copiedGroups;
    for (DAlarm* alarm : selected) {
        const DAlarmGroup* group = groups ? groups->FindGroupNamed(alarm->m_groupName) : nullptr;
        // An alarm whose group is not in the project is copied without one, and two alarms of the
        // same group add it once.
        if (!group || std::find(copiedGroups.begin(), copiedGroups.end(), group) != copiedGroups.end())
            continue;
        copiedGroups.push_back(group);
        auto copy = std::make_unique<DAlarmGroup>();
        copy->CopyFrom(*group);
        copies.AddTail(std::move(copy));
    }
    const bool copied = CopyObjectToClipboardFor(copies, true);
    Host().SetActiveDocumentModified(true);
    return copied;
}

// Groups are pasted before alarms, because each pasted alarm then looks up its group by name. With
// one row selected the alarms go in at its position, with none they are appended, and several
// selected alarms are deleted first and so replaced.
void CViewAlarm::PasteAlarms()
{
    DProject* project = GetProject();
    DAlarmContainer* alarms = GetAlarmContainer();
    if (!project || !alarms || !ClipboardHasObject(kTypeAlarmContainer))
        return;
    WaitCursor wait;
    std::unique_ptr<DBase> object = PasteObjectFromClipboard(kTypeAlarmContainer);
    auto* pasted = dynamic_cast<DAlarmContainer*>(object.get());
    if (pasted && ConfirmAddObject(*project, *pasted)) {
        DAlarmGroupContainer* groups = GetAlarmGroupContainer();
        bool groupAdded = false;
        if (HasCurrentAdapter(kTypeAlarmGroup) && groups)
            for (const auto& child : pasted->Children()) {
                auto* group = dynamic_cast<DAlarmGroup*>(child.get());
                if (!group)
                    continue;
                // Names are compared in the form the project uses, 16-bit or 8-bit; a group that
                // is already known is not added twice.
                const bool known = m_multiLanguage ? groups->FindGroupByWideName(group->m_groupName.GetWideText())
                                                   : groups->FindGroupByName(group->m_groupName.GetText());
                if (known)
                    continue;
                groups->AddGroupCopy(*group);
                // The default group makes way once, when the first real group has arrived.
                if (!groupAdded)
                    groups->RemoveDefaultGroup();
                groupAdded = true;
            }
        if (groupAdded) {
            NotifyViews(nullptr, kHintAlarmGroupsChanged, nullptr);
            OnUpdate(nullptr, kHintAlarmGroupsChanged, nullptr);
        }
        std::vector<int> rows = SelectedRows();
        if (rows.size() > 1) {
            std::sort(rows.begin(), rows.end());
            const std::size_t first = m_list->GetItemData(rows.front());
            DeleteSelected(false);
            m_list->SelectItem(RowOfAlarm(std::min(first, alarms->GetCount())));
            rows = SelectedRows();
        }
        bool atKey = !rows.empty();
        // The position grows with each alarm, which keeps their order: three alarms pasted at 3 go
        // to 3, 4 and 5. The key then stands at 6, where the alarm formerly at 3 now is, and that
        // one is selected at the end.
        std::size_t key = atKey ? m_list->GetItemData(rows.front()) : 0;
        for (const auto& child : pasted->Children()) {
            auto* alarm = dynamic_cast<DAlarm*>(child.get());
            if (!alarm)
                continue;
            // As copies do, the pasted alarm shares or duplicates the copied one's entries.
            DAlarm* added = atKey ? alarms->InsertCopyAt(key++, *alarm) : alarms->AppendCopy(*alarm);
            if (!added)
                continue;
            // A group of the same name in other letters is the alarm's group: the alarm takes its
            // exact name, the one the download sends the group's alarms by.
            if (const DAlarmGroup* group = groups ? groups->FindGroupNamed(added->m_groupName) : nullptr;
                group && LanguageText(group->m_groupName) != LanguageText(added->m_groupName))
                added->m_groupName.AssignFrom(group->m_groupName, true);
            NotifyAlarmChange(*added, kHintObjectAdded);
        }
        // The inserted alarms have shifted the positions held as item data, so the rows are
        // rebuilt before RowOfAlarm is asked.
        RefillList();
        if (atKey && key > 0) {
            const int row = RowOfAlarm(key);
            if (row >= 0)
                m_list->SelectItem(row);
        }
        ShowSelection();
    }
    Host().SetActiveDocumentModified(true);
}

void CViewAlarm::OnEditCopy()
{
    if (EditorHasFocus())
        return m_editor->Copy();
    if (!ListHasFocus())
        return CFormViewGeneral::OnEditCopy();
    if (m_list->GetSelectedCount() > 0)
        CopyAlarms();
}

void CViewAlarm::OnEditCut()
{
    if (EditorHasFocus())
        return m_editor->Cut();
    if (!ListHasFocus())
        return CFormViewGeneral::OnEditCut();
    if (m_list->GetSelectedCount() == 0)
        return;
    // Only what reached the clipboard may go from the project.
    if (!CopyAlarms()) {
        ShowMessage(LoadResString(kStringCutNotCopied), LoadResString(kStringCutCaption), MessageIcon::Exclamation);
        return;
    }
    DeleteSelected(false);
}

void CViewAlarm::OnEditPaste()
{
    if (EditorHasFocus())
        return m_editor->Paste();
    if (!ListHasFocus())
        return CFormViewGeneral::OnEditPaste();
    PasteAlarms();
}

bool CViewAlarm::IsEditCutEnabled() const
{
    if (EditorHasFocus())
        return m_editor->GetAlarm().HasSelection();
    return ListHasFocus() ? m_list->GetSelectedCount() > 0 : CFormViewGeneral::IsEditCutEnabled();
}

// Copying needs a selection just as cutting does, so both follow the same test.
bool CViewAlarm::IsEditCopyEnabled() const
{
    return IsEditCutEnabled();
}

bool CViewAlarm::IsEditPasteEnabled() const
{
    if (EditorHasFocus())
        return true;
    return ListHasFocus() ? ClipboardHasObject(kTypeAlarmContainer) : CFormViewGeneral::IsEditPasteEnabled();
}

