/*
 * Sets up one data exchange entry and lists its fields for the generic field code, which asks for
 * them one index at a time.
 */
#include "model/items/DDriverDataExchange.h"

const RuntimeClass DDriverDataExchange::kRuntimeClass = {"DDriverDataExchange", 0, &DBase::kRuntimeClass,
                                                         &DDriverDataExchange::Create};

DDriverDataExchange::DDriverDataExchange()
{
    // Without the adapter, m_size stays as its own constructor left it.
    if (HasCurrentAdapter(kTypeDriverDataExchange))
        m_size.SetValue(1);
}

bool DDriverDataExchange::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& d = static_cast<DDriverDataExchange&>(object);
    return FieldTable()
        .Add(d.m_channelNumber)
        .Add(d.m_digitalChannel)
        .Add(d.m_trigg1_2)
        .Add(d.m_trigg2_1)
        .Add(d.m_interval1_2)
        .Add(d.m_interval2_1)
        .Add(d.m_area1)
        .Add(d.m_area2)
        .Add(d.m_size)
        .Select(index, ref);
}
