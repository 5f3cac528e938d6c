#include "adapters/graphics/TOGrDynText.h"

#include "core/FontSize.h"
#include "core/Validation.h"
#include "model/graphics/DGrDynText.h"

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

template <bool JSeries>
std::unique_ptr<TObject> CreateDynText(Terminal& owner)
{
    return std::make_unique<TOGrDynText>(owner, JSeries);
}

std::unique_ptr<TObject> CreateDynFontFreeSize(Terminal& owner)
{
    return std::make_unique<TOGrDynFontFreeSize>(owner);
}

const AdapterCreatorRow kDynTextAdapters[] = {
    {"TOGrDynText", &CreateDynText<false>},
    {"TOGrDynText_J700", &CreateDynText<true>},
    {"TOGrDynText_J300", &CreateDynText<true>},
    {"TOGrDynFontFreeSize", &CreateDynFontFreeSize},
};

std::uint32_t ToSize(std::int64_t value)
{
    return std::uint32_t(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

bool TOGrDynText::UsesStoredSize(const DGrDynText& object) const
{
    return m_jSeries && object.GetFontField().IsResizable();
}

std::int32_t TOGrDynText::GetWidth(const DGrDynText& object) const
{
    if (!UsesStoredSize(object))
        return TGrDynTextRules::GetWidth(object);
    // A resizable font that never had a size counts as 8 wide.
    const std::uint32_t width = object.GetFontField().GetWidth();
    return std::int32_t(width == kUnsetWidth ? kDefaultWidth : width) + (object.GetFrame() != 0 ? kFrame : 0);
}

std::int32_t TOGrDynText::GetHeight(const DGrDynText& object) const
{
    if (!UsesStoredSize(object))
        return TGrDynTextRules::GetHeight(object);
    return std::int32_t(object.GetFontField().GetHeight()) + (object.GetFrame() != 0 ? kFrame : 0);
}

std::int32_t TOGrDynText::GetTextInsetX(const DGrDynText& object) const
{
    return m_jSeries && object.GetFrame() != 0 ? kInset : 0;
}

std::int32_t TOGrDynText::GetTextInsetY(const DGrDynText& object) const
{
    return GetTextInsetX(object);
}

void TOGrDynText::FitFontToRect(DGrDynText& object, const GrRect& rect) const
{
    if (!m_jSeries) {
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
        for (int i = kFixedSizeCount - 1; i >= 0 && !fitted; --i) {
            DGrDynText::FontField candidate;
            candidate.SetSize(font.GetSizeChoice(i));
            if (ValidateFont(FontSize(int(candidate.GetWidth()), int(candidate.GetHeight()), candidate.GetSizeText())) !=
                kValid)
                continue;
            font.SetSize(candidate.GetSizeText());
            const std::int32_t width = GetWidth(object);
            fitted = hasRoom && width <= rect.Width() && GetHeight(object) <= rect.Height() && width <= displayWidth;
        }
    }
    KeepOnDisplay(object);
}

void InstallDynTextAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kDynTextAdapters);
}
