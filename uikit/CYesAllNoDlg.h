#pragma once

#include <QDialog>

#include <string>

// A question answered with Yes, All or No, for operations on many items. exec() gives 6 for
// "&Yes", 30 for "&All" and 7 for "&No"; closing the window answers No.
class CYesAllNoDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 644;
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;
    static constexpr int IDALL = 30;
    static constexpr int IDC_ICON = 1517;
    static constexpr int IDC_MESSAGE = 1518;

    CYesAllNoDlg(const std::string& caption, const std::string& message, QWidget* parent = nullptr);

    void reject() override;
};
