/*
 * Gives the listing its installed picture source and places bitmaps on its pages at a fitting
 * scale.
 */
#include "model/ListingPictures.h"

#include "core/PrintContext.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

ListingPictures* g_installed = nullptr;

} // namespace

ListingPictures& GetListingPictures()
{
    static ListingPictures none;
    // Callers always get an object, so they need no null test.
    return g_installed ? *g_installed : none;
}

ListingPictures* SetListingPictures(ListingPictures* pictures)
{
    // The caller keeps ownership and can put the returned object back later.
    return std::exchange(g_installed, pictures);
}

double FitScale(std::int32_t roomWidth, std::int32_t roomHeight, std::int32_t width, std::int32_t height)
{
    if (roomWidth <= 0 || roomHeight <= 0 || width <= 0 || height <= 0)
        return 0.0;
    // Integer division rounds down: a 100 x 80 picture in a 300 x 200 room gives min(3, 2) = 2.
    const std::int32_t whole = std::min(roomWidth / width, roomHeight / height);
    if (whole >= 1)
        return whole;
    // Reached when one side is too small: 100 x 100 in 50 x 80 gives min(0.5, 0.8) = 0.5.
    return std::min(double(roomWidth) / width, double(roomHeight) / height);
}

bool PrintDibPicture(PrintContext& context, bool ruler, std::span<const std::uint8_t> dib)
{
    // The layout needs only the size: the pixels are converted on the page that shows them.
    const auto layout = ReadDibLayout(dib);
    // The size is cast to signed 32-bit below, so larger values are turned away first.
    if (!layout || layout->width == 0 || layout->height == 0 || layout->width > INT32_MAX || layout->height > INT32_MAX)
        return context.ShouldContinue();
    // The lambda holds the span and not the bytes, so the bitmap must stay alive until it is
    // drawn.
    return context.PrintPicture(ruler, 0, 0, std::int32_t(layout->width), std::int32_t(layout->height),
                                [dib](PrintDevice& device, const PrintRect& target) { device.DrawDib(target, dib); });
}
