/*
 * Turns a display description into the palette and bitmap header that the terminal picture is
 * painted with. The constructor does this once: it resolves each colour index through
 * GetPaletteColor, keeps the results as COLORREFs, then writes the header and colour table from
 * them byte by byte. Afterwards both buffers are only read, through spans that stay valid as long
 * as the display lives. The large text size is separate state, added after construction.
 */
#include "terminals/TDisplay.h"

#include <array>

namespace {

// Palettes as 0xRRGGBB, indexed by terminal colour index.
constexpr std::array<std::uint32_t, 2> kMonochrome = {0xFFFFFF, 0x000000};

constexpr std::array<std::uint32_t, 16> kColors16 = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

constexpr std::array<std::uint32_t, 16> kGreys16 = {
    0x000000, 0x0E0E0E, 0x4B4B4B, 0x595959, 0x262626, 0x343434, 0x717171, 0xC0C0C0,
    0x7F7F7F, 0x1C1C1C, 0x969696, 0xB2B2B2, 0x4C4C4C, 0x686868, 0xE2E2E2, 0xFFFFFF};

// The first 16 entries repeat kColors16, so indexes 0 to 15 look the same on 16-colour and
// 256-colour displays.
constexpr std::array<std::uint32_t, 256> kColors256 = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x554F44, 0x7F7766, 0xAA9E88, 0xD4C6AA,
    0xFFEECC, 0x554933, 0x7F6E4C, 0xAA9366, 0xD4B87F, 0xFFDD99, 0x554421, 0x7F6632,
    0xAA8843, 0xD4AA55, 0xFFCC65, 0x553E10, 0x7F5D19, 0xAA7C21, 0xD49B2A, 0xFFBB32,
    0x553800, 0x7F5500, 0xAA7100, 0xD48D00, 0xFFAA00, 0x4C5444, 0x788064, 0xA4A884,
    0xD0D4A4, 0xFCFCC4, 0x3C5830, 0x6C8048, 0x9CA860, 0xCCD478, 0xFCFC90, 0x285820,
    0x5C8030, 0x90AC40, 0xC8D450, 0xFCFC60, 0x145C10, 0x4C8418, 0x88AC20, 0xC4D428,
    0xFCFC30, 0x006000, 0x408400, 0x80AC00, 0xC0D400, 0xFCF800, 0x445544, 0x667F66,
    0x88AA88, 0xAAD4AA, 0xCCFFCC, 0x335533, 0x4C7F4C, 0x66AA66, 0x7FD47F, 0x99FF99,
    0x215521, 0x327F32, 0x43AA43, 0x55D455, 0x65FF65, 0x105510, 0x197F19, 0x21AA21,
    0x2AD42A, 0x32FF32, 0x005500, 0x007F00, 0x00AA00, 0x00D400, 0x44554F, 0x667F77,
    0x88AA9E, 0xAAD4C6, 0xCCFFEE, 0x335549, 0x4C7F6E, 0x66AA93, 0x7FD4B8, 0x99FFDD,
    0x215544, 0x327F66, 0x43AA88, 0x55D4AA, 0x65FFCC, 0x10553E, 0x197F5D, 0x21AA7C,
    0x2AD49B, 0x32FFBB, 0x005538, 0x007F55, 0x00AA71, 0x00D48D, 0x00FFAA, 0x444F55,
    0x66767F, 0x889EAA, 0xAAC6D4, 0xCCEDFF, 0x334955, 0x4C6E7F, 0x6693AA, 0x7FB8D4,
    0x99DCFF, 0x214355, 0x32657F, 0x4387AA, 0x55A9D4, 0x65CBFF, 0x103E55, 0x195D7F,
    0x217CAA, 0x2A9BD4, 0x32BAFF, 0x003855, 0x00547F, 0x0071AA, 0x008DD4, 0x00A9FF,
    0x444455, 0x66667F, 0x8888AA, 0xAAAAD4, 0xCCCCFF, 0x333355, 0x4C4C7F, 0x6666AA,
    0x7F7FD4, 0x9999FF, 0x212155, 0x32327F, 0x4343AA, 0x5555D4, 0x6565FF, 0x101055,
    0x19197F, 0x2121AA, 0x2A2AD4, 0x3232FF, 0x000055, 0x00007F, 0x0000AA, 0x0000D4,
    0x4F4455, 0x76667F, 0x9E88AA, 0xC6AAD4, 0xEDCCFF, 0x493355, 0x6E4C7F, 0x9366AA,
    0xB87FD4, 0xDC99FF, 0x432155, 0x65327F, 0x8743AA, 0xA955D4, 0xCB65FF, 0x3E1055,
    0x5D197F, 0x7C21AA, 0x9B2AD4, 0xBA32FF, 0x380055, 0x54007F, 0x7100AA, 0x8D00D4,
    0xA900FF, 0x55444F, 0x7F6677, 0xAA889E, 0xD4AAC6, 0xFFCCEE, 0x553349, 0x7F4C6E,
    0xAA6693, 0xD47FB8, 0xFF99DD, 0x552144, 0x7F3266, 0xAA4388, 0xD455AA, 0xFF65CC,
    0x55103E, 0x7F195D, 0xAA217C, 0xD42A9B, 0xFF32BB, 0x550038, 0x7F0055, 0xAA0071,
    0xD4008D, 0xFF00AA, 0x554444, 0x7F6666, 0xAA8888, 0xD4AAAA, 0xFFCCCC, 0x553333,
    0x7F4C4C, 0xAA6666, 0xD47F7F, 0xFF9999, 0x552122, 0x7F3233, 0xAA4344, 0xD45555,
    0xFF6566, 0x551011, 0x7F1919, 0xAA2122, 0xD42A2A, 0xFF3233, 0x550000, 0x7F0000,
    0xAA0000, 0xD40000, 0x191919, 0x323232, 0x4B4B4B, 0x646464, 0x7D7D7D, 0x969696,
    0xAFAFAF, 0xC8C8C8, 0xE1E1E1, 0xFAFAFA, 0x000000, 0x000000, 0x000000, 0x000000};

// The grey flag counts only for 16 colours. Index 0 is white in the two-colour table but black in
// the others.
std::span<const std::uint32_t> PaletteTable(int colorCount, bool greyPalette)
{
    if (colorCount == 2)
        return kMonochrome;
    if (colorCount == 16)
        return greyPalette ? std::span<const std::uint32_t>(kGreys16) : std::span<const std::uint32_t>(kColors16);
    return kColors256;
}

// Swaps the red and blue bytes and leaves green in place: 0xFFBB32 becomes 0x32BBFF.
std::uint32_t ToColorRef(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Appends the low bytes of the value, least significant first, whatever the byte order of the
// host: 40 with width 4 gives 28 00 00 00. The width must not exceed 4, as a 32-bit value cannot
// be shifted by 32 or more.
void PutLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

constexpr std::uint32_t kBitmapInfoHeaderSize = 40;

} // namespace

TDisplay::TDisplay(int kind, int columns, int rows, int scale, int pixelWidth, int pixelHeight, int colorCount,
                   bool greyPalette, bool modelFlag)
    : m_colorCount(colorCount), m_displayKind(kind), m_rows(rows), m_columns(columns), m_pixelWidth(pixelWidth),
      m_pixelHeight(pixelHeight), m_scale(scale), m_greyPalette(greyPalette), m_modelFlag(modelFlag)
{
    // A negative count would turn into a huge size in reserve, so it gives an empty palette
    // instead.
    const int entries = colorCount > 0 ? colorCount : 0;
    m_palette.reserve(entries);
    // GetPaletteColor reads m_colorCount and m_greyPalette, which the initialiser list has already
    // set at this point.
    for (int i = 0; i < entries; ++i)
        m_palette.push_back(GetPaletteColor(i));

    // 40 header bytes and 4 per colour: 104 bytes for 16 colours, 1064 for 256.
    m_bitmapInfo.reserve(kBitmapInfoHeaderSize + 4 * m_palette.size());
    PutLe(m_bitmapInfo, kBitmapInfoHeaderSize, 4);
    PutLe(m_bitmapInfo, static_cast<std::uint32_t>(pixelWidth), 4);
    PutLe(m_bitmapInfo, static_cast<std::uint32_t>(pixelHeight), 4);  // positive: bottom-up
    PutLe(m_bitmapInfo, 1, 2);                                         // planes
    PutLe(m_bitmapInfo, 8, 2);                                         // bits per pixel
    // Six zero fields of 4 bytes complete the header: 4 + 4 + 4 + 2 + 2 + 24 = 40, the size
    // written first.
    for (int i = 0; i < 6; ++i)                                        // compression (none) and the rest
        PutLe(m_bitmapInfo, 0, 4);
    // The palette holds COLORREFs with blue in the third byte, while the colour table wants blue
    // first: 0x32BBFF is written as 32 BB FF 00.
    for (std::uint32_t color : m_palette) {
        m_bitmapInfo.push_back(static_cast<std::uint8_t>(color >> 16));  // blue
        m_bitmapInfo.push_back(static_cast<std::uint8_t>(color >> 8));   // green
        m_bitmapInfo.push_back(static_cast<std::uint8_t>(color));        // red
        m_bitmapInfo.push_back(0);
    }
}

std::uint32_t TDisplay::GetPaletteColor(int colorIndex) const
{
    if (colorIndex < 0 || colorIndex >= m_colorCount)
        return 0;
    const auto table = PaletteTable(m_colorCount, m_greyPalette);
    // A colour count may exceed the table: with 300 colours, indexes 256 to 299 pass the first
    // test and turn black here.
    if (static_cast<std::size_t>(colorIndex) >= table.size())
        return 0;
    return ToColorRef(table[colorIndex]);
}

void TDisplay::SetLargeTextSize(int columns, int rows)
{
    m_hasLargeText = true;
    m_largeTextCols = columns;
    m_largeTextRows = rows;
}
