/*
 * Checks the conversions between packed bitmaps, Qt images and plain pixel arrays, and the
 * painting of a bitmap through a QPainter. A small hand-built bitmap with known colours feeds the
 * reading and painting tests, while images made in Qt go to a bitmap and back in the other
 * direction. Bitmap rows lie bottom first in memory and image rows top first, so the expected
 * colours also prove that rows are flipped. Empty, truncated and out-of-range input must give a
 * null or empty result, or zero from painting.
 */
#include "platform/DibImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A 3 x 2, 8-bit bitmap whose colour table holds red (1), green (2) and blue (3) in 4 entries.
PackedDib SmallBitmap()
{
    PackedDib dib = CreateDib(3, 2, 8);
    WriteLe32(dib.data() + 32, 4);  // colours used
    // Cuts the 256-entry table (1024 bytes) after the 40-byte header down to 4 entries (16 bytes),
    // to agree with the count just written; the pixels then start at 40 + 16 = 56.
    dib.erase(dib.begin() + 40 + 16, dib.begin() + 40 + 1024);
    // Entries are stored as blue, green, red, zero, so a little-endian 0xRRGGBB value gives that
    // order.
    WriteLe32(dib.data() + 40 + 4, 0xFF0000);
    WriteLe32(dib.data() + 40 + 8, 0x00FF00);
    WriteLe32(dib.data() + 40 + 12, 0x0000FF);
    std::uint8_t* bits = dib.data() + 56;
    const std::uint8_t bottom[] = {3, 200, 0}, top[] = {1, 2, 3};  // 200 lies beyond the table
    std::copy(std::begin(bottom), std::end(bottom), bits);
    // Each row of 3 bytes is padded to a multiple of 4, so the second row starts 4 bytes on.
    std::copy(std::begin(top), std::end(top), bits + 4);
    return dib;
}

TEST(DibImage, BitmapsBecomeImagesTopRowFirst)
{
    const QImage image = DibToImage(SmallBitmap());
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));  // an index beyond the table shows black
    EXPECT_TRUE(DibToImage({}).isNull());
    PackedDib broken = SmallBitmap();
    // The full bitmap has 56 + 2 * 4 = 64 bytes; 60 leaves the second row out.
    broken.resize(60);
    EXPECT_TRUE(DibToImage(broken).isNull());
    // The same pixels without Qt, in the same order.
    EXPECT_EQ(DibToPixels(SmallBitmap()),
              (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFF000000, 0xFF000000}));
    EXPECT_TRUE(DibToPixels({}).empty());
    EXPECT_TRUE(DibToPixels(broken).empty());
}

TEST(DibImage, ImagesBecomeBitmapsOfTheirDepth)
{
    QImage indexed(5, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(10, 20, 30), qRgb(255, 255, 255)});
    QImage mono(9, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    QImage colour(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            if (x < 5 && y < 3)
                indexed.setPixel(x, y, uint((x + y) % 3));
            if (x < 4 && y < 4)
                colour.setPixel(x, y, qRgb(x * 60, y * 60, 7));
        }
    // The ninth pixel of a row lies in its second byte, so this reaches past the first 8 bits.
    mono.setPixel(8, 1, 1);
    const struct
    {
        const char* name;
        QImage image;
        unsigned depth;
    } cases[] = {{"indexed", indexed, 8}, {"monochrome", mono, 1}, {"colour", colour, 24}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const PackedDib dib = DibFromImage(row.image);
        const auto layout = ReadDibLayout(dib);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->bitCount, row.depth);
        // RGB32 gives all depths one form to compare in, with alpha 0xFF as in the pixel array.
        const QImage expected = row.image.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(DibToImage(dib), expected);
        const std::vector<std::uint32_t> pixels = DibToPixels(dib);
        // Must hold before the loop below indexes the array.
        ASSERT_EQ(pixels.size(), std::size_t(expected.width() * expected.height()));
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                EXPECT_EQ(pixels[std::size_t(y * expected.width() + x)], expected.pixel(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(DibFromImage(QImage()).empty());
}

TEST(DibImage, PaintingStretchesEachPixelToABlock)
{
    QImage target(16, 10, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&target);
        // The whole bitmap at zoom 4, 1 pixel from the left: source rows counted from the bottom.
        EXPECT_EQ(PaintDib(painter, QRect(1, 0, 12, 8), SmallBitmap(), QRect(0, 0, 3, 2)), 2);
        // Only the top row (memory row 1), at zoom 1, below.
        EXPECT_EQ(PaintDib(painter, QRect(0, 9, 3, 1), SmallBitmap(), QRect(0, 1, 3, 1)), 1);
        EXPECT_EQ(PaintDib(painter, QRect(0, 0, 4, 4), {}, QRect(0, 0, 1, 1)), 0);
        // The source lies wholly outside the 3 x 2 bitmap, so no row is painted.
        EXPECT_EQ(PaintDib(painter, QRect(0, 0, 4, 4), SmallBitmap(), QRect(5, 5, 1, 1)), 0);
    }
    EXPECT_EQ(target.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(target.pixel(1, 0), qRgb(255, 0, 0));
    // At zoom 4 from x = 1, the first source pixel covers x 1 to 4 and y 0 to 3.
    EXPECT_EQ(target.pixel(4, 3), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(5, 0), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(12, 7), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(1, 4), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(13, 0), qRgb(1, 2, 3));
    EXPECT_EQ(target.pixel(0, 8), qRgb(1, 2, 3));
    EXPECT_EQ(target.pixel(0, 9), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(2, 9), qRgb(0, 0, 255));

    // A source reaching beyond the bitmap is cut, and the destination with it.
    QImage cut(8, 8, QImage::Format_RGB32);
    cut.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&cut);
        // Of source columns 2 and 3 only column 2 exists, so at zoom 4 just the left 4 of 8 target
        // columns are painted.
        EXPECT_EQ(PaintDib(painter, QRect(0, 0, 8, 8), SmallBitmap(), QRect(2, 0, 2, 2)), 2);
    }
    EXPECT_EQ(cut.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(cut.pixel(3, 7), qRgb(0, 0, 0));
    EXPECT_EQ(cut.pixel(4, 0), qRgb(1, 2, 3));
}

} // namespace
