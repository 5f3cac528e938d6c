#include "adapters/setup/TOSetupModem.h"

#include "adapters/setup/SetupAdapterSupport.h"
#include "core/Validation.h"
#include "model/setup/DSetupModem.h"

#include <string_view>

namespace {

constexpr std::size_t kMaxModemText = 40;

} // namespace

bool TOSetupModem::IsFieldUsed(const DDataField& field)
{
    if (std::string_view(field.GetKeyName()) == "TimeOut")
        return m_variant.timeOutAlways || HasFirmware4Features(GetTerminal());
    return true;
}

int TOSetupModem::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "ControlBlockReg")
        return CheckWordIORange(field, 1);
    if (key == "Init" || key == "PhoneNo")
        return field.GetText().size() > kMaxModemText ? kErrStringTooLong : kValid;
    if (key == "DialMode") {
        const std::int64_t mode = FieldValue(field);
        return mode >= 0 && mode <= 2 ? kValid : kErrOutOfRange;
    }
    return TOSetupObject::ValidateField(field);
}

void TOSetupModem::SetDefaults(DBase& object)
{
    auto& modem = static_cast<DSetupModem&>(object);
    modem.m_dialMode.SetValue(2);
    modem.m_init.SetText("");
    modem.m_timeOut.SetValue(30);
}

int TOSetupModem::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& m = static_cast<DSetupModem&>(object);
    DDataField* fields[3 + DSetupModem::kPhoneNumberCount] = {&m.m_controlBlockReg, &m.m_init, &m.m_dialMode};
    for (int i = 0; i < DSetupModem::kPhoneNumberCount; ++i)
        fields[3 + i] = &m.m_phoneNumbers[std::size_t(i)];
    return ValidateInOrder(fields, failing, false);
}

int TOSetupNoProt::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "NoProtCtrl")
        return CheckWordIO(field);
    if (key == "NoProtOn")
        return CheckBitIO(field);
    return TOSetupObject::ValidateField(field);
}

void TOSetupNoProt::SetDefaults(DBase& object)
{
    auto& noProt = static_cast<DSetupNoProt&>(object);
    noProt.m_noProtCtrl.SetText("");
    noProt.m_noProtOn.SetText("");
}

int TOSetupNoProt::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& n = static_cast<DSetupNoProt&>(object);
    DDataField* const fields[] = {&n.m_noProtCtrl, &n.m_noProtOn};
    return ValidateInOrder(fields, failing, true);
}
