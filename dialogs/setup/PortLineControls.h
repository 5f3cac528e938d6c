#pragma once

#include <string>

class DDataField;
class DEnumerated;
class DUnsigned;
class DataExchange;
class DialogBuilder;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QWidget;

// The line settings both port dialogs show the same way: the baud-rate combo and the parity,
// data-bits and stop-bits groups, with the members they exchange. A field not in use is neither
// loaded, checked nor stored, and its controls are disabled.
class PortLineControls
{
public:
    enum : int {
        IDC_BAUDRATE = 189, IDC_PARITY_EVEN = 193, IDC_PARITY_ODD = 195, IDC_PARITY_NONE = 196,
        IDC_DATABITS_7 = 197, IDC_DATABITS_8 = 198, IDC_STOPBITS_1 = 199, IDC_STOPBITS_2 = 200,
    };

    // The fields of the edited object.
    struct Fields
    {
        DDataField& baudrate;
        DEnumerated& parity;
        DUnsigned& dataBits;
        DUnsigned& stopBits;
    };

    // The baud-rate combo after the controls built so far.
    void BuildBaudrate(DialogBuilder& builder);
    // The three radio groups.
    void BuildGroups(DialogBuilder& builder);

    void Load(const Fields& fields);
    void Exchange(DataExchange& dx);
    // Fills the baud-rate combo; disables what the model does not use.
    void PostInit(const Fields& fields);
    // Baud rate, parity, data bits, stop bits in this order; the first failure focuses its control.
    bool Validate(const Fields& fields) const;
    void Store(const Fields& fields) const;

    // Members.
    std::string m_baudrate;
    int m_parity = -1;    // 0 None, 1 Even, 2 Odd
    int m_dataBits = -1;  // value - 7
    int m_stopBits = -1;  // value - 1

    QComboBox* BaudrateCombo() const { return m_baudCombo; }
    // The radio index of a parity value and back (0 shows none, none stores 0).
    static int ParityIndex(unsigned value);
    static unsigned ParityValue(int index);

private:
    QComboBox* m_baudCombo = nullptr;
    QGroupBox* m_parityGroup = nullptr;
    QGroupBox* m_dataBitsGroup = nullptr;
    QGroupBox* m_stopBitsGroup = nullptr;
    QRadioButton* m_parityRadios[3] = {};
    QRadioButton* m_dataBitsRadios[2] = {};
    QRadioButton* m_stopBitsRadios[2] = {};
};

// Enables a control together with the label the builder made for it.
void EnableWithLabel(QWidget& control, bool enabled);
void ShowWithLabel(QWidget& control, bool visible);
