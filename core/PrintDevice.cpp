/*
 * Fallbacks for devices with only ANSI text and pixel images: each converts its input, then calls
 * the device's own virtual method.
 */
#include "core/PrintDevice.h"

#include "platform/DibImage.h"
#include "platform/TextConversion.h"

std::int32_t PrintDevice::GetUnicodeTextWidth(const PrintFont& font, std::u16string_view text)
{
    return GetTextWidth(font, Utf16ToAnsi(text));
}

void PrintDevice::DrawUnicodeText(const PrintFont& font, std::int32_t x, std::int32_t y, std::u16string_view text)
{
    DrawText(font, x, y, Utf16ToAnsi(text), {});
}

void PrintDevice::DrawDib(const PrintRect& target, std::span<const std::uint8_t> dib)
{
    if (target.Width() <= 0 || target.Height() <= 0)
        return;
    const auto layout = ReadDibLayout(dib);
    const std::vector<std::uint32_t> pixels = DibToPixels(dib);
    // The image only borrows the pixels, so the vector must live until DrawImage returns.
    if (layout && !pixels.empty())
        DrawImage(target, {std::int32_t(layout->width), std::int32_t(layout->height), pixels});
}
