#pragma once

#include "uikit/IOFieldBinder.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class CQMListCtrl;
class DDDXContainer;
class DDriverDataExchange;
class DataExchange;
class QPushButton;
class QRadioButton;

// "Controller data exchange": lists the project's data exchanges and adds, updates and deletes
// them in the project at once; there is no OK, only "Exit".
class CDriverDataExchange : public QDialog
{
    Q_OBJECT
public:
    enum : int {
        IDC_DIGITAL = 1488, IDC_ANALOG = 1489, IDC_SIZE = 1493,
        IDC_AREA1 = 360, IDC_AREA1_IO = 341, IDC_AREA1_INDEX = 361, IDC_AREA1_TYPE = 362, IDC_AREA1_NAME = 363,
        IDC_AREA2 = 364, IDC_AREA2_IO = 342, IDC_AREA2_INDEX = 365, IDC_AREA2_TYPE = 366, IDC_AREA2_NAME = 367,
        IDC_TRIGG12 = 352, IDC_TRIGG12_IO = 1492, IDC_TRIGG12_NAME = 356, IDC_INTERVAL12 = 1486,
        IDC_TRIGG21 = 353, IDC_TRIGG21_IO = 340, IDC_TRIGG21_NAME = 359, IDC_INTERVAL21 = 1487,
        IDC_LIST = 712, IDC_UPDATE = 221, IDC_ADD = 744, IDC_DELETE = 223
    };
    // The most exchanges this dialog makes.
    static constexpr int kMaxRows = 8;

    explicit CDriverDataExchange(QWidget* parent = nullptr);
    ~CDriverDataExchange() override;

    void OnAdd();
    void OnUpdate();
    void OnDelete();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildColumns();
    void FillRow(int row, DDriverDataExchange& entry);
    void OnSelectionChanged();
    void UpdateButtons();
    void Exchange(DataExchange& dx);
    // The controls into the working entry; false when a number is out of range.
    bool ControlsToEntry();
    // The working entry's own check; a failure focuses its control and shows the message.
    bool CheckEntry();
    DDriverDataExchange* EntryOfRow(int row) const;

    std::unique_ptr<DDriverDataExchange> m_entry;  // the entry under edit
    DDDXContainer* m_container = nullptr;          // the project's
    std::array<IOFieldBinder, 4> m_binders;        // trigger 1=>2, trigger 2=>1, Area 1, Area 2
    std::uint32_t m_interval12 = 0;
    std::uint32_t m_interval21 = 0;
    std::uint32_t m_size = 1;
    int m_mode = 1;  // 0 digital, 1 analog
    bool m_initialised = false;
    CQMListCtrl* m_list;
    QRadioButton* m_digital;
    QRadioButton* m_analog;
    QPushButton* m_update;
    QPushButton* m_add;
    QPushButton* m_delete;
};
