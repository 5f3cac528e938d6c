/*
 * Moves the alarms and alarm banners that name one alarm group to another group, or deletes the
 * alarms. The constructor chosen fixes m_wide, which decides throughout whether the narrow OEM
 * names or the wide ones are used; only that set of members is filled. Build loads the controls
 * and the list of targets. OnMove reads the target back, checks it with TargetWillExist and
 * rewrites each matching name through SetTarget. The group itself is neither removed nor renamed
 * here; that is left to the caller.
 */
#include "dialogs/items/CDiaLrmGrpDeletion.h"

#include "core/DMultiLangString.h"
#include "core/StringTable.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/CUniComboBox.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <QLabel>
#include <QPushButton>

namespace {

enum : unsigned {
    kStringFieldMustNotBeBlank = 17429,
    kStringSpecifyAlarmGroup = 727,
};

} // namespace

// For names in the OEM code page. m_wide has to be set before Build, which sets up the controls by
// it.
CDiaLrmGrpDeletion::CDiaLrmGrpDeletion(const std::string& group, const std::string& newName, QWidget* parent)
    : QDialog(parent), m_wide(false), m_group(group), m_newName(newName)
{
    Build();
}

CDiaLrmGrpDeletion::CDiaLrmGrpDeletion(const std::u16string& group, const std::u16string& newName, QWidget* parent)
    : QDialog(parent), m_wide(true), m_groupWide(group), m_newNameWide(newName)
{
    Build();
}

void CDiaLrmGrpDeletion::Build()
{
    setWindowTitle(QStringLiteral("Deleting or replacing an Alarmgroup"));
    DialogBuilder builder(*this);
    m_groupEdit = builder.Labelled<CUniCodeEdit>(IDC_GROUP, "Alarmgroup to be deleted/updated:");
    m_newNameEdit = builder.Labelled<CUniCodeEdit>(IDC_NEW_NAME, "New alarmgroup name:");
    for (CUniCodeEdit* edit : {m_groupEdit, m_newNameEdit}) {
        edit->EnableUnicode(m_wide);
        edit->setReadOnly(true);
    }
    if (QLabel* label = TagLabelOf(*this, m_groupEdit, IDC_GROUP_LABEL))
        SetControlId(label, IDC_GROUP_LABEL);
    // The id is what lets the code further down find this label again to disable it.
    if (QLabel* label = TagLabelOf(*this, m_newNameEdit, IDC_NEW_NAME_LABEL))
        SetControlId(label, IDC_NEW_NAME_LABEL);
    builder.Label("Select an alarmgroup to move the referencing alarms \n and alarmbanners into, or delete them.",
                  IDC_EXPLANATION);
    m_targets = builder.Labelled<CUniComboBox>(IDC_TARGET);
    m_targets->EnableUnicode(m_wide);
    m_targets->setEditable(true);
    // A typed name stays in the edit part and is not added to the list when Enter is pressed.
    m_targets->setInsertPolicy(QComboBox::NoInsert);
    QPushButton* move = builder.Button(IDC_MOVE, "Move");
    QPushButton* remove = builder.Button(IDC_DELETE, "Delete");
    QPushButton* cancel = builder.Button(IDCANCEL, "Cancel");
    connect(move, &QPushButton::clicked, this, &CDiaLrmGrpDeletion::OnMove);
    connect(remove, &QPushButton::clicked, this, &CDiaLrmGrpDeletion::OnDelete);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    DataExchange load(false);
    DoDataExchange(load);
    // Has to come before the new name is added, because it empties the list and ends with no
    // selection.
    FillTargets();
    // An empty new name means that the group is going away without a successor, so its label and
    // edit are greyed out. Otherwise the new name joins the targets and is preselected, and Move
    // without another choice carries the references over to it.
    const bool noProposal = m_wide ? m_newNameWide.empty() : m_newName.empty();
    if (noProposal) {
        FindControl(*this, IDC_NEW_NAME_LABEL)->setEnabled(false);
        m_newNameEdit->setEnabled(false);
    } else {
        const int index = m_wide ? m_targets->AddUnicodeString(m_newNameWide)
                                 : m_targets->AddString(OemToControlText(m_targets, m_newName));
        m_targets->setCurrentIndex(index);
    }
    m_targets->setFocus();
}

// Serves both directions: Build loads with it, OnMove saves with it. OnDelete does not call it, as
// it needs no target.
void CDiaLrmGrpDeletion::DoDataExchange(DataExchange& dx)
{
    if (m_wide) {
        DDX_UniCodeEdit(dx, *m_groupEdit, m_groupWide);
        DDX_UniCodeEdit(dx, *m_newNameEdit, m_newNameWide);
        DDX_UniComboBox(dx, *m_targets, m_targetWide);
        return;
    }
    // The edits only show the names; the target is read back upper-cased, in OEM.
    if (!dx.IsSaving()) {
        m_groupEdit->setText(ToQt(OemToControlText(m_groupEdit, m_group)));
        m_newNameEdit->setText(ToQt(OemToControlText(m_newNameEdit, m_newName)));
    }
    // Converted into a local copy, because the control may hold ANSI while m_target stays in OEM.
    std::string target = OemToControlText(m_targets, m_target);
    dx.Text(m_targets, target);
    // Upper-cased in OEM, where the project keeps it, so that no letter turns into another.
    if (dx.IsSaving())
        m_target = OemToUpper(IsAnsiTextControl(m_targets) ? AnsiToOem(target) : target);
}

void CDiaLrmGrpDeletion::FillTargets()
{
    m_targets->clear();
    if (DAlarmGroupContainer* groups = GetAlarmGroupContainer())
        for (std::size_t index = 0; DAlarmGroup* group = groups->FindGroup(index); ++index) {
            // The group to be deleted is not offered as its own replacement.
            if (NamesDeletedGroup(group->m_groupName))
                continue;
            if (m_wide)
                m_targets->AddUnicodeString(group->m_groupName.GetWideText());
            else
                m_targets->AddString(OemToControlText(m_targets, group->m_groupName.GetText()));
        }
    // Adding items to an empty combo box makes Qt select the first one; this takes that back, so
    // no target is suggested by accident.
    m_targets->setCurrentIndex(-1);
}

// The one test for "refers to this group", shared by the target list, the alarms and the banners.
// It is an exact comparison, letter case included.
bool CDiaLrmGrpDeletion::NamesDeletedGroup(const DMultiLangString& name) const
{
    return m_wide ? name.GetWideText() == m_groupWide : name.GetText() == m_group;
}

// Accepts the new name, whose group the caller has yet to make, or an existing group other than
// the deleted one. With PUMPS deleted and VALVES as the new name, "valves" is upper-cased and
// accepted, while "pumps" finds only the deleted group and is refused. OnMove has ruled out an
// empty target before.
bool CDiaLrmGrpDeletion::TargetWillExist() const
{
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (m_wide) {
        // Wide names are compared exactly, whereas the narrow branch below ignores letter case.
        if (m_targetWide == m_newNameWide)
            return true;
        const DAlarmGroup* group = groups ? groups->FindGroupByWideName(m_targetWide) : nullptr;
        return group && !NamesDeletedGroup(group->m_groupName);
    }
    if (!m_newName.empty() && EqualsNoCase(m_target, m_newName, CodePage::Oem))
        return true;
    // Group names are unique with letter case ignored; the deleted group is no target.
    const DAlarmGroup* group = groups ? groups->FindGroupByName(m_target) : nullptr;
    return group && !NamesDeletedGroup(group->m_groupName);
}

void CDiaLrmGrpDeletion::SetTarget(DMultiLangString& name) const
{
    // A moved name refers to the target group's own text, so that it names the group in every
    // language. A target the caller is still to make is spelled out without entering a text
    // anywhere: the caller links the name to the group once it is there; the deleted group's text
    // stays as it is.
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    const DAlarmGroup* target = groups ? (m_wide ? groups->FindGroupByWideName(m_targetWide)
                                                 : groups->FindGroupByName(m_target))
                                       : nullptr;
    // The lookup can return the deleted group itself: when Pumps becomes PUMPS, ignoring case
    // finds Pumps. The name is then spelled out below instead of being linked to a group that is
    // about to go.
    if (target && !NamesDeletedGroup(target->m_groupName)) {
        name.AssignFrom(target->m_groupName, true);
        return;
    }
    name.SetTextNumber(0);
    name.MakeWorkingCopy();
    if (m_wide)
        name.SetWideTextEx(m_targetWide, false);
    else
        name.SetTextEx(m_target, false);
}

void CDiaLrmGrpDeletion::OnMove()
{
    DataExchange save(true);
    DoDataExchange(save);
    // Both checks come before the first name is touched, so a refused target changes nothing and
    // leaves the dialog open with the focus on the combo box.
    if (m_wide ? m_targetWide.empty() : m_target.empty()) {
        ShowMessage(LoadResString(kStringFieldMustNotBeBlank), "Error", MessageIcon::Stop);
        m_targets->setFocus();
        return;
    }
    if (!TargetWillExist()) {
        ShowMessage(LoadResString(kStringSpecifyAlarmGroup), "Error", MessageIcon::Stop);
        m_targets->setFocus();
        return;
    }
    if (DAlarmContainer* alarms = GetAlarmContainer())
        for (const auto& child : alarms->Children()) {
            auto& alarm = static_cast<DAlarm&>(*child);
            if (NamesDeletedGroup(alarm.m_groupName)) {
                // Overwrites the name just compared, so this alarm no longer matches the deleted
                // group. Only alarms that were changed are marked as modified.
                SetTarget(alarm.m_groupName);
                alarm.SetModified(true);
            }
        }
    Host().UpdateActiveDocumentViews(nullptr, kHintAlarmsDeleted, nullptr);
    // The callback receives the banner together with its group name, because the name is what
    // changes but the banner is what must be marked.
    ForEachAlarmBannerGroupName([this](DBase& banner, DMultiLangString& name) {
        if (NamesDeletedGroup(name)) {
            SetTarget(name);
            banner.SetModified(true);
        }
    });
    accept();
}

// Deletes every alarm whose name matches the group, without asking again and without looking at
// the chosen target.
void CDiaLrmGrpDeletion::OnDelete()
{
    if (DAlarmContainer* alarms = GetAlarmContainer())
        for (std::size_t index = alarms->GetCount(); index-- > 0;)
            if (DAlarm* alarm = alarms->GetAlarmAt(index); alarm && NamesDeletedGroup(alarm->m_groupName))
                alarms->DeleteAlarmAt(index);
    Host().UpdateActiveDocumentViews(nullptr, kHintAlarmsDeleted, nullptr);
    // Move and Delete both end in accept, so the dialog's result tells them from Cancel but not
    // from each other.
    accept();
}
