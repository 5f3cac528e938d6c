/*
 * Lists the login settings by index, with the three groups of eight per-level fields added as
 * whole arrays.
 */
#include "model/items/DPassword.h"

const RuntimeClass DPassword::kRuntimeClass = {"DPassword", 0, &DBase::kRuntimeClass, &DPassword::Create};

bool DPassword::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& p = static_cast<DPassword&>(object);
    // The false on m_names keeps the level names out of comparisons while they remain listed.
    return FieldTable()
        .Add(p.m_ioLogin)
        .Add(p.m_ioLogout)
        .AddGroup(p.m_passwords)
        .AddGroup(p.m_names, false)
        .Add(p.m_timeoutLimit)
        .AddGroup(p.m_confirmTexts)
        .Add(p.m_ioCurrentLevel)
        .Add(p.m_passwordRunProg)
        .Add(p.m_ioLoginLevel)
        .Add(p.m_autoLogin)
        .Select(index, ref);
}
