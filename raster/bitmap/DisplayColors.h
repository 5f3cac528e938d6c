#pragma once

#include <cstdint>
#include <span>

// What the frame buffer and the bitmap toolkit ask of the current terminal's display.

// The display mode of the current terminal's display; 0 without a terminal.
int GetDisplayMode();
// True when the current display shows every colour other than 0 and 15 as a checkerboard of those
// two (a display mode other than 0).
bool IsThreeShadeDisplay();

// Copies the current display's colours into the first entries of a bitmap colour table (blue,
// green, red, 0 each); entries beyond the display's colour count are left alone. On a display of
// fewer than 3 colours the project's "Reverse" setting swaps the first two entries. Nothing without
// a current terminal.
void CopyDisplayColorTable(std::span<std::uint8_t> colorTable);

// The current project's "Reverse" setting, as the project level answers it; it installs its source
// for the application's life. Without one the first two colours are never swapped.
using ReverseColorsSource = bool (*)();
void SetReverseColorsSource(ReverseColorsSource source);
