/*
 * Gives a new logger its defaults, lists its fields by index and adds the logger's name to the
 * type name for display.
 */
#include "model/items/DLogger.h"

const RuntimeClass DLogger::kRuntimeClass = {"DLogger", 0, &DBase::kRuntimeClass, &DLogger::Create};

DLogger::DLogger()
{
    if (HasCurrentAdapter(kTypeLogger)) {
        // One sample every 30 seconds reaches 1000 samples after 30000 seconds, which is 8 hours
        // 20 minutes.
        m_sampleCount.SetValue(1000);
        m_sampleInt.SetText("00:00:30");
    }
}

bool DLogger::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& l = static_cast<DLogger&>(object);
    return FieldTable()
        .AddGroup(l.m_channels)
        .Add(l.m_name)
        .Add(l.m_sampleCount)
        .Add(l.m_sampleInt)
        .Add(l.m_sampleNowIO)
        .Add(l.m_eraseIO)
        .Add(l.m_enableIO)
        .Add(l.m_storeAll)
        .Add(l.m_sampleFullLimit)
        .Add(l.m_sampleFullIO)
        .Select(index, ref);
}

std::string DLogger::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + " " + m_name.GetString();
}
