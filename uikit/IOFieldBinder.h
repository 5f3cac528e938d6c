#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPushButton>

#include <cstdint>
#include <string>

class CPropertyPageGeneral;
class DIOValue;
class QComboBox;

// The controller address edit; dialogs find it by its class.
class CIOEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// The browse button ("I/O"): its face shows the controller of the address.
class CIOButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CIOButton(QWidget* parent = nullptr);

    // Runs a controller's driver configuration; the program installs it. Returns the one it replaces.
    using DriverConfigurator = int (*)(int controller);
    static DriverConfigurator SetDriverConfigurator(DriverConfigurator configurator);

    // 1, 2 or 8; anything else shows "no controller". The first time in a project that a button
    // shows controller 8 while its driver is not configured yet, its configuration runs.
    void SetController(std::uint32_t controller);
    // 0 draws the window text.
    void SetCaptionId(unsigned id);
    // -1 without a controller, else 0, 1 or 2.
    int ColorIndex() const { return m_colorIndex; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    unsigned m_captionId = 581;  // "I/O"
    int m_frameDepth = 2;
    int m_colorIndex = -1;
};

// Ties a controller I/O address field to its group of controls: the address edit, the browse
// button, the index-register and data-type combos, the name edit and, in the analog and numeric
// pages, the scaling controls. Leaving the address edit commits the entry through the driver;
// entering the data-type combo refills it; choosing a type there applies the driver's defaults.
class IOFieldBinder : public QObject
{
    Q_OBJECT
public:
    IOFieldBinder();
    ~IOFieldBinder() override;

    // Copies the controls, the field and the station-prefix flag; the copy hears no notifications.
    void CopyFrom(const IOFieldBinder& other);
    void Attach(QWidget* label, CIOEdit* addressEdit, QPushButton* button, QComboBox* indexCombo,
                QComboBox* dataTypeCombo, QLineEdit* nameEdit, DIOValue* field);
    // Attach, then load the controls from the field.
    void Init(QWidget* label, CIOEdit* addressEdit, QPushButton* button, QComboBox* indexCombo,
              QComboBox* dataTypeCombo, QLineEdit* nameEdit, DIOValue* field);
    void SetScalingControls(QWidget* offsetEdit, QWidget* gainEdit, QWidget* calcButton, QWidget* decimalsEdit,
                            QWidget* positionsEdit, QWidget* rangeLowEdit, QWidget* rangeHighEdit, bool useInfo,
                            QWidget* secondLowEdit, QWidget* secondHighEdit, double* gain, double* offset,
                            double* low, double* high, CPropertyPageGeneral* ownerPage,
                            CPropertyPageGeneral* dependentPage);

    // Loading (false) fills the controls from the field, saving stores them into it; false
    // without a field.
    bool UpdateData(bool save);
    void EnableControls(bool enable);
    void SyncEnable();
    // With reporting: a refused entry becomes the pending message and the address edit gets the
    // focus with its text selected.
    bool Validate() { return ValidateEx(true); }
    bool ValidateEx(bool report);
    // Puts the entry through the driver; true when it was accepted.
    bool CommitAddress();

    CIOEdit* GetAddressEdit() const { return m_addressEdit; }
    // The field the controls edit; null before Attach.
    DIOValue* GetField() const { return m_field; }
    void SetStationPrefix(bool on) { m_stationPrefix = on; }
    void SetController(std::uint32_t controller);
    // 0 stands for the project's default; a controller other than 1 without a driver becomes 1.
    std::uint32_t GetController();

    void ReadControls(std::string& address, std::uint16_t& index, std::uint32_t& dataType, std::string& name);
    void WriteControls(const std::string& address, std::uint16_t index, std::uint32_t dataType,
                       const std::string& name);
    bool FillDataTypeCombo();

    // What the browse button opens (the I/O browser); one for the program.
    using BrowseOpener = void (*)(IOFieldBinder& binder);
    static BrowseOpener SetBrowseOpener(BrowseOpener opener);

    // Raised while a binder fills its own controls: a selection then applies no defaults.
    static int s_fillDepth;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect();
    void SelectComboText(QComboBox* combo, const std::string& text);
    void ApplyDataTypeDefaults(bool fromList);
    // The data-type bit whose list name is text (ignoring case); 0 for none.
    std::uint32_t DataTypeOfText(const std::string& text) const;
    void SetFixedScale(bool fixed);
    void CommitParts();

    QWidget* m_label = nullptr;
    CIOEdit* m_addressEdit = nullptr;
    QPushButton* m_button = nullptr;
    QComboBox* m_indexCombo = nullptr;
    QComboBox* m_dataTypeCombo = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    DIOValue* m_field = nullptr;
    QWidget* m_offsetEdit = nullptr;
    QWidget* m_gainEdit = nullptr;
    QWidget* m_calcButton = nullptr;
    QWidget* m_decimalsEdit = nullptr;
    QWidget* m_positionsEdit = nullptr;
    QWidget* m_rangeLowEdit = nullptr;
    QWidget* m_rangeHighEdit = nullptr;
    bool m_useInfo = false;
    QWidget* m_secondLowEdit = nullptr;
    QWidget* m_secondHighEdit = nullptr;
    double* m_gain = nullptr;
    double* m_offset = nullptr;
    double* m_low = nullptr;
    double* m_high = nullptr;
    CPropertyPageGeneral* m_ownerPage = nullptr;
    CPropertyPageGeneral* m_dependentPage = nullptr;
    bool m_stationPrefix = true;
    std::uint32_t m_controller = 0;
};
