#pragma once

#include "dialogs/items/IOChangeWalk.h"

#include <QDialog>

class CRefIOCollector;
class QLineEdit;

// Walks the references of an I/O change (or a station change) and asks for each before it takes
// its new address: Yes, Yes to all, No or Cancel. With confirm off every reference is changed
// without showing the dialog. Ends with 0 when every reference was handled, 2 on Cancel; what was
// changed stays changed.
class CDiaConfirmIOChange final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 342;
    static constexpr int IDC_YES = 26;
    static constexpr int IDC_YES_ALL = 4;
    static constexpr int IDC_NO = 5;
    static constexpr int IDC_FROM_ADDRESS = 528;
    static constexpr int IDC_FROM_INDEX = 822;
    static constexpr int IDC_FROM_TYPE = 824;
    static constexpr int IDC_FROM_NAME = 826;
    static constexpr int IDC_TO_ADDRESS = 820;
    static constexpr int IDC_TO_INDEX = 823;
    static constexpr int IDC_TO_TYPE = 825;
    static constexpr int IDC_TO_NAME = 827;
    static constexpr int IDC_IN = 832;
    static constexpr int kCancelled = 2;

    // Moves the addresses of the range starting at from to the same distances from to.
    CDiaConfirmIOChange(CRefIOCollector& collector, const DIOValue& from, const DIOValue& end, const DIOValue& to,
                        bool confirm, QWidget* parent = nullptr);
    // Moves the addresses of fromStation to toStation (IOChangeWalk::kNoStation: no prefix).
    CDiaConfirmIOChange(CRefIOCollector& collector, int fromStation, int toStation, bool confirm,
                        QWidget* parent = nullptr);

    // Runs the walk, showing the dialog while a reference waits for an answer.
    int DoModal();
    // The first step of DoModal: true when the dialog has a reference to show; otherwise the walk
    // has ended (result()).
    bool Begin();
    // How many references were changed.
    std::size_t ChangedCount() const { return m_walk.ChangedCount(); }

private:
    void Build();
    // Shows the current reference; false (the walk ended) when it cannot be shown.
    bool ShowCurrent();
    void ShowNextOrFinish();
    void Finish();
    void OnYes();
    void OnYesToAll();
    void OnNo();

    IOChangeWalk m_walk;
    bool m_confirm;
    QLineEdit* m_fromRow[4] = {};
    QLineEdit* m_toRow[4] = {};
    QLineEdit* m_in = nullptr;
};
