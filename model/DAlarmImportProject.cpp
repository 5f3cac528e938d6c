/*
 * Holds one alarm import project, its name and import settings, as a list item with default
 * values, a display name and a field table.
 */
#include "model/DAlarmImportProject.h"

const RuntimeClass DAlarmImportProject::kRuntimeClass = {"DAlarmImportProject", 0, &DBase::kRuntimeClass,
                                                         &DAlarmImportProject::Create};
const RuntimeClass DAlarmImportProjectContainer::kRuntimeClass = {
    "DAlarmImportProjectContainer", 0, &DContainer::kRuntimeClass, &DAlarmImportProjectContainer::Create};

void DAlarmImportProject::Initialize()
{
    // The base class resets the fields first, so the values set here are the ones that remain.
    DFieldItem::Initialize();
    m_projectName.SetText("");
    m_autoImport.SetValue(false);
    m_stationNo.SetValue(-2);
    m_qlnpServer.SetValue(0);
}

std::string DAlarmImportProject::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + m_projectName.GetString();
}

bool DAlarmImportProject::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& p = static_cast<DAlarmImportProject&>(object);
    // The position in this table is the field index. The table is rebuilt for each call because it
    // points into the object passed in.
    DDataField* const table[] = {&p.m_projectName, &p.m_autoImport, &p.m_stationNo, &p.m_qlnpServer};
    return ref.SelectWhole(table, index);
}
