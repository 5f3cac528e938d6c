#include "terminals/TARVIK20_200.h"

#include "model/AlarmBlockFill.h"
#include "model/DSystemBlock.h"

int TARVIK20_200::FillSystemBlock990(DSystemBlock& block)
{
    return FillAlarmBlock(block, AlarmBlockVariant::Tarvik20);
}
