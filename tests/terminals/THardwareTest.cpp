/*
 * Checks the display description and the small hardware objects that models hand out. The display
 * tests read the bitmap description byte by byte and compare its colour table with the palette,
 * which stores the same colours in a different byte order. The other tests cover the optional
 * large text grid and the arithmetic of key ranges.
 */
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"

#include <gtest/gtest.h>

namespace {

// Reads four bytes, lowest first, without checking the length, so callers must know that at + 3 is
// inside the span. The top byte is widened to unsigned before the shift, because as an int a value
// from 0x80 up would run into the sign bit.
std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// Red goes into the low byte, so Rgb(0, 0, 0x80) is 0x800000.
std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red | green << 8 | blue << 16;  // COLORREF
}

} // namespace

TEST(TDisplay, BitmapDescriptionOf16ColourDisplay)
{
    const TDisplay display(2, 40, 30, 75, 320, 240, 16);
    const auto info = display.GetBitmapInfo();
    // A 40 byte header and 16 colours of four bytes make 104. This is an ASSERT because the reads
    // below rely on the size.
    ASSERT_EQ(info.size(), 40u + 64u);
    EXPECT_EQ(Le32(info, 0), 40u);
    EXPECT_EQ(Le32(info, 4), 320u);
    EXPECT_EQ(Le32(info, 8), 240u);
    EXPECT_EQ(info[12] | info[13] << 8, 1);  // planes
    // Still one byte per pixel, although 16 colours would fit into four bits.
    EXPECT_EQ(info[14] | info[15] << 8, 8);  // bits per pixel
    for (std::size_t at = 16; at < 40; at += 4)
        EXPECT_EQ(Le32(info, at), 0u) << at;
    // Entries are blue, green, red, 0: entry 1 is dark blue, entry 12 red, entry 7 light grey.
    const std::uint8_t entry1[] = {0x80, 0x00, 0x00, 0x00};
    const std::uint8_t entry12[] = {0x00, 0x00, 0xFF, 0x00};
    const std::uint8_t entry7[] = {0xC0, 0xC0, 0xC0, 0x00};
    // Entry n starts at 40 + 4 * n, so entry 1 is at 44, entry 12 at 88 and entry 7 at 68.
    EXPECT_TRUE(std::equal(entry1, entry1 + 4, info.begin() + 40 + 4));
    EXPECT_TRUE(std::equal(entry12, entry12 + 4, info.begin() + 40 + 48));
    EXPECT_TRUE(std::equal(entry7, entry7 + 4, info.begin() + 40 + 28));
}

TEST(TDisplay, PaletteEntries)
{
    struct Case
    {
        int colors;
        bool grey;
        int index;
        std::uint32_t expected;
    };
    // Index 0 is white and 1 is black on a two-colour display. An index outside the palette gives
    // 0, which is also the value of black.
    const Case cases[] = {
        {2, false, 0, Rgb(0xFF, 0xFF, 0xFF)},  {2, false, 1, Rgb(0, 0, 0)},
        {16, false, 1, Rgb(0, 0, 0x80)},       {16, true, 1, Rgb(0x0E, 0x0E, 0x0E)},
        {16, false, 6, Rgb(0x80, 0x80, 0)},    {16, true, 14, Rgb(0xE2, 0xE2, 0xE2)},
        {16, false, 15, Rgb(0xFF, 0xFF, 0xFF)}, {256, false, 16, Rgb(0xC0, 0xDC, 0xC0)},
        {256, false, 17, Rgb(0xA6, 0xCA, 0xF0)}, {256, false, 128, Rgb(0x99, 0xDC, 0xFF)},
        {256, false, 240, Rgb(0xAA, 0, 0)},     {256, false, 251, Rgb(0xFA, 0xFA, 0xFA)},
        {256, true, 9, Rgb(0, 0, 0xFF)},  // the grey flag only changes 16-colour displays
        {2, false, 2, 0},                      {16, false, -1, 0},  // outside the palette
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colors << " colours, grey " << c.grey << ", index " << c.index);
        const TDisplay display(2, 40, 30, 75, 320, 240, c.colors, c.grey);
        EXPECT_EQ(display.GetPaletteColor(c.index), c.expected);
    }
}

TEST(TDisplay, PaletteMatchesBitmapDescription)
{
    const TDisplay display(2, 40, 30, 75, 320, 240, 256);
    ASSERT_EQ(display.GetPalette().size(), 256u);
    const auto info = display.GetBitmapInfo();
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t color = display.GetPalette()[i];
        // The table starts an entry with blue, which the palette value keeps in bits 16 to 23; red
        // is the third byte there and the low byte here.
        EXPECT_EQ(info[40 + 4 * i], color >> 16 & 0xFF);
        EXPECT_EQ(info[40 + 4 * i + 2], color & 0xFF);
    }
}

TEST(TDisplay, LargeTextGridIsAbsentUntilSet)
{
    TDisplay display(1, 40, 8, 100, 240, 64, 2);
    EXPECT_FALSE(display.HasLargeText());
    display.SetLargeTextSize(20, 4);
    EXPECT_TRUE(display.HasLargeText());
    EXPECT_EQ(display.GetLargeTextCols(), 20);
    EXPECT_EQ(display.GetLargeTextRows(), 4);
}

TEST(THardware, KeyRangesAndLeds)
{
    const TFKey keys(1, 16);
    EXPECT_EQ(keys.GetLast(), 16);
    EXPECT_TRUE(keys.IsPresent());
    EXPECT_EQ(keys.GetKind(), 1);
    const TKey none(100, 0);
    EXPECT_FALSE(none.IsPresent());
    // The last number is first + count - 1, so an empty range ends before it starts: 100 + 0 - 1 =
    // 99. Ask IsPresent() before using it as a range.
    EXPECT_EQ(none.GetLast(), 99);
    const TLed leds(14);
    EXPECT_EQ(leds.GetKind(), 7);
    EXPECT_EQ(leds.GetFlag(), 1);
    EXPECT_EQ(keys.GetFlag(), 0);
}
