#pragma once

#include "adapters/core/TOSetupObject.h"

// The online-change setup adapter: which kinds of items a model lets change while it runs.
class TOSetupOnline : public TOSetupObject
{
public:
    struct Variant
    {
        bool timeChannels;
        bool functionKeys;
        bool objects;
        bool leds;
        bool timeChannelsByDefault;
    };

    TOSetupOnline(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    // The time channels as the variant says, the other switches off.
    void SetDefaults(DBase& object) override;

private:
    const Variant& m_variant;
};
