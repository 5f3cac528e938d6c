#include "terminals/TARVIK30_420.h"

#include "terminals/ModelSwitches.h"

const char* TARVIK30_420::GetAdapterVariant(AdapterKind kind) const
{
    // The adapter is made on first use, so the switch's answer then holds for the model's life.
    if (kind == AdapterKind::GrTrend)
        return IsModelSwitchOn(ModelSwitch::U30HistoricalTrend) ? "TOGrTrend_J600" : "TOGrTrend_J300";
    if (kind == AdapterKind::Logger)
        return IsModelSwitchOn(ModelSwitch::U30HistoricalLogger) ? "TOLogger" : nullptr;
    return GraphicTextFirmware420<TARVIK30_410>::GetAdapterVariant(kind);
}
