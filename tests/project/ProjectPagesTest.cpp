/*
 * Prints the documentation of a fixture project onto a recording device and checks what lands on
 * each page. RecordingPrinter turns each text, line and picture into a short string, kept per
 * page, and the tests search or compare these strings. A print follows a fixed sequence:
 * ProjectPages counts the pages, then each page is started on the printer and drawn. The tests
 * cover drawing single pages, the large and small title blocks, file names outside ASCII, the
 * logo, and a printer that cannot take bitmaps.
 */
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "model/DDocHeader.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ProjectPages.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/ScopedTempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A printer of fixed metrics that writes down, page by page, every text, line and picture drawn.
class RecordingPrinter final : public PrintDevice
{
public:
    // Passing false makes a device that refuses bitmaps, which the last test uses to get a grid
    // made of characters.
    explicit RecordingPrinter(bool bitmaps = true) : m_bitmaps(bitmaps) {}

    PrintRect GetPageRect() const override { return {0, 0, 1200, 1600}; }
    std::int32_t GetVerticalDpi() const override { return 144; }
    PrintFontMetrics GetFontMetrics(const PrintFont& font) override { return {font.height, 2, font.height / 2}; }
    std::int32_t GetTextWidth(const PrintFont& font, std::string_view text) override
    {
        // Each byte is half the font height wide, so 5 characters at height 20 measure 50. This
        // makes it predictable which texts are too wide for their cell.
        return std::int32_t(text.size()) * (font.height / 2);
    }
    bool CanTransferBitmaps() const override { return m_bitmaps; }
    // Must come before any drawing, since the draw methods append to pages.back(), which does not
    // exist while the list is empty.
    void StartPage() override { pages.emplace_back(); }
    void DrawText(const PrintFont&, std::int32_t x, std::int32_t y, std::string_view text,
                  std::span<const std::int32_t>) override
    {
        // Gives for example "T 10,20 ACME". The blank before the text lets a search for " ACME"
        // match only where a word starts; font and tab stops are not recorded.
        pages.back().push_back("T " + std::to_string(x) + "," + std::to_string(y) + " " + std::string(text));
    }
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t) override
    {
        pages.back().push_back("L " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
                               std::to_string(y2));
    }
    void DrawImage(const PrintRect& target, const PrintImage& image) override
    {
        // Position and size are those on the page, while the last number is the width of the
        // source picture in pixels: "I 10,20 80x40 40". The logo test relies on this last number
        // to find its picture.
        pages.back().push_back("I " + std::to_string(target.left) + "," + std::to_string(target.top) + " " +
                               std::to_string(target.Width()) + "x" + std::to_string(target.Height()) + " " +
                               std::to_string(image.width));
    }

    // Counted from 0, so pages[0] holds the first page started, whatever its number in the
    // document.
    std::vector<std::vector<std::string>> pages;

    // The prefix selects the kind of operation: "L " for lines, "I " for pictures. The page must
    // have been started, as the index is not checked.
    std::size_t Count(std::size_t page, std::string_view prefix) const
    {
        return std::size_t(std::count_if(pages[page].begin(), pages[page].end(),
                                         [prefix](const std::string& op) { return op.starts_with(prefix); }));
    }
    bool Has(std::size_t page, std::string_view text) const
    {
        // Searches the whole recorded string, coordinates included, so the text looked for should
        // not be a bare number.
        return std::any_of(pages[page].begin(), pages[page].end(),
                           [text](const std::string& op) { return op.find(text) != std::string::npos; });
    }

private:
    bool m_bitmaps;
};

PrintSelection Everything()
{
    PrintSelection selection;
    selection.printAll = 1;
    selection.macros = 1;
    selection.dataExchange = 1;
    selection.loggers = 1;
    return selection;
}

// The fixture project of a TARVIK 60 opened as File/Open does.
class ProjectPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        ASSERT_TRUE(m_main.NewProject());
        m_project = m_main.GetCurrentProject();
        ASSERT_TRUE(m_project->ImportTextForm(kPath));
        m_project->SetDocumentPath(kPath);
    }

    // Refers to the project's own header, so a field changed through it shows in the next print.
    DDocHeader& Header() { return *m_project->Get<DDocHeader>(DProject::kDocHeader); }

    // Every page of the documentation on printer.
    std::int32_t PrintAll(RecordingPrinter& printer, const PrintSelection& selection)
    {
        ProjectPages pages(printer, *m_project, selection, kPath);
        // Has to run before the page range is read. No page has been started on the printer at
        // this point, so counting must not draw.
        pages.Count();
        for (std::int32_t page = pages.GetFirstPage(); page <= pages.GetLastPage(); ++page) {
            printer.StartPage();
            pages.DrawPage(page);
        }
        return pages.GetLastPage();
    }

    const std::string kPath = (std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva").string();
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

TEST_F(ProjectPagesTest, PagesTwoToThreeAloneEqualThosePagesOfTheWholePrint)
{
    RecordingPrinter whole;
    const std::int32_t last = PrintAll(whole, Everything());
    ASSERT_GE(last, 5);

    RecordingPrinter part;
    // A fresh object draws pages 2 and 3 without ever drawing page 1, which shows that a page does
    // not depend on its predecessors having been drawn.
    ProjectPages pages(part, *m_project, Everything(), kPath);
    pages.Count();
    EXPECT_EQ(pages.GetFirstPage(), 1);
    EXPECT_EQ(pages.GetLastPage(), last);
    for (std::int32_t page : {2, 3}) {
        part.StartPage();
        pages.DrawPage(page);
    }
    ASSERT_EQ(part.pages.size(), 2u);
    // The partial print starts with page 2, so its index 0 corresponds to index 1 of the whole
    // print.
    EXPECT_EQ(part.pages[0], whole.pages[1]);
    EXPECT_EQ(part.pages[1], whole.pages[2]);
    // Guards the two comparisons above: they would prove little if both pages had the same
    // content.
    EXPECT_NE(part.pages[0], part.pages[1]);
}

TEST_F(ProjectPagesTest, TheFirstPageCarriesTheLargeTitleBlockAndTheOthersTheSmallOne)
{
    Header().m_fields[0].SetText("ACME");
    // The literal is split before the "d" because a hex escape takes in all hex digits that follow
    // and would read \x81d. The field holds \x81, and the page is expected to show \xFC in its
    // place.
    Header().m_fields[7].SetText("Gesellschaft f\x81r Kesselbau S\x81" "d");  // wider than its cell, in the OEM set
    Header().m_fields[17].SetText("Pump7");
    RecordingPrinter printer;
    const std::int32_t last = PrintAll(printer, Everything());
    ASSERT_GE(last, 2);
    const std::string pageOne = "Page:1/" + std::to_string(last);
    const std::string pageTwo = "Page:2/" + std::to_string(last);

    // The large form: ten grid lines, the user's texts and the controller program.
    EXPECT_GE(printer.Count(0, "L "), 10u);
    EXPECT_TRUE(printer.Has(0, " ACME"));
    EXPECT_TRUE(printer.Has(0, "Controller Program: Pump7"));
    // A text wider than its cell is drawn smaller, whole.
    EXPECT_TRUE(printer.Has(0, " Gesellschaft f\xFCr Kesselbau S\xFC" "d"));
    EXPECT_TRUE(printer.Has(0, "Project: " + kPath));
    EXPECT_TRUE(printer.Has(0, pageOne));
    EXPECT_TRUE(printer.Has(0, "TARVIK"));
    // The small form: project, terminal, driver and page on one row, no user texts.
    EXPECT_FALSE(printer.Has(1, " ACME"));
    EXPECT_FALSE(printer.Has(1, "Controller Program:"));
    // The long path leaves out its first folders where its cell is too narrow: the file's name stands whole.
    EXPECT_TRUE(printer.Has(1, "Project: \x85/"));
    // The byte \x85 expected above is the ellipsis of Windows code page 1252, standing for the
    // folders left out.
    EXPECT_TRUE(printer.Has(1, "/TARVIK60_420.tva"));
    EXPECT_TRUE(printer.Has(1, pageTwo));
    EXPECT_TRUE(printer.Has(1, "TARVIK"));  // the terminal model
}

TEST_F(ProjectPagesTest, AnEmptyHeaderStillDrawsTheGridAndTheProjectTexts)
{
    RecordingPrinter printer;
    PrintSelection frontOnly;
    frontOnly.Reset();
    frontOnly.flyLeaf = 1;
    PrintAll(printer, frontOnly);
    ASSERT_FALSE(printer.pages.empty());
    EXPECT_GE(printer.Count(0, "L "), 10u);
    EXPECT_TRUE(printer.Has(0, "Project: " + kPath));
    // The label is drawn even though the test fills in no header field.
    EXPECT_TRUE(printer.Has(0, "Controller Program: "));
    EXPECT_TRUE(printer.Has(0, "Page:1/"));
}

// File names are in the system's encoding: on a device that writes the 8-bit code page the title
// block and the front page show the name's letters, and a letter the code page lacks as '?'.
TEST_F(ProjectPagesTest, AFileNameOutsideAsciiIsPrintedInTheCodePage)
{
    const std::string path = "/projekte/Pr\u00FCfstand_\u041D\u0430\u0441\u043E\u0441.tva";
    m_project->SetDocumentPath(path);
    RecordingPrinter printer;
    PrintSelection front;
    front.Reset();
    front.flyLeaf = 1;
    // The path differs from the fixture's kPath, which PrintAll passes on, so the page loop is
    // written out here.
    ProjectPages pages(printer, *m_project, front, path);
    pages.Count();
    for (std::int32_t page = pages.GetFirstPage(); page <= pages.GetLastPage(); ++page) {
        printer.StartPage();
        pages.DrawPage(page);
    }
    ASSERT_FALSE(printer.pages.empty());
    // Five Cyrillic letters give five question marks, one for each letter and not one for each
    // byte of the encoded name.
    EXPECT_TRUE(printer.Has(0, "Project: /projekte/Pr\xFC" "fstand_?????.tva"));
    bool titled = false;  // the front page's title: the file's name without its extension
    for (const auto& page : printer.pages)
        titled = titled || std::any_of(page.begin(), page.end(), [](const std::string& op) {
                     // The leading blank and the missing extension keep the "Project:" line from
                     // matching, where a slash precedes the name and ".tva" follows it.
                     return op.ends_with(" Pr\xFC" "fstand_?????");
                 });
    EXPECT_TRUE(titled);
}

TEST_F(ProjectPagesTest, TheLogoIsDrawnInItsCellAndAMissingOneLeavesTheCellEmpty)
{
    ScopedTempFolder folder("title-block-logo");
    PrintSelection frontOnly;
    frontOnly.Reset();
    frontOnly.flyLeaf = 1;

    Header().m_fields[22].SetText((folder.Path() / "missing.png").string());
    RecordingPrinter missing;
    PrintAll(missing, frontOnly);
    // The front page may hold other pictures, so their number is taken as the base for the
    // comparison with the logo present.
    const std::size_t picturesWithout = missing.Count(0, "I ");
    // A logo file that cannot be found is passed over without a message to the user.
    EXPECT_TRUE(m_user.Messages().empty());

    // 40 pixels wide and 20 high: the width identifies the picture in the record, and the ratio of
    // 2 to 1 must survive the scaling.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const std::string path = (folder.Path() / "logo.png").string();
    ASSERT_TRUE(logo.save(QString::fromStdString(path)));
    Header().m_fields[22].SetText(path);
    RecordingPrinter shown;
    PrintAll(shown, frontOnly);
    ASSERT_EQ(shown.Count(0, "I "), picturesWithout + 1);
    // Twice as wide as high, as the picture.
    const auto drawn = std::find_if(shown.pages[0].rbegin(), shown.pages[0].rend(),
                                    [](const std::string& op) { return op.ends_with(" 40"); });
    ASSERT_NE(drawn, shown.pages[0].rend());
    // Skips "I " and the position to reach the size. In "I 10,20 80x40 40" the blank is found at
    // 7, so reading starts at 8; stoi stops at the "x" and yields 80, and the number after the "x"
    // yields 40.
    const std::size_t size = drawn->find(' ', 2) + 1;
    const int width = std::stoi(drawn->substr(size));
    const int height = std::stoi(drawn->substr(drawn->find('x', size) + 1));
    // The tolerance leaves room for rounding when the picture is fitted into its cell.
    EXPECT_NEAR(width, 2 * height, 2);
}

TEST_F(ProjectPagesTest, OnATextPrinterTheGridIsDrawnWithCharacters)
{
    RecordingPrinter printer(false);
    PrintSelection frontOnly;
    frontOnly.Reset();
    frontOnly.flyLeaf = 1;
    PrintAll(printer, frontOnly);
    ASSERT_FALSE(printer.pages.empty());
    // Without bitmaps the grid must contain no line at all; its corners and edges appear as texts
    // beginning with "+" and "!".
    EXPECT_EQ(printer.Count(0, "L "), 0u);
    EXPECT_TRUE(printer.Has(0, " +"));
    EXPECT_TRUE(printer.Has(0, " !"));
    EXPECT_TRUE(printer.Has(0, "Page:1/"));
}

} // namespace
