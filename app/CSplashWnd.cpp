/*
 * Draws the start-up picture with its texts, times its own disappearance and can write the picture
 * to a bitmap file. PaintPicture does the drawing for both uses: paintEvent runs it on the window,
 * Picture on an image, so the saved file has the same contents as the screen. SaveSplashPicture
 * sends that image through FourBitDib, which reduces it to sixteen colours. A timer started in the
 * constructor polls IsExpired and hides the window without deleting it.
 */
#include "app/CSplashWnd.h"

#include "app/COstWinApp.h"
#include "app/SplashPicture.h"
#include "core/ProgramVersion.h"
#include "platform/Clock.h"
#include "raster/bitmap/DibToolkit.h"
#include "uikit/QtText.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include <array>
#include <cstring>

namespace {

// Expiry is noticed at a timer tick, so the window can outstay its lifetime by about a second:
// with 3000 ms, a tick at exactly 3000 is not yet past it and the one at 4000 hides the window.
constexpr int kTimerMs = 1000;

// The sixteen colours of a 4-bit bitmap: the standard VGA set.
constexpr std::array<QRgb, 16> kVgaColors = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// Compares squared RGB distances; the strict "less than" keeps the lower index on a tie. (64, 0,
// 0) is 4096 away from both black and dark red (128, 0, 0), so it becomes index 0, black.
int NearestVgaColor(QRgb colour)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int index = 0; index < int(kVgaColors.size()); ++index) {
        const int dr = qRed(colour) - qRed(kVgaColors[index]);
        const int dg = qGreen(colour) - qGreen(kVgaColors[index]);
        const int db = qBlue(colour) - qBlue(kVgaColors[index]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

// The image as a 4-bit bitmap in the VGA colours, each pixel the nearest of them.
PackedDib FourBitDib(const QImage& source)
{
    // RGB32 gives 32 bits per pixel, which the cast of the scan lines to QRgb below relies on.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    PackedDib dib = CreateDib(std::uint32_t(image.width()), std::uint32_t(image.height()), 4);
    const std::optional<DibLayout> layout = ReadDibLayout(dib);
    if (!layout)
        return {};
    for (std::size_t index = 0; index < kVgaColors.size(); ++index) {
        // A palette entry takes four bytes, in the order blue, green, red; the fourth is left as
        // CreateDib made it.
        std::uint8_t* entry = dib.data() + layout->headerSize + index * 4;
        entry[0] = std::uint8_t(qBlue(kVgaColors[index]));
        entry[1] = std::uint8_t(qGreen(kVgaColors[index]));
        entry[2] = std::uint8_t(qRed(kVgaColors[index]));
    }
    for (int y = 0; y < image.height(); ++y) {
        // Rows run bottom-up.
        std::uint8_t* row = dib.data() + layout->bitsOffset + std::size_t(image.height() - 1 - y) * layout->stride;
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int nibble = NearestVgaColor(pixels[x]);
            // Two pixels share a byte, the left one in the high half: x = 4 goes to the upper four
            // bits of row[2], x = 5 to the lower four. The OR counts on the bits being zero
            // beforehand.
            row[x / 2] |= std::uint8_t(x % 2 ? nibble : nibble << 4);
        }
    }
    return dib;
}

// The built-in picture, its pixels used where they lie.
QImage BuiltInPicture()
{
    // The row length of width * 4 means the array has no padding between rows. QImage does not
    // take ownership, so the array must outlive the image.
    return QImage(reinterpret_cast<const uchar*>(kSplashPicture.pixels), kSplashPicture.width, kSplashPicture.height,
                  kSplashPicture.width * 4, QImage::Format_RGB32);
}

QFont SplashFont(int pixelHeight)
{
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

CSplashWnd::CSplashWnd(std::uint32_t lifetimeMs, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_lifetimeMs(lifetimeMs),
      m_startMs(Clock::NowMs())
{
    setObjectName(QStringLiteral("SplashWindow"));
    setFixedSize(kSplashPicture.width, kSplashPicture.height);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_timerId = startTimer(kTimerMs);
}

bool CSplashWnd::IsExpired() const
{
    return Clock::NowMs() - m_startMs > m_lifetimeMs;
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId || !IsExpired())
        return;
    // Stopping the timer makes this a one-time step; m_timerId 0 marks that none is running.
    killTimer(m_timerId);
    m_timerId = 0;
    hide();
}

// The texts stand at fixed pixel places over the picture, left and bottom aligned.
void CSplashWnd::PaintPicture(QPainter& painter) const
{
    painter.drawImage(0, 0, BuiltInPicture());
    const bool white = COstWinApp::IsBrandBit1() || COstWinApp::IsBrandBit5();
    painter.setPen(white ? QColor(Qt::white) : QColor(153, 0, 0));
    const ProgramVersion& version = GetProgramVersion();
    // Brand bits 2 and 4 show the bare picture. Bit 6 leaves out the company name and moves the
    // version up from 95 to 80.
    const bool brandHidesTexts = COstWinApp::IsBrandBit2() || COstWinApp::IsBrandBit4();
    if (!brandHidesTexts && !COstWinApp::IsBrandBit6()) {
        painter.setFont(SplashFont(18));
        painter.drawText(20, 40, ToQt(version.companyName));
    }
    if (!brandHidesTexts) {
        painter.setFont(SplashFont(16));
        painter.drawText(20, COstWinApp::IsBrandBit6() ? 80 : 95, ToQt(version.fileVersion));
    }
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    m_painted = true;
    QPainter painter(this);
    PaintPicture(painter);
}

void CSplashWnd::ShowPainted()
{
    show();
    // show() may leave the painting to the event loop, which need not run during start-up;
    // repaint() paints at once. m_painted, set by paintEvent, saves a second painting.
    if (!m_painted)
        repaint();
}

QImage CSplashWnd::Picture() const
{
    // The new image's pixels are undefined until PaintPicture covers them with a picture of the
    // same size.
    QImage image(kSplashPicture.width, kSplashPicture.height, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintPicture(painter);
    return image;
}

bool CSplashWnd::SaveSplashPicture(const std::string& fileName) const
{
    const PackedDib dib = FourBitDib(Picture());
    return !dib.empty() && SaveDib(dib, fileName) == kSaveDibOk;
}
