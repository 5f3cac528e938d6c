#pragma once

#include <QDialog>

#include <string>

class CUniCodeEdit;
class CUniComboBox;
class DataExchange;
class DMultiLangString;

// "Deleting or replacing an Alarmgroup": before a group that alarms or alarm banners still name is
// deleted or renamed, moves them into another group (Move) or deletes the alarms (Delete); both
// end with OK, Cancel changes nothing. The target must be a remaining group or the proposed name,
// so no alarm is left naming a group that will not exist. The 8-bit form compares and stores the
// 8-bit names (a typed target upper-cased); the 16-bit form, for a project that keeps its texts as
// 16-bit text, the 16-bit ones.
class CDiaLrmGrpDeletion final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 333;
    static constexpr int IDC_NEW_NAME = 528;
    static constexpr int IDC_TARGET = 609;
    static constexpr int IDC_EXPLANATION = 611;
    static constexpr int IDC_MOVE = 755;
    static constexpr int IDC_NEW_NAME_LABEL = 756;
    static constexpr int IDC_GROUP_LABEL = 757;
    static constexpr int IDC_GROUP = 758;
    static constexpr int IDC_DELETE = 223;

    // The 8-bit form; the proposed name may be empty.
    CDiaLrmGrpDeletion(const std::string& group, const std::string& newName, QWidget* parent = nullptr);
    // The 16-bit form.
    CDiaLrmGrpDeletion(const std::u16string& group, const std::u16string& newName, QWidget* parent = nullptr);

    void OnMove();
    void OnDelete();

private:
    void Build();
    void FillTargets();
    void DoDataExchange(DataExchange& dx);
    // Whether a group name field names the group being deleted, compared in the dialog's form.
    bool NamesDeletedGroup(const DMultiLangString& name) const;
    // Whether the target names a group that exists after the deletion.
    bool TargetWillExist() const;
    void SetTarget(DMultiLangString& name) const;

    bool m_wide;
    std::string m_group;
    std::string m_newName;
    std::string m_target;
    std::u16string m_groupWide;
    std::u16string m_newNameWide;
    std::u16string m_targetWide;
    CUniCodeEdit* m_groupEdit = nullptr;
    CUniCodeEdit* m_newNameEdit = nullptr;
    CUniComboBox* m_targets = nullptr;
};
