#include "adapters/setup/TOSetupTranspCfg.h"

#include "model/setup/DSetupOnline.h"
#include "transfer/TransferMessage.h"

void TOSetupTranspCfg::SetDefaults(DBase& object)
{
    auto& config = static_cast<DSetupTranspCfg&>(object);
    config.m_mode.SetValue(1);
    config.m_controller.SetValue(1);
    config.m_timeOut.SetValue(5);
}

int TOSetupTranspCfg::WriteObject(TransferMessage& message, DBase& object)
{
    return WriteFields(message, static_cast<DSetupTranspCfg&>(object));
}

int TOSetupTranspCfg::ReadObject(TransferMessage& message, DBase& object)
{
    return ReadFields(message, static_cast<DSetupTranspCfg&>(object));
}

int TOSetupTranspCfg::WriteFields(TransferMessage& message, DSetupTranspCfg& config)
{
    return message.PutShort(config.m_mode.GetValue() == 2 ? 1 : 0)
           && message.PutShort(config.m_controller.GetValue() == 2 ? 1 : 0)
           && message.PutShort(std::int32_t(config.m_timeOut.GetValue()));
}

int TOSetupTranspCfg::ReadFields(TransferMessage& message, DSetupTranspCfg& config)
{
    std::uint32_t number = 0;
    const auto next = [&] { return message.GetULong(number) != 0 && !message.WasFieldEmpty(); };
    if (next())
        config.m_mode.SetValue(number == 1 ? 2 : 1);
    if (next())
        config.m_controller.SetValue(number == 1 ? 2 : 1);
    if (next())
        config.m_timeOut.SetValue(number);
    return 1;
}
