// Feeds arbitrary bytes to the bitmap toolkit as a packed bitmap from outside (a symbol, an image,
// the clipboard): the check must refuse what is no bitmap, and everything it accepts must survive
// every operation, each read and write staying inside the bytes.
#include "platform/DibImage.h"
#include "raster/bitmap/DibToolkit.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PackedDib dib(data, data + size);
    const auto layout = ReadDibLayout(dib);
    if (!layout)
        return 0;
    const int width = int(layout->width), height = int(layout->height);
    if (GetDibWidth(dib) != layout->width || GetDibPaletteSize(dib) != layout->PaletteSize())
        __builtin_trap();

    // A whole crop is the same picture; a part of it keeps depth and table.
    const PackedDib whole = CropDib(dib, 0, 0, width - 1, height - 1);
    if (width > 0 && height > 0 && !CompareDibs(whole, dib))
        __builtin_trap();
    const PackedDib part = CropDib(dib, width / 3, height / 4, width - 2, int(std::int64_t(height) * 2 / 3));
    if (!part.empty() && (!IsValidDib(part) || ReadDibLayout(part)->bitCount != layout->bitCount))
        __builtin_trap();

    // A destination of a sensible size: a bitmap without width may claim any height.
    PackedDib target = CreateDib(std::uint32_t(std::min(width / 2 + 3, 300)), std::uint32_t(std::min(height / 2 + 3, 300)),
                                 layout->bitCount);
    for (int transparent : {0, 1, 7, 16, 999})
        CopyDibRect(target, -1, 2, width, height, dib, width / 5, -2, transparent);
    CopyDibRect(dib, 1, 1, width, height, target, 0, 0, 0);
    CopyDibBits(target, dib);
    SetDibPixel(dib, width - 1, height - 1, 5);
    GetDibPixel(dib, width / 2, height / 2);
    GetDibPixelAddress(dib, width - 1, 0);
    GetDibRowBytes(dib);

    // Through Qt, when the picture is of a size an image can hold.
    if (std::uint64_t(width) * std::uint64_t(height) <= (std::uint64_t(1) << 22)) {
        const QImage image = DibToImage(dib);
        if (width > 0 && height > 0) {
            if (image.isNull() || DibToImage(DibFromImage(image)) != image)
                __builtin_trap();
            QImage window(64, 48, QImage::Format_RGB32);
            QPainter painter(&window);
            PaintDib(painter, QRect(0, 0, 64, 48), dib, QRect(-2, 1, width + 3, height));
            PaintDib(painter, QRect(5, 5, 3, 2), dib, QRect(width / 2, height / 2, 1, 1));
        }
    }
    FillDib(dib, 7);
    return 0;
}
