/*
 * Asks the model's setup adapter for its series; without such an adapter, or without this
 * interface, the answer is no.
 */
#include "adapters/core/TSetupSeries.h"

#include "core/ObjectAdapter.h"
#include "terminals/Terminal.h"

bool TSetupSeries::LeavesLineEndsOut(const Terminal& terminal)
{
    const auto* setup = dynamic_cast<const TSetupSeries*>(terminal.GetAdapter(AdapterKind::Setup));
    return setup && setup->IsJSeries();
}
