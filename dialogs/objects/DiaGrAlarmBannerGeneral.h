#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/PageRows.h"

class DAlarmGroup;
class DGrAlarmBanner;
class QCheckBox;
class QComboBox;

// The General page of an alarm banner: list line, positions, what a line shows, border and colour
// through the sheet's bindings, and two lists of its own: the index register that offsets the
// list line and the alarm group whose alarms the banner shows. The lists reach the working copy
// when the page is left, validated and committed.
class DiaGrAlarmBannerGeneral : public GraphicSheetPage
{
public:
    // Item values of the group list besides a group's place in the project's list.
    static constexpr int kAllGroups = -1;
    static constexpr int kOfferedDefault = -2;

    DiaGrAlarmBannerGeneral(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrAlarmBannerGeneral() override;

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);
    // Enters the page class and the banner sheet's own steps.
    static void Register();

    bool GetPageBinding(int index, ControlBinding& binding) override;
    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;
    // The two lists into the working copy.
    void StoreSelections();

    QComboBox* GetIndexList() const { return m_index; }
    QComboBox* GetGroupList() const { return m_groups; }

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    void BeforeStore() override;

private:
    DGrAlarmBanner& Copy() const;
    void FillIndexList();
    void FillGroupList();
    void UpdateCheckEnabling();
    void StoreGroup(int entry);
    // The group "DEFAULT" offered to a project without groups, made on the way to a commit.
    void MakeOfferedDefault();
    static void Commit(GraphicObjectSheet& sheet);
    static void PrepareAccessPage(GraphicObjectSheet& sheet);

    PageRows m_rows;
    QComboBox* m_index = nullptr;
    QComboBox* m_groups = nullptr;
    QCheckBox* m_activeOnly = nullptr;
    QCheckBox* m_repeatCount = nullptr;
    QCheckBox* m_sortDescending = nullptr;
    bool m_wideNames = false;       // multi-language active when the page was made: 16-bit names
    bool m_defaultMade = false;     // this page made the offered "DEFAULT"
    bool m_committed = false;       // a commit took it
};
