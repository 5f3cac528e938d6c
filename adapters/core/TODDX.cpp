#include "adapters/core/TODDX.h"

#include "adapters/core/ItemAdapters.h"
#include "core/Validation.h"
#include "model/items/DDriverDataExchange.h"

int TODDX::ValidateAreaIO(DDataField& field)
{
    if (const int code = CheckIO(field); code != kValid)
        return code;
    return HasIO(field) ? kValid : kErrDeviceNeeded;
}

int TODDX::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Trigg1_2" || key == "Trigg2_1")
        return ValidateTriggerIO(field);
    if (key == "Area1" || key == "Area2")
        return ValidateAreaIO(field);
    return kValid;
}

int TODDX::ValidateDDX(DDriverDataExchange& exchange, DDataField*& failing) const
{
    struct Rule
    {
        DDataField& field;
        int (*check)(DDataField&);
    };
    const bool digital = exchange.m_digitalChannel.GetValue();
    const auto modeCheck = digital ? +[](DDataField& area) { return IsDigitalIO(area) ? kValid : int(kErrIONotBit); }
                                   : +[](DDataField& area) { return IsAnalogIO(area) ? kValid : int(kErrIONotWord); };
    const Rule rules[] = {
        {exchange.m_trigg1_2, &ValidateTriggerIO}, {exchange.m_trigg2_1, &ValidateTriggerIO},
        {exchange.m_area1, &ValidateAreaIO},       {exchange.m_area2, &ValidateAreaIO},
        {exchange.m_area1, modeCheck},             {exchange.m_area2, modeCheck},
    };
    failing = nullptr;
    for (const Rule& rule : rules)
        if (const int code = rule.check(rule.field); code != kValid) {
            failing = &rule.field;
            return code;
        }
    return kValid;
}

void TODDX::SetDefaults(DDriverDataExchange& exchange)
{
    exchange.m_channelNumber.SetValue(0);
    exchange.m_digitalChannel.SetValue(false);
    exchange.m_trigg1_2.SetText("");
    exchange.m_trigg2_1.SetText("");
    exchange.m_interval1_2.SetValue(0);
    exchange.m_interval2_1.SetValue(0);
    exchange.m_area1.SetText("");
    exchange.m_area2.SetText("");
    exchange.m_size.SetValue(1);
}

void AddDataExchangeAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {{"TODDX", &CreateAdapter<TODDX>}};
    AddAdapterCreators(creators, rows);
}
