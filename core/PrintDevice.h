#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// A rectangle in device units.
struct PrintRect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const PrintRect&) const = default;
};

// A font of a print run: the device's "Arial" in the ANSI character set at a height in device
// units and a weight (400 normal, 700 bold).
struct PrintFont
{
    std::int32_t height = 0;
    std::int32_t weight = 400;
};

struct PrintFontMetrics
{
    std::int32_t height = 0;
    std::int32_t externalLeading = 0;
    std::int32_t averageCharWidth = 0;
};

// A terminal screen picture: width x height pixels, rows from the top, each 0x00RRGGBB.
struct PrintImage
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::span<const std::uint32_t> pixels;
};

// Where a tab moves a pen standing at pen: to the first stop at least one blank right of it, or one
// blank on past the last stop, so a tab always leaves a gap. Every device and the line layout use it.
inline std::int32_t NextTabPosition(std::int32_t pen, std::int32_t blankWidth, std::span<const std::int32_t> stops)
{
    for (const std::int32_t stop : stops)
        if (stop >= pen + blankWidth)
            return stop;
    return pen + blankWidth;
}

// A map by text that is looked up with a string_view, without a copy: the print layout's caches of
// what a job measures and draws again and again.
struct PrintTextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class Value>
using PrintTextMap = std::unordered_map<std::string, Value, PrintTextHash, std::equal_to<>>;

// What the print layout draws on: a printer, a preview or plain text. The layout asks it for
// measures and draws only on the page being printed; whoever runs the print job tells the device
// where pages begin and end.
class PrintDevice
{
public:
    virtual ~PrintDevice() = default;

    // The part of a page that may be drawn on.
    virtual PrintRect GetPageRect() const = 0;
    // Device units per inch, vertically: a font of p points is p * this / 72 units high.
    virtual std::int32_t GetVerticalDpi() const = 0;
    virtual PrintFontMetrics GetFontMetrics(const PrintFont& font) = 0;
    // Width of a text without tab characters.
    virtual std::int32_t GetTextWidth(const PrintFont& font, std::string_view text) = 0;
    // Whether the device transfers bitmaps: it then gets lines and pictures; otherwise the
    // document is printed as text.
    virtual bool CanTransferBitmaps() const = 0;

    virtual void StartPage() {}
    virtual void EndPage() {}
    // ANSI text with its top left corner at (x, y); a tab moves the pen as NextTabPosition says,
    // with the font's blank and the tab stops (absolute x positions).
    virtual void DrawText(const PrintFont& font, std::int32_t x, std::int32_t y, std::string_view text,
                          std::span<const std::int32_t> tabStops) = 0;
    virtual void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          std::int32_t penWidth) = 0;
    // The picture stretched into target.
    virtual void DrawImage(const PrintRect& target, const PrintImage& image) = 0;
    // Width and drawing of a text of any letters (a file name), without tab characters. By default
    // it goes through ANSI, where a letter the code page lacks becomes '?'; a device whose fonts
    // have more letters keeps them.
    virtual std::int32_t GetUnicodeTextWidth(const PrintFont& font, std::u16string_view text);
    virtual void DrawUnicodeText(const PrintFont& font, std::int32_t x, std::int32_t y, std::u16string_view text);
    // A packed bitmap stretched into target; nothing for bytes that are no bitmap or an empty target.
    // By default its pixels are drawn as an image; a device that keeps pictures may know the bytes.
    virtual void DrawDib(const PrintRect& target, std::span<const std::uint8_t> dib);
};
