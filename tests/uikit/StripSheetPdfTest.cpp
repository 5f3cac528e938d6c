/*
 * Prints a project's text strips to a PDF file and checks the number of pages and the paper size.
 * PrintStrips() sets up the printer, runs the print and hands the finished file to ReadPages(),
 * which searches the raw PDF text instead of using a PDF library.
 */
#include "uikit/QPainterPrintDevice.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "model/DTextStrip.h"
#include "model/DTextStripContainer.h"
#include "model/ProjectAccessors.h"
#include "tests/terminalpicture/PainterTestSupport.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

struct PdfPages
{
    int count = 0;
    std::string mediaBox;  // width x height in points
};

PdfPages ReadPages(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so binary parts of the file cannot upset the
    // search.
    const QString pdf = QString::fromLatin1(file.readAll());
    PdfPages pages;
    // The lookahead keeps the page tree's /Pages node from being counted as a page.
    pages.count = int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
    const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]")).match(pdf);
    // A media box lists left, bottom, right and top. The last two equal width and height as long
    // as the box starts at 0, 0.
    const QStringList numbers = box.captured(1).simplified().split(QLatin1Char(' '));
    if (numbers.size() == 4)
        pages.mediaBox =
            std::to_string(qRound(numbers[2].toDouble())) + " x " + std::to_string(qRound(numbers[3].toDouble()));
    return pages;
}

// The project's text strips printed as the printout prints them, to a PDF file.
PdfPages PrintStrips(QPageLayout::Orientation orientation, bool fillPage)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("strips.pdf"));
    {
        // The block ends the painter and printer before ReadPages() opens the file, which is
        // complete only then.
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        QPainter painter(&printer);
        QPainterPrintDevice device(painter, printer);
        PrintSelection selection;
        selection.fillTextStripPage = fillPage ? 1 : 0;
        EXPECT_EQ(PrintDocument(device, *GetTextStripContainer(), selection, 640, 480), 1);
    }
    return ReadPages(path);
}

TEST(StripSheetPdf, TheProjectsStripsPrintOnOnePageInEitherOrientation)
{
    ModelProject project("TARVIK90_400");
    for (std::uint32_t number : {1u, 11u, 20u})
        GetTextStripContainer()->CreateStrip(number)->m_text.SetText("Pump " + std::to_string(number));
    const PdfPages portrait = PrintStrips(QPageLayout::Portrait, true);
    EXPECT_EQ(portrait.count, 1);
    // A4 is 210 x 297 mm, or 595.28 x 841.89 points, rounded here.
    EXPECT_EQ(portrait.mediaBox, "595 x 842");
    const PdfPages landscape = PrintStrips(QPageLayout::Landscape, false);
    EXPECT_EQ(landscape.count, 1);
    EXPECT_EQ(landscape.mediaBox, "842 x 595");
}

} // namespace
