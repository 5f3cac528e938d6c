#pragma once

#include "platform/DibLayout.h"

#include <cstdint>
#include <span>

// The off-screen frame buffer of the terminal display: the pixels of one drawing pass, kept as a
// packed bitmap (40-byte header, colour table, rows bottom-up), with the rectangle that drawing has
// changed since the last reset. Pixel (x, y), y = 0 the top line, lies in memory row height - 1 - y.
class TerminalScreen
{
public:
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::uint32_t GetStride() const { return m_stride; }
    // The packed bitmap, for painting and copying; empty when the allocation failed.
    std::span<const std::uint8_t> GetBitmap() const { return m_bitmap; }

    // Inclusive corners; left > right when nothing was drawn since the last reset.
    bool GetDirtyRect(std::uint32_t& left, std::uint32_t& top, std::uint32_t& right, std::uint32_t& bottom) const;
    void ResetDirtyRect();
    // Grows the dirty rectangle to hold the pixel (unsigned comparisons) and sets the modified flag.
    void MarkDirtyRect(std::uint32_t x, std::uint32_t y);
    bool IsModified() const { return m_modified; }

protected:
    TerminalScreen() = default;
    ~TerminalScreen() = default;

    // Makes the bitmap with every byte of its rows set to fill, fills its colour table from the
    // current display and resets the dirty rectangle. A failed allocation leaves a buffer of 0 x 0
    // pixels.
    void InitScreen(std::uint32_t width, std::uint32_t height, unsigned bitCount, std::uint8_t fill = 0);
    std::uint8_t* Row(std::uint32_t y) { return m_bits + std::size_t(m_height - 1 - y) * m_stride; }
    const std::uint8_t* Row(std::uint32_t y) const { return m_bits + std::size_t(m_height - 1 - y) * m_stride; }

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_stride = 0;
    std::uint32_t m_dirtyLeft = 0;
    std::uint32_t m_dirtyTop = 0;
    std::uint32_t m_dirtyRight = 0;
    std::uint32_t m_dirtyBottom = 0;
    PackedDib m_bitmap;
    std::uint8_t* m_bits = nullptr;  // the rows inside m_bitmap
    bool m_modified = false;
    std::uint8_t m_background = 0;
};

// The frame buffer the drawing kits draw into: one byte per pixel, the terminal's colour index.
// Pixels outside the buffer (negative coordinates included) are ignored; filled rectangles are
// clipped to it. On a three-shade display single pixels of any colour but 0 and 15 become a
// checkerboard of those two.
class ColorScreen final : public TerminalScreen
{
public:
    // A cleared buffer. With a current terminal the background value is mapped to the display's
    // colour (two-colour displays: 1 for 0, else 0); without one it is kept as given.
    ColorScreen(std::uint32_t width, std::uint32_t height, std::uint8_t background);

    std::uint8_t GetBackground() const { return m_background; }
    bool IsThreeShade() const { return m_threeShade; }

    void SetPixelOn(int x, int y) { SetPixelColor(x, y, 0); }
    void SetPixelState(int x, int y, bool on) { SetPixelColor(x, y, on ? 0 : 15); }
    void SetPixelOff(int x, int y) { SetPixelState(x, y, false); }
    void SetPixelColor(int x, int y, std::uint8_t colour);
    // The colour index of a pixel; 0 outside the buffer.
    std::uint8_t GetPixelValue(int x, int y) const;

    // Every pixel of the rectangle in the background colour (through SetPixelColor).
    void EraseRect(int x1, int y1, int x2, int y2);
    // Every pixel in the background colour; the dirty rectangle is reset, so nothing reports dirty.
    void ClearScreen();
    // One-pixel lines; nothing at all when an end lies outside the buffer.
    void DrawHLine(int x1, int x2, int y, std::uint8_t colour);
    void DrawVLine(int x, int y1, int y2, std::uint8_t colour);
    // Bands of width pixels around the line: from centre - width / 2, width pixels; none for a width
    // below 1.
    void DrawThickHLine(int x1, int x2, int y, int width, std::uint8_t colour, bool halftone);
    void DrawThickVLine(int x, int y1, int y2, int width, std::uint8_t colour, bool halftone);
    // Clipped fill; with halftone the colour where x + y is even and 0 elsewhere.
    void FillRectColor(int x1, int x2, int y1, int y2, std::uint8_t colour, bool halftone);
    // Copies the w x h rectangle at the top left of an 8-bit bitmap to (x, y), leaving out pixels of
    // the transparent colour, and marks it dirty; only when the rectangle lies wholly inside the
    // buffer (false otherwise, nothing drawn).
    bool PutDib(int x, int y, int w, int h, std::span<const std::uint8_t> dib, int transparent);

private:
    bool Contains(int x, int y) const { return std::uint32_t(x) < m_width && std::uint32_t(y) < m_height; }
    bool NeedsShading(std::uint8_t colour) const { return m_threeShade && colour != 0 && colour != 15; }

    bool m_threeShade = false;  // taken when made: a buffer serves one display
};
