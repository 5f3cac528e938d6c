#pragma once

#include <cstdint>

class DBlock;
class TDisplay;

// What the block dialogs ask of the current project and terminal.

// The current project's block of that number; null when none.
DBlock* FindProjectBlock(std::uint32_t number);
// The lowest number no block of the current project has.
std::uint32_t FirstFreeBlockNumber();
// The current terminal's display; null without a terminal.
const TDisplay* CurrentDisplay();
// Whether the display shows graphics.
bool IsGraphicDisplay();
// Whether the display has a large text grid besides its normal one.
bool HasLargeTextGrid();
// Whether the current terminal has an adapter for objects of that type.
bool HasAdapterOfType(std::uint32_t type);
// A number the model reserves for a system block.
bool IsSystemBlockNumber(std::uint32_t number);
// Whether the current project holds 16-bit (multi-language) texts.
bool ProjectHoldsWideTexts();

// The screen-size choice of the block dialogs (0 the normal grid, 1 the large grid, 2 "Report")
// stored into the project's text block of that number: no size of its own without a large grid.
// sharedSideIsReport: a large grid sharing a side with the normal one stores "Report".
void StoreScreenSizeChoice(std::uint32_t number, int choice, bool sharedSideIsReport);

class DTextBlock;
// The screen-size choice that shows a text block's size: 2 "Report", 0 the normal grid, 1 the large
// grid; -1 for another size.
int ScreenSizeChoiceOf(const DTextBlock& block);
