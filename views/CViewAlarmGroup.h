#pragma once

#include "model/DAlarmGroup.h"
#include "views/CItemListForm.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class CColorSelectButton;
class CIOButton;
class CIOEdit;
class CUniCodeEdit;
class DAlarmGroupContainer;
class DMultiLangString;
class IOFieldBinder;
class QLabel;
class QLineEdit;

// The dialog that decides what becomes of the alarms of a group that is deleted or renamed
// ("Deleting or replacing an Alarmgroup"): group is the one to be deleted or updated, newName the
// proposed new group as 8-bit text and wideNewName as 16-bit text (for a project that keeps its
// texts as 16-bit text). True for OK. The program installs it where the dialog is registered.
using AlarmGroupDeletionOpener =
    std::function<bool(DAlarmGroup& group, const std::string& newName, const std::u16string& wideNewName)>;
AlarmGroupDeletionOpener SetAlarmGroupDeletionOpener(AlarmGroupDeletionOpener opener);

// The project's alarm groups, edited in place: name, three signals and the colours of the four
// alarm states in a working copy above the list. Names are unique (letter case ignored); the group
// "DEFAULT" stands in while the project has no group of its own, and a group that alarms use is
// renamed or removed only through the deletion dialog.
class CViewAlarmGroup final : public CItemListForm
{
    Q_OBJECT
public:
    enum : int {
        IDC_NAME = 595,
        IDC_LIST = 1028,
        IDC_COLORS_LABEL = 589,
        IDC_BG_LABEL = 605,
        IDC_FG_LABEL = 606,
        IDC_COLOR_CHANGED = 20028,
    };
    // The signals: label, address edit, browse button, name field.
    static constexpr std::array<std::array<int, 4>, 3> kSignalIds{{{178, 179, 180, 181}, {174, 175, 176, 177}, {308, 300, 309, 328}}};
    // The colour buttons in the group's colour order (ActiveBg, ActiveFg, AckBg, AckFg, InactiveBg,
    // InactiveFg, NormalBg, NormalFg) and the labels of their state rows.
    static constexpr std::array<int, 8> kColorIds{590, 598, 599, 600, 601, 602, 603, 604};
    static constexpr std::array<int, 4> kStateLabelIds{591, 592, 593, 594};

    explicit CViewAlarmGroup(QWidget* parent = nullptr);
    ~CViewAlarmGroup() override;

    std::string GetTitleText() const override;
    int ApplyToSelection(SelectionRequest& request) override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    bool GetBinding(int index, ControlBinding& binding) override;

    void OnAppend() override;
    void OnInsert() override;
    void OnUpdateItem() override;
    void OnDelete() override;

    void FillRows();
    // Removes the selected groups through their questions: the deletion dialog for a group that
    // alarms use, "... will be deleted." for the others; an unused "DEFAULT" stays.
    void DeleteSelected();

protected:
    void DoDataExchange(DataExchange& dx) override;
    void PreInitialUpdate() override;
    void FillList() override;
    void SetupResizeControls() override;
    bool Validate() override;
    void StoreData() override;
    std::uint32_t ClipboardType() const override;
    bool CopySelection() override;
    // Cut removes through Delete's questions.
    void RemoveCutSelection() override;
    void PasteItems() override;

private:
    void LoadEditArea();
    void UpdateButtons();
    void EnableColorLabels();
    void FocusName();
    void GoTo(DBase* object);
    void SelectRow(int row);
    // Refuses a name that another group has (other than the group at except) or that is the
    // default name; true when refused (the user is told).
    bool RefuseName(bool refuseDefault, int except);
    // Asks the deletion dialog about a "DEFAULT" group that alarms use before it goes; true when
    // it may go (also when there is none).
    bool MayRemoveDefault(const DMultiLangString* newName);
    // Removes "DEFAULT" after a group of the user's own arrived; its former position or -1.
    int RemoveDefault();
    int MaxGroups() const;

    CUniCodeEdit* m_name;
    std::array<CIOEdit*, 3> m_addresses{};
    std::array<QLineEdit*, 3> m_names{};
    std::array<CColorSelectButton*, 8> m_colors{};

    DAlarmGroup m_working;
    // What a new group starts from.
    DAlarmGroup m_template;
    std::string m_nameAnsi;
    std::u16string m_nameWide;
    std::array<DFColor, 8> m_colorValues;
    std::array<std::unique_ptr<IOFieldBinder>, 3> m_binders;
    bool m_multiLanguage = false;
    bool m_ioEditEnabled = true;
    int m_lastSelection = -1;
    int m_lastCount = 0;
};

void RegisterAlarmGroupView();
