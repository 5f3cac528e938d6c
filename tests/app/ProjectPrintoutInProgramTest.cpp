/*
 * Prints whole projects in the running program and checks the pages: one project drawn in the
 * editors, one opened from a fixture file. Both are saved and reopened first, so the printout
 * shows what the file kept. The drawn project goes to a PDF file, whose words are read back with
 * pdftotext, and then through PngPages, which paints each page into an image. The fixture is
 * printed with its page texts collected, and its setup section is searched for the expected
 * entries in order.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "model/DBlockContainer.h"
#include "model/DSetupSystemSignals.h"
#include "model/ProjectAccessors.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "tests/project/ProjectPrintout.h"
#include "tests/support/ScopedTempFolder.h"
#include "uikit/QPainterPrintDevice.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/graphic/CViewGraph.h"
#include "views/text/CViewText.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRectangleTool = 30032;
constexpr int kTextTool = 30035;

// Pages drawn into images, each saved as a PNG file when it ends: the print layout of an A4 page
// at 100 dots per inch, measured through a PDF writer.
class PngPages final : public PrintDevice
{
public:
    // The writer supplies the page size and the measures, while the painter draws on the page
    // image. StartPage and EndPage are handled here and not passed on to the layout device.
    PngPages(const std::filesystem::path& pdfPath, std::filesystem::path prefix)
        : m_writer(QString::fromStdString(pdfPath.string())), m_prefix(std::move(prefix))
    {
        // Has to be set before the first page, since the image takes its size from the writer. At
        // 100 dots per inch an A4 sheet is about 827 by 1169 dots before margins.
        m_writer.setResolution(100);
        m_writer.setPageSize(QPageSize(QPageSize::A4));
    }

    PrintRect GetPageRect() const override { return m_layout.GetPageRect(); }
    std::int32_t GetVerticalDpi() const override { return m_layout.GetVerticalDpi(); }
    PrintFontMetrics GetFontMetrics(const PrintFont& font) override { return m_layout.GetFontMetrics(font); }
    std::int32_t GetTextWidth(const PrintFont& font, std::string_view text) override
    {
        return m_layout.GetTextWidth(font, text);
    }
    bool CanTransferBitmaps() const override { return true; }
    void StartPage() override
    {
        // Each page gets a new image. QImage leaves its pixels uninitialised, so it is filled with
        // white before the painter starts on it.
        m_page = QImage(m_writer.width(), m_writer.height(), QImage::Format_RGB32);
        m_page.fill(Qt::white);
        m_painter.begin(&m_page);
    }
    void EndPage() override
    {
        // The painter must let go of the image before it is saved and before the next StartPage
        // replaces it; an image may not be destroyed while it is painted on.
        m_painter.end();
        // The counter is raised first, so the files are numbered from 1: prefix-1.png,
        // prefix-2.png and so on.
        const std::string name = m_prefix.string() + "-" + std::to_string(++m_pages) + ".png";
        // Only pages that were really written count, so the test can compare this with the number
        // of pages printed.
        saved += m_page.save(QString::fromStdString(name)) ? 1 : 0;
    }
    void DrawText(const PrintFont& font, std::int32_t x, std::int32_t y, std::string_view text,
                  std::span<const std::int32_t> tabStops) override
    {
        m_layout.DrawText(font, x, y, text, tabStops);
    }
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t pen) override
    {
        m_layout.DrawLine(x1, y1, x2, y2, pen);
    }
    void DrawImage(const PrintRect& target, const PrintImage& image) override { m_layout.DrawImage(target, image); }

    int saved = 0;

private:
    QPdfWriter m_writer;
    std::filesystem::path m_prefix;
    QImage m_page;
    QPainter m_painter;
    // Must stay declared after the painter and the writer: members are made in the order of
    // declaration, and this one is made from both.
    QPainterPrintDevice m_layout{m_painter, m_writer};
    int m_pages = 0;
};

// Printing tried as a new user would: a new project with a text block and a graphic block drawn in
// the editors, saved, opened again and printed whole, to a PDF file and to pictures of its pages.
class ProjectPrintoutInProgram : public AppTest
{
};

TEST_F(ProjectPrintoutInProgram, ADrawnProjectPrintsWithItsPictures)
{
    auto* text = dynamic_cast<CViewText*>(OpenBlockFromList("TARVIK70_410", 1));
    ASSERT_NE(text, nullptr);
    text->GetCanvas()->setFocus();
    QTest::keyClicks(&text->ScrollArea(), QStringLiteral("PUMP ON"));
    QTest::keyClick(&text->ScrollArea(), Qt::Key_Return);
    QTest::keyClicks(&text->ScrollArea(), QStringLiteral("LEVEL 42"));
    QCoreApplication::processEvents();

    ASSERT_TRUE(OpenOrActivateView(kViewGraphicBlock, 0));
    QCoreApplication::processEvents();
    auto* graphic = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(graphic, nullptr);
    Run(kRectangleTool);
    DragOnEditor(*graphic, {20, 20}, {200, 120});
    Run(kTextTool);
    // The text goes below the rectangle, which ends at 120, so the two don't overlap.
    QTest::mouseClick(graphic->GetCanvas(), Qt::LeftButton, {}, EditorWindowPoint(*graphic, 40, 160));
    QTest::keyClicks(&graphic->ScrollArea(), QStringLiteral("Boiler"));
    QTest::keyClick(&graphic->ScrollArea(), Qt::Key_Return);
    QCoreApplication::processEvents();

    // From here on the project is the one read back from the file, so a drawing that wasn't saved
    // would be missing in the printout.
    ASSERT_TRUE(SaveCloseAndReopenProject("printout.tva"));
    DProject* project = dynamic_cast<DProject*>(GetProjectContents());
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetDocumentPath(), (TestSettingsDir() / "printout.tva").string());
    const TDisplay* display = project->GetTerminal()->GetDisplay();
    PrintSelection selection;
    selection.printAll = 1;

    ScopedTempFolder folder("printout-app");
    {
        // The inner block matters: at its end the device, the painter and the writer go in that
        // order, which completes the PDF before its size and words are read.
        QPdfWriter writer(QString::fromStdString((folder.Path() / "printout.pdf").string()));
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QPainterPrintDevice device(painter, writer);
        EXPECT_GT(PrintDocument(device, *project, selection, display->GetPixelWidth(), display->GetPixelHeight()), 2);
    }
    EXPECT_GT(std::filesystem::file_size(folder.Path() / "printout.pdf"), 1000u);
    // Both blocks are in it.
    QProcess pdfToText;
    // The "-" sends the text to standard output, where readAllStandardOutput takes it.
    pdfToText.start(QStringLiteral("pdftotext"),
               {QString::fromStdString((folder.Path() / "printout.pdf").string()), QStringLiteral("-")});
    // Also false when pdftotext could not be started, so the test fails on a machine without it.
    // The limit is one minute.
    ASSERT_TRUE(pdfToText.waitForFinished(60000));
    const QString words = QString::fromUtf8(pdfToText.readAllStandardOutput());
    EXPECT_TRUE(words.contains(QStringLiteral("Graphblock 0: Main"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Textblock 1:"))) << words.toStdString();

    // The pages as pictures beside the program, to be looked at.
    PngPages pages(folder.Path() / "metrics.pdf", BuildFolder() / "printout-page");
    const std::int32_t count =
        PrintDocument(pages, *project, selection, display->GetPixelWidth(), display->GetPixelHeight());
    EXPECT_GT(count, 2);
    // PrintDocument's page count must equal the images written, so a page that was skipped or
    // could not be saved fails here.
    EXPECT_EQ(pages.saved, count);
    EXPECT_TRUE(m_user.Messages().empty());
}

// The fixture opened in the program and printed on a page device: the setup section starts on the
// page the contents names, under its heading, with every setup object's listing in the listing's
// order and the driver configurations after the port selection.
TEST_F(ProjectPrintoutInProgram, TheSetupSectionListsEverySetupObject)
{
    StartApp();
    const std::filesystem::path copy = TestSettingsDir() / "fixture.tva";
    // A copy is opened so that the shared fixture stays as it is; one left by an earlier run is
    // overwritten.
    std::filesystem::copy_file(std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", copy,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_NE(m_app->OpenDocumentFile(copy.string()), nullptr);
    QCoreApplication::processEvents();
    // A command text with accents, kept through a save and an open.
    ASSERT_NE(GetSetupSystemSignals(), nullptr);
    // The escapes give single bytes whatever the source file's encoding. The same bytes are
    // expected in the listing below.
    GetSetupSystemSignals()->m_commands.SetText("RUN \xC4\xD6\xDC\xDF \xE9");
    ASSERT_TRUE(SaveCloseAndReopenProject("setup.tva"));
    // Fetched after the reopening, because the project opened before it was closed.
    DProject* project = GetProject();
    ASSERT_NE(project, nullptr);
    PrintSelection selection;
    selection.printAll = 1;

    ScopedTempFolder folder("setup-printout");
    QPdfWriter writer(QString::fromStdString((folder.Path() / "printout.pdf").string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QPainterPrintDevice device(painter, writer);
    const ProjectPrintout out = PrintProject(*project, device, selection);
    // The checks below read the texts held in out, not the PDF file.
    painter.end();
    EXPECT_TRUE(out.printed);

    const auto line = std::ranges::find_if(out.contents, [](const auto& entry) { return entry.first == "Setup"; });
    ASSERT_NE(line, out.contents.end());
    // Page numbers in the contents count from 1 and the vector from 0, so page 3 is texts[2]. Both
    // bounds are checked before the subtraction and the access.
    ASSERT_GE(line->second, 1);
    ASSERT_LE(std::size_t(line->second), out.texts.size());
    const std::vector<std::string>& first = out.texts[std::size_t(line->second) - 1];
    EXPECT_NE(std::ranges::find(first, "TERMINAL SETUP"), first.end());

    // The section's text from its first page on, up to the next section's heading.
    std::string section;
    // A line end after each text keeps an expected entry from matching across two neighbouring
    // texts.
    for (std::size_t page = std::size_t(line->second) - 1; page < out.texts.size(); ++page)
        for (const std::string& text : out.texts[page])
            section += text + '\n';
    // Were the next heading missing, find would give npos and substr would keep everything to the
    // end.
    section = section.substr(0, section.find("I/O cross reference"));
    const char* const lines[] = {
        "TERMINAL SETUP",         "SYSTEM SIGNALS",     "Current display reg.", "D0",
        "Commands",               "RUN \xC4\xD6\xDC\xDF \xE9", "Transparent mode configuration",
        "INDEX REGISTERS",        "Index register 8",   "D27",
        "COUNTRY SETTINGS",       "German",             "DATE/TIME FORMAT",     "DD-MM-YY",
        "Daylight savings",       "End adjust",         "RS-232C port",         "RS-422 port",
        "No protocol mode",       "D40",                "ONLINE SETTINGS",      "TERMINAL OPTIONS",
        "ALARM SETTINGS",         "Active signal",      "Send e-mail",          "Acknowledge",
        "Setup of printer settings", "EXPANSION SLOTS", "Setup of modem",       "PhoneNo[9]",
        "Port selections",        "Driver configuration 1", "CycleTime",        "Driver configuration 8",
        "Retain",                 "Network services",   "Network connections",  "Multi language",
    };
    // Each search starts behind the previous hit, which makes the order count. With "TERMINAL
    // SETUP" found at offset 10, the search for "SYSTEM SIGNALS" starts at 24.
    std::size_t at = 0;
    for (const char* text : lines) {
        SCOPED_TRACE(text);
        const std::size_t found = section.find(text, at);
        // Has to end the test here: adding a length to npos would wrap round and start the next
        // search at a meaningless place.
        ASSERT_NE(found, std::string::npos);
        at = found + std::string(text).size();
    }
    // Neither the controller port nor the printer/transparent/no-protocol port is listed.
    EXPECT_EQ(section.find("CONTROLLER COMMUNICATION SETUP"), std::string::npos);
    EXPECT_EQ(section.find("PRINTER/TRANSP./NO PROT PORT SETUP"), std::string::npos);
    // Configurations 1 and 8 are expected above, so this shows that the listing doesn't simply run
    // through all the numbers.
    EXPECT_EQ(section.find("Driver configuration 2"), std::string::npos);
    EXPECT_TRUE(m_user.Messages().empty());
}

} // namespace
