#pragma once

#include "platform/DibLayout.h"

#include <cstdint>
#include <span>

class DGraphicBlock;
class PrintContext;
class Terminal;

// The picture of a terminal model's front, borrowed from its painter, and where the screen lies in
// it; all in picture pixels.
struct FrontPicture
{
    std::span<const std::uint8_t> dib;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
};

// What the printed listing asks of the drawing layers above the model: a graphic block drawn as the
// terminal shows it, and the picture of a model's front. The program installs the answers at
// start-up; while none are installed there is neither picture.
class ListingPictures
{
public:
    virtual ~ListingPictures() = default;

    // The block on the whole display of the current project's terminal; empty when it cannot be made.
    virtual PackedDib RenderBlock(DGraphicBlock&) { return {}; }
    // False when the model has no front painter or the painter no picture.
    virtual bool GetFrontPicture(const Terminal&, FrontPicture&) { return false; }
};

// The installed answers; ones without pictures while none are installed.
ListingPictures& GetListingPictures();
// Installs pictures (null: none) and returns the one installed before (null: none).
ListingPictures* SetListingPictures(ListingPictures* pictures);

// The scale at which a width x height picture fits a room: a whole number where at least 1 fits,
// else the largest fraction that does, so a small page still shows it; 0 only for an empty room or
// picture.
double FitScale(std::int32_t roomWidth, std::int32_t roomHeight, std::int32_t width, std::int32_t height);

// A packed bitmap placed in the flow of a listing (PrintContext::PrintPicture); bytes that are no
// bitmap print nothing. Whether printing goes on.
bool PrintDibPicture(PrintContext& context, bool ruler, std::span<const std::uint8_t> dib);
