#include "model/SymbolBitmaps.h"

#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/ColorScreen.h"
#include "raster/fonts/GlyphSets.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace {

constexpr std::uint32_t kUnknownSymbolSide = 10;
// The built-in symbols' pictures are our own placeholders: the name's initials in a frame. The
// models' own system screens leave 20 pixels for a symbol at the display's edge; a larger picture
// would be moved inwards when a project is read back.
constexpr std::uint32_t kPlaceholderSide = 20;
constexpr std::size_t kMaxInitials = 3;
// A symbol the library no longer has shows its name in a frame, this many pixels in from its edge.
constexpr std::uint32_t kMissingSymbolBorder = 2;

const TDisplay* CurrentDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// The first character, the first after each separator and the closing run of digits:
// "A_DOWN" gives "AD", "LAMP1" gives "L1".
std::string Initials(std::string_view name)
{
    std::string initials;
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    for (std::size_t i = 0; i < digits; ++i) {
        const bool alnum = std::isalnum(static_cast<unsigned char>(name[i]));
        const bool first = i == 0 || !std::isalnum(static_cast<unsigned char>(name[i - 1]));
        if (alnum && first)
            initials += char(std::toupper(static_cast<unsigned char>(name[i])));
    }
    initials += name.substr(digits);
    return initials.substr(0, kMaxInitials);
}

int Brightness(std::uint32_t colorRef)
{
    return int(colorRef & 0xFF) + int((colorRef >> 8) & 0xFF) + int((colorRef >> 16) & 0xFF);
}

// The colours the current display shows, and which of them is brightest and which darkest.
struct DisplayShades
{
    std::span<const std::uint32_t> palette;
    std::size_t brightest = 0;
    std::size_t darkest = 0;

    // The display colour farthest from the paper.
    std::uint8_t InkOn(std::size_t paper) const
    {
        const int toDark = Brightness(palette[paper]) - Brightness(palette[darkest]);
        const int toBright = Brightness(palette[brightest]) - Brightness(palette[paper]);
        return std::uint8_t(toDark >= toBright ? darkest : brightest);
    }
};

std::optional<DisplayShades> CurrentShades()
{
    const TDisplay* display = CurrentDisplay();
    if (!display)
        return std::nullopt;
    DisplayShades shades;
    shades.palette = display->GetPalette().first(
        std::min<std::size_t>(display->GetPalette().size(), std::size_t(std::max(display->GetColorCount(), 0))));
    if (shades.palette.empty())
        return std::nullopt;
    const auto byBrightness = [&](std::size_t a, std::size_t b) {
        return Brightness(shades.palette[a]) < Brightness(shades.palette[b]);
    };
    for (std::size_t i = 1; i < shades.palette.size(); ++i) {
        shades.darkest = byBrightness(i, shades.darkest) ? i : shades.darkest;
        shades.brightest = byBrightness(shades.brightest, i) ? i : shades.brightest;
    }
    return shades;
}

// Calls plot (x, y) for every pixel of the text's letters in the 6 x 8 cells of the current raster
// code page, the first cell's top-left corner at (0, 0).
template <class Plot>
void ForEachLetterPixel(std::string_view text, Plot plot)
{
    const GlyphSetData& set = GetGlyphSet(kGlyphSet6x8);
    const int codePage = GlyphCodePageIndex(GetRasterCodePage());
    int x = 0;
    for (const char ch : text) {
        if (const std::uint8_t* glyph = GetSetGlyph(kGlyphSet6x8, codePage, std::uint8_t(ch)))
            for (int row = 0; row < set.height; ++row)
                for (int column = 0; column < set.width; ++column)
                    if (glyph[row] & (1u << (set.width - 1 - column)))
                        plot(x + column, row);
        x += set.width;
    }
}

// The placeholder picture in the display's own colours: the paper is the mask colour where the
// symbol has one (so that it shows through as a real symbol's background does), else the
// brightest colour; frame and initials in the display colour farthest from the paper.
PackedDib MakePlaceholder(std::string_view name, int maskColor)
{
    const std::optional<DisplayShades> shades = CurrentShades();
    if (!shades)
        return {};
    PackedDib dib = CreateDib(kPlaceholderSide, kPlaceholderSide, 8);
    if (dib.empty())
        return {};
    const auto layout = ReadDibLayout(dib);
    for (std::size_t i = 0; i < shades->palette.size() && i < layout->colorCount; ++i) {
        std::uint8_t* entry = dib.data() + layout->headerSize + i * layout->entrySize;
        entry[0] = std::uint8_t(shades->palette[i] >> 16);  // blue
        entry[1] = std::uint8_t(shades->palette[i] >> 8);   // green
        entry[2] = std::uint8_t(shades->palette[i]);        // red
    }
    const std::size_t paper =
        maskColor >= 0 && std::size_t(maskColor) < shades->palette.size() ? std::size_t(maskColor) : shades->brightest;
    const std::uint8_t ink = shades->InkOn(paper);

    std::uint8_t* bits = dib.data() + layout->bitsOffset;
    std::fill(bits, bits + layout->ImageSize(), std::uint8_t(paper));
    const int last = int(kPlaceholderSide) - 1;
    for (int i = 0; i <= last; ++i) {
        SetDibPixel(dib, i, 0, ink);
        SetDibPixel(dib, i, last, ink);
        SetDibPixel(dib, 0, i, ink);
        SetDibPixel(dib, last, i, ink);
    }
    const GlyphSetData& set = GetGlyphSet(kGlyphSet6x8);
    const std::string initials = Initials(name);
    const int x = (int(kPlaceholderSide) - int(initials.size()) * set.width) / 2;
    const int y = (int(kPlaceholderSide) - set.height) / 2;
    ForEachLetterPixel(initials, [&](int column, int row) { SetDibPixel(dib, x + column, y + row, ink); });
    return dib;
}

// Our own nearest-neighbour resize: each target pixel takes the source pixel its position falls on
// (source x = x * source width / width, likewise y). The result has 8 bits per pixel and the
// source's colours, whatever the source's depth (1, 4 or 8 bits), so it can be laid on the frame
// buffer. Empty for bytes that are no such bitmap.
PackedDib ResizeNearest(std::span<const std::uint8_t> dib, std::uint32_t width, std::uint32_t height)
{
    const auto from = ReadDibLayout(dib);
    if (!from || from->bitCount == 24 || from->width == 0 || from->height == 0 || width == 0 || height == 0)
        return {};
    PackedDib result = CreateDib(width, height, 8);
    if (result.empty())
        return {};
    const auto to = ReadDibLayout(result);
    for (std::uint32_t i = 0; i < from->colorCount && i < to->colorCount; ++i)
        std::copy_n(dib.data() + from->headerSize + i * from->entrySize, 3,
                    result.data() + to->headerSize + i * to->entrySize);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t sy = std::uint32_t(std::uint64_t(y) * from->height / height);
        const std::uint8_t* source = dib.data() + from->bitsOffset + (from->height - 1 - sy) * from->stride;
        std::uint8_t* target = result.data() + to->bitsOffset + (height - 1 - y) * to->stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t sx = std::uint32_t(std::uint64_t(x) * from->width / width);
            switch (from->bitCount) {
            case 8: target[x] = source[sx]; break;
            case 4: target[x] = std::uint8_t(sx % 2 == 0 ? source[sx / 2] >> 4 : source[sx / 2] & 0x0F); break;
            default: target[x] = std::uint8_t((source[sx / 8] >> (7 - sx % 8)) & 1); break;
            }
        }
    }
    return result;
}

bool FitsScreen(DrawContext& context, int x, int y, std::int64_t w, std::int64_t h)
{
    const ColorScreen* screen = context.GetScreen();
    return screen && x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= std::int64_t(screen->GetWidth()) &&
           y + h <= std::int64_t(screen->GetHeight());
}

// Lays the picture at (x1, y1): scaled into the rectangle when x2 and y2 are both set, else at
// its own size (widened to 8 bits when it has fewer).
bool PlacePicture(DrawContext& context, std::span<const std::uint8_t> dib, std::uint32_t width,
                  std::uint32_t height, int x1, int y1, int x2, int y2, int transparent)
{
    if (x2 != 0 && y2 != 0) {
        const std::int64_t w = std::int64_t(x2) - x1 + 1;
        const std::int64_t h = std::int64_t(y2) - y1 + 1;
        if (!FitsScreen(context, x1, y1, w, h))
            return false;
        const PackedDib scaled = ResizeNearest(dib, std::uint32_t(w), std::uint32_t(h));
        return context.PutDib(x1, y1, int(w), int(h), scaled, transparent);
    }
    if (!FitsScreen(context, x1, y1, width, height))
        return false;
    const auto layout = ReadDibLayout(dib);
    if (layout && layout->bitCount != 8) {
        const PackedDib wide = ResizeNearest(dib, layout->width, layout->height);
        return context.PutDib(x1, y1, int(width), int(height), wide, transparent);
    }
    return context.PutDib(x1, y1, int(width), int(height), dib, transparent);
}

bool IsTwoColourDisplay()
{
    const TDisplay* display = CurrentDisplay();
    return display && display->GetColorCount() == 2;
}

} // namespace

ResourceBitmap::ResourceBitmap(const BuiltInSymbol& symbol) : m_name(symbol.name), m_maskColor(symbol.colorIndex)
{
}

ResourceBitmap* ResourceBitmap::Find(std::string_view name)
{
    const Terminal* terminal = GetCurrentTerminal();
    const BuiltInSymbol* symbol = terminal ? terminal->FindSymbolByName(name) : nullptr;
    if (!symbol)
        return nullptr;
    // One record per entry of a model's table (the tables are static) and display colour count,
    // kept for the run: models that share a table may show it in other colours.
    const TDisplay* display = terminal->GetDisplay();
    static std::map<std::pair<const BuiltInSymbol*, int>, std::unique_ptr<ResourceBitmap>> records;
    std::unique_ptr<ResourceBitmap>& record = records[{symbol, display ? display->GetColorCount() : 0}];
    if (!record)
        record = std::make_unique<ResourceBitmap>(*symbol);
    return record.get();
}

bool ResourceBitmap::Load()
{
    if (m_dib.empty() && m_useCount == 0) {
        const PackedDib picture = MakePlaceholder(m_name, m_maskColor);
        if (picture.empty())
            return false;
        // Adapted to the terminal's screen and colours as a library symbol is.
        DSymbol adapter;
        if (adapter.SetBitmap(picture) != 1 || adapter.GetBitmap().empty())
            return false;
        m_dib = adapter.GetBitmap();
        m_width = GetDibWidth(m_dib);
        m_height = GetDibHeight(m_dib);
        m_useCount = 1;
        return true;
    }
    ++m_useCount;
    return true;
}

bool ResourceBitmap::Release()
{
    if (m_useCount == 0)
        return false;
    --m_useCount;
    return true;
}

std::uint32_t ResourceBitmap::GetWidth()
{
    if (m_width == 0 && Load())
        Release();
    return m_width;
}

std::uint32_t ResourceBitmap::GetHeight()
{
    if (m_height == 0 && Load())
        Release();
    return m_height;
}

bool GetSymbolSize(std::string_view name, std::uint32_t& width, std::uint32_t& height)
{
    width = kUnknownSymbolSide;
    height = kUnknownSymbolSide;
    if (ResourceBitmap* record = ResourceBitmap::Find(name)) {
        // A picture that cannot be made keeps the size of an unknown symbol.
        if (record->GetWidth() != 0 && record->GetHeight() != 0) {
            width = record->GetWidth();
            height = record->GetHeight();
        }
        return true;
    }
    const DSymbolContainer* symbols = GetSymbolContainer();
    if (const DSymbol* symbol = symbols ? symbols->FindByName(name) : nullptr) {
        width = symbol->m_xSize.GetValue();
        height = symbol->m_ySize.GetValue();
    }
    return true;
}

int DrawSymbol(std::string_view name, int x1, int y1, int x2, int y2)
{
    DrawContext* context = GetDrawContext();
    if (!context)
        return 0;
    const bool twoColours = IsTwoColourDisplay();
    if (ResourceBitmap* record = ResourceBitmap::Find(name)) {
        if (!record->Load())
            return 0;
        PlacePicture(*context, record->GetDib(), record->GetWidth(), record->GetHeight(), x1, y1, x2, y2,
                     twoColours ? 0 : record->GetMaskColor());
        return record->Release() ? 1 : 0;
    }
    const DSymbolContainer* symbols = GetSymbolContainer();
    const DSymbol* symbol = symbols ? symbols->FindByName(name) : nullptr;
    // The library's bitmap comes from outside (a project file, a transfer): it passes the bitmap
    // check before it is laid on the screen.
    if (!symbol || !DSymbol::IsSymbolBitmap(symbol->GetBitmap()))
        return 0;
    return PlacePicture(*context, symbol->GetBitmap(), symbol->m_xSize.GetValue(), symbol->m_ySize.GetValue(), x1, y1,
                        x2, y2, twoColours ? 0 : symbol->GetMaskColor())
               ? 1
               : 0;
}

bool IsMissingSymbol(std::string_view name)
{
    if (name.empty() || ResourceBitmap::Find(name))
        return false;
    const DSymbolContainer* symbols = GetSymbolContainer();
    return symbols && !symbols->FindByName(name);
}

void GetMissingSymbolSize(std::string_view name, std::uint32_t& width, std::uint32_t& height)
{
    const GlyphSetData& set = GetGlyphSet(kGlyphSet6x8);
    width = std::uint32_t(name.size() * std::size_t(set.width)) + 2 * kMissingSymbolBorder;
    height = std::uint32_t(set.height) + 2 * kMissingSymbolBorder;
}

void DrawMissingSymbol(std::string_view name, int x1, int y1, int x2, int y2)
{
    const std::optional<DisplayShades> shades = CurrentShades();
    if (!shades || !GetDrawContext())
        return;
    const auto paper = std::uint8_t(shades->brightest);
    const std::uint8_t ink = shades->InkOn(shades->brightest);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            PlotPixel(x, y, x == x1 || x == x2 || y == y1 || y == y2 ? ink : paper);
    const int border = int(kMissingSymbolBorder);
    ForEachLetterPixel(name, [&](int column, int row) {
        const int x = x1 + border + column;
        const int y = y1 + border + row;
        if (x < x2 && y < y2)
            PlotPixel(x, y, ink);
    });
}
