#include "model/ListingPictures.h"

#include "core/PrintContext.h"
#include "platform/DibImage.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

ListingPictures* g_installed = nullptr;

// The bitmap as the print device's pixels; a null image for bytes that are no bitmap.
QImage ToRgb32(std::span<const std::uint8_t> dib)
{
    QImage image = DibToImage(dib);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

PrintImage ToPrintImage(const QImage& image)
{
    const std::span<const std::uint32_t> pixels(reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                                std::size_t(image.width()) * std::size_t(image.height()));
    return {image.width(), image.height(), pixels};
}

} // namespace

ListingPictures& GetListingPictures()
{
    static ListingPictures none;
    return g_installed ? *g_installed : none;
}

ListingPictures* SetListingPictures(ListingPictures* pictures)
{
    return std::exchange(g_installed, pictures);
}

double FitScale(std::int32_t roomWidth, std::int32_t roomHeight, std::int32_t width, std::int32_t height)
{
    if (roomWidth <= 0 || roomHeight <= 0 || width <= 0 || height <= 0)
        return 0.0;
    const std::int32_t whole = std::min(roomWidth / width, roomHeight / height);
    if (whole >= 1)
        return whole;
    return std::min(double(roomWidth) / width, double(roomHeight) / height);
}

void DrawDib(PrintDevice& device, const PrintRect& target, std::span<const std::uint8_t> dib)
{
    const QImage image = ToRgb32(dib);
    if (!image.isNull() && target.Width() > 0 && target.Height() > 0)
        device.DrawImage(target, ToPrintImage(image));
}

bool PrintDibPicture(PrintContext& context, bool ruler, std::span<const std::uint8_t> dib)
{
    // The layout needs only the size: the pixels are converted on the page that shows them.
    const auto layout = ReadDibLayout(dib);
    if (!layout || layout->width == 0 || layout->height == 0 || layout->width > INT32_MAX || layout->height > INT32_MAX)
        return context.ShouldContinue();
    return context.PrintPicture(ruler, 0, 0, std::int32_t(layout->width), std::int32_t(layout->height),
                                [dib](PrintDevice& device, const PrintRect& target) { DrawDib(device, target, dib); });
}
