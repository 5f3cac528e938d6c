#pragma once

#include "terminalpicture/TermRect.h"

#include <cstdint>
#include <span>
#include <string_view>

struct LogFont;

// Text metrics of the selected font, in device units.
struct SurfaceTextMetrics
{
    int height = 0;
    int internalLeading = 0;
    int externalLeading = 0;
};

// What a terminal painter draws on: a window, an image or a printed page. The painter works in
// device units; the surface keeps its clip, its font and a stack of saved states.
class PainterSurface
{
public:
    enum class Align { Left, Right, Center };

    virtual ~PainterSurface() = default;

    // Device units per inch, vertically: millimetres and point sizes are measured by it.
    virtual int GetLogPixelsY() const = 0;
    // Saved states hold the clip and the font; Restore takes back the last Save.
    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Takes rect out of the clip until the state is restored.
    virtual void ExcludeClip(const DeviceRect& rect) = 0;
    // Paints the source rectangle of a packed bitmap stretched onto dest; both inclusive, the source's
    // rows counted as the bitmap stores them.
    virtual void PaintPicture(const DeviceRect& dest, std::span<const std::uint8_t> dib,
                              const DeviceRect& source) = 0;
    // Fills rect with a colour (0x00BBGGRR).
    virtual void FillRect(const DeviceRect& rect, std::uint32_t rgb) = 0;
    // The outline of rect in a thin pen of a colour.
    virtual void FrameRect(const DeviceRect& rect, std::uint32_t rgb) = 0;
    // The font for the next texts: height in device units (negative: character height), escapement
    // in tenths of a degree counter-clockwise.
    virtual void SelectFont(const LogFont& font) = 0;
    virtual SurfaceTextMetrics GetTextMetrics() const = 0;
    virtual int GetTextWidth(std::string_view text) const = 0;
    // One line of 8-bit text in a colour (0x00BBGGRR) aligned at (x, y), the top of its cell there
    // along the font's escapement, cut to clip.
    virtual void DrawText(int x, int y, Align align, const DeviceRect& clip, std::uint32_t rgb,
                          std::string_view text) = 0;
};
