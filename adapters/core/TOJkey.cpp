#include "adapters/core/TOJkey.h"

#include "adapters/core/TOKey.h"
#include "adapters/core/TOLED.h"
#include "core/Validation.h"
#include "model/setup/DJkey.h"

#include <string_view>

TOJkey::TOJkey(Terminal& owner) : TOSetupObject(owner) {}

TOJkey::~TOJkey() = default;

int TOJkey::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    return key == "IOEnable" || key == "IODim" ? CheckBitIO(field) : int(kValid);
}

void TOJkey::SetDefaults(DBase& object)
{
    auto& keyboard = static_cast<DJkey&>(object);
    keyboard.m_station.SetValue(0);
    keyboard.m_ledAck.SetValue(false);
    keyboard.m_ioEnable.SetText("");
    keyboard.m_ioDim.SetText("");
    keyboard.m_numFKeys.SetValue(kKeyCount);
    keyboard.m_numLEDs.SetValue(kLEDCount);
}

int TOJkey::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& keyboard = static_cast<DJkey&>(object);
    DDataField* const fields[] = {&keyboard.m_ioEnable, &keyboard.m_ioDim, &keyboard.m_numFKeys, &keyboard.m_numLEDs};
    return ValidateInOrder(fields, failing, false);
}

TOKey& TOJkey::GetKeyAdapter()
{
    if (!m_keyAdapter)
        m_keyAdapter = std::make_unique<TOKey>(GetTerminal(), KeyboardKeyVariant());
    return *m_keyAdapter;
}

TOLED& TOJkey::GetLEDAdapter()
{
    if (!m_ledAdapter)
        m_ledAdapter = std::make_unique<TOLED>(GetTerminal(), kLEDCount);
    return *m_ledAdapter;
}
