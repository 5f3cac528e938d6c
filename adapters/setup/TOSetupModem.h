#pragma once

#include "adapters/core/TOSetupObject.h"

class DSetupModem;

// The modem setup adapter: the modem's own record "MO"; its variants differ only in when the
// time-out is offered.
class TOSetupModem : public TOSetupObject
{
public:
    struct Variant
    {
        bool timeOutAlways;  // else only on the models with the firmware-4 features
    };

    TOSetupModem(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
    std::string GetRecordTag(const DBase&) override { return "MO"; }

    // State 13; the record in one frame, sent and acknowledged. A record that does not fit whole into
    // the frame is not sent: state 38 and an info text naming the record.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // State 13; the record's fields into the modem setup. An empty or missing field leaves its value.
    int ReadObject(TransferMessage& message, DBase& object) override;

    // Tone 0, anything else 1; back, 0 gives Tone and any other code Pulse.
    static int GetDialModeCode(std::uint32_t dialMode);
    static std::uint32_t DialModeFromCode(std::int32_t code);

private:
    // Nonzero when every field fitted.
    int WriteFields(TransferMessage& message, DSetupModem& modem);
    void ReadFields(TransferMessage& message, DSetupModem& modem);

    const Variant& m_variant;
};

// The no-protocol mode adapter: a word control register and a bit on signal.
class TOSetupNoProt : public TOSetupObject
{
public:
    explicit TOSetupNoProt(Terminal& owner) : TOSetupObject(owner) {}

    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
};
