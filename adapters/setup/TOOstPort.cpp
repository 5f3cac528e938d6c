/*
 * Judges a transfer port's fields by key name, with the accepted baud rates taken from the
 * variant, and gives a new port its starting values. The object check hands port, baud rate and
 * data bits, in that order, to the shared in-order helper.
 */
#include "adapters/setup/TOOstPort.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DOstPort.h"

#include <algorithm>
#include <string_view>

int TOOstPort::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    if (key == "OstPort")
        return CheckNumberRange(value, {1, 9}, kErrNotValid);
    if (key == "Baudrate") {
        const auto& rates = m_variant.baudrates;
        return std::find(rates.begin(), rates.end(), value) != rates.end() ? kValid : kErrNotValid;
    }
    if (key == "DataBits")
        return value == 8 ? kValid : kErrNotValid;
    // Parity and stop bits have no rule here, so their verdict comes from the base adapter.
    return TOSetupObject::ValidateField(field);
}

void TOOstPort::SetDefaults(DBase& object)
{
    auto& port = static_cast<DOstPort&>(object);
    port.m_port.SetValue(1);
    port.m_baudrate.SetValue(9600);
    port.m_parity.SetValue(1);
    port.m_stopBits.SetValue(1);
    port.m_dataBits.SetValue(8);
}

int TOOstPort::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& port = static_cast<DOstPort&>(object);
    DDataField* const fields[] = {&port.m_port, &port.m_baudrate, &port.m_dataBits};
    return ValidateInOrder(fields, failing, false);
}
