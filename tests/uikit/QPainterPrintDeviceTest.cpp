#include "uikit/QPainterPrintDevice.h"

#include "platform/DibLayout.h"
#include "tests/support/ScopedTempFolder.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The output of a poppler tool run on a file, empty when it fails.
std::string PopplerOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// A PDF file drawn through the device, at resolution dots an inch on pages of size, without margins.
class PdfDocument
{
public:
    PdfDocument(const std::filesystem::path& file, int resolution, QPageSize::PageSizeId size)
        : m_writer(QString::fromStdString(file.string())), m_painter(&Configured(m_writer, resolution, size)),
          m_device(m_painter, m_writer)
    {
    }
    QPainterPrintDevice& Device() { return m_device; }

private:
    static QPdfWriter& Configured(QPdfWriter& writer, int resolution, QPageSize::PageSizeId size)
    {
        writer.setResolution(resolution);
        writer.setPageSize(QPageSize(size));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        return writer;
    }

    QPdfWriter m_writer;
    QPainter m_painter;
    QPainterPrintDevice m_device;
};

struct PdfWord
{
    int page;
    double x;
    double y;
    std::string text;  // UTF-8
};

// The words of a PDF file with the corners pdftotext finds for them, page by page.
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf)
{
    std::istringstream html(PopplerOutput(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")}));
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    for (std::string line; std::getline(html, line);) {
        std::smatch match;
        if (line.find("<page ") != std::string::npos)
            ++page;
        else if (std::regex_search(line, match, word))
            words.push_back({page, std::stod(match[1].str()), std::stod(match[2].str()), match[3].str()});
    }
    return words;
}

// The same ANSI line with a tab, drawn on two pages of a PDF file in two fonts: the device shapes each
// text once and draws it again from there, so the second page reads as the first, accents and all,
// and the text after the tab stands at the tab stop.
TEST(QPainterPrintDevice, ATextDrawnAgainLandsWhereItDidTheFirstTime)
{
    ScopedTempFolder folder("print-device");
    const std::filesystem::path file = folder.Path() / "texts.pdf";
    constexpr int kResolution = 300;
    const std::string first = "Gr\xF6\xDF" "e \xC4\xD6\xDC";  // "Größe ÄÖÜ" in code page 1252
    std::int32_t stop = 0;
    {
        PdfDocument pdf(file, kResolution, QPageSize::A4);
        QPainterPrintDevice& device = pdf.Device();
        stop = device.GetTextWidth({50, 700}, first) + 300;
        const std::int32_t stops[] = {stop};
        for (int page = 0; page < 2; ++page) {
            device.StartPage();
            device.DrawText({50, 400}, 100, 100, first + "\tcaf\xE9", stops);
            device.DrawText({50, 700}, 100, 300, first + "\tcaf\xE9", stops);
            device.EndPage();
        }
    }
    const std::vector<PdfWord> words = PdfWords(file);
    ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils) is needed";
    std::vector<PdfWord> pages[2];
    for (const PdfWord& word : words) {
        ASSERT_TRUE(word.page == 1 || word.page == 2);
        pages[word.page - 1].push_back(word);
    }
    ASSERT_EQ(pages[0].size(), 6u);
    ASSERT_EQ(pages[1].size(), pages[0].size());
    const char* expected[] = {"Größe", "ÄÖÜ", "café"};
    const double pointsPerUnit = 72.0 / kResolution;
    for (std::size_t i = 0; i < pages[0].size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[0][i].text, expected[i % 3]);
        EXPECT_EQ(pages[1][i].text, pages[0][i].text);
        EXPECT_DOUBLE_EQ(pages[1][i].x, pages[0][i].x);
        EXPECT_DOUBLE_EQ(pages[1][i].y, pages[0][i].y);
        if (i % 3 == 2) {
            EXPECT_NEAR(pages[0][i].x, stop * pointsPerUnit, 1.0);
        }
    }
}

// A 4 x 4, 8-bit bitmap whose pixels all take colour table entry 0, which is colour.
PackedDib FilledBitmap(std::uint32_t colour)
{
    PackedDib dib = CreateDib(4, 4, 8);
    WriteLe32(dib.data() + 40, colour);
    return dib;
}

// The same bitmap drawn on three pages is stored once in the PDF file; another one, once more, and so
// is the first one's buffer drawn again with other pixels written into it.
TEST(QPainterPrintDevice, EachDistinctBitmapIsStoredOnce)
{
    ScopedTempFolder folder("print-device");
    const std::filesystem::path file = folder.Path() / "bitmaps.pdf";
    {
        QPdfWriter writer(QString::fromStdString(file.string()));
        QPainter painter(&writer);
        QPainterPrintDevice device(painter, writer);
        PackedDib red = FilledBitmap(0xFF0000);
        for (int page = 0; page < 3; ++page) {
            device.StartPage();
            device.DrawDib({10, 10, 90, 90}, red);
            device.DrawDib({100, 10, 180, 90}, PackedDib(red));  // equal bytes elsewhere
            device.EndPage();
        }
        device.DrawDib({10, 100, 90, 180}, FilledBitmap(0x0000FF));
        device.DrawDib({10, 200, 90, 280}, PackedDib{1, 2, 3});  // no bitmap: nothing
        device.DrawDib({100, 100, 180, 180}, red);
        const PackedDib green = FilledBitmap(0x00FF00);
        std::ranges::copy(green, red.begin());
        device.DrawDib({100, 200, 180, 280}, red);
    }
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::size_t images = 0;
    for (std::size_t at = bytes.find("/Subtype /Image"); at != std::string::npos; at = bytes.find("/Subtype /Image", at + 1))
        ++images;
    EXPECT_EQ(images, 3u);
}

// A 9 x 2 picture of black and white pixels (one bit over a byte a row), '#' black.
std::vector<std::uint32_t> BlackAndWhitePixels(const char* rows)
{
    std::vector<std::uint32_t> pixels;
    for (const char* at = rows; *at; ++at)
        pixels.push_back(*at == '#' ? 0x000000u : 0xFFFFFFu);
    return pixels;
}

// Black and white pictures (text rows) are stored one bit a pixel, exactly as drawn, each distinct
// one once; a picture with any other colour is stored as a colour image.
TEST(QPainterPrintDevice, BlackAndWhitePicturesAreStoredAsTheirBits)
{
    ScopedTempFolder folder("print-device");
    const std::filesystem::path file = folder.Path() / "pictures.pdf";
    const char* const pattern = "#.#......"
                                "........#";
    const std::vector<std::uint32_t> first = BlackAndWhitePixels(pattern);
    const std::vector<std::uint32_t> same = BlackAndWhitePixels(pattern);
    const std::vector<std::uint32_t> other = BlackAndWhitePixels("#.#......"
                                                                 ".........");
    std::vector<std::uint32_t> coloured = first;
    coloured[1] = 0x808080;
    {
        QPdfWriter writer(QString::fromStdString(file.string()));
        QPainter painter(&writer);
        QPainterPrintDevice device(painter, writer);
        device.StartPage();
        device.DrawImage({10, 10, 100, 30}, {9, 2, first});
        device.DrawImage({10, 50, 100, 70}, {9, 2, same});
        device.DrawImage({10, 90, 100, 110}, {9, 2, other});
        device.DrawImage({10, 130, 100, 150}, {9, 2, coloured});
        device.EndPage();
    }
    const std::string list = PopplerOutput(QStringLiteral("pdfimages"),
                                           {QStringLiteral("-list"), QString::fromStdString(file.string())});
    ASSERT_FALSE(list.empty()) << "pdfimages (poppler-utils) is needed";
    // Each drawing of an image: its colour, bits, encoding and the object that stores it.
    const std::regex image(R"(image +9 +2 +(\w+) +\d+ +(\d+) +(\w+) +\w+ +(\d+))");
    std::vector<std::string> images;
    std::vector<std::string> objects;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), image); it != std::sregex_iterator(); ++it) {
        images.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
        objects.push_back((*it)[4].str());
    }
    EXPECT_EQ(images, (std::vector<std::string>{"gray 1 image", "gray 1 image", "gray 1 image", "rgb 8 jpeg"}));
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[1], objects[0]);
    EXPECT_NE(objects[2], objects[0]);

    // The first picture's bits, as the file holds them: a portable bitmap, 1 for black.
    const std::string prefix = (folder.Path() / "picture").string();
    PopplerOutput(QStringLiteral("pdfimages"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                QString::fromStdString(file.string()), QString::fromStdString(prefix)});
    std::ifstream stream(prefix + "-000.pbm", std::ios::binary);
    const std::string bitmap{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bitmap, std::string_view("P4\n9 2\n\xA0\x00\x00\x80", 11));
}

// A page of a PDF file rendered in grey at resolution dots an inch; no pixels when pdftoppm fails.
struct RenderedPage
{
    int width = 0;
    int height = 0;
    std::string pixels;  // a byte a pixel, row by row, 0 for black
    int At(int x, int y) const { return static_cast<unsigned char>(pixels[std::size_t(y) * std::size_t(width) + x]); }
    // How many pixels of the rectangle from (left, top) up to (right, bottom) are dark.
    int DarkPixels(int left, int top, int right, int bottom) const
    {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                dark += At(x, y) < 128 ? 1 : 0;
        return dark;
    }
};

RenderedPage RenderPage(const std::filesystem::path& pdf, int resolution, int number)
{
    const std::string output = PopplerOutput(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-gray"),
                                     QStringLiteral("-f"), QString::number(number), QStringLiteral("-l"),
                                     QString::number(number), QString::fromStdString(pdf.string())});
    std::istringstream header(output);
    std::string magic;
    RenderedPage page;
    int maximum = 0;
    header >> magic >> page.width >> page.height >> maximum;
    const std::size_t start = std::size_t(header.tellg()) + 1;
    if (magic == "P5" && output.size() == start + std::size_t(page.width) * std::size_t(page.height))
        page.pixels = output.substr(start);
    return page;
}

// Lines of one and three device pixels across a page of 100 pixels an inch, rendered at that
// resolution: each is as many rows of black as its width, the first line on a fresh page too.
TEST(QPainterPrintDevice, ALineIsAsWideAsItsPen)
{
    ScopedTempFolder folder("print-device");
    const std::filesystem::path file = folder.Path() / "lines.pdf";
    constexpr int kResolution = 100;
    const struct
    {
        int y;
        int width;
    } lines[] = {{20, 1}, {40, 3}, {60, 1}};
    {
        PdfDocument pdf(file, kResolution, QPageSize::A7);
        QPainterPrintDevice& device = pdf.Device();
        device.StartPage();
        for (const auto& line : lines)
            device.DrawLine(10, line.y, 90, line.y, line.width);
        device.EndPage();
    }
    const RenderedPage page = RenderPage(file, kResolution, 1);
    ASSERT_FALSE(page.pixels.empty()) << "pdftoppm (poppler-utils) is needed";
    // The black rows in column 50, each run of them with the row it starts at.
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < page.height; ++y) {
        if (page.At(50, y) >= 64)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == y)
            ++runs.back().second;
        else
            runs.push_back({y, 1});
    }
    ASSERT_EQ(runs.size(), std::size(lines));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].second, lines[i].width);
        EXPECT_NEAR(runs[i].first, lines[i].y - lines[i].width / 2, 1);
    }
}

// Texts and lines wait to be drawn together, yet each lands on its own page and under any picture
// drawn after it: a white picture hides the label and the rule before it, not the label after it,
// and a rule drawn last on a page that is never ended still shows.
TEST(QPainterPrintDevice, TextsAndLinesStayInTheirPlaceAmongPicturesAndPages)
{
    ScopedTempFolder folder("print-device");
    const std::filesystem::path file = folder.Path() / "order.pdf";
    constexpr int kResolution = 100;
    const std::uint32_t white[] = {0xFFFFFF};
    {
        PdfDocument pdf(file, kResolution, QPageSize::A7);
        QPainterPrintDevice& device = pdf.Device();
        device.StartPage();
        device.DrawText({30, 700}, 10, 10, "MM\tMM", {});
        device.DrawLine(10, 50, 90, 50, 3);
        device.DrawImage({0, 0, 100, 60}, {1, 1, white});
        device.DrawText({30, 700}, 10, 70, "MM\tMM", {});
        device.EndPage();
        device.StartPage();
        device.DrawLine(10, 20, 90, 20, 3);
    }
    const RenderedPage first = RenderPage(file, kResolution, 1);
    ASSERT_FALSE(first.pixels.empty()) << "pdftoppm (poppler-utils) is needed";
    EXPECT_EQ(first.DarkPixels(0, 0, 100, 60), 0);
    EXPECT_GT(first.DarkPixels(0, 60, 100, 110), 50);
    const RenderedPage second = RenderPage(file, kResolution, 2);
    ASSERT_FALSE(second.pixels.empty());
    EXPECT_GT(second.DarkPixels(0, 15, 100, 25), 100);
}

// On a painter that does not write PDF (a preview records its pages) each piece of a line is drawn
// at once as text: the pieces before and after the tab show at once, in their places on the line.
TEST(QPainterPrintDevice, OnAnotherPaintEngineTextsAreDrawnAtOnce)
{
    ScopedTempFolder folder("print-device");
    QPdfWriter writer(QString::fromStdString((folder.Path() / "unused.pdf").string()));
    writer.setResolution(100);
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QPainterPrintDevice device(painter, writer);
    const std::int32_t stops[] = {150};
    device.DrawText({40, 700}, 10, 50, "MM\tMM", stops);
    const auto dark = [&](int left, int right) {
        int count = 0;
        for (int y = 40; y < 100; ++y)
            for (int x = left; x < right; ++x)
                count += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        return count;
    };
    EXPECT_GT(dark(10, 80), 50);
    EXPECT_EQ(dark(80, 150), 0);
    EXPECT_GT(dark(150, 220), 50);
    EXPECT_EQ(qGray(page.pixel(5, 5)), 255);
}

} // namespace
