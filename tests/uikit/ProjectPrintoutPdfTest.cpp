#include "uikit/QPainterPrintDevice.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "drawing/DrawingSession.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DTextBlock.h"
#include "model/ListingPictures.h"
#include "model/ProjectAccessors.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "tests/project/ProjectPrintout.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/terminalpicture/PainterTestSupport.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <optional>
#include <string>

namespace {

// A PDF file being printed into a folder of its own, gone with the printer.
class PdfPrinter
{
public:
    explicit PdfPrinter(const QPageSize& size = QPageSize(QPageSize::A4))
        : m_writer(QString::fromStdString((m_folder.Path() / "printout.pdf").string()))
    {
        m_writer.setResolution(300);
        m_writer.setPageSize(size);
        m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        m_painter.begin(&m_writer);
    }
    ~PdfPrinter() { m_painter.end(); }

    QPainterPrintDevice& Device() { return m_device; }

private:
    ScopedTempFolder m_folder{"printout-pdf"};
    QPdfWriter m_writer;
    QPainter m_painter;
    QPainterPrintDevice m_device{m_painter, m_writer};
};

bool Inside(const PrintRect& inner, const PrintRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.Width() > 0 && inner.Height() > 0;
}

PrintSelection FrontPageOnly()
{
    PrintSelection selection;
    selection.Reset();
    selection.flyLeaf = 1;
    return selection;
}

DProject& Project()
{
    return *static_cast<DProject*>(GetProjectContents());
}

// Block 0 made a text block holding a line of text, or a graphic block.
void MakeStartBlock(bool text)
{
    auto* blocks = Project().Get<DBlockContainer>(DProject::kBlockList);
    blocks->RemoveBlock(0);
    DBlock* block = blocks->CreateBlock(0, !text);
    ASSERT_NE(block, nullptr);
    if (auto* textBlock = dynamic_cast<DTextBlock*>(block)) {
        TxCell cell{1, 2};
        ASSERT_TRUE(textBlock->InsertString(cell, "PUMP 1 ON"));
    }
}

// The program's pictures but no terminal fronts: every model is as one without a front painter.
class WithoutFronts final : public ListingPictures
{
public:
    WithoutFronts() : m_previous(SetListingPictures(this)) {}
    ~WithoutFronts() override { SetListingPictures(m_previous); }
    PackedDib RenderBlock(DGraphicBlock& block) override { return RenderBlockToDib(block); }

private:
    ListingPictures* m_previous;
};

// The front page: the terminal's picture with block 0 inside its screen, or the screen alone in the
// middle of the page, for text and graphic start blocks.
TEST(ProjectPrintoutPdf, TheFrontPageShowsTheTerminalWithItsStartBlock)
{
    struct FrontCase
    {
        const char* model;
        bool painter;
        bool textBlock;
    };
    const FrontCase cases[] = {
        {"TARVIK90_400", true, false},
        {"TARVIK90_400", true, true},
        {"TARVIK20_200", true, true},
        {"TARVIK90_400", false, false},
        {"TARVIK20_200", false, true},
    };
    for (const FrontCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.textBlock ? " text" : " graphic"));
        ModelProject model(c.model);
        const Terminal* terminal = Project().GetTerminal();
        ASSERT_NE(terminal, nullptr);
        std::optional<WithoutFronts> withoutFronts;
        if (!c.painter)
            withoutFronts.emplace();
        MakeStartBlock(c.textBlock);
        PdfPrinter pdf;
        const ProjectPrintout printout = PrintProject(Project(), pdf.Device(), FrontPageOnly());
        EXPECT_TRUE(printout.printed);
        EXPECT_EQ(printout.pages, 1);
        const PrintRect page = pdf.Device().GetPageRect();
        ASSERT_EQ(printout.images.size(), c.painter ? 2u : 1u);
        const PrintRect screen = printout.images.back().target;
        EXPECT_TRUE(Inside(screen, page));
        const TDisplay* display = terminal->GetDisplay();
        // The screen keeps the display's shape at a whole scale.
        const double scale = double(screen.Width()) / display->GetPixelWidth();
        EXPECT_EQ(scale, std::floor(scale));
        EXPECT_NEAR(screen.Height(), scale * display->GetPixelHeight(), 1);
        if (c.painter) {
            EXPECT_TRUE(Inside(screen, printout.images.front().target));
        } else {
            // Centred across the listing's width, which leaves the page's left margin out.
            EXPECT_NEAR(screen.left - page.left, page.right - screen.right, page.Width() / 10);
        }
    }
}

// A text start block on a graphic display is black on white, white on black with "Reverse".
TEST(ProjectPrintoutPdf, ATextStartBlockTakesTheReverseSetting)
{
    ModelProject model("TARVIK90_400");
    ASSERT_EQ(Project().GetTerminal()->GetDisplay()->GetDisplayKind(), TDisplay::kGraphicDisplay);
    MakeStartBlock(true);
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        Project().m_reverse.SetValue(reverse);
        PdfPrinter pdf;
        const ProjectPrintout printout = PrintProject(Project(), pdf.Device(), FrontPageOnly());
        ASSERT_FALSE(printout.images.empty());
        EXPECT_EQ(printout.images.back().corner, reverse ? 0x000000u : 0xFFFFFFu);
    }
}

TEST(ProjectPrintoutPdf, ASmallPageShowsTheFrontAtAFractionNeverAtNothing)
{
    for (bool front : {true, false}) {
        SCOPED_TRACE(front);
        ModelProject model("TARVIK90_400");
        std::optional<WithoutFronts> withoutFronts;
        if (!front)
            withoutFronts.emplace();
        MakeStartBlock(false);
        PdfPrinter pdf(QPageSize(QSizeF(40, 70), QPageSize::Millimeter));
        const ProjectPrintout printout = PrintProject(Project(), pdf.Device(), FrontPageOnly());
        ASSERT_FALSE(printout.images.empty());
        const PrintRect screen = printout.images.back().target;
        const TDisplay* display = Project().GetTerminal()->GetDisplay();
        EXPECT_GT(screen.Width(), 0);
        EXPECT_LT(screen.Width(), display->GetPixelWidth());
        for (const PrintoutRecorder::Image& image : printout.images)
            EXPECT_TRUE(Inside(image.target, pdf.Device().GetPageRect()));
    }
}

// A selection that prints blocks: a block alone is printed only when the selection takes it.
PrintSelection EveryBlock()
{
    PrintSelection selection;
    selection.printAll = 1;
    return selection;
}

// A graphic block's listing carries its screen picture: in the flow, or inside the terminal's front
// with "DrawTerminal".
TEST(ProjectPrintoutPdf, AGraphicBlockPrintsItsPicture)
{
    ModelProject model("TARVIK90_400");
    MakeStartBlock(false);
    DBlock* block = Project().Get<DBlockContainer>(DProject::kBlockList)->FindBlock(0);
    const TDisplay* display = Project().GetTerminal()->GetDisplay();
    for (int drawTerminal : {0, 1}) {
        SCOPED_TRACE(drawTerminal);
        PrintSelection selection = EveryBlock();
        selection.drawTerminal = drawTerminal;
        PdfPrinter pdf;
        PrintoutRecorder recorder(pdf.Device());
        recorder.StartPage();
        EXPECT_EQ(PrintDocument(recorder, *block, selection, display->GetPixelWidth(), display->GetPixelHeight()), 1);
        ASSERT_EQ(recorder.images.size(), drawTerminal ? 2u : 1u);
        const PrintoutRecorder::Image& screen = recorder.images.back();
        EXPECT_EQ(screen.width, display->GetPixelWidth());
        EXPECT_EQ(screen.height, display->GetPixelHeight());
        EXPECT_TRUE(Inside(screen.target, pdf.Device().GetPageRect()));
        if (drawTerminal) {
            EXPECT_TRUE(Inside(screen.target, recorder.images.front().target));
        }
    }
}

// On a page narrower than the screen the picture in the flow shrinks to what fits.
TEST(ProjectPrintoutPdf, AGraphicBlockPictureFitsANarrowPage)
{
    ModelProject model("TARVIK90_400");
    MakeStartBlock(false);
    DBlock* block = Project().Get<DBlockContainer>(DProject::kBlockList)->FindBlock(0);
    const TDisplay* display = Project().GetTerminal()->GetDisplay();
    PdfPrinter pdf(QPageSize(QSizeF(40, 120), QPageSize::Millimeter));
    PrintoutRecorder recorder(pdf.Device());
    recorder.StartPage();
    PrintDocument(recorder, *block, EveryBlock(), display->GetPixelWidth(), display->GetPixelHeight());
    ASSERT_EQ(recorder.images.size(), 1u);
    const PrintRect& target = recorder.images.front().target;
    EXPECT_GT(target.Width(), 0);
    EXPECT_LT(target.Width(), display->GetPixelWidth());
    EXPECT_LE(target.right, pdf.Device().GetPageRect().right);
}

// The blocks' pictures as the program makes them, counted by block; the picture of one block cannot
// be made.
class CountedPictures final : public ListingPictures
{
public:
    explicit CountedPictures(std::uint32_t failing) : m_failing(failing), m_previous(SetListingPictures(this)) {}
    ~CountedPictures() override { SetListingPictures(m_previous); }
    PackedDib RenderBlock(DGraphicBlock& block) override
    {
        ++made[block.GetNumber()];
        return block.GetNumber() == m_failing ? PackedDib{} : RenderBlockToDib(block);
    }

    std::map<std::uint32_t, int> made;

private:
    std::uint32_t m_failing;
    ListingPictures* m_previous;
};

// A whole job makes each block's picture once, in the counting pass, and the pages draw it from
// there; a block whose picture cannot be made shows none on any page.
TEST(ProjectPrintoutPdf, EachBlockPictureIsMadeOnceAJob)
{
    ModelProject model("TARVIK90_400");
    MakeStartBlock(true);
    auto* blocks = Project().Get<DBlockContainer>(DProject::kBlockList);
    for (std::uint32_t number = 1; number <= 3; ++number)
        ASSERT_NE(blocks->CreateBlock(number, true), nullptr);
    CountedPictures pictures(2);
    PdfPrinter pdf;
    const ProjectPrintout printout = PrintProject(Project(), pdf.Device(), EveryBlock());
    EXPECT_TRUE(printout.printed);
    // Blocks 1 to 3 and the terminal's own graphic blocks.
    ASSERT_TRUE(pictures.made.contains(1) && pictures.made.contains(2) && pictures.made.contains(3));
    for (const auto& [number, times] : pictures.made) {
        SCOPED_TRACE(number);
        EXPECT_EQ(times, 1);
    }
    const TDisplay* display = Project().GetTerminal()->GetDisplay();
    std::set<std::size_t> screenPages;
    for (const PrintoutRecorder::Image& image : printout.images)
        if (image.width == display->GetPixelWidth() && image.height == display->GetPixelHeight())
            screenPages.insert(image.page);
    // The front page shows the text start block: a screen for every graphic block but block 2, each on
    // a page of its own.
    EXPECT_EQ(screenPages.size(), pictures.made.size() - 1);
}

// A text block's rows are drawn in the terminal's print font at one whole scale.
TEST(ProjectPrintoutPdf, TextRowsPrintAtAWholeScale)
{
    ModelProject model("TARVIK20_200");
    MakeStartBlock(true);
    DBlock* block = Project().Get<DBlockContainer>(DProject::kBlockList)->FindBlock(0);
    PdfPrinter pdf;
    PrintoutRecorder recorder(pdf.Device());
    recorder.StartPage();
    EXPECT_EQ(PrintDocument(recorder, *block, EveryBlock(), 240, 64), 1);
    // Row 1 (empty, before the text) its number; row 2 its number and then its text, side by side.
    ASSERT_EQ(recorder.images.size(), 3u);
    const PrintRect& number = recorder.images[1].target;
    const PrintRect& text = recorder.images[2].target;
    EXPECT_EQ(text.left, number.right);
    EXPECT_EQ(text.top, number.top);
    EXPECT_EQ(number.left, recorder.images[0].target.left);
    EXPECT_GT(number.top, recorder.images[0].target.top);
    int scale = 0;
    for (const PrintoutRecorder::Image& row : recorder.images) {
        ASSERT_GT(row.width, 0);
        EXPECT_EQ(row.target.Width() % row.width, 0);
        const int rowScale = row.target.Width() / row.width;
        EXPECT_GE(rowScale, 1);
        EXPECT_EQ(row.target.Height(), row.height * rowScale);
        EXPECT_TRUE(scale == 0 || scale == rowScale);
        scale = rowScale;
    }
}

// The contents page names each section's first page on a PDF device too, where sections take more
// room than on the text device.
TEST(ProjectPrintoutPdf, ContentsNumbersAreTheSectionsFirstPages)
{
    ModelProject model("TARVIK60_420");
    DProject& project = Project();
    ASSERT_TRUE(project.ImportTextForm((std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva").string()));
    PrintSelection selection;
    selection.printAll = 1;
    selection.macros = 1;
    selection.dataExchange = 1;
    PdfPrinter pdf;
    const ProjectPrintout printout = PrintProject(project, pdf.Device(), selection);
    EXPECT_TRUE(printout.printed);
    ASSERT_EQ(printout.contents.size() + 2, printout.sectionStarts.size());
    ASSERT_GT(printout.contents.size(), 5u);
    for (std::size_t i = 0; i < printout.contents.size(); ++i) {
        SCOPED_TRACE(printout.contents[i].first);
        EXPECT_EQ(printout.contents[i].second, printout.sectionStarts[i + 2]);
        EXPECT_LE(printout.contents[i].second, printout.pages);
    }
}

} // namespace
