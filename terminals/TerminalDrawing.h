#pragma once

#include <string_view>

class Terminal;
class TerminalPainter;

// What the terminal models ask of the drawing layers above them: the painter of a model's front, by
// its screen painter name, shared among all terminals of that name; and the family kits' settings a
// model selects before its objects are drawn (the code page of a kit's raster glyph sets, the base
// kit's line style). The program installs the drawing layers' answers at start-up. While none are
// installed a terminal has no painter and leaves the kits alone.
class TerminalDrawing
{
public:
    virtual ~TerminalDrawing() = default;

    // The painter of that name for the terminal that asks, with one more use; null for none.
    virtual TerminalPainter* AcquirePainter(std::string_view, const Terminal&) { return nullptr; }
    // One use less of a painter that AcquirePainter gave.
    virtual void ReleasePainter(const TerminalPainter*) {}

    // The J700 family's raster kit, whose glyph sets the J300 kit shares.
    virtual void SelectRasterCodePage(int) {}
    // The base models' kit.
    virtual void SelectBaseCodePage(int) {}
    virtual void ResetBaseLineStyle() {}
};

// The installed answers; ones that give nothing and do nothing while none are installed.
TerminalDrawing& GetTerminalDrawing();
// Installs drawing (null: none) and returns the one installed before (null: none).
TerminalDrawing* SetTerminalDrawing(TerminalDrawing* drawing);
