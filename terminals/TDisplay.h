#pragma once

#include "terminals/THardware.h"

#include <cstdint>
#include <span>
#include <vector>

// A terminal display: character grid, pixel size and colour palette.
//
// Colours are COLORREF values (red in the low byte, then green, then blue). The bitmap description
// is what the terminal picture is painted with: a 40-byte BITMAPINFOHEADER (8 bits per pixel,
// bottom-up) followed by one blue, green, red, 0 entry per colour.
class TDisplay : public THardware
{
public:
    enum DisplayKind : int { kCharacterDisplay = 1, kGraphicDisplay = 2 };

    // colorCount is 2, 16 or 256 (any count other than 2 and 16 uses the 256-colour table).
    TDisplay(int kind, int columns, int rows, int scale, int pixelWidth, int pixelHeight, int colorCount,
             bool greyPalette = false, bool modelFlag = false);

    int GetKind() const override { return kKindDisplay; }
    virtual int GetDisplayKind() const { return m_displayKind; }

    int GetColorCount() const { return m_colorCount; }
    int GetTextRows() const { return m_rows; }
    int GetTextCols() const { return m_columns; }
    int GetPixelWidth() const { return m_pixelWidth; }
    int GetPixelHeight() const { return m_pixelHeight; }
    int GetScale() const { return m_scale; }
    bool HasGreyPalette() const { return m_greyPalette; }
    bool GetModelFlag() const { return m_modelFlag; }
    // The display mode: the model flag as a value; not 0 on a three-shade display, which shows every
    // colour other than 0 and 15 as a checkerboard of those two.
    int GetDisplayMode() const { return m_modelFlag ? 1 : 0; }

    // The colour of a terminal colour index; 0 (black) for an index outside the palette.
    std::uint32_t GetPaletteColor(int colorIndex) const;
    // One COLORREF per colour index, in place of the system palette object.
    std::span<const std::uint32_t> GetPalette() const { return m_palette; }
    std::span<const std::uint8_t> GetBitmapInfo() const { return m_bitmapInfo; }

    // Models with a second, larger character size set it right after construction.
    void SetLargeTextSize(int columns, int rows);
    bool HasLargeText() const { return m_hasLargeText; }
    int GetLargeTextRows() const { return m_largeTextRows; }
    int GetLargeTextCols() const { return m_largeTextCols; }

private:
    std::int32_t m_colorCount;
    std::int32_t m_displayKind;
    std::int32_t m_rows;
    std::int32_t m_columns;
    std::int32_t m_pixelWidth;
    std::int32_t m_pixelHeight;
    std::int32_t m_scale;  // stored for the painters
    bool m_hasLargeText = false;
    std::int32_t m_largeTextRows = 0;
    std::int32_t m_largeTextCols = 0;
    bool m_greyPalette;
    bool m_modelFlag;  // stored for the painters
    std::vector<std::uint32_t> m_palette;
    std::vector<std::uint8_t> m_bitmapInfo;
};
