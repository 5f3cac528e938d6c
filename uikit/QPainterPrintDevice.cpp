#include "uikit/QPainterPrintDevice.h"

#include "platform/ByteHash.h"
#include "platform/DibImage.h"
#include "uikit/QtText.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cstring>
#include <span>

namespace {

QFont MakeListingFont(const PrintFont& font)
{
    QFont result(QStringLiteral("Arial"));
    result.setPixelSize(std::max(1, font.height));
    result.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
    return result;
}

constexpr std::uint32_t kRgbMask = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Packs the pixels of a black and white picture into bits, eight a byte from the left, a row's bytes
// after the row before; a bit is set for white and past a row's last pixel, as in MonoImage's rows.
// False, the bits unfinished, at the first pixel of another colour.
bool PackBlackAndWhite(const PrintImage& image, std::vector<uchar>& bits)
{
    const std::size_t rowBytes = (std::size_t(image.width) + 7) / 8;
    bits.resize(rowBytes * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* row = image.pixels.data() + std::size_t(y) * std::size_t(image.width);
        uchar* packed = bits.data() + std::size_t(y) * rowBytes;
        // A byte at a time, eight pixels into it, so that no byte is read back for each pixel.
        for (int left = 0; left < image.width; left += 8) {
            const int count = std::min(8, image.width - left);
            unsigned byte = 0xFF;
            bool othersFound = false;
            for (int bit = 0; bit < count; ++bit) {
                const std::uint32_t pixel = row[left + bit] & kRgbMask;
                byte ^= unsigned(pixel == kBlack) << (7 - bit);
                othersFound |= pixel != kBlack && pixel != kWhite;
            }
            if (othersFound)
                return false;
            packed[left >> 3] = uchar(byte);
        }
    }
    return true;
}

// A black and white picture (a text row) as a 1-bit image with a black and white colour table, from
// its packed bits: the PDF writer stores such an image losslessly as one bit a pixel, where it encodes
// any other as a JPEG.
QImage MonoImage(int width, int height, const std::vector<uchar>& bits)
{
    QImage mono(width, height, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
    for (int y = 0; y < height; ++y)
        std::memcpy(mono.scanLine(y), bits.data() + std::size_t(y) * rowBytes, rowBytes);
    return mono;
}

// The pen of the listing's lines and texts. The width is in device pixels, as the painter has no
// transform: a cosmetic pen says so to every paint engine, and the PDF writer then strokes a line
// natively rather than filling its outline.
QPen BlackPen(int width)
{
    QPen pen(Qt::black, width);
    pen.setCosmetic(true);
    return pen;
}

// Whether known, made by ImageFor, is the colour picture image.
bool HoldsPixels(const QImage& known, const PrintImage& image)
{
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    return known.format() == QImage::Format_RGB32 && known.width() == image.width && known.height() == image.height &&
           std::memcmp(known.constBits(), image.pixels.data(), count * sizeof(std::uint32_t)) == 0;
}

// Whether known, made by ImageFor, is the black and white picture of width x height packed into bits.
bool HoldsBits(const QImage& known, int width, int height, const std::vector<uchar>& bits)
{
    if (known.format() != QImage::Format_Mono || known.width() != width || known.height() != height)
        return false;
    const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
    for (int y = 0; y < height; ++y)
        if (std::memcmp(known.constScanLine(y), bits.data() + std::size_t(y) * rowBytes, rowBytes) != 0)
            return false;
    return true;
}

} // namespace

QPainterPrintDevice::QPainterPrintDevice(QPainter& painter, QPagedPaintDevice& device)
    : QtPainterSurface(painter), m_device(device),
      m_drawsGlyphRuns(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf)
{
}

QPainterPrintDevice::~QPainterPrintDevice()
{
    if (Painter().isActive())
        DrawGathered();
}

PrintRect QPainterPrintDevice::GetPageRect() const
{
    return {0, 0, m_device.width(), m_device.height()};
}

std::int32_t QPainterPrintDevice::GetVerticalDpi() const
{
    return m_device.logicalDpiY();
}

QPainterPrintDevice::ListingFont& QPainterPrintDevice::FontFor(const PrintFont& font)
{
    const std::uint64_t key = (std::uint64_t(std::uint32_t(font.height)) << 32) | std::uint32_t(font.weight);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        // Made for the device's resolution once: a font of another resolution would be copied and its
        // font engine looked up again for every text laid out on the device.
        QFont qfont(MakeListingFont(font), &m_device);
        QFontMetrics metrics(qfont, &m_device);
        const int blankWidth = metrics.horizontalAdvance(QLatin1Char(' '));
        found = m_fonts.emplace(key, ListingFont{std::move(qfont), metrics, blankWidth, {}}).first;
    }
    return found->second;
}

PrintFontMetrics QPainterPrintDevice::GetFontMetrics(const PrintFont& font)
{
    const QFontMetrics& metrics = FontFor(font).metrics;
    return {metrics.height(), metrics.leading(), metrics.averageCharWidth()};
}

QPainterPrintDevice::ListingText& QPainterPrintDevice::ShapedText(ListingFont& listing, std::string_view text)
{
    auto found = listing.texts.find(text);
    if (found == listing.texts.end())
        found = listing.texts.emplace(std::string(text), ListingText{}).first;
    ListingText& entry = found->second;
    if (entry.shaped || text.empty())
        return entry;
    // One unwrapped line in the painter's direction, as drawText lays it out; its advance is the
    // metrics' width of the text.
    QTextLayout layout(ToQt(text), listing.font, &m_device);
    layout.setCacheEnabled(true);  // else the glyph runs are shaped a second time
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Painter().layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    entry.shaped = true;
    entry.width = qRound(line.horizontalAdvance());
    entry.baselineOffset = listing.metrics.ascent() - line.ascent();
    entry.runs = layout.glyphRuns();
    return entry;
}

std::int32_t QPainterPrintDevice::GetTextWidth(const PrintFont& font, std::string_view text)
{
    return ShapedText(FontFor(font), text).width;
}

void QPainterPrintDevice::GatherGlyphs(const ListingText& shaped, int x, int y)
{
    const QPointF origin(x, y + shaped.baselineOffset);
    for (const QGlyphRun& run : shaped.runs) {
        if (run.rawFont() != m_gatheredFont) {
            DrawGatheredGlyphs();
            m_gatheredFont = run.rawFont();
        }
        m_gatheredGlyphs.append(run.glyphIndexes());
        for (const QPointF& position : run.positions())
            m_gatheredPositions.append(origin + position);
    }
}

void QPainterPrintDevice::DrawPiece(const ListingFont& listing, const QString& piece, int x, int y)
{
    if (piece.isEmpty())
        return;
    Painter().setPen(BlackPen(m_penWidth));
    Painter().setFont(listing.font);
    // The baseline lies the font's whole ascent below the top, as with the glyph runs.
    Painter().drawText(QPointF(x, y + listing.metrics.ascent()), piece);
}

QString QPainterPrintDevice::InFont(const ListingFont& listing, std::u16string_view text)
{
    QString shown = QString::fromUtf16(text.data(), qsizetype(text.size()));
    QString kept;
    kept.reserve(shown.size());
    for (const char32_t letter : shown.toUcs4())
        kept += listing.metrics.inFontUcs4(letter) ? QString::fromUcs4(&letter, 1) : QStringLiteral("?");
    return kept;
}

std::int32_t QPainterPrintDevice::GetUnicodeTextWidth(const PrintFont& font, std::u16string_view text)
{
    const ListingFont& listing = FontFor(font);
    return listing.metrics.horizontalAdvance(InFont(listing, text));
}

void QPainterPrintDevice::DrawUnicodeText(const PrintFont& font, std::int32_t x, std::int32_t y,
                                          std::u16string_view text)
{
    DrawGathered();
    const ListingFont& listing = FontFor(font);
    DrawPiece(listing, InFont(listing, text), x, y);
}

void QPainterPrintDevice::DrawGatheredGlyphs()
{
    if (m_gatheredGlyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_gatheredFont);
    run.setGlyphIndexes(m_gatheredGlyphs);
    run.setPositions(m_gatheredPositions);
    Painter().setPen(BlackPen(m_penWidth));
    Painter().drawGlyphRun(QPointF(), run);
    m_gatheredGlyphs.clear();
    m_gatheredPositions.clear();
}

void QPainterPrintDevice::DrawGatheredLines()
{
    if (m_gatheredLines.isEmpty())
        return;
    Painter().setPen(BlackPen(m_gatheredLinesWidth));
    Painter().drawLines(m_gatheredLines);
    m_gatheredLines.clear();
}

void QPainterPrintDevice::DrawGathered()
{
    DrawGatheredLines();
    DrawGatheredGlyphs();
}

void QPainterPrintDevice::StartPage()
{
    DrawGathered();
    if (m_pagesStarted++ > 0)
        m_device.newPage();
}

void QPainterPrintDevice::DrawText(const PrintFont& font, std::int32_t x, std::int32_t y, std::string_view text,
                                   std::span<const std::int32_t> tabStops)
{
    ListingFont& listing = FontFor(font);
    int penX = x;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t tab = std::min(text.find('\t', start), text.size());
        const std::string_view piece = text.substr(start, tab - start);
        const ListingText& shaped = ShapedText(listing, piece);
        if (m_drawsGlyphRuns)
            GatherGlyphs(shaped, penX, y);
        else
            DrawPiece(listing, ToQt(piece), penX, y);
        if (tab == text.size())
            break;
        penX = NextTabPosition(penX + shaped.width, listing.blankWidth, tabStops);
        start = tab + 1;
    }
}

void QPainterPrintDevice::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                   std::int32_t penWidth)
{
    if (penWidth != m_gatheredLinesWidth) {
        DrawGatheredLines();
        m_gatheredLinesWidth = penWidth;
    }
    m_penWidth = penWidth;
    m_gatheredLines.append(QLine(x1, y1, x2, y2));
}

const QImage& QPainterPrintDevice::ImageFor(const PrintImage& image, QImage* owned)
{
    const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    const std::uint64_t size = (std::uint64_t(std::uint32_t(image.width)) << 32) | std::uint32_t(image.height);
    // A black and white picture is hashed and compared by its bits, eight pixels a byte, and made into
    // an image only when it is new.
    if (PackBlackAndWhite(image, m_packedBits)) {
        std::vector<QImage>& alike = m_images[HashBytes(std::as_bytes(std::span(m_packedBits)), size)];
        for (const QImage& known : alike)
            if (HoldsBits(known, image.width, image.height, m_packedBits))
                return known;
        alike.push_back(MonoImage(image.width, image.height, m_packedBits));
        return alike.back();
    }
    std::vector<QImage>& alike = m_images[HashBytes(std::as_bytes(image.pixels.first(count)), size)];
    for (const QImage& known : alike)
        if (HoldsPixels(known, image))
            return known;
    // Kept apart from the caller's pixels: a preview records the drawing and paints it after they are gone.
    const bool adoptable = owned && owned->format() == QImage::Format_RGB32 &&
                           owned->constBits() == static_cast<const void*>(image.pixels.data());
    if (adoptable)
        alike.push_back(std::move(*owned));
    else
        alike.push_back(QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                               image.width * 4, QImage::Format_RGB32)
                            .copy());
    return alike.back();
}

void QPainterPrintDevice::DrawImage(const PrintRect& target, const PrintImage& image)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < std::size_t(image.width) * image.height)
        return;
    DrawGathered();
    Painter().drawImage(QRect(target.left, target.top, target.Width(), target.Height()), ImageFor(image));
}

const QImage& QPainterPrintDevice::ImageForDib(std::span<const std::uint8_t> dib)
{
    if (m_lastDib && dib.data() == m_lastDibSource && std::ranges::equal(m_lastDib->bytes, dib))
        return m_lastDib->image;
    m_lastDibSource = dib.data();
    std::vector<KnownDib>& alike = m_dibs[HashBytes(std::as_bytes(dib))];
    for (const KnownDib& known : alike)
        if (std::ranges::equal(known.bytes, dib)) {
            m_lastDib = &known;
            return known.image;
        }
    // The pixels go through ImageFor, so a bitmap shares its image with any picture of the same pixels.
    QImage converted = DibToImage(dib);
    QImage image;
    if (!converted.isNull()) {
        const std::span<const std::uint32_t> pixels(reinterpret_cast<const std::uint32_t*>(converted.constBits()),
                                                    std::size_t(converted.width()) * std::size_t(converted.height()));
        image = ImageFor({converted.width(), converted.height(), pixels}, &converted);
    }
    alike.push_back({{dib.begin(), dib.end()}, std::move(image)});
    m_lastDib = &alike.back();
    return m_lastDib->image;
}

void QPainterPrintDevice::DrawDib(const PrintRect& target, std::span<const std::uint8_t> dib)
{
    if (target.Width() <= 0 || target.Height() <= 0)
        return;
    const QImage& image = ImageForDib(dib);
    if (!image.isNull()) {
        DrawGathered();
        Painter().drawImage(QRect(target.left, target.top, target.Width(), target.Height()), image);
    }
}

void QPainterPrintDevice::EndPage()
{
    DrawGathered();
}

QPainter& QPainterPrintDevice::GetPainter()
{
    DrawGathered();
    return Painter();
}

void QPainterPrintDevice::Save()
{
    DrawGathered();
    QtPainterSurface::Save();
}

void QPainterPrintDevice::Restore()
{
    DrawGathered();
    QtPainterSurface::Restore();
}

void QPainterPrintDevice::ExcludeClip(const DeviceRect& rect)
{
    DrawGathered();
    QtPainterSurface::ExcludeClip(rect);
}

void QPainterPrintDevice::PaintPicture(const DeviceRect& dest, std::span<const std::uint8_t> dib, const DeviceRect& source)
{
    DrawGathered();
    QtPainterSurface::PaintPicture(dest, dib, source);
}

void QPainterPrintDevice::FillRect(const DeviceRect& rect, std::uint32_t rgb)
{
    DrawGathered();
    QtPainterSurface::FillRect(rect, rgb);
}

void QPainterPrintDevice::FrameRect(const DeviceRect& rect, std::uint32_t rgb)
{
    DrawGathered();
    QtPainterSurface::FrameRect(rect, rgb);
}

void QPainterPrintDevice::DrawText(int x, int y, Align align, const DeviceRect& clip, std::uint32_t rgb,
                                   std::string_view text)
{
    DrawGathered();
    QtPainterSurface::DrawText(x, y, align, clip, rgb, text);
}
