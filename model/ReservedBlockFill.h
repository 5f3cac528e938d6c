#pragma once

class DBlock;
class Terminal;

// Builds the contents the model names for a new reserved block (terminals/ReservedBlockContents.h)
// into it: the alarm block or system screen of its kind and number. 1 when it did, 0 when the
// model names nothing for the block.
int FillReservedBlock(Terminal& terminal, DBlock& block);
