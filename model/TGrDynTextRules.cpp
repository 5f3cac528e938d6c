/*
 * Sizes dynamic-text objects from their font, character count and frame, and runs the reverse
 * search: given a rectangle, it walks the font's size choices from the last to the first and stops
 * at the first that fits. The measuring methods add a frame allowance to the cells, and the
 * fitting methods apply the same allowance, so a fitted font measures as it was tested. Both
 * fitting methods place the object first, choose the font second and move the object back onto the
 * display last, because that move reads the bounds the chosen font produces.
 */
#include "model/TGrDynTextRules.h"

#include "core/AdapterRules.h"
#include "core/FontSize.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"
#include "model/DGrDynText.h"
#include "model/DGrDynTextFixedFont.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTypeDynText = 44;

// What a frame adds to a side: 12 less the font's class on that axis.
std::int32_t FrameAllowance(bool framed, std::uint32_t sizeClass)
{
    // A framed font of class 2 adds 10 pixels and one of class 5 adds 7; a class above 12 would
    // make the allowance negative.
    return framed ? 12 - std::int32_t(sizeClass) : 0;
}

} // namespace

// Without a terminal or display the size is 1 by 1, so a text wider than one pixel fails the
// display test of the fitting methods.
void TGrDynTextRules::GetDisplaySize(std::int32_t& width, std::int32_t& height)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    width = display ? display->GetPixelWidth() : 1;
    height = display ? display->GetPixelHeight() : 1;
}

void TGrDynTextRules::KeepOnDisplay(DGrObject& object)
{
    std::int32_t displayWidth = 0;
    std::int32_t displayHeight = 0;
    GetDisplaySize(displayWidth, displayHeight);
    // The bounds are read once, before any move. With a display 640 wide, an object 60 wide that
    // reaches column 640 is put at X 580.
    const GrRect bounds = object.GetBoundingRect();
    if (bounds.Right() >= displayWidth)
        object.SetX(GrClamp(std::int64_t(displayWidth) - bounds.Width()));
    // Shifts by the overhang instead of setting zero: a left edge at -5 moves X five to the right.
    if (bounds.Left() < 0)
        object.SetX(GrClamp(std::int64_t(object.GetX()) - bounds.Left()));
    if (bounds.Bottom() >= displayHeight)
        object.SetY(GrClamp(std::int64_t(displayHeight) - bounds.Height()));
    if (bounds.Top() < 0)
        object.SetY(GrClamp(std::int64_t(object.GetY()) - bounds.Top()));
}

const TGrDynTextRules* TGrDynTextRules::Current()
{
    if (const auto* rules = AdapterRules<TGrDynTextRules>(FindCurrentAdapter(kTypeDynText)))
        return rules;
    // The base object lives as long as the program, so callers may keep the pointer and must not
    // delete it.
    static const TGrDynTextRules base;
    return CurrentModelHasKind(kTypeDynText) ? &base : nullptr;
}

// Ten characters of a font 8 wide with width class 2 measure 80, or 90 with a frame.
std::int32_t TGrDynTextRules::GetWidth(const DGrDynText& object) const
{
    const DFFont& font = object.GetFontField();
    return std::int32_t(font.GetWidth() * object.GetCharCount()) +
           FrameAllowance(object.GetFrame() != 0, font.GetWidthClass());
}

std::int32_t TGrDynTextRules::GetHeight(const DGrDynText& object) const
{
    const DFFont& font = object.GetFontField();
    return std::int32_t(font.GetHeight()) + FrameAllowance(object.GetFrame() != 0, font.GetHeightClass());
}

// With no current model the font is refused, which makes FitFontToRect reject its candidates and
// end on size choice 0.
int TGrDynTextRules::ValidateFont(const FontSize& font) const
{
    const ModelQueries* model = GetCurrentModel();
    return model ? model->ValidateFontSize(font) : kErrFont;
}

void TGrDynTextRules::FitFontToRect(DGrDynText& object, const GrRect& rect) const
{
    object.SetX(rect.Left());
    object.SetY(rect.Top());
    std::int32_t displayWidth = 0;
    std::int32_t displayHeight = 0;
    GetDisplaySize(displayWidth, displayHeight);
    const bool framed = object.GetFrame() != 0;
    const std::int64_t count = object.GetCharCount();
    DGrDynText::FontField& font = object.GetFontField();
    DGrDynText::FontField candidate;
    bool fitted = false;
    // Counting down finds the largest fitting size only if the size choices are stored in
    // ascending order.
    for (int i = font.GetSizeCount() - 1; i >= 0 && !fitted; --i) {
        candidate.SetSize(font.GetSizeChoice(i));
        const std::int64_t w = candidate.GetWidth();
        const std::int64_t h = candidate.GetHeight();
        // A code other than kValid drops the size, and that includes kValidNoMessage.
        if (ValidateFont(FontSize(int(w), int(h), candidate.GetSizeText())) != kValid)
            continue;
        const std::int64_t allowanceX = FrameAllowance(framed, candidate.GetWidthClass());
        const std::int64_t room = std::int64_t(rect.Width()) - allowanceX;
        const std::int64_t roomY = std::int64_t(rect.Height()) - FrameAllowance(framed, candidate.GetHeightClass());
        // Ten characters 8 wide with allowance 10 in a rectangle 100 wide: the room is 90, the
        // text takes 80, and the total of 90 must also fit the display. Requiring room of at least
        // 1 keeps an empty text from fitting a rectangle the frame already fills.
        fitted = room >= 1 && roomY >= 1 && count * w <= room && h <= roomY && count * w + allowanceX <= displayWidth;
    }
    font.SetSize(fitted ? candidate.GetSizeText() : font.GetSizeChoice(0));
    KeepOnDisplay(object);
}

std::int32_t TGrDynTextRules::GetFixedWidth(const DGrDynTextFixedFont& object) const
{
    const DFFixedFont& font = object.GetFontField();
    return std::int32_t(std::int64_t(font.GetWidth()) * object.GetCharCount()) +
           FrameAllowance(object.GetFrame() != 0, font.GetWidthClass());
}

std::int32_t TGrDynTextRules::GetFixedHeight(const DGrDynTextFixedFont& object) const
{
    const DFFixedFont& font = object.GetFontField();
    // A row count of zero is measured as one row, so the object keeps a height.
    const std::int64_t rows = std::max<std::uint32_t>(object.GetRowCount(), 1);
    return std::int32_t(std::int64_t(font.GetHeight()) * rows) +
           FrameAllowance(object.GetFrame() != 0, font.GetHeightClass());
}

void TGrDynTextRules::FitFixedFontToRect(DGrDynTextFixedFont& object, const GrRect& rect) const
{
    object.SetX(rect.Left());
    object.SetY(rect.Top());
    std::int32_t displayWidth = 0;
    std::int32_t displayHeight = 0;
    GetDisplaySize(displayWidth, displayHeight);
    DGrDynTextFixedFont::FontField& font = object.GetFontField();
    bool fitted = false;
    for (int i = font.GetSizeCount() - 1; i >= 0 && !fitted; --i) {
        DFFixedFont candidate;
        candidate.SetSize(font.GetSizeChoice(i));
        if (!candidate.IsValid())
            continue;
        // The candidate goes into the object itself because GetFixedWidth and GetFixedHeight read
        // the object's font. When nothing fits, the last accepted size tried therefore stays set;
        // when no size is accepted, the previous font stays.
        font.SetSize(candidate.GetSizeText());
        const std::int32_t width = GetFixedWidth(object);
        fitted = rect.Width() > 0 && width <= rect.Width() && GetFixedHeight(object) <= rect.Height() &&
                 width <= displayWidth;
    }
    KeepOnDisplay(object);
}
