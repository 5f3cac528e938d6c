#include "tests/app/AppTestSupport.h"
#include "tests/app/InstalledPrinter.h"

#include "app/AppGlobals.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "app/PrintJob.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "dialogs/items/CDiaPrint.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ProjectPages.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "tests/support/ScopedTempFolder.h"
#include "uikit/CommandIds.h"
#include "uikit/QPainterPrintDevice.h"
#include "uikit/QtText.h"
#include "views/CViewIOXReference.h"

#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of a printed page: its words, in order.
struct PageLine
{
    int page = 0;
    double y = 0;
    std::vector<std::string> words;
    bool inTable = false;  // a line of the contents or the block list, ending in a page number

    std::string Text() const
    {
        std::string text;
        for (const std::string& word : words)
            text += (text.empty() ? "" : " ") + word;
        return text;
    }
};

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// A poppler-utils tool's standard output; empty when it could not run or failed.
std::string RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

std::string Unescaped(std::string text)
{
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), character);
    return text;
}

// The words of a PDF file as pdftotext finds them, put together into lines page by page: words
// whose tops stand at one height are one line. Words from bodyBottom(page) down (the title block)
// are left out.
std::vector<PageLine> PdfLines(const std::filesystem::path& pdf, const std::function<double(int)>& bodyBottom)
{
    const QString file = QString::fromStdString(pdf.string());
    const std::string html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<PageLine> lines;
    int page = 0;
    std::size_t pageStart = 0;
    std::istringstream stream(html);
    std::vector<std::tuple<double, double, std::string>> pageWords;
    const auto endPage = [&] {
        std::sort(pageWords.begin(), pageWords.end());
        std::vector<std::vector<std::pair<double, std::string>>> across;
        for (const auto& [y, x, text] : pageWords) {
            if (y >= bodyBottom(page))
                continue;
            if (lines.size() == pageStart || y - lines.back().y > 1.0) {
                lines.push_back({page, y, {}});
                across.emplace_back();
            }
            across.back().emplace_back(x, text);
        }
        // Each line's words in their order across the page.
        for (std::size_t i = 0; i < across.size(); ++i) {
            std::sort(across[i].begin(), across[i].end());
            for (auto& [x, text] : across[i])
                lines[pageStart + i].words.push_back(std::move(text));
        }
        pageWords.clear();
        pageStart = lines.size();
    };
    for (std::string line; std::getline(stream, line);) {
        std::smatch match;
        if (line.find("<page ") != std::string::npos) {
            if (page > 0)
                endPage();
            ++page;
        } else if (std::regex_search(line, match, word)) {
            pageWords.emplace_back(std::stod(match[2].str()), std::stod(match[1].str()), Unescaped(match[3].str()));
        }
    }
    if (page > 0)
        endPage();
    return lines;
}

// The text device, with the lines it draws above the title block kept with their pages.
class TextLines final : public PrintDevice
{
public:
    TextLines(int columns, int lines) : m_device(columns, lines) {}

    PrintRect GetPageRect() const override { return m_device.GetPageRect(); }
    std::int32_t GetVerticalDpi() const override { return m_device.GetVerticalDpi(); }
    PrintFontMetrics GetFontMetrics(const PrintFont& font) override { return m_device.GetFontMetrics(font); }
    std::int32_t GetTextWidth(const PrintFont& font, std::string_view text) override
    {
        return m_device.GetTextWidth(font, text);
    }
    bool CanTransferBitmaps() const override { return false; }
    void StartPage() override
    {
        ++m_page;
        m_device.StartPage();
    }
    void DrawText(const PrintFont& font, std::int32_t x, std::int32_t y, std::string_view text,
                  std::span<const std::int32_t> tabStops) override
    {
        if (y < m_bodyBottom(m_page))
            lines.push_back({m_page, double(y), Words(ToQt(text).toStdString())});
        m_device.DrawText(font, x, y, text, tabStops);
    }
    void DrawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void DrawImage(const PrintRect&, const PrintImage&) override {}

    void SetBodyBottom(std::function<std::int32_t(int)> bottom) { m_bodyBottom = std::move(bottom); }

    std::vector<PageLine> lines;

private:
    TextPrintDevice m_device;
    int m_page = 0;
    std::function<std::int32_t(int)> m_bodyBottom;
};

bool IsRule(const PageLine& line)
{
    return line.words.size() == 1 && line.words[0].find_first_not_of(line.words[0][0]) == std::string::npos &&
           (line.words[0][0] == '-' || line.words[0][0] == '=');
}

// A text block's row on the text device ("  1!text"); a page device draws the rows as pictures.
bool IsTextBlockRow(const PageLine& line)
{
    static const std::regex row(R"([0-9]+!.*)");
    return !line.words.empty() && std::regex_match(line.words[0], row);
}

// The coordinates a page device writes beside a screen picture: every word a multiple of 50.
bool IsRulerLabels(const PageLine& line)
{
    return !line.words.empty() && std::all_of(line.words.begin(), line.words.end(), [](const std::string& word) {
        return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos && std::stoi(word) % 50 == 0;
    });
}

// Marks the lines of the page-number tables, the contents and the block list: their numbers follow
// each device's own pages and are checked against the pages themselves.
void MarkPageNumberTables(std::vector<PageLine>& lines)
{
    int tablePage = 0;
    for (PageLine& line : lines) {
        const std::string text = line.Text();
        if (text == "Contents" || text.starts_with("Block No Type Block Name")) {
            tablePage = line.page;
            continue;
        }
        line.inTable = line.page == tablePage && line.words.size() >= 2 &&
                       line.words.back().find_first_not_of("0123456789") == std::string::npos;
    }
}

bool SameLine(const PageLine& a, const PageLine& b)
{
    if (a.inTable && b.inTable)
        return std::equal(a.words.begin(), a.words.end() - 1, b.words.begin(), b.words.end() - 1);
    return a.words == b.words;
}

// The share of dark pixels in the middle of an image (the middle half across, the middle third down).
double DarkShare(const QImage& image)
{
    int dark = 0;
    int all = 0;
    for (int y = image.height() / 3; y < 2 * image.height() / 3; ++y)
        for (int x = image.width() / 4; x < 3 * image.width() / 4; ++x, ++all)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    return all > 0 ? double(dark) / all : 0.0;
}

// Page `page` of a PDF file as a picture, through pdftoppm.
QImage RenderPage(const std::filesystem::path& pdf, int page, const std::filesystem::path& prefix)
{
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
             QString::fromStdString(pdf.string()), QString::fromStdString(prefix.string())});
    return QImage(QString::fromStdString(prefix.string() + ".png"));
}

// Keeps the shared printer's paper, orientation and output file for a test and puts them back.
class KeptPrinter
{
public:
    KeptPrinter() : m_layout(ApplicationPrinter().pageLayout()), m_file(ApplicationPrinter().outputFileName()) {}
    ~KeptPrinter()
    {
        ApplicationPrinter().setPageLayout(m_layout);
        ApplicationPrinter().setOutputFileName(m_file);
    }
    KeptPrinter(const KeptPrinter&) = delete;
    KeptPrinter& operator=(const KeptPrinter&) = delete;

private:
    QPageLayout m_layout;
    QString m_file;
};

// The program with a copy of the TARVIK 60 fixture open, printing to PDF files.
class PrintedListing : public AppTest
{
protected:
    void OpenFixture()
    {
        StartApp();
        m_copy = TestSettingsDir() / "fixture.tva";
        std::filesystem::copy_file(std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", m_copy,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_NE(m_app->OpenDocumentFile(m_copy.string()), nullptr);
        QCoreApplication::processEvents();
        m_project = GetProject();
        ASSERT_NE(m_project, nullptr);
    }

    // File/Print into pdf, the print dialog confirmed as it opens (after change, when given).
    void PrintThroughTheDialog(const std::filesystem::path& pdf, const std::function<void(CDiaPrint&)>& change = {})
    {
        ApplicationPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
        AcceptNextPrintDialog(change);
        Run(ID_FILE_PRINT);
    }

    void AcceptNextPrintDialog(const std::function<void(CDiaPrint&)>& change = {})
    {
        QTimer::singleShot(0, [this, change] {
            auto* dialog = dynamic_cast<CDiaPrint*>(QApplication::activeModalWidget());
            m_dialogMet = dialog != nullptr;
            if (!dialog)
                return;
            if (change)
                change(*dialog);
            dialog->accept();
        });
    }

    InstalledPrinter m_installed;
    KeptPrinter m_kept;
    std::filesystem::path m_copy;
    DProject* m_project = nullptr;
    bool m_dialogMet = false;
};

// The whole listing printed through File/Print into a PDF file on landscape paper chosen in Print
// setup: every page holds the words the text device prints, line for line, none of them split;
// the contents page names each section at its page; the preview shows the same paper; page 1
// carries the terminal's picture.
TEST_F(PrintedListing, APdfOfEverySectionHasTheTextDevicesLinesAndItsContentsPagesAreRight)
{
    OpenFixture();
    PrintSelection& selection = GetMain()->GetPrintSelection();
    selection.printAll = 1;
    selection.macros = 1;
    selection.dataExchange = 1;
    selection.loggers = 1;
    // Print setup: A4 across.
    QPrinter& printer = ApplicationPrinter();
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));

    ScopedTempFolder folder("printed-listing");
    const std::filesystem::path pdf = folder.Path() / "listing.pdf";
    PrintThroughTheDialog(pdf);
    ASSERT_TRUE(m_dialogMet);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::copy_file(pdf, BuildFolder() / "printed-listing.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    // The page device's measures, on the same paper.
    const TDisplay* display = m_project->GetTerminal()->GetDisplay();
    std::int32_t columns = 0;
    double firstBottom = 0;
    double followingBottom = 0;
    {
        QPrinter scratch(QPrinter::HighResolution);
        scratch.setOutputFileName(QString::fromStdString((folder.Path() / "scratch.pdf").string()));
        scratch.setPageLayout(printer.pageLayout());
        QPainter painter(&scratch);
        QPainterPrintDevice device(painter, scratch);
        PrintContext context(device, display->GetPixelWidth(), display->GetPixelHeight());
        columns = device.GetPageRect().Width() / context.GetCharWidth();
        const double top = scratch.pageLayout().paintRectPoints().top();
        const double points = 72.0 / scratch.resolution();
        firstBottom = top + context.GetFirstPageRect().bottom * points;
        followingBottom = top + context.GetFollowingPageRect().bottom * points;
    }
    std::vector<PageLine> pdfLines =
        PdfLines(pdf, [&](int page) { return page == 1 ? firstBottom : followingBottom; });
    ASSERT_FALSE(pdfLines.empty()) << "pdftotext (poppler-utils) is needed";

    // The text device, as wide as the page in average characters.
    TextLines text(columns, 66);
    {
        PrintContext measures(text, display->GetPixelWidth(), display->GetPixelHeight());
        const std::int32_t first = measures.GetFirstPageRect().bottom;
        const std::int32_t following = measures.GetFollowingPageRect().bottom;
        text.SetBodyBottom([=](int page) { return page == 1 ? first : following; });
    }
    ProjectPages pages(text, *m_project, selection, m_copy.string());
    pages.Count();
    for (std::int32_t page = pages.GetFirstPage(); page <= pages.GetLastPage(); ++page) {
        text.StartPage();
        pages.DrawPage(page);
        text.EndPage();
    }
    std::vector<PageLine> textLines;
    std::copy_if(text.lines.begin(), text.lines.end(), std::back_inserter(textLines),
                 [](const PageLine& line) { return !line.words.empty() && !IsRule(line) && !IsTextBlockRow(line); });

    // The Block Manager's pages: a drawing, whose block names only a page device writes.
    MarkPageNumberTables(pdfLines);
    MarkPageNumberTables(textLines);
    std::pair<int, int> diagramPages{0, -1};
    for (std::size_t i = 0; i + 1 < pdfLines.size(); ++i)
        if (pdfLines[i].inTable && pdfLines[i].Text().starts_with("Block Manager ")) {
            diagramPages.first = std::stoi(pdfLines[i].words.back());
            diagramPages.second = pdfLines[i + 1].inTable ? std::stoi(pdfLines[i + 1].words.back()) - 1
                                                          : diagramPages.first;
        }
    ASSERT_GT(diagramPages.first, 0);

    // Line for line the same words; the page device adds only the coordinates of its screen
    // pictures and the drawing of the Block Manager.
    std::size_t next = 0;
    for (const PageLine& line : pdfLines) {
        if (next < textLines.size() && SameLine(line, textLines[next])) {
            ++next;
            continue;
        }
        if (IsRulerLabels(line) || (line.page >= diagramPages.first && line.page <= diagramPages.second))
            continue;
        ADD_FAILURE() << "page " << line.page << ": \"" << line.Text() << "\" where the text device has \""
                      << (next < textLines.size() ? textLines[next].Text() : std::string("nothing")) << "\"";
        break;
    }
    EXPECT_EQ(next, textLines.size());
    // The names of the I/O addresses stand whole in the block listings.
    EXPECT_TRUE(std::any_of(pdfLines.begin(), pdfLines.end(), [](const PageLine& line) {
        return std::find(line.words.begin(), line.words.end(), "DoorClosed") != line.words.end();
    }));

    // The contents page names each section at the page its heading is on.
    const auto contents = std::find_if(pdfLines.begin(), pdfLines.end(),
                                       [](const PageLine& line) { return line.Text() == "Contents"; });
    ASSERT_NE(contents, pdfLines.end());
    const std::vector<std::pair<std::string, std::string>> headings = {
        {"Blocks", "Block list"},
        {"Global function keys", "FUNCTION KEYS"},
        {"LED", "LED'S"},
        {"Passwords", "Passwords"},
        {"Alarm groups", "Alarm groups"},
        {"Alarms", "ALARMS"},
        {"Time channels", "TIMECHANNELS"},
        {"Macros", "Macros"},
        {"Controller data exchange container", "Controller data exchange container"},
        {"I/O cross reference", "I/O cross reference"},
    };
    std::size_t named = 0;
    for (auto line = contents + 1; line != pdfLines.end() && line->page == contents->page; ++line) {
        if (!line->inTable) {
            ADD_FAILURE() << "a contents line without its page: " << line->Text();
            continue;
        }
        const int page = std::stoi(line->words.back());
        std::string caption = line->Text();
        caption.resize(caption.size() - line->words.back().size() - 1);
        const auto heading = std::find_if(headings.begin(), headings.end(),
                                          [&](const auto& row) { return row.first == caption; });
        if (heading == headings.end())
            continue;
        ++named;
        EXPECT_TRUE(std::any_of(pdfLines.begin(), pdfLines.end(), [&](const PageLine& other) {
            return other.page == page && other.Text() == heading->second;
        })) << caption << " on page " << page;
    }
    EXPECT_EQ(named, headings.size());

    // The block list names the page each block's listing starts on.
    std::size_t blocksListed = 0;
    const std::regex listLine(R"(([0-9]+) (Graphic|Text|System) .* ([0-9]+))");
    for (const PageLine& line : pdfLines) {
        std::smatch match;
        const std::string text = line.Text();
        if (!line.inTable || !std::regex_match(text, match, listLine))
            continue;
        ++blocksListed;
        const std::regex heading("(Graph|Text|System)block " + match[1].str() + ": .*");
        EXPECT_TRUE(std::any_of(pdfLines.begin(), pdfLines.end(), [&](const PageLine& other) {
            return other.page == std::stoi(match[3].str()) && std::regex_match(other.Text(), heading);
        })) << text;
    }
    EXPECT_EQ(blocksListed, 6u);

    // Page 1 and the first block's page come out across, page 1 with the terminal's picture.
    const QImage cover = RenderPage(pdf, 1, folder.Path() / "cover");
    ASSERT_FALSE(cover.isNull()) << "pdftoppm (poppler-utils) is needed";
    cover.save(QString::fromStdString((BuildFolder() / "printed-listing-cover.png").string()));
    EXPECT_GT(cover.width(), cover.height());
    EXPECT_GT(DarkShare(cover), 0.05);
    const auto block = std::find_if(pdfLines.begin(), pdfLines.end(),
                                    [](const PageLine& line) { return line.Text() == "Graphblock 0: Main"; });
    ASSERT_NE(block, pdfLines.end());
    const QImage blockPage = RenderPage(pdf, block->page, folder.Path() / "block");
    ASSERT_FALSE(blockPage.isNull());
    EXPECT_GT(blockPage.width(), blockPage.height());

    // The preview shows the paper of Print setup too, under its own help id.
    bool previewed = false;
    int helpId = 0;
    QPageLayout::Orientation shown = QPageLayout::Portrait;
    QTimer::singleShot(0, [&] {
        auto* preview = dynamic_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        previewed = preview != nullptr;
        if (!preview)
            return;
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
            shown = widget->orientation();
        helpId = GetActiveChildFrame()->GetHelpId();
        preview->reject();
    });
    const int ownHelpId = GetActiveChildFrame()->GetHelpId();
    Run(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(shown, QPageLayout::Landscape);
    EXPECT_EQ(helpId, 114);
    EXPECT_EQ(GetActiveChildFrame()->GetHelpId(), ownHelpId);
}

// "Print view" of the cross reference prints the cross reference on a copy of the user's choice:
// the profile and the File/Print that follows keep the choice File/Print stored last.
TEST_F(PrintedListing, PrintViewLeavesFilePrintTheUsersOwnSelection)
{
    OpenFixture();
    ScopedTempFolder folder("print-view");
    const auto pdfText = [](const std::filesystem::path& pdf) {
        return RunTool(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    };
    // The user's choice, stored by File/Print: the blocks, but not the cross reference.
    GetMain()->GetPrintSelection().printAll = 1;
    PrintThroughTheDialog(folder.Path() / "user.pdf", [](CDiaPrint& dialog) {
        Control<QAbstractButton>(dialog.Parts(), CDiaPrint::IDC_XREF)->setChecked(false);
    });
    ASSERT_TRUE(m_dialogMet);
    const std::string users = pdfText(folder.Path() / "user.pdf");
    ASSERT_NE(users.find("Contents"), std::string::npos) << "pdftotext (poppler-utils) is needed";
    EXPECT_EQ(users.find("I/O cross reference"), std::string::npos);
    PrintSelection stored;
    stored.LoadFromProfile();
    EXPECT_EQ(stored.xref, 0);
    EXPECT_EQ(stored.printAll, 1);

    // The view's own print, its dialog confirmed: only the cross reference.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    Run(30121);
    auto* view = dynamic_cast<CViewIOXReference*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    ApplicationPrinter().setOutputFileName(QString::fromStdString((folder.Path() / "view.pdf").string()));
    m_dialogMet = false;
    AcceptNextPrintDialog();
    Control<QPushButton>(*view, CViewIOXReference::IDC_PRINT_VIEW)->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_dialogMet);
    const std::string viewText = pdfText(folder.Path() / "view.pdf");
    EXPECT_NE(viewText.find("I/O cross reference"), std::string::npos);
    EXPECT_EQ(viewText.find("Contents"), std::string::npos);

    // Neither the profile nor the user's selection took the view's choice.
    PrintSelection after;
    after.LoadFromProfile();
    for (const auto member : {&PrintSelection::xref, &PrintSelection::xrefAsView, &PrintSelection::flyLeaf,
                              &PrintSelection::contents, &PrintSelection::printAll, &PrintSelection::alarms})
        EXPECT_EQ(after.*member, stored.*member);
    const PrintSelection& users2 = GetMain()->GetPrintSelection();
    EXPECT_FALSE(users2.choicesLocked);
    EXPECT_EQ(users2.xrefView, nullptr);
    EXPECT_EQ(users2.xref, 0);

    // File/Print again prints what the user chose, page for page.
    m_dialogMet = false;
    PrintThroughTheDialog(folder.Path() / "again.pdf");
    ASSERT_TRUE(m_dialogMet);
    EXPECT_EQ(pdfText(folder.Path() / "again.pdf"), users);
}

// The print dialog, its options open, fits a screen 1000 pixels high.
TEST_F(PrintedListing, ThePrintDialogWithItsOptionsOpenFitsAScreen1000PixelsHigh)
{
    OpenFixture();
    CDiaPrint dialog(&ApplicationPrinter(), GetMainFrame());
    dialog.show();
    QCoreApplication::processEvents();
    QPushButton* options = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().contains(QStringLiteral("Options")))
            options = button;
    ASSERT_NE(options, nullptr);
    options->click();
    QCoreApplication::processEvents();
    dialog.adjustSize();
    // Room for a title bar of 40 pixels.
    EXPECT_LE(dialog.minimumSizeHint().height(), 960);
    EXPECT_LE(dialog.sizeHint().height(), 960);
    dialog.reject();
}

// "-pt file printer": a ".pdf" printer gets the file and the program ends with status 0; a printer
// that is not installed is named in the message and the status is 1.
TEST_F(PrintedListing, PrintToAPrinterOnTheCommandLine)
{
    RegisterShippedDrivers();
    Profile::Flush();
    ScopedTempFolder folder("print-to");
    const std::filesystem::path project = folder.Path() / "report.tva";
    std::filesystem::copy_file(std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", project);
    const std::filesystem::path pdf = folder.Path() / "report.pdf";

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HMI_SETTINGS_DIR"), QString::fromStdString(TestSettingsDir().string()));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HMI_PROGRAM), {QStringLiteral("-pt"), QString::fromStdString(project.string()),
                                                QString::fromStdString(pdf.string())});
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);

    // An unknown printer is told on standard error, as every message of a command-line print is.
    program.start(QStringLiteral(HMI_PROGRAM), {QStringLiteral("-pt"), QString::fromStdString(project.string()),
                                                QStringLiteral("No such printer")});
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_NE(program.readAllStandardError().toStdString().find("The printer was not found: No such printer"),
              std::string::npos);
}

} // namespace
