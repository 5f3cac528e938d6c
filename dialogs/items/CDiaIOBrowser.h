#pragma once

#include "core/DIOValue.h"
#include "uikit/IOFieldBinder.h"

#include <QDialog>

#include <array>
#include <cstdint>

class CQMListCtrl;
class QComboBox;
class QRadioButton;

// Lets the user pick a controller I/O for an I/O field: lists the symbolic names of a controller
// with their addresses and comments, finds rows while a name or an address is typed, and on OK
// writes the chosen I/O into the calling field's controls. The field is changed while the user
// types or selects; Cancel puts it back as it was, and OK takes only a valid value.
class CDiaIOBrowser final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 104;
    static constexpr int IDC_NAME_LABEL = 313;
    static constexpr int IDC_NAME = 328;
    static constexpr int IDC_ADDRESS_LABEL = 337;
    static constexpr int IDC_ADDRESS = 338;
    static constexpr int IDC_DATATYPE = 335;
    static constexpr int IDC_DATATYPE_LABEL = 830;
    static constexpr int IDC_INDEX = 334;
    static constexpr int IDC_INDEX_LABEL = 829;
    static constexpr int IDC_CONTROLLERS = 1454;
    static constexpr int IDC_CONTROLLER1 = 1455;
    static constexpr int IDC_CONTROLLER2 = 1456;
    static constexpr int IDC_INTERNAL = 1457;
    static constexpr int IDC_PROPERTIES = 1321;
    static constexpr int IDC_LIST = 984;

    // The list columns.
    enum Column { kColumnName = 0, kColumnAddress = 1, kColumnComment = 2, kColumnCount = 3 };
    // The orders of the list, shared by every browser while the program runs.
    enum SortMode { kByName = 1, kByAddress = 2, kByComment = 3 };

    CDiaIOBrowser(IOFieldBinder& caller, QWidget* parent = nullptr);
    ~CDiaIOBrowser() override;

    // Finds text in a column: the first row equal to it, else the first beginning with it (case
    // ignored), else the first containing it (case ignored); selects and shows it. -1 when none.
    int Find(int column, const QString& text);
    // The chosen controller: 1, 2 or 8.
    std::uint32_t GetChosenController() const;
    CQMListCtrl& List() const { return *m_list; }

    // What the properties button runs: the controller driver's own configuration for a
    // controller (1, 2 or 8). Installed by the program; the button is disabled without it.
    using DriverConfigurator = int (*)(int controller);
    static DriverConfigurator SetDriverConfigurator(DriverConfigurator configurator);

    static int GetSortMode();
    static void SetSortMode(int mode);

    void accept() override;
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    // Takes the radio choice (falling back to controller 1 when it has no driver) into the field.
    void ApplyControllerChoice();
    bool IsControllerAvailable(std::uint32_t controller) const;
    void FillList();
    void FillFromNaming();
    void FillFromProjectList();
    void AddRow(const std::string& name, const std::string& address, const std::string& comment);
    void SyncFromSelection();
    void OnHeaderClicked(int column);
    void RestorePlacement();
    void SavePlacement() const;
    void SaveColumnWidths() const;

    IOFieldBinder& m_caller;
    DIOValue& m_field;        // the caller's field, edited in place while the dialog is open
    const DIOValue m_before;  // what Cancel puts back
    IOFieldBinder m_binder;
    int m_choice = 0;         // 0 controller 1, 1 controller 2, 2 internal variables
    bool m_synchronising = false;
    bool m_initialised = false;
    int m_widestAddress = 0;
    int m_widestComment = 0;

    QLineEdit* m_name;
    CIOEdit* m_address;
    QComboBox* m_dataType;
    QComboBox* m_index;
    std::array<QRadioButton*, 3> m_radios{};
    CIOButton* m_properties;
    CQMListCtrl* m_list;
};
