/*
 * Shows a port's line settings as a baud-rate combo and three radio groups, and moves their values
 * between the edited object's fields, plain members and widgets. Load takes the fields into the
 * members, Exchange connects the members with the widgets, Validate tests the members and Store
 * writes them back to the fields. The radio members hold a button index rather than the field's
 * value, so Load and Store convert in opposite directions. The build methods must run before
 * PostInit, which dereferences the widget pointers.
 */
#include "dialogs/setup/PortLineControls.h"

#include "core/DEnumerated.h"
#include "core/DNumericFields.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Radio order None, Even, Odd against the parity values 1 None, 2 Odd, 3 Even.
constexpr unsigned kParityOfIndex[] = {1, 3, 2};

// Searches the parent's children at every depth for the label whose buddy is this control. Null
// means no parent or no such label, and the callers then change the control alone.
QLabel* LabelOf(QWidget& control)
{
    if (!control.parentWidget())
        return nullptr;
    for (QLabel* label : control.parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == &control)
            return label;
    return nullptr;
}

void Fail(QWidget* control)
{
    if (control)
        control->setFocus();
}

} // namespace

void EnableWithLabel(QWidget& control, bool enabled)
{
    control.setEnabled(enabled);
    if (QLabel* label = LabelOf(control))
        label->setEnabled(enabled);
}

void ShowWithLabel(QWidget& control, bool visible)
{
    control.setVisible(visible);
    if (QLabel* label = LabelOf(control))
        label->setVisible(visible);
}

// Even is stored as 3 and sits at position 1 of the table, so 3 gives index 1. A value missing
// from the table, such as 0, gives -1.
int PortLineControls::ParityIndex(unsigned value)
{
    for (int i = 0; i < 3; ++i)
        if (kParityOfIndex[i] == value)
            return i;
    return -1;
}

// Index 2 gives 2 (Odd); an index outside 0 to 2, including the -1 of no choice, gives 0 instead
// of reading past the table.
unsigned PortLineControls::ParityValue(int index)
{
    return index >= 0 && index < 3 ? kParityOfIndex[index] : 0;
}

void PortLineControls::BuildBaudrate(DialogBuilder& builder)
{
    m_baudCombo = builder.Combo(IDC_BAUDRATE, "&Baudrate:");
}

void PortLineControls::BuildGroups(DialogBuilder& builder)
{
    m_parityGroup = builder.Group("Parity");
    m_parityRadios[0] = builder.Radio(IDC_PARITY_NONE, "&None");
    m_parityRadios[1] = builder.Radio(IDC_PARITY_EVEN, "&Even");
    m_parityRadios[2] = builder.Radio(IDC_PARITY_ODD, "&Odd");
    m_dataBitsGroup = builder.Group("Databits");
    m_dataBitsRadios[0] = builder.Radio(IDC_DATABITS_7, "&7");
    m_dataBitsRadios[1] = builder.Radio(IDC_DATABITS_8, "&8");
    m_stopBitsGroup = builder.Group("Stopbits");
    m_stopBitsRadios[0] = builder.Radio(IDC_STOPBITS_1, "&1");
    m_stopBitsRadios[1] = builder.Radio(IDC_STOPBITS_2, "&2");
    builder.EndGroup();
}

void PortLineControls::Load(const Fields& fields)
{
    if (fields.baudrate.IsAvailable())
        m_baudrate = fields.baudrate.GetText();
    if (fields.parity.IsAvailable())
        m_parity = ParityIndex(fields.parity.GetValue());
    // The cast keeps the subtraction signed: 8 gives index 1, 7 gives 0, and 6 gives -1 rather
    // than a huge unsigned number.
    if (fields.dataBits.IsAvailable())
        m_dataBits = int(fields.dataBits.GetValue()) - 7;
    if (fields.stopBits.IsAvailable())
        m_stopBits = int(fields.stopBits.GetValue()) - 1;
}

void PortLineControls::Exchange(DataExchange& dx)
{
    dx.Text(m_baudCombo, m_baudrate);
    dx.Radio({m_parityRadios[0], m_parityRadios[1], m_parityRadios[2]}, m_parity);
    dx.Radio({m_dataBitsRadios[0], m_dataBitsRadios[1]}, m_dataBits);
    dx.Radio({m_stopBitsRadios[0], m_stopBitsRadios[1]}, m_stopBits);
}

void PortLineControls::PostInit(const Fields& fields)
{
    if (fields.baudrate.IsAvailable()) {
        // Clearing the list drops the current entry, so the loaded baud rate is selected again
        // after the refill. When the list lacks it, findText answers -1 and no entry is current.
        m_baudCombo->clear();
        FillChoiceList(fields.baudrate, *m_baudCombo);
        m_baudCombo->setCurrentIndex(m_baudCombo->findText(ToQt(m_baudrate)));
    } else {
        EnableWithLabel(*m_baudCombo, false);
    }
    // A group the model does not use is disabled with its first choice.
    const auto disable = [](bool used, QGroupBox* group, QRadioButton* first) {
        if (!used) {
            group->setEnabled(false);
            first->setEnabled(false);
        }
    };
    disable(fields.parity.IsAvailable(), m_parityGroup, m_parityRadios[0]);
    disable(fields.dataBits.IsAvailable(), m_dataBitsGroup, m_dataBitsRadios[0]);
    disable(fields.stopBits.IsAvailable(), m_stopBitsGroup, m_stopBitsRadios[0]);
}

bool PortLineControls::Validate(const Fields& fields) const
{
    // The comma runs Fail for its focus change and then returns false. A field not in use skips
    // its test, so its member may hold anything.
    if (fields.baudrate.IsAvailable() && !fields.baudrate.IsValidText(m_baudrate))
        return Fail(m_baudCombo), false;
    if (fields.parity.IsAvailable() && !fields.parity.IsChoiceAvailable(ParityValue(m_parity)))
        return Fail(m_parityGroup), false;
    // With no button chosen the member is -1, so the field is asked about 6 and its own range
    // decides.
    if (fields.dataBits.IsAvailable() && !fields.dataBits.IsInRange(std::uint32_t(m_dataBits + 7)))
        return Fail(m_dataBitsGroup), false;
    // Here -1 is accepted: no choice is stored as 0 stop bits.
    if (fields.stopBits.IsAvailable() && (m_stopBits < -1 || m_stopBits > 1))
        return Fail(m_stopBitsGroup), false;
    return true;
}

// Reverses Load, so data-bits index 1 is written as 8 and stop-bits index 0 as 1. Nothing is
// tested here; the members must have passed Validate.
void PortLineControls::Store(const Fields& fields) const
{
    if (fields.baudrate.IsAvailable())
        fields.baudrate.SetText(m_baudrate);
    if (fields.parity.IsAvailable())
        fields.parity.SetValue(ParityValue(m_parity));
    if (fields.dataBits.IsAvailable())
        fields.dataBits.SetValue(std::uint32_t(m_dataBits + 7));
    if (fields.stopBits.IsAvailable())
        fields.stopBits.SetValue(std::uint32_t(m_stopBits + 1));
}
