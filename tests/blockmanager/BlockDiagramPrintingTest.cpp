#include "blockmanager/BlockDiagram.h"

#include "core/PrintContext.h"
#include "core/PrintDevice.h"
#include "core/PrintSelection.h"
#include "tests/blockmanager/GraphSource.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cell = std::pair<std::uint32_t, std::uint32_t>;

// A page of a given size and resolution that keeps its texts and pictures page by page.
class RecordingPages final : public PrintDevice
{
public:
    struct Picture
    {
        PrintRect target;
        QImage image;
    };
    struct Page
    {
        std::vector<std::string> texts;
        std::vector<Picture> pictures;
    };

    RecordingPages(std::int32_t width, std::int32_t height, std::int32_t dpi) : m_rect{0, 0, width, height}, m_dpi(dpi) {}

    PrintRect GetPageRect() const override { return m_rect; }
    std::int32_t GetVerticalDpi() const override { return m_dpi; }
    PrintFontMetrics GetFontMetrics(const PrintFont& font) override
    {
        return {font.height, 0, std::max(1, font.height / 2)};
    }
    std::int32_t GetTextWidth(const PrintFont& font, std::string_view text) override
    {
        return std::int32_t(text.size()) * std::max(1, font.height / 2);
    }
    bool CanTransferBitmaps() const override { return true; }
    void StartPage() override { pages.emplace_back(); }
    void DrawText(const PrintFont&, std::int32_t, std::int32_t, std::string_view text,
                  std::span<const std::int32_t>) override
    {
        pages.back().texts.emplace_back(text);
    }
    void DrawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void DrawImage(const PrintRect& target, const PrintImage& image) override
    {
        const QImage copy(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                          image.width * 4, QImage::Format_RGB32);
        pages.back().pictures.push_back({target, copy.copy()});
    }

    std::vector<Page> pages;

private:
    PrintRect m_rect;
    std::int32_t m_dpi;
};

// The black pixels of a picture, as their bounding rectangle.
QRect Ink(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The headings of the tiles after the first: "Block Manager (row, column)".
std::vector<std::string> TileHeadings(const RecordingPages& device)
{
    std::vector<std::string> headings;
    for (const RecordingPages::Page& page : device.pages)
        for (const std::string& text : page.texts)
            if (text.starts_with("Block Manager ("))
                headings.push_back(text.substr(0, text.find('\t')));
    return headings;
}

PrintSelection Scale(std::int32_t scale)
{
    PrintSelection selection;
    selection.blockDiagramScale = scale;
    return selection;
}

// 254 dots per inch: 100 device units a centimetre, so 36 diagram units are 100 units at 100 %.
constexpr std::int32_t kDpi = 254;

TEST(BlockDiagramPrinting, FitsTheWholeDiagramOnOnePageNeverEnlarged)
{
    Graph g({0, 1, 2}, {{0, 1}, {0, 2}});
    RecordingPages device(2000, 2800, kDpi);
    EXPECT_EQ(PrintDocument(device, *g.diagram, Scale(0), 320, 240), 1);
    ASSERT_EQ(device.pages.size(), 1u);
    EXPECT_EQ(device.pages[0].texts.front(), "Block Manager");
    ASSERT_EQ(device.pages[0].pictures.size(), 1u);
    // At 100 %: block 0's box starts 15 units in, 5 units below the window's top (one box
    // height is left out above the first row); block 1's ends at 475 units.
    // (Lines are a unit wide, 2.8 device units at 100 %.)
    const QRect ink = Ink(device.pages[0].pictures[0].image);
    EXPECT_NEAR(ink.left(), 15 * 100 / 36, 2);
    EXPECT_NEAR(ink.top(), 5 * 100 / 36, 2);
    EXPECT_NEAR(ink.width(), 460 * 100 / 36, 3);

    // On a narrower page the scale comes down to the largest percentage at which the diagram's
    // two columns of 250 units fit.
    RecordingPages narrow(700, 2800, kDpi);
    EXPECT_EQ(PrintDocument(narrow, *g.diagram, Scale(0), 320, 240), 1);
    ASSERT_EQ(narrow.pages[0].pictures.size(), 1u);
    const int width = narrow.pages[0].pictures[0].image.width();
    const double unit = Ink(narrow.pages[0].pictures[0].image).width() / 460.0;
    EXPECT_LE(500 * unit, width + 3);
    EXPECT_GT(500 * (unit + 1.0 / 36), width - 3);
}

TEST(BlockDiagramPrinting, ScaledDiagramPrintsItsTilesRowByRowSkippingEmptyOnes)
{
    // Blocks 0..3 in columns 0..3 of row 0, blocks 4 and 5 in column 1 of rows 1 and 2, and the
    // Global node in column 0 of row 3.
    Graph g({0, 1, 2, 3, 4, 5}, {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {0, 5}});
    ASSERT_EQ(g.Cell(5), Cell(1, 2));
    ASSERT_EQ(g.diagram->Global()->row, 3u);
    // At 300 % a column is 250 * 300 / 36 = 2083 units and a row 250: one column and, on a page
    // of 1000 units less the headings and the foot, two rows a page.
    RecordingPages device(2400, 1000, kDpi);
    const std::int32_t pages = PrintDocument(device, *g.diagram, Scale(300), 320, 240);
    // The second row of tiles (rows 2 and 3) has nothing in columns 2 and 3: no page for them.
    EXPECT_EQ(TileHeadings(device), (std::vector<std::string>{"Block Manager (1, 2)", "Block Manager (1, 3)",
                                                              "Block Manager (1, 4)", "Block Manager (2, 1)",
                                                              "Block Manager (2, 2)"}));
    EXPECT_EQ(pages, 6);
    for (const RecordingPages::Page& page : device.pages)
        EXPECT_EQ(page.pictures.size(), 1u);
}

TEST(BlockDiagramPrinting, APageSmallerThanOneCellStillTakesOneCellAPage)
{
    // Even at 1 % a column is 250 / 36 = 6 units wide; the page leaves 4 units right of its
    // margin (four body characters of 17 units).
    Graph g({0, 1, 2}, {{0, 1}, {1, 2}});
    RecordingPages device(72, 4000, kDpi);
    const std::int32_t pages = PrintDocument(device, *g.diagram, Scale(100), 320, 240);
    EXPECT_EQ(pages, 3);  // one page for each column
    EXPECT_EQ(TileHeadings(device), (std::vector<std::string>{"Block Manager (1, 2)", "Block Manager (1, 3)"}));
}

TEST(BlockDiagramPrinting, PrintsOnlyWhenSelected)
{
    Graph g({0, 1}, {{0, 1}});
    PrintSelection selection = Scale(0);
    selection.blockDiagram = 0;
    RecordingPages device(2000, 2800, kDpi);
    PrintDocument(device, *g.diagram, selection, 320, 240);
    for (const RecordingPages::Page& page : device.pages) {
        EXPECT_TRUE(page.texts.empty());
        EXPECT_TRUE(page.pictures.empty());
    }
}

} // namespace
