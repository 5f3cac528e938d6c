#pragma once

#include <QDialog>

class QRadioButton;

// Asks how objects follow a changed I/O name list: mode 0 keeps the objects' names and gives them
// the list's addresses, mode 1 keeps their addresses and gives them the list's names.
class CRebind final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 626;
    static constexpr int IDC_KEEP_NAME = 1511;
    static constexpr int IDC_KEEP_ADDRESS = 1512;
    enum Mode { kKeepName = 0, kKeepAddress = 1 };

    explicit CRebind(QWidget* parent = nullptr);

    // Every caller presets the choice (to kKeepName) before running the dialog.
    void SetMode(int mode);
    // The chosen mode, -1 while no button is chosen.
    int GetMode() const;

private:
    QRadioButton* m_keepName;
    QRadioButton* m_keepAddress;
};
