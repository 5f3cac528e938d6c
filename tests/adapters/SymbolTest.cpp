#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "model/DSymbol.h"
#include "platform/DibLayout.h"
#include "platform/RecordingUserInteraction.h"
#include "raster/bitmap/DibToolkit.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "tests/model/GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The test model with the symbol adapter of the 256-colour family; the test sets its screen and
// colour count.
class SymbolTerminal final : public GraphicTestTerminal
{
protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::Symbol ? "TOSymbol_J700_200" : GraphicTestTerminal::GetAdapterVariant(kind);
    }
};

std::unique_ptr<Terminal> MakeTerminal(std::uint32_t colours, std::uint32_t width = 320, std::uint32_t height = 240)
{
    auto terminal = std::make_unique<SymbolTerminal>();
    terminal->colours = colours;
    terminal->pixelWidth = width;
    terminal->pixelHeight = height;
    return terminal;
}

// An 8-bit bitmap whose pixels run through the colours: in bands (which compress) or at random.
PackedDib Pattern(std::uint32_t width, std::uint32_t height, std::uint32_t colours, bool noise)
{
    PackedDib dib = CreateDib(width, height, 8);
    std::mt19937 random(width * 31 + height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            SetDibPixel(dib, int(x), int(y), std::uint8_t(noise ? random() % colours : (x / 4 + y) % colours));
    return dib;
}

std::string WriteText(DSymbol& symbol)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(symbol.WriteText(file));
    return file.Text();
}

// Reads the symbol sections of the text one after the other, as the project import does.
std::vector<std::unique_ptr<DSymbol>> ReadSymbols(const std::string& text)
{
    std::vector<std::unique_ptr<DSymbol>> symbols;
    TextFormFile file;
    file.OpenText(text);
    file.NextLine();
    while (!file.IsEnd()) {
        if (!file.IsSection()) {
            file.NextLine();
            continue;
        }
        auto symbol = std::make_unique<DSymbol>();
        file.Enter();
        file.NextLine();
        symbol->ReadText(file);
        file.Leave();
        symbols.push_back(std::move(symbol));
    }
    return symbols;
}

// The value of the line with that key; nothing when there is none.
std::optional<std::string> ValueOf(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, key.size() + 1, key + "=") == 0)
            return line.substr(start + key.size() + 1);
    }
    return std::nullopt;
}

std::string LowerCaseHex(std::string text)
{
    std::istringstream lines(text);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && (line.compare(start, 2, "Sc") == 0 || line.compare(start, 2, "CS") == 0
                                           || line.compare(start, 2, "CC") == 0))
            std::transform(line.begin() + std::ptrdiff_t(line.find('=')), line.end(), line.begin()
                           + std::ptrdiff_t(line.find('=')), [](unsigned char c) { return char(std::tolower(c)); });
        result += line + "\n";
    }
    return result;
}

class SymbolTest : public testing::Test
{
protected:
    void Use(std::unique_ptr<Terminal> terminal)
    {
        m_current.reset();
        m_terminal = std::move(terminal);
        m_current = std::make_unique<ScopedCurrentTerminal>(m_terminal.get());
    }

    RecordingUserInteraction m_user;
    std::unique_ptr<Terminal> m_terminal;
    std::unique_ptr<ScopedCurrentTerminal> m_current;
};

TEST_F(SymbolTest, BitmapTextFormRoundTripsPixelForPixel)
{
    struct Case
    {
        std::uint32_t colours, width, height;
        bool noise;
        const char* key;           // a line the text must have
        std::size_t digits;        // and the hex digits of its value
        const char* absentKey;     // a line it must not have
    };
    const Case cases[] = {
        {2, 70, 3, false, "Scanline2", 18, "Sc0,30"},     // 9 bytes on one line
        {16, 100, 4, false, "Sc3,30", 40, "Sc3,60"},      // 30 and 20 bytes
        {16, 33, 2, true, "Scanline1", 34, "Sc1,30"},     // an odd width
        {256, 101, 100, false, "CS,2", 0, "CS,3"},        // rows of 104 bytes: chunks of 5000, 5000, 400
        {256, 40, 30, true, "CS,0,0", 60, "CS,1"},        // noise does not shrink: one plain chunk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours, " << c.width << " x " << c.height);
        Use(MakeTerminal(c.colours));
        DSymbol symbol;
        symbol.m_name.SetText("PUMP");
        const PackedDib pattern = Pattern(c.width, c.height, c.colours, c.noise);
        ASSERT_TRUE(symbol.SetDIB(pattern));
        const std::string text = WriteText(symbol);
        if (c.digits) {
            ASSERT_TRUE(ValueOf(text, c.key)) << text;
            EXPECT_EQ(ValueOf(text, c.key)->size(), c.digits);
        } else {
            EXPECT_NE(text.find(std::string(c.key) + ","), std::string::npos);
        }
        EXPECT_EQ(text.find(std::string(c.absentKey) + (c.colours == 256 ? "," : "=")), std::string::npos);
        if (c.colours == 256 && !c.noise) {
            EXPECT_EQ(text.find("CS,0,0="), std::string::npos) << "bands compress";
        }

        for (const std::string& form : {text, LowerCaseHex(text)}) {
            const auto read = ReadSymbols(form);
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0]->m_xSize.GetValue(), c.width);
            EXPECT_EQ(read[0]->m_ySize.GetValue(), c.height);
            EXPECT_TRUE(CompareDibs(read[0]->GetBitmap(), pattern));
        }
    }
    // The 2-colour packing: the last byte of a 70-pixel row holds 6 pixels in bits 7 to 2.
    Use(MakeTerminal(2));
    DSymbol line;
    PackedDib ones = CreateDib(70, 1, 8);
    FillDib(ones, 1);
    ASSERT_TRUE(line.SetDIB(ones));
    EXPECT_EQ(ValueOf(WriteText(line), "Scanline0"), "FFFFFFFFFFFFFFFFFC");
    // Without bitmap: no bitmap lines.
    DSymbol empty;
    EXPECT_EQ(WriteText(empty).find("Scanline"), std::string::npos);
}

TEST_F(SymbolTest, BitmapLinesThatCannotBeUsedChangeNothing)
{
    Use(MakeTerminal(256));
    const std::string head = "[Symbol]\nName=s\nxSize=8\nySize=2\n";
    const std::string blank(16, '\x0F');  // the blank colour
    struct Case
    {
        const char* lines;
        const char* pixels;  // the pixel array (bottom row first) as far as it is not blank
    };
    // First a plain chunk over two lines, read whole; then lines that are refused or ignored.
    const Case cases[] = {
        {"CS,0,0=0102030405060708\nCC,0,8=090A0B0C0D0E0F10\n",
         "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"},
        {"CS,0,9999=0102\n", ""},                        // longer than any compressed chunk: refused
        {"CS,0,0=01\nCC,0=02\n", "\x01"},                // a continuation without offset: refused
        {"CS,1,0=0102\nCC,9,0=03\n", ""},                // beyond the pixel array
        {"CS,0,4=FFFFFFFF\n", ""},                       // does not decompress
        {"CS,0,6=0102\nCC,0,5=0304\n", "\x0F\x0F\x0F\x0F\x0F\x03\x04"},  // a gap: the rest is plain
        // Row 7 is outside; 0A.. land at the end of the top row (the array's second row), 0E beyond it.
        {"Scanline7=01\nSc0,4=0A0B0C0D0E\n", "\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0A\x0B\x0C\x0D"},
        {"CS,0,0=0Z01\n", ""},                           // no hex: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const auto read = ReadSymbols(head + c.lines);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->m_name.GetString(), "S") << "the model's names ignore case";
        const PackedDib& dib = read[0]->GetBitmap();
        std::string pixels;
        for (int y = 1; y >= 0; --y)
            for (int x = 0; x < 8; ++x)
                pixels.push_back(char(GetDibPixel(dib, x, y)));
        const std::string expected = c.pixels + blank.substr(std::string_view(c.pixels).size());
        EXPECT_EQ(pixels, expected);
    }
    // Each symbol's chunk lines start afresh: a compressed chunk left open by one symbol does not
    // take the next symbol's lines.
    const auto two = ReadSymbols(head + "CS,0,40=0102\n" + head + "CC,0,2=0304\n");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(GetDibPixel(two[1]->GetBitmap(), 2, 1), 3);
}

TEST_F(SymbolTest, ABitmapIsConvertedForTheTerminal)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A 320 x 240 picture: white left, black right, a red square at the top left.
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 240; ++y)
        for (int x = 160; x < 320; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    const std::string path = folder.filePath(QStringLiteral("picture.png")).toStdString();
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));

    // A smaller two-colour screen: the top left 240 x 128 pixels, white 0 and black 1.
    Use(MakeTerminal(2, 240, 128));
    DSymbol symbol;
    EXPECT_EQ(symbol.LoadBitmapFile(folder.filePath(QStringLiteral("missing.png")).toStdString(), 0), 0);
    EXPECT_TRUE(symbol.GetBitmap().empty());
    ASSERT_EQ(symbol.LoadBitmapFile(path, 0), 1);
    EXPECT_EQ(symbol.m_xSize.GetValue(), 240u);
    EXPECT_EQ(symbol.m_ySize.GetValue(), 128u);
    EXPECT_EQ(symbol.m_source.GetValue(), 4u);
    EXPECT_EQ(symbol.m_filename.GetString(), path);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(symbol.GetPixel(x, y), x < 160 && !(x < 10 && y < 10) ? 0 : 1) << x << "," << y;

    // A 16-colour screen: both options keep the palette's own colours; the red square is the
    // palette's nearest colour whether dithered or not.
    for (int option : {0, 1}) {
        Use(MakeTerminal(16));
        DSymbol coloured;
        coloured.m_nbrOfColors.SetValue(1);
        ASSERT_EQ(coloured.LoadBitmapFile(path, option), 1);
        EXPECT_EQ(coloured.m_nbrOfColors.GetValue(), 2u) << "16 colours";
        EXPECT_EQ(coloured.m_xSize.GetValue(), 320u);
        const std::uint8_t white = coloured.GetPixel(100, 100), black = coloured.GetPixel(300, 100);
        EXPECT_EQ(m_terminal->GetDisplay()->GetPaletteColor(white), 0xFFFFFFu);
        EXPECT_EQ(m_terminal->GetDisplay()->GetPaletteColor(black), 0u);
        EXPECT_LT(coloured.GetPixel(5, 5), 16);
        EXPECT_EQ(coloured.GetPixel(5, 5), coloured.GetPixel(0, 0));

        // A change to a two-colour terminal leaves only the indexes 0 and 1.
        Use(MakeTerminal(2));
        coloured.PurgeUnsupported(true);
        EXPECT_EQ(coloured.GetPixel(100, 100), 0);
        EXPECT_EQ(coloured.GetPixel(300, 100), 1);
        for (int y = 0; y < 240; y += 7)
            for (int x = 0; x < 320; x += 7)
                ASSERT_LE(coloured.GetPixel(x, y), 1);
    }

    // A copy is converted too: cut to the new screen.
    Use(MakeTerminal(16, 100, 50));
    DSymbol copy;
    copy.CopyFrom(symbol);
    EXPECT_EQ(copy.m_xSize.GetValue(), 100u);
    EXPECT_EQ(copy.m_ySize.GetValue(), 50u);
}

TEST_F(SymbolTest, BlankBitmapsColourCountsAndMaskColour)
{
    struct Case
    {
        std::uint32_t colours;
        std::uint8_t blank;
        int maskOf7;
    };
    for (const Case& c : {Case{2, 0, -1}, Case{16, 15, 7}, Case{256, 15, 7}}) {
        SCOPED_TRACE(c.colours);
        Use(MakeTerminal(c.colours));
        DSymbol symbol;
        EXPECT_EQ(symbol.CreateBlankBitmap(0, 5), 0);
        EXPECT_EQ(symbol.CreateBlankBitmap(DSymbol::kMaxBitmapSide + 1, 5), 0);
        ASSERT_EQ(symbol.CreateBlankBitmap(9, 5), 1);
        EXPECT_EQ(symbol.GetPixel(8, 4), c.blank);
        EXPECT_EQ(symbol.GetRowLength(), 12u);
        EXPECT_EQ(symbol.GetMaskColor(), -1);
        symbol.m_maskColor.SetValue(7);
        EXPECT_EQ(symbol.GetMaskColor(), c.maskOf7);
    }
    // 256 colours down to 2: a 1-bit bitmap of the palette's first two colours.
    DSymbol symbol;
    ASSERT_TRUE(symbol.SetDIB(Pattern(8, 2, 16, false)));
    ASSERT_EQ(symbol.SetColorCountByNumber(2), 1);
    EXPECT_EQ(symbol.GetColorCount(), 2);
    EXPECT_EQ(ReadDibLayout(symbol.GetBitmap())->bitCount, 1);
    EXPECT_EQ(symbol.SetColorCountByNumber(100), 1);
    EXPECT_EQ(symbol.GetColorCount(), 16);
}

TEST_F(SymbolTest, AStoredBitmapIsCheckedBeforeUse)
{
    Use(MakeTerminal(16));
    DSymbol good;
    good.m_name.SetText("GOOD");
    ASSERT_TRUE(good.SetDIB(Pattern(5, 3, 16, true)));
    Archive out;
    out.WriteObject(&good);
    const std::vector<std::uint8_t> bytes = out.GetBytes();
    // Where the bitmap's header starts: after its 32-bit count, at the end of the record.
    const std::size_t header = bytes.size() - good.GetBitmap().size();
    struct Case
    {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"as stored", 0, 0},          {"a 12-byte header", 0, 12},  {"no width", 4, 0},
        {"24 bits", 14, 24},          {"2 bits", 14, 2},            {"rows beyond the bytes", 8, 200},
        {"width beyond the bound", 5, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> damaged = bytes;
        if (c.offset || c.value)
            damaged[header + c.offset] = c.value;
        const std::size_t messages = m_user.Messages().size();
        Archive in(damaged);
        const std::unique_ptr<DBase> object = in.ReadObject(nullptr);
        ASSERT_TRUE(object);
        const auto& symbol = static_cast<const DSymbol&>(*object);
        const bool intact = c.offset == 0 && c.value == 0;
        EXPECT_EQ(symbol.GetBitmap().empty(), !intact);
        EXPECT_EQ(symbol.m_xSize.GetValue(), intact ? 5u : 0u);
        EXPECT_EQ(m_user.Messages().size(), messages + (intact ? 0 : 1));
        if (!intact) {
            EXPECT_NE(m_user.Messages().back().text.find("GOOD"), std::string::npos);
        }
    }
}

} // namespace
