#pragma once

#include "terminals/ReservedBlockContents.h"

class DBlock;

// Fills a new block numbered 990 with the variant's contents; 1 when it did, 0 for another number.
int FillAlarmBlock(DBlock& block, AlarmBlockVariant variant);
