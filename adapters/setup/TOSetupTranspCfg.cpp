#include "adapters/setup/TOSetupTranspCfg.h"

#include "model/setup/DSetupOnline.h"

void TOSetupTranspCfg::SetDefaults(DBase& object)
{
    auto& config = static_cast<DSetupTranspCfg&>(object);
    config.m_mode.SetValue(1);
    config.m_controller.SetValue(1);
    config.m_timeOut.SetValue(5);
}
