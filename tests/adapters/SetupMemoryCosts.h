#pragma once

#include "adapters/core/TObject.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupOnline.h"
#include "terminals/Terminal.h"

#include <cstdint>

// What a setup that equals the defaults costs beyond the fixed part: the sizes that do not
// compare fields.
inline std::uint32_t UncomparedCosts(Terminal& model, const DSetup& setup)
{
    std::uint32_t bytes = model.IsPortraitModel() ? 2 : 0;
    if (ObjectAdapter* alarm = model.GetAdapter(AdapterKind::SetupAlarm))
        bytes += alarm->GetMemorySize(setup.GetAlarm());
    if (ObjectAdapter* buffer = model.GetAdapter(AdapterKind::SetupDataBuffert))
        bytes += buffer->GetMemorySize(setup.GetDataBuffert());
    return bytes;
}
