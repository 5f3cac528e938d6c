#pragma once

#include <QList>
#include <QRgb>

class QImage;

// The current terminal display's palette as an 8-bit colour table (256 entries, black past the
// display's colours; all black without a terminal).
QList<QRgb> TerminalColorTable();
// An 8-bit image of the given palette indices (row by row) in the display's palette.
QImage PaletteImage(int columns, int rows, const int* indices);
