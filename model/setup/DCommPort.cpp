/*
 * Describes the settings of communication ports as lists of fields that can be fetched by index.
 * The line settings common to the ports belong to the base class, and each derived port class has
 * a list of its own for what it adds.
 */
#include "model/setup/DCommPort.h"

// The base class has no create function, unlike the three port classes derived from it.
const RuntimeClass DCommPort::kRuntimeClass = {"DCommPort", 0, &DSetupObject::kRuntimeClass, nullptr};
const RuntimeClass DPLCPort::kRuntimeClass = {"DPLCPort", 0, &DCommPort::kRuntimeClass, &DPLCPort::Create};
const RuntimeClass DPTNPort::kRuntimeClass = {"DPTNPort", 0, &DCommPort::kRuntimeClass, &DPTNPort::Create};
const RuntimeClass DNetPort::kRuntimeClass = {"DNetPort", 0, &DCommPort::kRuntimeClass, &DNetPort::Create};

const EnumEntry DCommPort::kPorts[3] = {{1, "None", 0}, {2, "RS232", 0}, {3, "RS422", 0}};
// A slave's number is its value less 2, so value 5 is Slave3.
const EnumEntry DNetPort::kStations[9] = {
    {1, "None", 0}, {2, "Master", 0}, {3, "Slave1", 0}, {4, "Slave2", 0}, {5, "Slave3", 0},
    {6, "Slave4", 0}, {7, "Slave5", 0}, {8, "Slave6", 0}, {9, "Slave7", 0},
};

FieldEnumerator DCommPort::GetFieldEnumerator(int level) const
{
    // Level 0 is the list of line settings; a higher level is lowered by one and passed to the
    // base, so level 1 here is level 0 there.
    return level == 0 ? &EnumFields : DSetupObject::GetFieldEnumerator(level - 1);
}

bool DCommPort::EnumFields(DBase& object, int index, FieldRef& ref)
{
    // The cast is unchecked, so the object must be a DCommPort. The order in the array is what the
    // index refers to.
    auto& o = static_cast<DCommPort&>(object);
    DDataField* const fields[] = {&o.m_port, &o.m_baudrate, &o.m_parity, &o.m_stopBits, &o.m_dataBits};
    return ref.Select(fields, index);
}

bool DPLCPort::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPLCPort&>(object);
    DDataField* const fields[] = {&o.m_useAJ71, &o.m_station, &o.m_thisNode};
    return ref.Select(fields, index);
}

bool DPTNPort::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPTNPort&>(object);
    DDataField* const fields[] = {&o.m_station};
    return ref.Select(fields, index);
}

bool DNetPort::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DNetPort&>(object);
    DDataField* const fields[] = {&o.m_station};
    return ref.Select(fields, index);
}
