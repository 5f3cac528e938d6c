/*
 * Lists the fields of one I/O name by index. m_controller is left out of the table, so it does not
 * travel with them.
 */
#include "model/items/DIONaming.h"

const RuntimeClass DIONaming::kRuntimeClass = {"DIONaming", 0, &DBase::kRuntimeClass, &DIONaming::Create};

bool DIONaming::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& n = static_cast<DIONaming&>(object);
    return FieldTable()
        .Add(n.m_address)
        .Add(n.m_name)
        .Add(n.m_comment)
        .Add(n.m_tagBridgeName)
        .Add(n.m_datatype)
        .Add(n.m_tagID)
        .Add(n.m_index)
        .Select(index, ref);
}
