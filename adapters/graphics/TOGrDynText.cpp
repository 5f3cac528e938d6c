/*
 * Measures a dynamic text and chooses its font for a given rectangle. J-series texts with a fixed
 * font are measured from the box of their character cells, those with a resizable font from the
 * size stored in the font, and ZAV90 texts by the inherited rules. FitFontToRect relies on the
 * same measuring: it puts a font into the object and then asks GetWidth and GetHeight whether the
 * text fits. A change to the measuring therefore also changes which font is chosen.
 */
#include "adapters/graphics/TOGrDynText.h"

#include "core/FontSize.h"
#include "core/Validation.h"
#include "model/DGrDynText.h"
#include "raster/canvas/RasterText.h"
#include "raster/canvas/TextCells.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t kFrame = 10;      // what a frame adds to each axis
constexpr std::int32_t kInset = 5;       // the text's distance from the frame
constexpr std::int64_t kMinCharWidth = 5;
constexpr std::int64_t kMinHeight = 5;
constexpr int kFixedSizeCount = 8;       // the font choices before "Resizable"
constexpr std::uint32_t kUnsetWidth = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kDefaultWidth = 8;
constexpr std::int64_t kMaxExtent = std::numeric_limits<std::int32_t>::max();

// The family is a template argument because the creator table holds plain functions that take only
// the terminal.
template <GrFamily F>
std::unique_ptr<ObjectAdapter> CreateDynText(Terminal& owner)
{
    return std::make_unique<TOGrDynText>(owner, F);
}

std::unique_ptr<ObjectAdapter> CreateDynFontFreeSize(Terminal& owner)
{
    return std::make_unique<TOGrDynFontFreeSize>(owner);
}

const AdapterCreatorRow kDynTextAdapters[] = {
    {"TOGrDynText", &CreateDynText<GrFamily::ZAV90>},
    {"TOGrDynText_J700", &CreateDynText<GrFamily::J700>},
    {"TOGrDynText_J300", &CreateDynText<GrFamily::J300>},
    {"TOGrDynFontFreeSize", &CreateDynFontFreeSize},
};

// Brings a 64-bit size into the range of a signed 32-bit number: -3 becomes 0.
std::uint32_t ToSize(std::int64_t value)
{
    return std::uint32_t(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// False for ZAV90 even if the font is resizable, so that family stays with the inherited rules.
bool TOGrDynText::UsesStoredSize(const DGrDynText& object) const
{
    return IsJSeries() && object.GetFontField().IsResizable();
}

// The box starts at 1, so its right and bottom edges are also its width and height. The measure
// includes a frame, and 10 is taken off each axis where the object has none: 90 becomes 80.
void TOGrDynText::GetTextFieldExtent(const DGrDynText& object, std::int32_t& right, std::int32_t& bottom) const
{
    const DFFont& font = object.GetFontField();
    const int code = GetTerminal().GetFontIndex(FontSize(int(font.GetWidth()), int(font.GetHeight()), font.GetSizeText()));
    // Capped at 32767, so that a huge count can't turn negative as an int.
    const int chars = int(std::min<std::uint32_t>(object.GetCharCount(), std::numeric_limits<std::int16_t>::max()));
    int left = 1;
    int top = 1;
    int r = 0;
    int b = 0;
    // The J300 family measures the frame box its own text field draws.
    if (m_family == GrFamily::J300)
        GetTextFrameBox(left, top, r, b, code, chars, 1, true);
    else
        GetTextBoxRect(left, top, r, b, std::uint8_t(code), chars, 1, true);
    const std::int32_t unframed = object.GetFrame() != 0 ? 0 : kFrame;
    right = r - unframed;
    bottom = b - unframed;
}

std::int32_t TOGrDynText::GetWidth(const DGrDynText& object) const
{
    if (m_family != GrFamily::ZAV90 && !UsesStoredSize(object)) {
        std::int32_t right = 0;
        std::int32_t bottom = 0;
        GetTextFieldExtent(object, right, bottom);
        return right;
    }
    // Only ZAV90 still gets here without a stored size; J-series texts with a fixed font have
    // returned above.
    if (!UsesStoredSize(object))
        return TGrDynTextRules::GetWidth(object);
    // A resizable font that never had a size counts as 8 wide.
    const std::uint32_t width = object.GetFontField().GetWidth();
    // With a frame, a font whose width was never set gives 8 + 10 = 18.
    return std::int32_t(width == kUnsetWidth ? kDefaultWidth : width) + (object.GetFrame() != 0 ? kFrame : 0);
}

std::int32_t TOGrDynText::GetHeight(const DGrDynText& object) const
{
    if (m_family != GrFamily::ZAV90 && !UsesStoredSize(object)) {
        std::int32_t right = 0;
        std::int32_t bottom = 0;
        GetTextFieldExtent(object, right, bottom);
        // Only J700 multiplies by rows: a height of 20 and 3 rows give 60. Zero rows count as a
        // single line, and the product is formed in 64 bits and capped before it is narrowed.
        const std::uint32_t rows = m_family == GrFamily::J700 ? object.GetRowCount() : 0;
        return rows != 0 ? std::int32_t(std::min<std::int64_t>(std::int64_t(bottom) * rows, kMaxExtent)) : bottom;
    }
    if (!UsesStoredSize(object))
        return TGrDynTextRules::GetHeight(object);
    return std::int32_t(object.GetFontField().GetHeight()) + (object.GetFrame() != 0 ? kFrame : 0);
}

std::int32_t TOGrDynText::GetTextInsetX(const DGrDynText& object) const
{
    // Half of kFrame, so the frame's 10 leaves 5 on either side of the text.
    return IsJSeries() && object.GetFrame() != 0 ? kInset : 0;
}

std::int32_t TOGrDynText::GetTextInsetY(const DGrDynText& object) const
{
    return GetTextInsetX(object);
}

void TOGrDynText::FitFontToRect(DGrDynText& object, const GrRect& rect) const
{
    if (!IsJSeries()) {
        TGrDynTextRules::FitFontToRect(object, rect);
        return;
    }
    object.SetX(rect.Left());
    object.SetY(rect.Top());
    DGrDynText::FontField& font = object.GetFontField();
    if (font.IsResizable()) {
        const std::int64_t frame = object.GetFrame() != 0 ? kFrame : 0;
        std::int64_t width = std::int64_t(rect.Width()) - frame;
        std::int64_t height = std::int64_t(rect.Height()) - frame;
        const std::int64_t minWidth = kMinCharWidth * object.GetCharCount();
        // Slanted letters need half the height as extra width. With 4 characters, a frame and a
        // rectangle of 25 by 30, the inner size is 15 by 20 and the least width 20; italic raises
        // the width to 20 + 10 = 30, upright text gets 20.
        if (font.GetItalic() && height > 0)
            width = std::max(width, minWidth + height / 2);
        width = std::max(width, minWidth);
        height = std::max(height, kMinHeight);
        font.SetResizableSize(ToSize(width), ToSize(height));
    } else {
        std::int32_t displayWidth = 0;
        std::int32_t displayHeight = 0;
        GetDisplaySize(displayWidth, displayHeight);
        const bool hasRoom = rect.Width() > 0 && rect.Height() > 0;
        bool fitted = false;
        // Goes from choice 7 down to 0 and stops at the first that fits. If none fits, or the
        // rectangle has no room, the last valid choice tried stays set; if none is valid, the font
        // is left as it was.
        for (int i = kFixedSizeCount - 1; i >= 0 && !fitted; --i) {
            // A separate font, so that a choice the terminal rejects never reaches the object.
            DGrDynText::FontField candidate;
            candidate.SetSize(font.GetSizeChoice(i));
            if (ValidateFont(FontSize(int(candidate.GetWidth()), int(candidate.GetHeight()), candidate.GetSizeText())) !=
                kValid)
                continue;
            font.SetSize(candidate.GetSizeText());
            // Must follow SetSize, because GetWidth measures with the font now in the object.
            const std::int32_t width = GetWidth(object);
            fitted = hasRoom && width <= rect.Width() && GetHeight(object) <= rect.Height() && width <= displayWidth;
        }
    }
    // Comes last for both sorts of font, once position and size are settled.
    KeepOnDisplay(object);
}

void InstallDynTextAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kDynTextAdapters);
}
