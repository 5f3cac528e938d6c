#include "core/PrintDevice.h"

#include "platform/DibImage.h"

void PrintDevice::DrawDib(const PrintRect& target, std::span<const std::uint8_t> dib)
{
    if (target.Width() <= 0 || target.Height() <= 0)
        return;
    const auto layout = ReadDibLayout(dib);
    const std::vector<std::uint32_t> pixels = DibToPixels(dib);
    if (layout && !pixels.empty())
        DrawImage(target, {std::int32_t(layout->width), std::int32_t(layout->height), pixels});
}
