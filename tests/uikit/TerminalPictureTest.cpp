/*
 * Paints a terminal's front into an image at zoom 1 and 2 and checks it twice: single pixels for
 * the labels and the display opening, then the whole picture against a golden file. The image
 * starts in a colour that marks untouched places, so a pixel still showing it was left out by the
 * painter.
 */
#include "uikit/QtPainterSurface.h"

#include "model/DTextStrip.h"
#include "model/DTextStripContainer.h"
#include "model/ProjectAccessors.h"
#include "terminalpicture/PainterModels.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/CurrentTerminal.h"
#include "tests/terminalpicture/PainterTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr QRgb kUnpainted = 0xFFFF00FF;
constexpr QRgb kLabel = 0xFFFFFF00;

// The front of a TARVIK20 at a zoom on an image of 96 dpi, its labels without text so that no font
// shows in the picture.
QImage PaintFront(TerminalPainter& painter, int zoom)
{
    int width = 0;
    int height = 0;
    EXPECT_TRUE(painter.GetPictureSize(width, height));
    QImage image(width * zoom, height * zoom, QImage::Format_RGB32);
    // 3780 dots per metre times 0.0254 is about 96 dpi.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(kUnpainted);
    QPainter qpainter(&image);
    PaintTerminalPainter(qpainter, painter, image.rect(), 0, 0, zoom);
    return image;
}

// Compares with a golden picture in tests/data/uikit; HMI_UPDATE_GOLDENS=1 writes it instead.
void ExpectGoldenImage(const QImage& image, const std::string& name)
{
    const QString path = QString::fromStdString((std::filesystem::path(HMI_TEST_DATA_DIR) / "uikit" / name).string());
    // Only the presence of the variable counts, so any value it is set to rewrites the picture and
    // skips the comparison.
    if (std::getenv("HMI_UPDATE_GOLDENS")) {
        image.save(path, "PNG");
        return;
    }
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    // A loaded PNG may have another pixel format, so it is converted to that of the painted image
    // first.
    EXPECT_EQ(golden.convertToFormat(QImage::Format_RGB32), image) << name;
}

TEST(TerminalPicture, TheFrontWithItsStripLabelsAtZoomOneAndTwo)
{
    ModelProject project("TARVIK20_200");
    for (std::uint32_t number = 1; number <= 5; ++number) {
        DTextStrip* strip = GetTextStripContainer()->CreateStrip(number);
        strip->m_colorBg.SetText("255,255,0");
        strip->m_text.SetText("");
    }
    const auto painter = CreateTerminalPainter("TARVIK20", nullptr);
    for (const int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        const QImage image = PaintFront(*painter, zoom);
        // The labels fill their strips; the display is left to the screen's own drawing.
        for (const auto& strip : painter->GetStrips()) {
            // The device rectangle's right and bottom lie just outside the strip, so its last
            // pixel is one less on both.
            const DeviceRect r = strip->rect.ToDevice(*painter, 0, 0, zoom);
            EXPECT_EQ(image.pixel(r.left, r.top), kLabel);
            EXPECT_EQ(image.pixel(r.right - 1, r.bottom - 1), kLabel);
        }
        const int w = GetDisplayPixelWidth();
        const int h = GetDisplayPixelHeight();
        // The display opening starts at 58, 39 before zooming, which is 116, 78 at zoom 2. The
        // pixel left of it, 115, 78, must already belong to the painted front.
        EXPECT_EQ(image.pixel(58 * zoom, 39 * zoom), kUnpainted);
        EXPECT_EQ(image.pixel((58 + w - 2) * zoom, (39 + h - 2) * zoom), kUnpainted);
        EXPECT_NE(image.pixel(58 * zoom - 1, 39 * zoom), kUnpainted);
        ExpectGoldenImage(image, "painter-TARVIK20-zoom" + std::to_string(zoom) + ".png");
    }
}

} // namespace
