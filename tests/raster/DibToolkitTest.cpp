/*
 * Exercises the packed bitmap toolkit, where one byte vector holds the header, the colour table
 * and the pixel rows, stored bottom line first. The tests make a bitmap, change it by pixel, fill,
 * copy or crop, then check either raw bytes at computed offsets or the picture as text. Pattern
 * supplies sources whose pixels reveal where they came from, and Pixels turns a result into a
 * string to compare. Where a display matters, a terminal is made current first, since fills and
 * copies then render colours differently. The saving tests write into a folder that their fixture
 * creates and removes around each test.
 */
#include "tests/raster/RasterTestSupport.h"

#include "raster/bitmap/DibToolkit.h"
#include "tests/support/TestFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

using DibTest = CanvasTest;

// A folder of the test's own, removed afterwards.
class SavedDibTest : public DibTest
{
protected:
    void SetUp() override
    {
        DibTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process reuse the name one after another, which works because
        // TearDown removes the folder each time.
        m_folder = fs::temp_directory_path() / ("hmi-dib-test-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Removing entries needs write and search rights on the folder itself, so the owner's
        // rights are added back first. A read-only file inside does not stop the removal.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
        DibTest::TearDown();
    }

    fs::path m_folder;
};

TEST_F(DibTest, MadeBitmapsHaveTheirDepthTableAndRows)
{
    const PackedDib dib = CreateDib(10, 2, 8);
    EXPECT_EQ(GetDibWidth(dib), 10u);
    EXPECT_EQ(GetDibHeight(dib), 2u);
    EXPECT_EQ(GetDibPaletteSize(dib), 1024u);
    EXPECT_EQ(FindDibBits(dib), 40u + 1024u);
    // Rows are padded to 4 bytes: 10 pixels of 8 bits take 10 bytes, so the stride is 12 and two
    // rows take 24. GetDibRowBytes gives the 10 bytes without the padding.
    EXPECT_EQ(ReadDibLayout(dib)->stride, 12u);
    EXPECT_EQ(dib.size(), 40u + 1024u + 24u);
    EXPECT_EQ(GetDibRowBytes(dib), 10u);

    // A requested depth goes up to the next of 1, 4, 8 and 24, so 2 makes 4 and 9 makes 24. The
    // ends are special: 0 makes 1, and 32 makes 4 rather than 24.
    const std::pair<unsigned, unsigned> depths[] = {{0, 1}, {1, 1}, {2, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 24}, {24, 24}, {32, 4}};
    for (auto [requested, made] : depths) {
        const PackedDib made_ = CreateDib(3, 1, requested);
        EXPECT_EQ(ReadDibLayout(made_)->bitCount, made) << requested;
    }
    EXPECT_EQ(GetDibNumColors(CreateDib(3, 1, 24)), 0u);
    EXPECT_EQ(GetDibRowBytes(CreateDib(3, 1, 4)), 2u);
    // This width does not fit a signed 32-bit header field; the failure shows as an empty bitmap.
    EXPECT_TRUE(CreateDib(0x80000000u, 1, 8).empty());
}

TEST_F(DibTest, OnlyBitmapsThatPassTheCheckAreUsed)
{
    const PackedDib good = CreateDib(5, 3, 4);
    PackedDib core(12 + 3 * 2 + 4 * 2, 0);  // a 12-byte header, 1 bit, 2 x 2
    // In the 12-byte header, width, height, planes and depth are 16-bit fields at offsets 4, 6, 8
    // and 10. Its colour table entries have 3 bytes, hence 6 bytes for two colours.
    WriteLe32(core.data(), 12);
    WriteLe16(core.data() + 4, 2);
    WriteLe16(core.data() + 6, 2);
    WriteLe16(core.data() + 8, 1);
    WriteLe16(core.data() + 10, 1);
    EXPECT_TRUE(IsValidDib(good));
    EXPECT_TRUE(IsValidDib(core));
    EXPECT_EQ(GetDibPaletteSize(core), 6u);

    // Each case starts from a fresh copy of the good bitmap, so a single change is what makes it
    // invalid. The good one has 40 + 16 * 4 + 3 * 4 = 116 bytes, with no spare byte at the end.
    const auto broken = [&](auto change) {
        PackedDib dib = good;
        change(dib);
        return dib;
    };
    // The offsets are those of the 40-byte header: 4 width, 8 height, 14 depth, 32 number of
    // colours used. The huge values would overflow a size computed in 32 bits: 0x7FFFFFFF rows of
    // 4 bytes wrap to 0xFFFFFFFC.
    const struct
    {
        const char* name;
        PackedDib dib;
    } bad[] = {
        {"empty", {}},
        {"header of 20 bytes", broken([](PackedDib& d) { WriteLe32(d.data(), 20); })},
        {"depth 16", broken([](PackedDib& d) { WriteLe16(d.data() + 14, 16); })},
        {"depth 0", broken([](PackedDib& d) { WriteLe16(d.data() + 14, 0); })},
        {"top-down rows", broken([](PackedDib& d) { WriteLe32(d.data() + 8, std::uint32_t(-3)); })},
        {"negative width", broken([](PackedDib& d) { WriteLe32(d.data() + 4, std::uint32_t(-5)); })},
        {"one byte short", broken([](PackedDib& d) { d.pop_back(); })},
        {"huge colour table", broken([](PackedDib& d) { WriteLe32(d.data() + 32, 0xFFFFFFFFu); })},
        {"huge height", broken([](PackedDib& d) { WriteLe32(d.data() + 8, 0x7FFFFFFFu); })},
        {"truncated header", PackedDib(good.begin(), good.begin() + 30)},
    };
    for (const auto& row : bad) {
        SCOPED_TRACE(row.name);
        PackedDib dib = row.dib;
        EXPECT_FALSE(IsValidDib(dib));
        EXPECT_EQ(GetDibWidth(dib), 0u);
        SetDibPixel(dib, 0, 0, 1);
        FillDib(dib, 3);
        EXPECT_EQ(dib, row.dib);  // nothing is written into bytes that are no bitmap
        EXPECT_TRUE(CropDib(dib, 0, 0, 1, 1).empty());
        // An invalid bitmap does not even equal itself, so a false result does not prove that the
        // pixels differ.
        EXPECT_FALSE(CompareDibs(dib, dib));
    }
}

TEST_F(DibTest, PixelsOfEveryDepth)
{
    PackedDib dib4 = CreateDib(6, 2, 4);
    const std::size_t topRow = FindDibBits(dib4) + 4;  // memory row 1 of stride 4
    // The neighbouring pixel 2 gets a value first, so that a write to pixel 3 that touched the
    // whole byte would show.
    dib4[topRow + 1] = 0xA0;
    SetDibPixel(dib4, 3, 0, 5);
    EXPECT_EQ(dib4[topRow + 1], 0xA5);  // only the low nibble of byte 1
    EXPECT_EQ(GetDibPixel(dib4, 2, 0), 0xA);
    EXPECT_EQ(GetDibPixel(dib4, 3, 0), 5);
    EXPECT_EQ(GetDibPixelAddress(dib4, 3, 0), topRow + 1);
    // Column 6 is just past the width. Offset 0 can mean "no such pixel" because the header lies
    // there.
    EXPECT_EQ(GetDibPixelAddress(dib4, 6, 0), 0u);

    PackedDib dib1 = CreateDib(10, 1, 1);
    SetDibPixel(dib1, 9, 0, 7);
    SetDibPixel(dib1, 0, 0, 1);
    SetDibPixel(dib1, 0, 0, 0);
    // The highest bit is the leftmost pixel, so pixel 9 is bit 6 of byte 1, which is 0x40. Colour
    // 7 is stored as a single set bit and reads back as 1.
    EXPECT_EQ(dib1[FindDibBits(dib1) + 1], 0x40);
    EXPECT_EQ(GetDibPixel(dib1, 9, 0), 1);
    EXPECT_EQ(GetDibPixel(dib1, 0, 0), 0);

    PackedDib dib8 = CreateDib(3, 3, 8);
    SetDibPixel(dib8, 2, 2, 200);
    SetDibPixel(dib8, -1, 0, 9);
    SetDibPixel(dib8, 3, 0, 9);
    EXPECT_EQ(dib8[FindDibBits(dib8) + 2], 200);  // the bottom line is the first memory row
    EXPECT_EQ(GetDibPixel(dib8, 2, 2), 200);
    // A read outside the bitmap gives 0, which a caller cannot tell from a pixel of colour 0.
    EXPECT_EQ(GetDibPixel(dib8, 5, 5), 0);
}

TEST_F(DibTest, FillsUseTheDepthsByteAndTheThirdShadesCheckerboard)
{
    struct FillCase
    {
        // The byte repeats the colour across its pixels: at 4 bits colour 3 becomes 0x33, at 1 bit
        // colour 1 becomes 0xFF. At 8 and 24 bits the colour is the byte itself.
        unsigned depth;
        std::uint8_t colour, byte;
    } const cases[] = {{1, 1, 0xFF}, {1, 0, 0}, {4, 3, 0x33}, {8, 200, 200}, {24, 7, 7}};
    for (const FillCase& row : cases) {
        SCOPED_TRACE(row.depth);
        PackedDib dib = CreateDib(4, 2, row.depth);
        FillDib(dib, row.colour);
        // The loop runs to the end of the vector, so the padding bytes of each row must be filled
        // too.
        for (std::size_t i = FindDibBits(dib); i < dib.size(); ++i)
            EXPECT_EQ(dib[i], row.byte);
    }
    DisplayTerminal terminal(16, 16, 16, true);
    const ScopedCurrentTerminal current(&terminal);
    PackedDib dib = CreateDib(4, 2, 8);
    FillDib(dib, 7);
    const std::size_t bits = FindDibBits(dib);
    // The bytes are in memory order, bottom line first: 0, 15, 0, 15 is y 1 and 15, 0, 15, 0 is y
    // 0. The phase shifts by one pixel from line to line.
    EXPECT_EQ(PackedDib(dib.begin() + std::ptrdiff_t(bits), dib.end()), (PackedDib{0, 15, 0, 15, 15, 0, 15, 0}));
}

PackedDib Pattern(unsigned depth, std::uint32_t width, std::uint32_t height)
{
    // Each line starts 3 colours further on, so a wrong row shows as well as a wrong column. A 4 x
    // 2 bitmap reads 0123/3456/ at 8 bits and 0101/1010/ at 1 bit.
    PackedDib dib = CreateDib(width, height, depth);
    const int colours = depth == 1 ? 2 : depth == 4 ? 16 : 256;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            SetDibPixel(dib, int(x), int(y), std::uint8_t((x + 3 * y) % std::uint32_t(colours)));
    return dib;
}

std::string Pixels(const PackedDib& dib)
{
    std::string text;
    for (std::uint32_t y = 0; y < GetDibHeight(dib); ++y) {
        // Colours are shown modulo 16, so 8-bit colours above 15 share digits with lower ones: 200
        // shows as 8.
        for (std::uint32_t x = 0; x < GetDibWidth(dib); ++x)
            text += "0123456789abcdef"[GetDibPixel(dib, int(x), int(y)) % 16];
        text += '/';
    }
    return text;
}

TEST_F(DibTest, RectanglesCopyBetweenBitmapsOfOneDepthClippedToBoth)
{
    struct CopyCase
    {
        const char* name;
        unsigned depth;
        // A transparent value that no pixel of the depth can have, such as 999, 16 at 4 bits or 5
        // at 1 bit, makes the copy opaque.
        int dx, dy, w, h, sx, sy, transparent;
        const char* result;  // the 6 x 3 destination, filled with colour 1 before
    } const cases[] = {
        {"8 bits", 8, 1, 0, 3, 2, 0, 0, 999, "101211/134511/111111/"},
        {"8 bits, transparent 4", 8, 1, 0, 3, 2, 0, 0, 4, "101211/131511/111111/"},
        {"4 bits, odd to even", 4, 2, 1, 3, 1, 1, 0, 2, "111111/111131/111111/"},
        {"4 bits, 16 copies all", 4, 0, 0, 2, 1, 1, 1, 16, "451111/111111/111111/"},
        {"1 bit, transparent 0 lays set bits", 1, 0, 0, 6, 1, 0, 0, 0, "111111/111111/111111/"},
        {"1 bit, transparent 1 lays clear bits", 1, 0, 0, 6, 1, 0, 0, 1, "010111/111111/111111/"},
        {"1 bit, copies all", 1, 0, 2, 6, 1, 0, 1, 5, "111111/111111/101011/"},
        {"cut to both bitmaps", 8, 4, 2, 10, 10, -1, 0, 999, "111111/111111/111110/"},
        {"nothing inside", 8, 6, 0, 2, 2, 0, 0, 999, "111111/111111/111111/"},
        {"negative size", 8, 0, 0, -2, 2, 0, 0, 999, "111111/111111/111111/"},
    };
    // Clipping moves both rectangles together. In "cut to both bitmaps" source column -1 would
    // land on x 4 and is dropped, source column 0 lands on x 5, and x 6 is outside, so a single 0
    // appears.
    for (const CopyCase& row : cases) {
        SCOPED_TRACE(row.name);
        PackedDib dest = CreateDib(6, 3, row.depth);
        FillDib(dest, 1);
        const PackedDib source = Pattern(row.depth, 4, 2);
        // The result is 0 even when clipping leaves nothing to copy, so it does not tell whether
        // any pixel changed.
        EXPECT_EQ(CopyDibRect(dest, row.dx, row.dy, row.w, row.h, source, row.sx, row.sy, row.transparent), 0);
        EXPECT_EQ(Pixels(dest), row.result);
    }

    PackedDib dest4 = CreateDib(4, 2, 4);
    const PackedDib source8 = Pattern(8, 4, 2), source24 = CreateDib(4, 2, 24);
    CopyDibRect(dest4, 0, 0, 4, 2, source8, 0, 0, 999);
    PackedDib dest24 = CreateDib(4, 2, 24);
    FillDib(dest24, 9);
    CopyDibRect(dest24, 0, 0, 4, 2, source24, 0, 0, 999);
    EXPECT_EQ(Pixels(dest4), "0000/0000/");  // another depth: nothing
    EXPECT_EQ(dest24[FindDibBits(dest24)], 9);  // 24 bits are never copied

    DisplayTerminal terminal(16, 16, 16, true);
    const ScopedCurrentTerminal current(&terminal);
    PackedDib dest = CreateDib(4, 1, 8);
    CopyDibRect(dest, 0, 0, 4, 1, Pattern(8, 4, 1), 0, 0, 999);
    EXPECT_EQ(Pixels(dest), "0777/");  // a third shade on a three-shade display
}

TEST_F(DibTest, ComparisonsLookAtPixelsOnly)
{
    const PackedDib a = Pattern(4, 5, 3);
    PackedDib b = a;
    EXPECT_TRUE(CompareDibs(a, b));
    // Five 4-bit pixels fill two and a half bytes, so the low half of byte 2 belongs to no pixel.
    b[FindDibBits(b) + 2] |= 0x0F;  // the padding nibble of the bottom row
    b[41] = 0x77;                     // the colour table
    EXPECT_TRUE(CompareDibs(a, b));
    SetDibPixel(b, 4, 0, 9);  // the top row
    EXPECT_FALSE(CompareDibs(a, b));
    EXPECT_FALSE(CompareDibs(a, Pattern(8, 5, 3)));
    EXPECT_FALSE(CompareDibs(a, Pattern(4, 5, 2)));
    // Valid bitmaps without any pixels are equal, unlike invalid ones.
    EXPECT_TRUE(CompareDibs(CreateDib(0, 3, 8), CreateDib(0, 3, 8)));

    PackedDib copy = CreateDib(5, 3, 4);
    CopyDibBits(copy, a);
    EXPECT_TRUE(CompareDibs(copy, a));
    PackedDib other = CreateDib(9, 3, 4);
    CopyDibBits(other, a);  // another image size: nothing
    EXPECT_EQ(Pixels(other), "000000000/000000000/000000000/");
}

TEST_F(DibTest, CropsKeepDepthAndColourTable)
{
    const PackedDib big = Pattern(8, 20, 20);
    // The last two arguments are the right and bottom edges, inclusive, not a size. Here 1000 is
    // cut to 19, and columns 5 to 19 make a width of 15.
    const PackedDib cropped = CropDib(big, 5, 5, 1000, 1000);
    EXPECT_EQ(GetDibWidth(cropped), 15u);
    EXPECT_EQ(GetDibHeight(cropped), 15u);
    for (int y : {0, 7, 14})
        for (int x : {0, 9, 14})
            EXPECT_EQ(GetDibPixel(cropped, x, y), GetDibPixel(big, x + 5, y + 5));

    PackedDib small = Pattern(4, 7, 3);
    small[40] = 0x12;  // colour table entry 0
    // Columns 1 to 3 of rows 1 and 2 hold 1 + 3 = 4, 5, 6 and 1 + 6 = 7, 8, 9. The odd start means
    // that the pixels must move by half a byte.
    const PackedDib odd = CropDib(small, 1, 1, 3, 2);  // starts inside a byte
    EXPECT_EQ(Pixels(odd), "456/789/");
    EXPECT_EQ(odd[40], 0x12);
    EXPECT_EQ(ReadDibLayout(odd)->bitCount, 4u);
    // The left and top edges are cut to 0 and the right and bottom edges include column 0 and row
    // 0, which leaves one pixel.
    EXPECT_EQ(Pixels(CropDib(small, -3, -3, 0, 0)), "0/");
    // A right edge of 3 left of the left edge 4 gives an empty bitmap, as does a start beyond the
    // last column, 6.
    EXPECT_TRUE(CropDib(small, 4, 0, 3, 2).empty());
    EXPECT_TRUE(CropDib(small, 7, 0, 9, 2).empty());
}

TEST_F(SavedDibTest, SavedBitmapsAreWindowsBmpFiles)
{
    PackedDib dib = CreateDib(2, 2, 8);
    WriteLe32(dib.data() + 40 + 4 * 1, 0x00FF0000);  // entry 1: red
    WriteLe32(dib.data() + 40 + 4 * 2, 0x0000FF00);  // entry 2: green
    SetDibPixel(dib, 0, 0, 1);
    SetDibPixel(dib, 1, 1, 2);
    const fs::path path = m_folder / "two.bmp";
    ASSERT_EQ(SaveDib(dib, path.string()), kSaveDibOk);
    const std::string file = ReadFile(path);
    EXPECT_EQ(file.size(), 14u + 40 + 1024 + 8);
    // Offset 10 of the file header holds the start of the pixels: 14 + 40 + 1024 = 1078.
    EXPECT_EQ(ReadLe32(reinterpret_cast<const std::uint8_t*>(file.data()) + 10), 1078u);
    EXPECT_EQ(file, ReadFile(fs::path(HMI_TEST_DATA_DIR) / "render" / "dib-2x2.bmp"));

    // A 12-byte header gets a 40-byte one; the 3-byte table entries become 4 bytes.
    PackedDib core(12 + 2 * 3 + 2 * 4, 0);
    WriteLe32(core.data(), 12);
    WriteLe16(core.data() + 4, 2);
    WriteLe16(core.data() + 6, 2);
    WriteLe16(core.data() + 8, 1);
    WriteLe16(core.data() + 10, 1);
    core[12 + 3] = 0xFF;  // entry 1: blue
    core[12 + 6] = 0x80;  // bottom row: the left pixel set
    ASSERT_EQ(SaveDib(core, (m_folder / "core.bmp").string()), kSaveDibOk);
    const std::string widened = ReadFile(m_folder / "core.bmp");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(widened.data());
    // This must stop the test on a wrong size, since the reads below reach byte 62 of the file.
    ASSERT_EQ(widened.size(), 14u + 40 + 8 + 8);
    EXPECT_EQ(ReadLe32(bytes + 2), 70u);
    EXPECT_EQ(ReadLe32(bytes + 10), 62u);
    EXPECT_EQ(ReadLe32(bytes + 14), 40u);
    EXPECT_EQ(ReadLe32(bytes + 14 + 20), 8u);  // image size
    // The table starts at 54 = 14 + 40, so the widened entry 1 is at 58. Blue is its lowest byte
    // and the added fourth byte is 0.
    EXPECT_EQ(ReadLe32(bytes + 54 + 4), 0xFFu);
    EXPECT_EQ(bytes[62], 0x80);
}

TEST_F(SavedDibTest, AFailedSaveLeavesTheOldFileAndSaysWhy)
{
    const fs::path path = m_folder / "kept.bmp";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file becomes read-only.
    std::ofstream(path, std::ios::binary) << "old picture";
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(SaveDib(CreateDib(2, 2, 8), path.string()), kSaveDibWriteFailed);
    EXPECT_EQ(ReadFile(path), "old picture");
    // The missing bitmap is reported even though the path could not be written either.
    EXPECT_EQ(SaveDib({}, path.string()), kSaveDibNoBitmap);
    EXPECT_EQ(SaveDib(CreateDib(2, 2, 8), (m_folder / "missing" / "x.bmp").string()), kSaveDibWriteFailed);
    // Only kept.bmp may remain: the failed saves leave no partial file behind and do not create
    // the missing folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

} // namespace
