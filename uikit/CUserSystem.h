#pragma once

#include <QDialog>

class DProject;
class QRadioButton;

// Chooses whether the language tool works on the current project's user texts or its system
// texts; the choice takes effect as soon as a button is chosen. Without system texts in the
// project only the user texts can be chosen.
class CUserSystem final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 662;
    static constexpr int IDC_USER_TEXTS = 1420;
    static constexpr int IDC_SYSTEM_TEXTS = 1421;
    enum Choice { kUserTexts = 0, kSystemTexts = 1 };

    // captionId: the string-table text that follows "Choose for" in the caption.
    explicit CUserSystem(unsigned captionId, QWidget* parent = nullptr);

    int GetChoice() const { return m_choice; }

private:
    void Choose(int choice);

    DProject* m_project;
    QRadioButton* m_user;
    QRadioButton* m_system;
    int m_choice = kUserTexts;
};
