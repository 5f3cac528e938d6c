#pragma once

#include "terminals/ReservedBlockContents.h"

class DGraphicBlock;
class Terminal;

// Names the block, puts the screen's objects in it, sets its keys and background colour; 1 when
// it did, 0 (and the block untouched) when the block's number is not the screen's. Geometry that
// follows the display is taken from the terminal; the new objects take their defaults from the
// current terminal's adapters.
int FillSystemScreen(Terminal& terminal, DGraphicBlock& block, SystemScreen screen);
