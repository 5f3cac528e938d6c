#include "terminals/TARVIK20_200.h"

#include "model/blocks/AlarmBlockFill.h"
#include "model/blocks/DSystemBlock.h"

int TARVIK20_200::FillSystemBlock990(DSystemBlock& block)
{
    return FillAlarmBlock(block, AlarmBlockVariant::Tarvik20);
}
