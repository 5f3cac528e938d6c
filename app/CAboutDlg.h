#pragma once

#include <QDialog>

#include <string>

struct ProgramVersion;

// Help > About: the program's picture, file description, version and legal notice, and the
// License button for the brands that ship a licence text.
class CAboutDlg final : public QDialog
{
public:
    enum : int { IDC_LICENSE = 1521, IDC_ICON = 1535, IDC_LEGAL = 748, IDC_DESCRIPTION = 749, IDC_VERSION = 750 };

    explicit CAboutDlg(QWidget* parent = nullptr);
    // The version values to show (tests give their own).
    CAboutDlg(const ProgramVersion& version, const std::string& versionText, QWidget* parent = nullptr);

private:
    void OnLicense();
};
