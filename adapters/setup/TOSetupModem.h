#pragma once

#include "adapters/setup/TOSetupObject.h"

// The modem setup adapter; its variants differ only in when the time-out is offered.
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

private:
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
