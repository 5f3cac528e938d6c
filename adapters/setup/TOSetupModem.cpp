/*
 * Moves a modem setup to and from the terminal as one record, and checks and defaults its fields;
 * a smaller second adapter does only the checks and defaults for the no-protocol signals.
 * WriteFields and ReadFields walk the same order: control register, dial mode, init text, numbered
 * phone numbers, then the time-out where it is used. Fields are known by position alone, so both
 * methods must change together. IsFieldUsed settles the time-out for both directions.
 */
#include "adapters/setup/TOSetupModem.h"

#include "adapters/setup/SetupAdapterSupport.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupModem.h"
#include "model/ItemRecord.h"
#include "model/TransferValues.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <string_view>

namespace {

constexpr std::size_t kMaxModemText = 40;
constexpr std::uint32_t kPulse = 1;
constexpr std::uint32_t kTone = 2;

} // namespace

int TOSetupModem::GetDialModeCode(std::uint32_t dialMode)
{
    // Modes 0 and 1 both go out as code 1, so a mode of 0 comes back as 1 after a write and a
    // read.
    return dialMode == kTone ? 0 : 1;
}

std::uint32_t TOSetupModem::DialModeFromCode(std::int32_t code)
{
    return code == 0 ? kTone : kPulse;
}

int TOSetupModem::WriteObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStateModem);
    message.BeginMessage(kCodeModem);
    const bool fitted = WriteFields(message, static_cast<DSetupModem&>(object)) != 0;
    return SendWholeRecord(message, fitted, "MO", false);
}

int TOSetupModem::ReadObject(TransferMessage& message, DBase& object)
{
    // ReadFields reports nothing back, so the result is 1 even for a record that ends early.
    message.SetState(kStateModem);
    ReadFields(message, static_cast<DSetupModem&>(object));
    return 1;
}

int TOSetupModem::WriteFields(TransferMessage& message, DSetupModem& modem)
{
    if (!message.PutString(IOToTransferText(GetTerminal(), modem.m_controlBlockReg))
        || !message.PutShort(GetDialModeCode(modem.m_dialMode.GetValue())) || !message.PutString(modem.m_init.GetText()))
        return 0;
    // Positions on the wire start at 1 while the array starts at 0: number 1 comes from element 0.
    for (int n = 1; n <= DSetupModem::kPhoneNumberCount; ++n)
        if (!message.PutUShort(std::uint32_t(n)) || !message.PutString(modem.m_phoneNumbers[std::size_t(n - 1)].GetText()))
            return 0;
    // An unused time-out counts as fitted. It stands last, so leaving it out does not shift any
    // other field.
    return !IsFieldUsed(modem.m_timeOut) || message.PutUShort(modem.m_timeOut.GetValue());
}

void TOSetupModem::ReadFields(TransferMessage& message, DSetupModem& modem)
{
    // Each reader answers 0 past the record's end; an empty field keeps the value too.
    const auto read = [&message](std::string& text) { return message.GetString(text) && !message.WasFieldEmpty(); };
    const auto readNumber = [&message](std::int32_t& number) { return message.GetLong(number) && !message.WasFieldEmpty(); };
    std::string text;
    std::int32_t number = 0;
    if (read(text))
        modem.m_controlBlockReg.SetTextNormalized(TransferTextToIO(text));
    if (readNumber(number))
        modem.m_dialMode.SetValue(DialModeFromCode(number));
    if (read(text))
        modem.m_init.SetTextNormalized(text);
    // The position has to be read although its value is dropped; otherwise it would be taken for
    // the phone number and every later field would slip by one.
    for (auto& phoneNumber : modem.m_phoneNumbers) {
        message.GetString(text);  // the number's position, taken by order
        if (read(text))
            phoneNumber.SetTextNormalized(text);
    }
    if (IsFieldUsed(modem.m_timeOut) && readNumber(number))
        modem.m_timeOut.SetValue(std::uint32_t(number));
}

bool TOSetupModem::IsFieldUsed(const DDataField& field)
{
    // The time-out is recognised by its key name, so the name given to the field must stay the
    // same as this text.
    if (std::string_view(field.GetKeyName()) == "TimeOut")
        return m_variant.timeOutAlways || HasFirmware4Features(GetTerminal());
    return true;
}

int TOSetupModem::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "ControlBlockReg")
        return CheckWordIORange(field, 1);
    // The limit is inclusive: 40 is accepted, 41 is too long. The init text and the phone numbers
    // share it.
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
    // The control register and the phone numbers are not touched, so they keep what they held.
    modem.m_dialMode.SetValue(kTone);
    modem.m_init.SetText("");
    modem.m_timeOut.SetValue(30);
}

int TOSetupModem::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& m = static_cast<DSetupModem&>(object);
    // The order of this list is the order handed to the validation. The time-out is not in it, and
    // the array size must grow with any field added before the phone numbers.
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
    // Both signals go through ValidateInOrder, the control register first.
    auto& n = static_cast<DSetupNoProt&>(object);
    DDataField* const fields[] = {&n.m_noProtCtrl, &n.m_noProtOn};
    return ValidateInOrder(fields, failing, true);
}
