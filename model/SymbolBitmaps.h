#pragma once

#include "platform/DibLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

struct BuiltInSymbol;

// The pictures of symbol objects: a built-in symbol of the current terminal model, else the
// project's library symbol of that name.

// The size of the named symbol: a built-in symbol's picture, else the project symbol's "xSize" and
// "ySize", else 10 by 10 (an empty or unknown name). Always true.
bool GetSymbolSize(std::string_view name, std::uint32_t& width, std::uint32_t& height);

// Draws the named symbol into the frame buffer of the current draw context with its top-left
// corner at (x1, y1): at its own size when x2 or y2 is 0, else scaled into (x1, y1)-(x2, y2) by
// nearest-neighbour sampling (each target pixel takes the source pixel its position falls on). On
// a two-colour display colour 0 is transparent, elsewhere the symbol's mask colour. A picture that
// does not fit inside the display, a project symbol whose bitmap fails the bitmap check, and a
// name that is neither built in nor in the project draw nothing. The result: for a built-in symbol
// whether its record was released again, for a project symbol whether it was placed; 0 without a
// draw context or a symbol.
int DrawSymbol(std::string_view name, int x1, int y1, int x2, int y2);

// Whether a symbol name names neither a built-in symbol of the current model nor a symbol of the
// project's library: the library's symbol was deleted or renamed while objects still use it. False
// for the empty name and without a current project.
bool IsMissingSymbol(std::string_view name);
// The place of such a symbol is shown by a placeholder that names it: the name in 6 x 8 cells inside
// a frame with a margin. Its size, and the placeholder drawn into (x1, y1)-(x2, y2), its name cut
// at the frame.
void GetMissingSymbolSize(std::string_view name, std::uint32_t& width, std::uint32_t& height);
void DrawMissingSymbol(std::string_view name, int x1, int y1, int x2, int y2);

// The shared record of one built-in symbol of a terminal model (for one display colour count): its
// picture is made on first use, adapted to the terminal's screen and colours like a library symbol,
// and kept for the run.
class ResourceBitmap
{
public:
    // The record of the current model's built-in symbol of that name; null when there is none.
    static ResourceBitmap* Find(std::string_view name);

    // The first load makes the picture (use count 1); later ones count up. False when it cannot
    // be made.
    bool Load();
    // Counts down; false when the count is already 0.
    bool Release();

    // The picture's size; learnt by one load and release while still unknown.
    std::uint32_t GetWidth();
    std::uint32_t GetHeight();
    const std::string& GetName() const { return m_name; }
    const PackedDib& GetDib() const { return m_dib; }
    // The transparent colour index; -1 for none.
    int GetMaskColor() const { return m_maskColor; }
    int GetUseCount() const { return m_useCount; }

    explicit ResourceBitmap(const BuiltInSymbol& symbol);

private:
    std::string m_name;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    PackedDib m_dib;
    int m_useCount = 0;
    int m_maskColor;
};
