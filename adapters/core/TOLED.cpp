/*
 * Checks LED definitions and moves them to and from the transfer message as a number followed by
 * an I/O reference. The upper limit for the number comes from the count given at construction or,
 * without one, from the terminal's LED table. Single-field and whole-object checks share the same
 * rules.
 */
#include "adapters/core/TOLED.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DLED.h"
#include "model/ItemRecord.h"
#include "model/TransferValues.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <string>
#include <string_view>

int TOLED::GetLEDCount() const
{
    // A given count of 0 also overrides the table; just a negative one falls through to it.
    if (m_ledCount >= 0)
        return m_ledCount;
    const TLed* leds = GetTerminal().GetLeds();
    return leds ? leds->GetCount() : 0;
}

int TOLED::ValidateNumber(std::int64_t number) const
{
    return CheckNumberRange(number, {1, std::int64_t(GetLEDCount())}, kErrTooSmall, kErrTooLarge);
}

int TOLED::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "No")
        return ValidateNumber(FieldValue(field));
    if (key == "IO")
        return ValidateIO(field);
    return kValid;
}

int TOLED::ValidateLED(DLED& led, DDataField*& failing)
{
    failing = nullptr;
    if (const int code = ValidateIO(led.m_io); code != kValid) {
        failing = &led.m_io;
        return code;
    }
    if (const int code = ValidateNumber(led.m_no.GetValue()); code != kValid) {
        failing = &led.m_no;
        return code;
    }
    return kValid;
}

int TOLED::WriteObject(TransferMessage& message, DBase& object)
{
    const auto& led = static_cast<const DLED&>(object);
    return RecordWriter(message, GetTerminal()).UShort(led.m_no.GetValue()).IO(led.m_io).Fitted() ? 1 : 0;
}

int TOLED::ReadObject(TransferMessage& message, DBase& object)
{
    auto& led = static_cast<DLED&>(object);
    std::uint32_t number = 0;
    // The LED stays unchanged when no number can be read.
    if (!message.GetUInt(number))
        return 0;
    led.m_no.SetValue(number);
    std::string io;
    message.GetField(io);
    // An empty reference skips the conversion and clears the address.
    led.m_io.SetText(io.empty() ? io : TransferTextToIO(io));
    return 1;
}

std::uint32_t TOLED::GetMemorySize(const DBase&)
{
    return std::uint32_t(GetTerminal().GetIOReferenceSize());
}
