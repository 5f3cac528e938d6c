/*
 * Turns the current terminal's palette into a Qt colour table and builds indexed images on it,
 * reading the table anew for each image, so that an image keeps the colours of the moment it was
 * made.
 */
#include "uikit/TerminalPalette.h"

#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <QImage>

QList<QRgb> TerminalColorTable()
{
    QList<QRgb> table(256, qRgb(0, 0, 0));
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (!display)
        return table;
    const auto palette = display->GetPalette();
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
        const std::uint32_t colorRef = palette[i];  // red in the low byte
        // 0x000080FF gives red 255, green 128, blue 0.
        table[int(i)] = qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
    }
    return table;
}

QImage PaletteImage(int columns, int rows, const int* indices)
{
    QImage image(columns, rows, QImage::Format_Indexed8);
    image.setColorTable(TerminalColorTable());
    for (int y = 0; y < rows; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < columns; ++x) {
            const int index = indices[y * columns + x];
            // A negative index becomes 0; 256 wraps to 0 and 257 to 1.
            line[x] = uchar(index < 0 ? 0 : index & 0xFF);
        }
    }
    return image;
}
