/*
 * Looks up the current terminal's display anew on each call, so a change of terminal shows at the
 * next call. Without one, the mode reads 0 and colour tables stay untouched. The only state kept
 * is the installed reverse source.
 */
#include "raster/bitmap/DisplayColors.h"

#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

ReverseColorsSource g_reverseSource = nullptr;

const TDisplay* CurrentDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

int GetDisplayMode()
{
    const TDisplay* display = CurrentDisplay();
    return display ? display->GetDisplayMode() : 0;
}

bool IsThreeShadeDisplay()
{
    return GetDisplayMode() != 0;
}

void CopyDisplayColorTable(std::span<std::uint8_t> colorTable)
{
    const TDisplay* display = CurrentDisplay();
    if (!display)
        return;
    // Only whole 4-byte entries are written: a 10-byte table takes at most 2.
    const int count = std::min<int>(display->GetColorCount(), int(colorTable.size() / 4));
    const bool reverse = display->GetColorCount() < 3 && g_reverseSource && g_reverseSource();
    for (int i = 0; i < count; ++i) {
        const int source = reverse && i < 2 ? 1 - i : i;
        const std::uint32_t color = display->GetPaletteColor(source);  // red in the low byte
        std::uint8_t* entry = colorTable.data() + 4 * i;
        // The table wants blue first: 0x112233 is stored as 11, 22, 33, 0 (hex).
        entry[0] = std::uint8_t(color >> 16);
        entry[1] = std::uint8_t(color >> 8);
        entry[2] = std::uint8_t(color);
        entry[3] = 0;
    }
}

void SetReverseColorsSource(ReverseColorsSource source)
{
    g_reverseSource = source;
}
