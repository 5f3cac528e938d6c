#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QRadioButton;

// Asks how Create series extends the selected pairs of objects: as rows or as columns, in which
// direction and how many. The choices are read from the members after OK.
class CDiaCreateSeries final : public QDialog
{
public:
    enum ControlId : int {
        IDC_ROWS = 702,
        IDC_COLUMNS = 703,
        IDC_DOWN_RIGHT = 704,
        IDC_UP_LEFT = 705,
        IDC_COUNT = 528,
        IDC_COUNT_LABEL = 859,
    };

    explicit CDiaCreateSeries(QWidget* parent = nullptr);

    void accept() override;

    std::int32_t m_seriesKind = -1;  // 0 rows, 1 columns
    std::int32_t m_direction = -1;   // 0 down or right, 1 up or left
    std::uint32_t m_count = 0;

private:
    void OnRows();
    void OnColumns();

    QRadioButton* m_rows;
    QRadioButton* m_columns;
    QRadioButton* m_downRight;
    QRadioButton* m_upLeft;
    QLineEdit* m_countEdit;
    QLabel* m_countLabel;
};
