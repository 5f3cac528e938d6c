#include "model/setup/DPortSel.h"

const RuntimeClass DPortSel::kRuntimeClass = {"DPortSel", 0, &DSetupObject::kRuntimeClass, &DPortSel::Create};
const RuntimeClass DPortConfig::kRuntimeClass = {"DPortConfig", 0, &DSetupObject::kRuntimeClass,
                                                 &DPortConfig::CreateRS232};

const EnumEntry DPortSel::kPorts[14] = {
    {1, "None", 0, 30201}, {2, "RS232", 0, 30199}, {3, "RS422", 0, 30200},
    {4, "VRC50J_RS232", 0, 0}, {5, "VRC50J_RS422", 0, 0}, {6, "VRC50J_Parallell", 0, 0},
    {7, "VRCPI_RS232", 0, 0}, {8, "VRCPI_RS422", 0, 0}, {9, "VRCPI_Parallell", 0, 30204},
    {10, "VRCGA", 0, 30206}, {11, "VRCPBDP", 0, 30205}, {12, "VRC_Ethernet_TP", 0, 30202},
    {13, "VRC_Ethernet_CX", 0, 30203}, {14, "VRC_CFET", 0, 30299},
};

const EnumEntry DPortConfig::kConnections[3] = {{1, "RS232", 0}, {2, "RS422", 0}, {3, "RS485", 0}};

bool DPortSel::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPortSel&>(object);
    if (index < 0 || index >= kRoleCount)
        return false;
    ref.field = &o.m_roles[std::size_t(index)];
    return true;
}

FieldEnumerator DPortConfig::GetFieldEnumerator(int level) const
{
    return level == 0 ? &EnumFields : DSetupObject::GetFieldEnumerator(level - 1);
}

void DPortConfig::CopyFrom(const DBase& source)
{
    DSetupObject::CopyFrom(source);
    if (auto* config = dynamic_cast<const DPortConfig*>(&source))
        m_type = config->m_type;
}

void DPortConfig::InitializeForPort(int)
{
    DBase::Initialize();
    ApplyModelDefaults();
}

bool DPortConfig::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPortConfig&>(object);
    DDataField* const fields[] = {&o.m_baudrate, &o.m_parity, &o.m_stopBits, &o.m_dataBits, &o.m_connection};
    return ref.Select(fields, index);
}
