/*
 * Moves a mode, a controller and a time-out between a config object and a transfer message.
 * Reading takes the fields in the order that writing puts them, and that order alone tells which
 * value belongs to which field. WriteObject and ReadObject only cast the object, which must be a
 * DSetupTranspCfg, and hand over to WriteFields and ReadFields.
 */
#include "adapters/setup/TOSetupTranspCfg.h"

#include "model/DSetupOnline.h"
#include "transfer/TransferMessage.h"

namespace {

constexpr std::uint32_t kTransparent = 1, kPassthrough = 2;
constexpr std::uint32_t kController1 = 1, kController2 = 2;

} // namespace

int TOSetupTranspCfg::WriteObject(TransferMessage& message, DBase& object)
{
    return WriteFields(message, static_cast<DSetupTranspCfg&>(object));
}

int TOSetupTranspCfg::ReadObject(TransferMessage& message, DBase& object)
{
    return ReadFields(message, static_cast<DSetupTranspCfg&>(object));
}

void TOSetupTranspCfg::SetDefaults(DBase& object)
{
    auto& config = static_cast<DSetupTranspCfg&>(object);
    config.m_mode.SetValue(kTransparent);
    config.m_controller.SetValue(kController1);
    config.m_timeOut.SetValue(5);
}

int TOSetupTranspCfg::WriteFields(TransferMessage& message, DSetupTranspCfg& config)
{
    // The && stops at the first field that fails to go in, and the answer is then 0.
    return message.PutShort(config.m_mode.GetValue() == kPassthrough ? 1 : 0) &&
           message.PutShort(config.m_controller.GetValue() == kController2 ? 1 : 0) &&
           message.PutShort(std::int32_t(config.m_timeOut.GetValue()));
}

int TOSetupTranspCfg::ReadFields(TransferMessage& message, DSetupTranspCfg& config)
{
    // A number counts only if it was read and its field was not empty; otherwise the setter below
    // it is skipped.
    const auto read = [&message](std::int32_t& value) { return message.GetLong(value) && !message.WasFieldEmpty(); };
    std::int32_t value = 0;
    if (read(value))
        config.m_mode.SetValue(value == 1 ? kPassthrough : kTransparent);
    // Any code but 1 gives controller 1, so a 7 reads like a 0.
    if (read(value))
        config.m_controller.SetValue(value == 1 ? kController2 : kController1);
    if (read(value))
        config.m_timeOut.SetValue(std::uint32_t(value));
    return 1;
}
