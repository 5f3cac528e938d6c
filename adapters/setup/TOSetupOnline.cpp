/*
 * Turns a model's variant into two answers: which online-change switches it offers, found by key
 * name, and what a new object starts with. Other keys count as used.
 */
#include "adapters/setup/TOSetupOnline.h"

#include "model/DSetupOnline.h"

#include <string_view>

bool TOSetupOnline::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "OnlineTimeCh")
        return m_variant.timeChannels;
    if (key == "OnlineFKeys")
        return m_variant.functionKeys;
    if (key == "OnlineObjects")
        return m_variant.objects;
    if (key == "OnlineLEDs")
        return m_variant.leds;
    return true;
}

void TOSetupOnline::SetDefaults(DBase& object)
{
    auto& online = static_cast<DSetupOnline&>(object);
    // The default has its own flag, apart from the one that offers the field.
    online.m_timeChannels.SetValue(m_variant.timeChannelsByDefault);
    online.m_functionKeys.SetValue(false);
    online.m_objects.SetValue(false);
    online.m_leds.SetValue(false);
}
