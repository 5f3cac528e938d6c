#include "tests/app/AppTestSupport.h"
#include "tests/app/InstalledPrinter.h"
#include "tests/app/KeptPrinter.h"
#include "tests/app/PdfPages.h"
#include "tests/app/PdfPrinting.h"
#include "tests/app/ProjectTextsTestSupport.h"

#include "app/AppGlobals.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "app/PrintJob.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TextPrintDevice.h"
#include "dialogs/items/CDiaPrint.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DGrChoiceTexts.h"
#include "model/DGrTextKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"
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
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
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

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The column of a byte offset of a UTF-8 line, in characters.
std::size_t Column(const std::string& line, std::size_t offset)
{
    return std::size_t(std::count_if(line.begin(), line.begin() + std::ptrdiff_t(offset),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Where a line that holds only text stands, from a page and line on; pages.size() when none does.
std::pair<std::size_t, std::size_t> FindLine(const std::vector<std::vector<std::string>>& pages, const std::string& text,
                                             std::pair<std::size_t, std::size_t> from)
{
    for (std::size_t page = from.first; page < pages.size(); ++page)
        for (std::size_t line = page == from.first ? from.second : 0; line < pages[page].size(); ++line)
            if (Trimmed(pages[page][line]) == text)
                return {page, line};
    return {pages.size(), 0};
}

// The lines from one heading up to the next.
std::vector<std::string> Section(const std::vector<std::vector<std::string>>& pages, const std::string& heading,
                                 const std::string& next, std::pair<std::size_t, std::size_t> from)
{
    const auto start = FindLine(pages, heading, from);
    const auto end = FindLine(pages, next, start);
    std::vector<std::string> lines;
    for (std::size_t page = start.first; page < pages.size() && page <= end.first; ++page)
        for (std::size_t line = page == start.first ? start.second : 0;
             line < (page == end.first ? end.second : pages[page].size()); ++line)
            lines.push_back(pages[page][line]);
    return lines;
}

// A word of a PDF file where pdftotext finds it: its page, top and left side and height in points.
struct PdfWord
{
    int page = 0;
    double y = 0;
    double x = 0;
    std::string text;
    double height = 0;

    bool operator<(const PdfWord& other) const
    {
        return std::tie(page, y, x) < std::tie(other.page, other.y, other.x);
    }
};

// The words of a PDF file from the top of its first page down.
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf)
{
    const std::string html = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    std::istringstream stream(html);
    for (std::string line; std::getline(stream, line);) {
        std::smatch match;
        if (line.find("<page ") != std::string::npos)
            ++page;
        else if (std::regex_search(line, match, word))
            words.push_back({page, std::stod(match[2].str()), std::stod(match[1].str()), Unescaped(match[4].str()),
                             std::stod(match[3].str()) - std::stod(match[2].str())});
    }
    std::sort(words.begin(), words.end());
    return words;
}

// The first word of the text after from; words.end() when none follows.
std::vector<PdfWord>::const_iterator FindWord(const std::vector<PdfWord>& words, std::vector<PdfWord>::const_iterator from,
                                              const std::string& text)
{
    return std::find_if(from, words.end(), [&text](const PdfWord& word) { return word.text == text; });
}

// The page device's measures on paper of a layout: its width in average characters, and where the
// body of page 1 and of the later pages ends, in points from the top (the title block stands below).
struct PageMeasures
{
    std::int32_t columns = 0;
    double firstBottom = 0;
    double followingBottom = 0;

    double BodyBottom(int page) const { return page == 1 ? firstBottom : followingBottom; }
};

PageMeasures MeasurePages(const QPageLayout& layout, const DProject& project, const std::filesystem::path& scratchPdf)
{
    const TDisplay* display = project.GetTerminal()->GetDisplay();
    QPrinter scratch(QPrinter::HighResolution);
    scratch.setOutputFileName(QString::fromStdString(scratchPdf.string()));
    scratch.setPageLayout(layout);
    QPainter painter(&scratch);
    QPainterPrintDevice device(painter, scratch);
    PrintContext context(device, display->GetPixelWidth(), display->GetPixelHeight());
    const double top = scratch.pageLayout().paintRectPoints().top();
    const double points = 72.0 / scratch.resolution();
    return {device.GetPageRect().Width() / context.GetCharWidth(), top + context.GetFirstPageRect().bottom * points,
            top + context.GetFollowingPageRect().bottom * points};
}

// The lowest line of words above the title block of each page, by page.
std::map<int, std::vector<PdfWord>> LastBodyLines(const std::vector<PdfWord>& words, const PageMeasures& measures)
{
    std::map<int, std::vector<PdfWord>> last;
    for (const PdfWord& word : words) {
        if (word.y >= measures.BodyBottom(word.page))
            continue;
        std::vector<PdfWord>& line = last[word.page];
        if (!line.empty() && word.y - line.front().y > 1.0)
            line.clear();
        line.push_back(word);
    }
    return last;
}

// No heading, in the heading font, and no column headings of a compact table stand as the last line
// above a page's title block: they stay with the first line under them.
void ExpectNoHeadingAloneAtAPageFoot(const std::vector<PdfWord>& words, const PageMeasures& measures)
{
    std::map<long, int> heights;
    for (const PdfWord& word : words)
        ++heights[std::lround(word.height * 10)];
    const double body = double(std::max_element(heights.begin(), heights.end(), [](const auto& a, const auto& b) {
                                   return a.second < b.second;
                               })->first) / 10;
    std::set<std::string> columnWords;
    for (const std::string& columns : {LoadResString(29411), LoadResString(29418),
                                       std::string("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS")}) {
        std::string blanks = columns;
        std::replace(blanks.begin(), blanks.end(), '\t', ' ');
        for (const std::string& word : Words(blanks))
            columnWords.insert(word);
    }
    for (const auto& [page, line] : LastBodyLines(words, measures)) {
        std::string text;
        for (const PdfWord& word : line)
            text += word.text + " ";
        // The heading font is half again as high as the body's; the front page's title twice that.
        EXPECT_FALSE(std::all_of(line.begin(), line.end(),
                                 [&](const PdfWord& word) { return word.height > 1.3 * body && word.height < 2 * body; }))
            << "a heading alone at the foot of page " << page << ": " << text;
        EXPECT_FALSE(std::all_of(line.begin(), line.end(),
                                 [&](const PdfWord& word) { return columnWords.count(word.text) > 0; }))
            << "column headings alone at the foot of page " << page << ": " << text;
    }
}

// A word of a compact alarm table's heading and the value that stands under it; a heading without a
// value only marks where the next ones are looked for.
struct UnderHeading
{
    std::string heading;
    std::string value;
};

// A project listed on every paper: the words its listing must show whole, and the values of its
// alarm group and alarm under the compact tables' headings, in the order of the listing.
struct ListedProject
{
    const char* fixture;
    std::filesystem::path copy;
    std::vector<std::string> words;  // UTF-8
    std::vector<UnderHeading> underHeadings;
};

// The sections of the contents with the heading each begins with; the recipe signals of this
// terminal print nothing of their own.
const std::map<std::string, std::string> kSectionHeadings = {
    {"I/O name list Internal variables", "I/O name list 8"},
    {"Blocks", "Block list"},
    {"Global function keys", "FUNCTION KEYS"},
    {"LED", "LED'S"},
    {"Passwords", "Passwords"},
    {"Alarm groups", "Alarm groups"},
    {"Alarms", "ALARMS"},
    {"Time channels", "TIMECHANNELS"},
    {"Macros", "Macros"},
    {"Controller data exchange container", "Controller data exchange container"},
    {"Setup", "TERMINAL SETUP"},
    {"SetupRecipeSignals", ""},
    {"I/O cross reference", "I/O cross reference"},
    {"Block Manager", "Block Manager"},
    {"Project Test", "Project Test"},
};

// A listing's words: its lines split at blanks, without the punctuation around them.
std::set<std::string> Words(const std::vector<std::vector<std::string>>& pages)
{
    std::set<std::string> words;
    for (const auto& page : pages)
        for (const std::string& line : page) {
            std::istringstream stream(line);
            for (std::string word; stream >> word;) {
                const std::size_t first = word.find_first_not_of(",.:;()[]\"'");
                if (first != std::string::npos)
                    words.insert(word.substr(first, word.find_last_not_of(",.:;()[]\"'") - first + 1));
            }
        }
    return words;
}

// The program with a copy of the TARVIK 60 fixture open, printing to PDF files.
class PrintedListing : public AppTest
{
protected:
    void OpenFixture(const char* fixture = "TARVIK60_420.tva", const std::filesystem::path& copy = "fixture.tva")
    {
        StartApp();
        m_copy = TestSettingsDir() / copy;
        std::filesystem::create_directories(m_copy.parent_path());
        std::filesystem::copy_file(std::filesystem::path(HMI_TEST_DATA_DIR) / fixture, m_copy,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_NE(m_app->OpenDocumentFile(m_copy.string()), nullptr);
        QCoreApplication::processEvents();
        m_project = GetProject();
        ASSERT_NE(m_project, nullptr);
    }

    // File/Print into pdf, the print dialog confirmed as it opens (after change, when given).
    void PrintThroughTheDialog(const std::filesystem::path& pdf, const std::function<void(CDiaPrint&)>& change = {})
    {
        PrintNextInto(pdf, m_dialogMet, change);
        Run(ID_FILE_PRINT);
    }

    // File/Print into pdf on paper of that size and orientation; m_dialogMet tells whether the print
    // dialog came up.
    void PrintOnPaper(QPageSize::PageSizeId size, QPageLayout::Orientation orientation,
                      const std::filesystem::path& pdf)
    {
        SetPaper(size, orientation);
        PrintThroughTheDialog(pdf);
    }

    // The project printed through File/Print on A4 across and upright and on Letter upright, each in
    // the full and the compact layout, every PDF file read back: the words stand whole, each
    // contents line names the page of its section's heading, the compact alarm tables show every
    // heading with the values under them, and every page's title block names the file and the driver.
    void ListOnEveryPaper(const ListedProject& listed)
    {
        OpenFixture(listed.fixture, listed.copy);
        std::string model;
        std::string driver;
        m_project->GetDriverVersionText(model, driver, 1);
        const std::string driverText = ToQt(driver).toStdString();
        ASSERT_FALSE(driverText.empty());
        struct Paper
        {
            const char* name;
            QPageSize::PageSizeId size;
            QPageLayout::Orientation orientation;
        };
        const Paper papers[] = {
            {"A4 portrait", QPageSize::A4, QPageLayout::Portrait},
            {"A4 landscape", QPageSize::A4, QPageLayout::Landscape},
            {"Letter portrait", QPageSize::Letter, QPageLayout::Portrait},
        };
        ScopedTempFolder folder("every-paper");
        for (const Paper& paper : papers)
            for (const bool compact : {false, true}) {
                const std::string run = std::string(paper.name) + (compact ? " compact" : "");
                SCOPED_TRACE(run);
                PrintSelection& selection = GetMain()->GetPrintSelection();
                selection.printAll = 1;
                selection.macros = 1;
                selection.dataExchange = 1;
                selection.loggers = 1;
                selection.ioNameListIntern = 1;
                selection.compact = compact ? 1 : 0;
                const std::filesystem::path pdf = folder.Path() / "listing.pdf";
                PrintOnPaper(paper.size, paper.orientation, pdf);
                ASSERT_TRUE(m_dialogMet);
                const std::vector<std::vector<std::string>> pages = LayoutPages(pdf);
                ASSERT_GT(pages.size(), 3u) << "pdftotext (poppler-utils) is needed";

                const std::set<std::string> words = Words(pages);
                const std::set<std::string> listedWords(listed.words.begin(), listed.words.end());
                for (const std::string& word : listed.words)
                    EXPECT_TRUE(words.count(word)) << word;
                for (const std::string& word : words)
                    for (const std::string& whole : listed.words)
                        if (word.size() >= 3 && word != whole && !listedWords.count(word) &&
                            (whole.starts_with(word) || whole.ends_with(word)))
                            ADD_FAILURE() << "\"" << word << "\", a piece of \"" << whole << "\"";
                // Nowhere is a word's OEM text shown as ANSI, nor its ANSI text converted once more.
                std::string all;
                for (const auto& page : pages)
                    for (const std::string& line : page)
                        all += line + '\n';
                for (const std::string& whole : listed.words) {
                    const std::string ansi = FromQt(QString::fromStdString(whole));
                    for (const std::string& wrong : {AnsiToOem(ansi), OemToAnsi(ansi)})
                        EXPECT_TRUE(wrong == ansi || all.find(ToQt(wrong).toStdString()) == std::string::npos) << whole;
                }

                // Each contents line names the page its section's heading stands on, its number in
                // one column with the others.
                const auto contents = FindLine(pages, "Contents", {0, 0});
                ASSERT_LT(contents.first, pages.size());
                const std::regex entry(R"(^(\s*)(\S.*\S)\s+([0-9]+)\s*$)");
                // A section may follow the contents on their page, in a compact run.
                const std::pair<std::size_t, std::size_t> afterContents{contents.first, contents.second + 1};
                std::pair<std::size_t, std::size_t> at = afterContents;
                std::set<std::size_t> numberColumns;
                std::size_t entries = 0;
                std::size_t captionColumn = 0;
                for (std::size_t line = contents.second + 1; line < pages[contents.first].size(); ++line) {
                    std::smatch match;
                    const std::string& text = pages[contents.first][line];
                    // The contents end at their first other line.
                    const bool isEntry = std::regex_match(text, match, entry) &&
                                         (entries == 0 || Column(text, std::size_t(match.position(2))) == captionColumn);
                    if (!isEntry) {
                        if (entries > 0)
                            break;
                        continue;
                    }
                    if (entries++ == 0)
                        captionColumn = Column(text, std::size_t(match.position(2)));
                    numberColumns.insert(Column(text, std::size_t(match.position(3))));
                    const auto heading = kSectionHeadings.find(match[2].str());
                    if (heading == kSectionHeadings.end()) {
                        ADD_FAILURE() << "a section without its heading in the test: " << match[2].str();
                        continue;
                    }
                    if (heading->second.empty())
                        continue;
                    const auto found = FindLine(pages, heading->second, at);
                    ASSERT_LT(found.first, pages.size()) << heading->second;
                    EXPECT_EQ(std::stoul(match[3].str()), found.first + 1) << heading->first;
                    at = found;
                }
                EXPECT_GE(entries, 12u);
                EXPECT_EQ(numberColumns.size(), 1u);

                if (compact) {
                    const std::vector<std::string> groups =
                        Section(pages, "Alarm groups", "ALARMS", afterContents);
                    const std::vector<std::string> alarms = Section(pages, "ALARMS", "TIMECHANNELS", afterContents);
                    std::string groupText;
                    for (const std::string& line : groups)
                        groupText += line + '\n';
                    for (const char* heading : {"NO NAME", "ACTIVE SIGNAL", "UNACKED SIGNAL", "GROUP ACK. SIGNAL"})
                        EXPECT_NE(groupText.find(heading), std::string::npos) << heading << "\n" << groupText;
                    std::string alarmText;
                    for (const std::string& line : alarms)
                        alarmText += line + '\n';
                    for (const char* heading : {"NO", "MESSAGE", "SIGNAL", "NAME", "GROUP", "PRT", "HST", "ACK", "ACK. SIGNAL"})
                        EXPECT_TRUE(std::regex_search(alarmText, std::regex(std::string("(^|\\s)") + heading + "(\\s|$)")))
                            << heading << "\n" << alarmText;
                    // The signals of the group and the group and acknowledge signal of the alarm
                    // stand under their headings, on a line of the table below them.
                    const std::vector<PdfWord> placed = PdfWords(pdf);
                    const auto end = FindWord(placed, FindWord(placed, placed.begin(), "ALARMS"), "TIMECHANNELS");
                    auto over = placed.cbegin();
                    for (const UnderHeading& under : listed.underHeadings) {
                        over = FindWord(placed, over, under.heading);
                        ASSERT_LT(over, end) << under.heading;
                        if (under.value.empty())
                            continue;
                        const PdfWord& heading = *over;
                        EXPECT_TRUE(std::any_of(over, end, [&](const PdfWord& word) {
                            return word.text == under.value && std::tie(word.page, word.y) > std::tie(heading.page, heading.y) &&
                                   std::abs(word.x - heading.x) < 0.5;
                        })) << under.value << " under " << under.heading;
                    }
                }

                // Neither a heading nor a compact table's column headings stand alone at a page's foot.
                ExpectNoHeadingAloneAtAPageFoot(
                    PdfWords(pdf), MeasurePages(ApplicationPrinter().pageLayout(), *m_project, folder.Path() / "scratch.pdf"));

                // The title block of every page names the file and the driver in full.
                for (std::size_t page = 0; page < pages.size(); ++page) {
                    std::string text;
                    for (const std::string& line : pages[page])
                        text += line + '\n';
                    EXPECT_NE(text.find(m_copy.filename().string()), std::string::npos) << "page " << page + 1;
                    EXPECT_NE(text.find(driverText), std::string::npos) << "page " << page + 1;
                }
                const auto title = std::find_if(pages[0].begin(), pages[0].end(),
                                                [](const std::string& line) { return !Trimmed(line).empty(); });
                ASSERT_NE(title, pages[0].end());
                EXPECT_EQ(Trimmed(*title), m_copy.stem().string());
            }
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
    const PageMeasures measures = MeasurePages(printer.pageLayout(), *m_project, folder.Path() / "scratch.pdf");
    std::vector<PageLine> pdfLines = PdfLines(pdf, [&](int page) { return measures.BodyBottom(page); });
    ASSERT_FALSE(pdfLines.empty()) << "pdftotext (poppler-utils) is needed";

    // The text device, as wide as the page in average characters.
    TextLines text(measures.columns, 66);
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
    PrintNextInto(folder.Path() / "view.pdf", m_dialogMet);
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

// The richest fixture on every paper, normal and compact.
TEST_F(PrintedListing, TheFixtureListsWholeOnEveryPaper)
{
    ListOnEveryPaper({"TARVIK60_420.tva",
                      "fixture.tva",
                      {"Boiler", "DoorClosed", "Temperature", "pressure", "Heating"},
                      {{"ACTIVE", "M0"},
                       {"UNACKED", "M1"},
                       {"GROUP", "X0"},
                       {"ALARMS", ""},
                       {"GROUP", "BOILER"},
                       {"ACK.", "M1"}}});
}

// A project of long names with accents (alarm text, alarm group, macro, blocks, the internal
// variables' I/O names) in a file whose name has Cyrillic letters, on every paper, normal and compact.
TEST_F(PrintedListing, LongNamesWithAccentsStandWholeOnEveryPaper)
{
    ListOnEveryPaper({"TARVIK60_420-long-names.tva",
                      std::filesystem::path("Anlage S\u00fcd") / "Kesselhaus_\u041f\u0440\u043e\u0435\u043a\u0442.tva",
                      {"K\u00fchlwasser\u00fcberwachung", "Kessel", "S\u00fcd", "K\u00dcHLUNG",
                       "Nachtabsenkung_Fu\u00dfbodenheizung", "Kesselhaus", "\u00dcbersicht", "Brenner\u00fcberwachung",
                       "Fu\u00dfbodenheizung", "Brennerst\u00f6rung_Quittierung", "T\u00fcrkontakt_Heizraum_S\u00fcd",
                       "F\u00fcllstands\u00fcberwachung_Kessel", "Au\u00dfentemperatur_F\u00fchler_Nord"},
                      {{"ACTIVE", "M100"},
                       {"UNACKED", "M101"},
                       {"GROUP", "M100"},
                       {"ALARMS", ""},
                       {"GROUP", "K\u00dcHLUNG"},
                       {"ACK.", "M101"}}});
}

// The message library of a language with 16-bit texts lists those texts, and an 8-bit language
// its own: the Russian and the German lines read back from the printed file.
TEST_F(PrintedListing, AMessageLibraryListsEachLanguagesTexts)
{
    ChooseUnicodeFont();
    StartApp();
    ASSERT_NE(NewProjectOf(123), nullptr);  // TARVIK 70 V4.10, with the multi-language setup
    DProject& project = *GetProject();
    ASSERT_TRUE(AddLanguages(project, {{"Deutsch", false}, {"Russisch", true}}));
    const std::u16string russian[] = {u"\u041f\u0435\u0440\u0435\u043f\u043e\u043b\u043d\u0435\u043d\u0438\u0435 "
                                      u"\u043d\u0430\u0441\u043e\u0441\u0430",
                                      u"\u0414\u0430\u0432\u043b\u0435\u043d\u0438\u0435 \u0432 \u043a\u043e\u0442\u043b\u0435"};
    const std::u16string german[] = {u"\u00dcberlauf der Pumpe", u"Kesseldruck M\u00fcller"};
    for (std::uint32_t number = 1; number <= 2; ++number) {
        ASSERT_TRUE(ProjectTextIndex::StoreText(*project.FindTextTable(0), number, Utf16ToOem(german[number - 1])));
        ASSERT_TRUE(ProjectTextIndex::StoreWideText(*project.FindTextTable(1), number, russian[number - 1]));
    }
    // Without the project test, whose purge would drop the texts that no object uses.
    GetMain()->GetPrintSelection().textLibrary = 1;
    GetMain()->GetPrintSelection().testList = 0;

    ScopedTempFolder folder("library");
    const std::filesystem::path pdf = folder.Path() / "library.pdf";
    PrintThroughTheDialog(pdf);
    ASSERT_TRUE(m_dialogMet);
    std::string all;
    for (const auto& page : LayoutPages(pdf))
        for (const std::string& line : page)
            all += line + '\n';
    ASSERT_NE(all.find("Russisch"), std::string::npos) << "pdftotext (poppler-utils) is needed\n" << all;
    for (const auto* texts : {&russian, &german})
        for (const std::u16string& text : *texts) {
            const std::string utf8 = QString::fromStdU16String(text).toStdString();
            ASSERT_NE(all.find(utf8), std::string::npos) << utf8 << "\n" << all;
            // On a line of its own entry, after the number (an object using the entry, such as
            // the alarm group of entry 1, prints it too).
            bool onItsLine = false;
            for (std::size_t at = all.find(utf8); at != std::string::npos && !onItsLine; at = all.find(utf8, at + 1)) {
                const std::size_t lineStart = all.rfind('\n', at) + 1;
                onItsLine = std::regex_search(all.substr(lineStart, at - lineStart), std::regex("Text +[12] +: $"));
            }
            EXPECT_TRUE(onItsLine) << utf8;
        }
}

// With a language of 16-bit texts current, the listing prints each multi-language text in that
// language's letters, never its library reference nor '?' for a letter the 8-bit code pages lack: an
// alarm group's name on the group's page and on its alarm's, a time channel's text, a digital
// text's two state texts and a multiple choice's text, in the full listing and in the compact
// tables on A4 upright and across, read back from the printed file.
TEST_F(PrintedListing, AListingWithA16BitLanguageCurrentPrintsItsLetters)
{
    ChooseUnicodeFont();
    StartApp();
    ASSERT_NE(NewProjectOf(123), nullptr);  // TARVIK 70 V4.10, with the multi-language setup
    DProject& project = *GetProject();
    ASSERT_TRUE(AddLanguages(project, {{"Deutsch", false}, {"Russisch", true}}));
    // A library entry with a German and a Russian text; its reference "@N".
    std::vector<std::string> references;
    const auto entry = [&](const char* german, const std::u16string& russian) {
        const std::uint32_t number = project.AddTextToAllTables(german, false);
        EXPECT_NE(number, 0u);
        EXPECT_TRUE(ProjectTextIndex::StoreWideText(*project.FindTextTable(1), number, russian));
        references.push_back("@" + std::to_string(number));
        return references.back();
    };
    const std::u16string pumps = u"\u041d\u0410\u0421\u041e\u0421\u042b";                  // НАСОСЫ
    const std::u16string night = u"\u041d\u043e\u0447\u044c";                                // Ночь
    const std::u16string running = u"\u0420\u0430\u0431\u043e\u0442\u0430";                 // Работа
    const std::u16string stopped = u"\u0421\u0442\u043e\u043f";                              // Стоп
    const std::u16string fault = u"\u041f\u0435\u0440\u0435\u0433\u0440\u0435\u0432";  // Перегрев
    const std::string group = entry("PUMPEN", pumps);
    DAlarmGroup alarmGroup;
    alarmGroup.m_groupName.AssignIndexText(group);
    ASSERT_NE(GetAlarmGroupContainer()->AddGroupCopy(alarmGroup), nullptr);
    DAlarm alarm;
    alarm.m_groupName.AssignIndexText(group);
    ASSERT_NE(GetAlarmContainer()->AppendCopy(alarm), nullptr);
    DTimeChannel channel;
    channel.m_text.AssignIndexText(entry("Nacht", night));
    ASSERT_NE(GetTimeChContainer()->Append(channel), nullptr);
    DGraphicBlock* block = NewGraphicBlock(project, 12);
    ASSERT_NE(block, nullptr);
    auto digital = std::make_unique<DGrDigText>();
    digital->m_io.SetText("D1");
    digital->m_textOn.AssignIndexText(entry("Lauf", running));
    digital->m_textOff.AssignIndexText(entry("Halt", stopped));
    block->AddTail(std::move(digital));
    auto choice = std::make_unique<DGrMultipleChoice>();
    choice->SetY(40);
    choice->m_io.SetText("D2");
    choice->m_texts[3].AssignIndexText(entry("Hitze", fault));
    block->AddTail(std::move(choice));
    project.SelectTextTable(1, true);
    ASSERT_TRUE(project.IsMultiLanguageActive());

    ScopedTempFolder folder("sixteen-bit");
    for (const ListingPaper& run : kA4Listings) {
        SCOPED_TRACE(run.name);
        PrintSelection& selection = GetMain()->GetPrintSelection();
        // The blocks and the other sections, without the text library, which lists every text.
        selection.printAll = 1;
        selection.testList = 0;
        selection.textLibrary = 0;
        selection.compact = run.compact ? 1 : 0;
        const std::filesystem::path pdf = folder.Path() / "listing.pdf";
        PrintOnPaper(QPageSize::A4, run.orientation, pdf);
        ASSERT_TRUE(m_dialogMet);
        const std::string all = LayoutText(pdf);
        EXPECT_GE(Occurrences(all, pumps), 2u) << all;  // the group's own line and its alarm's
        for (const std::u16string* text : {&night, &running, &stopped, &fault})
            EXPECT_GE(Occurrences(all, *text), 1u) << QString::fromStdU16String(*text).toStdString() << "\n" << all;
        EXPECT_EQ(all.find('?'), std::string::npos) << all;
        for (const std::string& reference : references)
            EXPECT_FALSE(std::regex_search(all, std::regex(reference + "(\\D|$)"))) << reference << "\n" << all;
    }
}

// A symbol's picture file is named in the letters of its name.
TEST_F(PrintedListing, ASymbolsFileIsPrintedInItsOwnLetters)
{
    StartApp();
    ASSERT_NE(NewProjectOf(123), nullptr);
    DSymbol symbol;
    symbol.m_name.SetText("PUMP");
    symbol.m_filename.SetText(QStringLiteral("/pictures/\u041d\u0430\u0441\u043e\u0441.bmp").toStdString());
    ASSERT_NE(GetSymbolContainer()->AddSymbolCopy(symbol), nullptr);
    GetMain()->GetPrintSelection().testList = 0;
    GetMain()->GetPrintSelection().symbols = 1;

    ScopedTempFolder folder("symbols");
    const std::filesystem::path pdf = folder.Path() / "symbols.pdf";
    PrintThroughTheDialog(pdf);
    ASSERT_TRUE(m_dialogMet);
    std::string all;
    for (const auto& page : LayoutPages(pdf))
        for (const std::string& line : page)
            all += line + '\n';
    ASSERT_NE(all.find("PUMP"), std::string::npos) << all;
    EXPECT_NE(all.find("\u041d\u0430\u0441\u043e\u0441"), std::string::npos) << all;
    EXPECT_EQ(all.find("?????"), std::string::npos) << all;
}

// Landscape chosen under the printer properties of the print dialog is the orientation of the
// printed pages.
TEST_F(PrintedListing, LandscapeChosenUnderThePrintDialogsPropertiesIsPrinted)
{
    OpenFixture();
    ApplicationPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                   QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    ScopedTempFolder folder("properties");
    const std::filesystem::path pdf = folder.Path() / "across.pdf";
    bool chosen = false;
    PrintThroughTheDialog(pdf, [&chosen](CDiaPrint& dialog) {
        auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_NE(properties, nullptr);
        ASSERT_TRUE(properties->isEnabled());
        QTimer::singleShot(0, [&chosen] {
            auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            auto* landscape = sheet->findChild<QRadioButton*>(QStringLiteral("landscape"));
            ASSERT_NE(landscape, nullptr);
            landscape->click();
            chosen = true;
            sheet->accept();
        });
        properties->click();
    });
    ASSERT_TRUE(m_dialogMet);
    ASSERT_TRUE(chosen);
    const QImage first = RenderPage(pdf, 1, folder.Path() / "first");
    ASSERT_FALSE(first.isNull()) << "pdftoppm (poppler-utils) is needed";
    EXPECT_GT(first.width(), first.height());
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

// A project named on the command line relative to the current folder is named by its full path in
// the title block of the pages.
TEST_F(PrintedListing, ARelativePathOnTheCommandLineIsPrintedWhole)
{
    RegisterShippedDrivers();
    Profile::Flush();
    ScopedTempFolder folder("relative");
    std::filesystem::copy_file(std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", folder.Path() / "report.tva");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HMI_SETTINGS_DIR"), QString::fromStdString(TestSettingsDir().string()));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    program.start(QStringLiteral(HMI_PROGRAM), {QStringLiteral("-pt"), QStringLiteral("report.tva"), QStringLiteral("report.pdf")});
    ASSERT_TRUE(program.waitForFinished(120000));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const auto pages = LayoutPages(folder.Path() / "report.pdf");
    ASSERT_GT(pages.size(), 2u) << "pdftotext (poppler-utils) is needed";
    // A folder stands before the file's name, on the first page and on a later one: the whole path,
    // or its end where the title block's cell is too narrow for it.
    const std::regex project("Project: (\u2026)?/\\S*report\\.tva");
    for (const std::size_t page : {std::size_t(0), pages.size() - 1}) {
        std::string text;
        for (const std::string& line : pages[page])
            text += line + '\n';
        EXPECT_TRUE(std::regex_search(text, project)) << "page " << page + 1 << "\n" << text;
    }
}

} // namespace
