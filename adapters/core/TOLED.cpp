#include "adapters/core/TOLED.h"

#include "core/Validation.h"
#include "model/items/DLED.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"

#include <string_view>

int TOLED::GetLEDCount() const
{
    if (m_ledCount >= 0)
        return m_ledCount;
    const TLed* leds = GetTerminal().GetLeds();
    return leds ? leds->GetCount() : 0;
}

int TOLED::ValidateNumber(std::int64_t number) const
{
    if (number == 0)
        return kErrTooSmall;
    return number > GetLEDCount() ? kErrTooLarge : kValid;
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

void TOLED::SetDefaults(DLED& led)
{
    led.m_no.SetValue(0);
    led.m_io.SetText("");
}
