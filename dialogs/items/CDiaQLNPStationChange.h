#pragma once

#include "drivers/CRefIOCollector.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QRadioButton;

// Moves controller I/O addresses from one QLNP network station to another, in the whole project or
// in the selection of the active view, reference by reference with optional confirmation. Start
// may be pressed any number of times; only Exit closes the dialog.
class CDiaQLNPStationChange final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 534;
    static constexpr int IDC_WHOLE_PROJECT = 702;
    static constexpr int IDC_SELECTED_OBJECTS = 703;
    static constexpr int IDC_CONFIRM = 706;
    static constexpr int IDC_FROM_STATION = 1059;
    static constexpr int IDC_TO_STATION = 1060;

    explicit CDiaQLNPStationChange(QWidget* parent = nullptr);

    // Start: one station change with the current entries.
    void OnStart();

private:
    void FillStations();
    // The station a combo box names: -1 for "None", else its number; none (and the box focused
    // with "Invalid station" shown) for any other text.
    std::optional<int> ReadStation(QComboBox* combo);

    QComboBox* m_from;
    QComboBox* m_to;
    QRadioButton* m_wholeProject;
    QRadioButton* m_selectedObjects;
    QCheckBox* m_confirm;
    CRefIOCollector m_collector;
};
