#pragma once

#include "core/PrintDevice.h"
#include "platform/FreedMemoryKeeper.h"
#include "uikit/QtPainterSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QLine>

#include <cstddef>
#include <unordered_map>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The print layout on a painter of a paged device (a printer, a PDF file): device units are the
// device's pixels from the corner of its printable area. It is also a painter surface, so the
// terminal painters draw their strip sheets on the same pages.
class QPainterPrintDevice final : public PrintDevice, public QtPainterSurface
{
public:
    // painter is active on device; both outlive this object.
    QPainterPrintDevice(QPainter& painter, QPagedPaintDevice& device);
    ~QPainterPrintDevice() override;

    PrintRect GetPageRect() const override;
    std::int32_t GetVerticalDpi() const override;
    PrintFontMetrics GetFontMetrics(const PrintFont& font) override;
    std::int32_t GetTextWidth(const PrintFont& font, std::string_view text) override;
    bool CanTransferBitmaps() const override { return true; }
    // Pages after the first begin on a new sheet.
    void StartPage() override;
    void EndPage() override;
    // Texts and lines are gathered and drawn together when something else comes (a picture, another
    // drawing on the painter, the page's end): all are black, so their order among themselves does not
    // show, and the PDF writer writes one text object a font and one path a pen for them.
    void DrawText(const PrintFont& font, std::int32_t x, std::int32_t y, std::string_view text,
                  std::span<const std::int32_t> tabStops) override;
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t penWidth) override;
    // Every letter the font has is kept; one it lacks is drawn as '?'.
    std::int32_t GetUnicodeTextWidth(const PrintFont& font, std::u16string_view text) override;
    void DrawUnicodeText(const PrintFont& font, std::int32_t x, std::int32_t y, std::u16string_view text) override;
    void DrawImage(const PrintRect& target, const PrintImage& image) override;
    // Each distinct bitmap is converted once a job: the same bytes again take the image made then.
    void DrawDib(const PrintRect& target, std::span<const std::uint8_t> dib) override;
    // The page's painter, for items that draw themselves in the device's units.
    QPainter& GetPainter();

    // The terminal painters' drawing comes after the texts and lines drawn before it.
    void Save() override;
    void Restore() override;
    void ExcludeClip(const DeviceRect& rect) override;
    void PaintPicture(const DeviceRect& dest, std::span<const std::uint8_t> dib, const DeviceRect& source) override;
    void FillRect(const DeviceRect& rect, std::uint32_t rgb) override;
    void FrameRect(const DeviceRect& rect, std::uint32_t rgb) override;
    void DrawText(int x, int y, Align align, const DeviceRect& clip, std::uint32_t rgb, std::string_view text) override;

private:
    using QtPainterSurface::GetTextWidth;

    // A text of a listing font, shaped once a job when it is first measured or drawn: a job draws the
    // same labels, values and ruler numbers on many pages, and a centred title is measured first.
    struct ListingText
    {
        bool shaped = false;
        int width = 0;
        qreal baselineOffset = 0;  // from the line's top, where drawText puts the baseline
        QList<QGlyphRun> runs;     // on the baseline from the line's left end
    };
    // A listing font with its metrics on this device, made once per device and size, and its texts.
    struct ListingFont
    {
        QFont font;
        QFontMetrics metrics;
        int blankWidth = 0;
        PrintTextMap<ListingText> texts;
    };
    ListingFont& FontFor(const PrintFont& font);
    // The text's entry, shaped.
    ListingText& ShapedText(ListingFont& listing, std::string_view text);
    // Adds the glyphs of a shaped text with its top left corner at (x, y) to the run being gathered.
    void GatherGlyphs(const ListingText& shaped, int x, int y);
    // Draws a piece of text (no tab characters) at once, with its text: a recording painter (the
    // preview's) keeps a text so, where it would keep glyph runs as outlines.
    void DrawPiece(const ListingFont& listing, const QString& piece, int x, int y);
    // text with each letter the font lacks made '?'.
    static QString InFont(const ListingFont& listing, std::u16string_view text);
    // Draws the gathered glyphs with one call, and the gathered lines with another.
    void DrawGatheredGlyphs();
    void DrawGatheredLines();
    // Draws what is gathered, before anything else draws.
    void DrawGathered();
    // One image per distinct picture: the PDF writer stores an image it has seen once and refers to it
    // again, so the same picture on many pages is encoded once.
    // A colour picture new to the device takes owned, an image of the same pixels that the caller
    // gives up, rather than a copy.
    const QImage& ImageFor(const PrintImage& image, QImage* owned = nullptr);
    // The image of a bitmap's bytes, through ImageFor; a null image for bytes that are no bitmap.
    const QImage& ImageForDib(std::span<const std::uint8_t> dib);

    // A bitmap met before: its bytes, to tell it from another of the same hash, and its image.
    struct KnownDib
    {
        std::vector<std::uint8_t> bytes;
        QImage image;
    };

    // Declared first, so that it ends after the pictures are freed.
    FreedMemoryKeeper m_freedMemory;
    QPagedPaintDevice& m_device;
    std::unordered_map<std::uint64_t, ListingFont> m_fonts;  // by height and weight
    std::unordered_map<std::size_t, std::vector<QImage>> m_images;  // by a hash of size and pixels or packed bits
    std::unordered_map<std::size_t, std::vector<KnownDib>> m_dibs;  // by a hash of the bytes
    // The bitmap drawn last and where its bytes were: the same bytes again (a screen that many blocks
    // share, kept once for the job) are compared with it whole rather than hashed first.
    const KnownDib* m_lastDib = nullptr;
    const std::uint8_t* m_lastDibSource = nullptr;
    // A black and white picture's bits, packed to find it among the known images.
    std::vector<uchar> m_packedBits;
    int m_pagesStarted = 0;
    // Whether texts go to the page as glyph runs, gathered: on the PDF writer, which writes them as
    // text. Other paint engines get each piece's text.
    bool m_drawsGlyphRuns = false;
    // The glyphs of the texts not drawn yet, in one font, and the lines, of one width.
    QRawFont m_gatheredFont;
    QList<quint32> m_gatheredGlyphs;
    QList<QPointF> m_gatheredPositions;
    QList<QLine> m_gatheredLines;
    int m_gatheredLinesWidth = 1;
    // The black pen of lines and texts stays set between them (whatever else draws on the page sets
    // its own pen): the PDF writer writes a pen each time it changes, so only a line of another width
    // makes it write one again, not every text and line.
    int m_penWidth = 1;
};
