#pragma once

#include "adapters/core/TOSetupObject.h"

// The disk setup adapter: size, file extension and separator, all offered.
class TOSetupDisk : public TOSetupObject
{
public:
    struct Variant
    {
        bool sizeRange;  // the size must be 128 to 2048
    };

    TOSetupDisk(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    int ValidateField(DDataField& field) override;
    // Size 128, extension "SKV", separator 59 (the semicolon).
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

private:
    const Variant& m_variant;
};
