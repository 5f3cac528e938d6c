#pragma once

#include "adapters/core/TObject.h"
#include "core/FieldChecks.h"
#include "model/TKeyRules.h"

#include <cstdint>

class DLED;

// The LED adapter: the checks of an LED definition (a number of the model's LEDs and a word
// address) and the defaults of a new one. The expansion keyboard adapter keeps one for the LEDs of
// its stations, numbered up to the station's LED count.
class TOLED : public TObject, public TLEDRules
{
public:
    // ledCount: the LEDs a number may name; none: the model's own LED count.
    explicit TOLED(Terminal& owner, int ledCount = -1) : TObject(owner), m_ledCount(ledCount) {}

    // One entry of the LED record the container frames: the number, then the I/O reference;
    // 1 when both fitted.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // 0 when no field is left; else the number and the reference, 1.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // The model's I/O reference size, for every LED.
    std::uint32_t GetMemorySize(const DBase& object) override;

    int ValidateField(DDataField& field) override;

    // The I/O first, then the number: the first code other than 0, with its field in failing.
    int ValidateLED(DLED& led, DDataField*& failing) override;
    // 0 gives 1003, a number above the LED count 1004.
    int ValidateNumber(std::int64_t number) const override;
    // A blank address or one the driver calls a word (1009, 1012).
    static int ValidateIO(DDataField& field) { return CheckWordIO(field); }
    int GetLEDCount() const;

private:
    int m_ledCount;
};
