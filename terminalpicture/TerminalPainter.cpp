#include "terminalpicture/TerminalPainter.h"

#include "core/DTextFields.h"
#include "model/DJkey.h"
#include "model/DTextStrip.h"
#include "model/DTextStripContainer.h"
#include "model/ProjectAccessors.h"
#include "terminalpicture/PainterSurface.h"
#include "terminals/CurrentTerminal.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kAdjustRight = 1;
constexpr std::uint32_t kAdjustCenter = 3;
constexpr std::uint32_t kVertCenter = 2;
constexpr std::uint32_t kVertBottom = 3;

const TermObject* FirstHit(const TerminalPainter::ItemList& items, int x, int y)
{
    for (const auto& item : items)
        if (item->rect.Contains(x, y))
            return item.get();
    return nullptr;
}

TermObject* FindBy(const TerminalPainter::ItemList& items, std::int32_t TermObject::*member, std::int64_t value)
{
    for (const auto& item : items)
        if (item.get()->*member == value)
            return item.get();
    return nullptr;
}

// The font, colours and line measures of one strip's label.
struct StripText
{
    std::uint32_t textColor = 0;
    std::uint32_t backColor = kWhite;
    SurfaceTextMetrics metrics;
    int lineHeight = 0;
    int blockHeight = 0;  // of the label's own lines

    // The height of lines of this font laid one under the other.
    int BlockHeight(int lines) const
    {
        return lines * lineHeight + (metrics.internalLeading == 0 ? metrics.externalLeading : 0);
    }
};

StripText PrepareStripText(PainterSurface& surface, const DTextStrip& record, double scale, int escapement)
{
    LogFont font;
    int size = 0;
    record.m_textLogFont.GetLogFont(font, &size);
    // The point size at the device's resolution, as a character height, then enlarged to the strip.
    font.height = int(double((surface.GetLogPixelsY() * size) / -72) * scale);
    font.escapement = escapement;
    font.orientation = escapement;
    surface.SelectFont(font);

    StripText text;
    text.textColor = record.m_colorText.GetRgb();
    text.backColor = record.m_colorBg.GetRgb();
    text.metrics = surface.GetTextMetrics();
    const SurfaceTextMetrics& m = text.metrics;
    text.lineHeight = m.height >= 0 ? m.height + m.externalLeading
                                    : std::abs(m.height) + m.externalLeading + m.internalLeading;
    text.blockHeight = text.BlockHeight(record.m_text.GetLineCount());
    return text;
}

// The lines a label is drawn in and the number of lines its vertical placement counts.
struct LabelLines
{
    std::vector<std::string> lines;
    int placedLines = 0;
    bool cut = false;  // part of the label is not shown
};

// The label's lines on a strip width units wide: a line narrower than the strip as it is, a wider
// one cut into pieces that are, each shortened from its end one character at a time.
LabelLines BrokenLines(const PainterSurface& surface, const DFMultiString& text, int width)
{
    LabelLines broken;
    for (int i = 0; i < text.GetLineCount(); ++i) {
        std::string remainder = text.GetLine(i);
        if (remainder.empty() || surface.GetTextWidth(remainder) < width) {
            broken.lines.push_back(std::move(remainder));
            continue;
        }
        for (;;) {
            std::size_t length = remainder.size();
            do
                --length;
            while (length > 0 && surface.GetTextWidth(std::string_view(remainder).substr(0, length)) >= width);
            if (length == 0) {
                broken.cut = true;
                break;
            }
            broken.lines.push_back(remainder.substr(0, length));
            remainder.erase(0, length);
            if (surface.GetTextWidth(remainder) < width) {
                broken.lines.push_back(std::move(remainder));
                break;
            }
        }
    }
    broken.placedLines = text.GetLineCount();
    return broken;
}

// What a strip on screen shows of its label: the lines that fit its height, at least one. Where
// lines or characters are left out, the last line shown ends in an ellipsis (shortened until it
// fits with it), so the label is seen to go on; its tip gives it whole.
LabelLines ScreenLines(const PainterSurface& surface, const DTextStrip& record, const StripText& text,
                       const DeviceRect& rect)
{
    constexpr std::string_view kEllipsis = "\x85";
    const int width = rect.right - rect.left;
    LabelLines shown = BrokenLines(surface, record.m_text, width);
    const int room = rect.bottom - rect.top - text.BlockHeight(0);
    const std::size_t fitting = std::size_t(std::max(1, text.lineHeight > 0 ? room / text.lineHeight : 1));
    if (shown.lines.size() > fitting) {
        shown.lines.resize(fitting);
        shown.cut = true;
    }
    if (shown.lines.empty())
        shown.lines.emplace_back();
    if (shown.cut) {
        std::string& last = shown.lines.back();
        while (!last.empty() && surface.GetTextWidth(last + std::string(kEllipsis)) >= width)
            last.pop_back();
        last += kEllipsis;
    }
    shown.placedLines = int(shown.lines.size());
    return shown;
}

// The label's own lines, unbroken.
LabelLines WholeLines(const DFMultiString& text)
{
    LabelLines whole;
    for (int i = 0; i < text.GetLineCount(); ++i)
        whole.lines.push_back(text.GetLine(i));
    whole.placedLines = text.GetLineCount();
    return whole;
}

// The strip's background; on paper it reaches a millimetre beyond the strip, so a cut-out strip has no blank edge.
void FillStripBack(PainterSurface& surface, const DeviceRect& rect, bool printing, double scale, std::uint32_t colour)
{
    DeviceRect back = rect;
    if (printing) {
        const int millimetre = int(surface.GetLogPixelsY() * scale / 25.4);
        back = {rect.left - millimetre, rect.top - millimetre, rect.right + millimetre, rect.bottom + millimetre};
    }
    surface.FillRect(back, colour);
}

// The label's lines one under the other, anchored by its alignments; the vertical placement counts
// the lines given for it.
void DrawUprightLabel(PainterSurface& surface, const DeviceRect& rect, const DTextStrip& record, const StripText& text,
                      const LabelLines& label, bool printing, double scale)
{
    PainterSurface::Align align = PainterSurface::Align::Left;
    int x = rect.left;
    switch (record.m_adjust.GetValue()) {
    case kAdjustRight: align = PainterSurface::Align::Right; x = rect.right; break;
    case kAdjustCenter: align = PainterSurface::Align::Center; x = (rect.left + rect.right) / 2; break;
    default: break;
    }
    const int blockHeight = text.BlockHeight(label.placedLines);
    int y = rect.top;
    switch (record.m_vertAdjust.GetValue()) {
    case kVertCenter: y += ((rect.bottom - rect.top) - blockHeight) / 2; break;
    case kVertBottom: y = rect.bottom - blockHeight; break;
    default: break;
    }
    FillStripBack(surface, rect, printing, scale, text.backColor);
    if (text.metrics.internalLeading == 0)
        y += text.metrics.externalLeading;
    for (const std::string& line : label.lines) {
        surface.DrawText(x, y, align, rect, text.textColor, line);
        y += text.lineHeight;
    }
}

// The smallest character height a label is shrunk to on screen, in points: below it a label is no
// longer read, so a label that fits at no larger size is drawn at this one and broken into lines.
constexpr int kLegiblePoints = 6;

// The scale, at most the given one, at which every line of the label fits its strip's width and
// all lines its height; shrunk in steps of a tenth, never below a legible character height (nor
// above the label's own size where that is smaller already).
double FittedStripScale(PainterSurface& surface, const DTextStrip& record, const DeviceRect& rect, double scale)
{
    LogFont font;
    int size = 0;
    record.m_textLogFont.GetLogFont(font, &size);
    const int unscaled = std::abs((surface.GetLogPixelsY() * size) / 72);
    const int legible = surface.GetLogPixelsY() * kLegiblePoints / 72;
    const double smallest = unscaled > 0 ? std::min(scale, double(legible) / unscaled) : scale;
    const auto fits = [&](double tried) {
        const StripText text = PrepareStripText(surface, record, tried, 0);
        if (text.blockHeight > rect.bottom - rect.top)
            return false;
        for (int i = 0; i < record.m_text.GetLineCount(); ++i)
            if (surface.GetTextWidth(record.m_text.GetLine(i)) >= rect.right - rect.left)
                return false;
        return true;
    };
    for (double tried = scale; tried >= smallest; tried *= 0.9)
        if (fits(tried))
            return tried;
    return smallest;
}

} // namespace

DeviceRect TermRect::ToDevice(const TerminalPainter& painter, int scrollX, int scrollY, int zoom) const
{
    int originX = 0;
    int originY = 0;
    painter.GetOrigin(originX, originY);
    const double l = painter.GetLeftMargin();
    const double t = painter.GetTopMargin();
    return {int((l + left - scrollX) * zoom + originX), int((t + top - scrollY) * zoom + originY),
            int((l + right - scrollX) * zoom + originX), int((t + bottom - scrollY) * zoom + originY)};
}

TerminalPainter::TerminalPainter(const Terminal*) {}

TerminalPainter::~TerminalPainter() = default;

TermObject& TerminalPainter::AddKey(std::uint32_t id, const TermRect& rect)
{
    return *m_keys.emplace_back(std::make_unique<TermObject>(id, rect));
}

TermObject& TerminalPainter::AddLed(std::uint32_t id, const TermRect& rect)
{
    return *m_leds.emplace_back(std::make_unique<TermObject>(id, rect));
}

TermObject& TerminalPainter::AddStrip(std::uint32_t id, const TermRect& rect, int ledNumber, int keyNumber)
{
    TermObject& strip = *m_strips.emplace_back(std::make_unique<TermObject>(id, rect));
    strip.ledNumber = ledNumber;
    strip.keyNumber = keyNumber;
    return strip;
}

TermObject& TerminalPainter::AddOutline(const TermRect& millimetres)
{
    TermObject& outline = *m_outlines.emplace_back(std::make_unique<TermObject>(0, TermRect{}));
    outline.stripRect = millimetres;
    return outline;
}

TermObject* TerminalPainter::FindStripItem(std::uint32_t id) const
{
    for (const auto& strip : m_strips)
        if (strip->id == id)
            return strip.get();
    return nullptr;
}

TermObject* TerminalPainter::FindStripOfLed(int ledNumber) const
{
    return FindBy(m_strips, &TermObject::ledNumber, ledNumber);
}

TermObject* TerminalPainter::FindStripOfKey(int keyNumber) const
{
    return FindBy(m_strips, &TermObject::keyNumber, keyNumber);
}

std::uint32_t TerminalPainter::HitLed(int x, int y) const
{
    const TermObject* item = FirstHit(m_leds, x, y);
    return item ? item->id : 0;
}

std::uint32_t TerminalPainter::HitKey(int x, int y) const
{
    const TermObject* item = FirstHit(m_keys, x, y);
    return item ? item->id : 0;
}

std::uint32_t TerminalPainter::HitStrip(int x, int y) const
{
    const TermObject* item = FirstHit(m_strips, x, y);
    return item ? item->id : 0;
}

void TerminalPainter::SetOrigin(int x, int y)
{
    m_originX = x;
    m_originY = y;
}

void TerminalPainter::GetOrigin(int& x, int& y) const
{
    x = m_originX;
    y = m_originY;
}

void TerminalPainter::SetPicture(int slot, PackedDib picture)
{
    const std::optional<DibLayout> layout = ReadDibLayout(picture);
    if (slot < 0 || slot > 2 || !layout)
        return;
    m_pictureWidths[slot] = int(layout->width);
    m_pictureHeights[slot] = int(layout->height);
    m_pictures[slot] = std::move(picture);
}

bool TerminalPainter::HasPicture() const
{
    for (const PackedDib& picture : m_pictures)
        if (!picture.empty())
            return true;
    return false;
}

bool TerminalPainter::GetPictureSize(int& width, int& height)
{
    if (!HasPicture())
        LoadPicture();
    for (int slot = 0; slot < 3; ++slot) {
        if (!m_pictures[slot].empty()) {
            width = m_pictureWidths[slot] / (1 << slot);
            height = m_pictureHeights[slot] / (1 << slot);
            return true;
        }
    }
    return false;
}

std::span<const std::uint8_t> TerminalPainter::GetPictureDib()
{
    if (!HasPicture())
        LoadPicture();
    for (const PackedDib& picture : m_pictures)
        if (!picture.empty())
            return picture;
    return {};
}

DTextStrip* TerminalPainter::FindStripRecord(const TermObject& strip) const
{
    DTextStripContainer* strips = m_keyboard ? &m_keyboard->GetTextStrips() : GetTextStripContainer();
    return strips ? strips->FindStrip(strip.id) : nullptr;
}

void TerminalPainter::DrawPicture(PainterSurface& surface, const DeviceRect& clip, int zoom, int scrollX, int scrollY)
{
    surface.Save();
    if (!HasPicture())
        LoadPicture();
    int slot = 0;
    while (slot < 3 && m_pictures[slot].empty())
        ++slot;
    if (slot == 3) {
        surface.Restore();
        return;
    }
    if (zoom != (1 << slot)) {
        // The sharpest picture for a large zoom, else the middle one where there is one.
        if (zoom >= 3 && !m_pictures[2].empty())
            slot = 2;
        else if (!m_pictures[1].empty())
            slot = 1;
    }
    const int divisor = 1 << slot;
    const int w = m_pictureWidths[slot];
    const int h = m_pictureHeights[slot];
    // The picture sits one zoomed row above the item grid.
    const DeviceRect dest{m_originX - zoom * scrollX, m_originY - zoom * (scrollY + 1),
                          (w / divisor - scrollX) * zoom + m_originX - 1,
                          (h / divisor - scrollY - 1) * zoom + m_originY - 1};

    const double l = GetLeftMargin();
    const double t = GetTopMargin();
    if (!m_keyboard)
        surface.ExcludeClip({int((l - scrollX) * zoom + m_originX), int((t - scrollY) * zoom + m_originY),
                             int((GetDisplayPixelWidth() - scrollX + l) * zoom + m_originX - 1.0),
                             int((GetDisplayPixelHeight() - scrollY + t) * zoom + m_originY - 1.0)});
    for (const auto& strip : m_strips)
        surface.ExcludeClip(strip->rect.ToDevice(*this, scrollX, scrollY, zoom));
    surface.PaintPicture(dest, m_pictures[slot], {0, 0, w - 1, h - 1});

    if (clip.right > dest.right)
        surface.FillRect({dest.right, clip.top - 1, clip.right + 1, clip.bottom + 1}, kBackgroundColor);
    if (clip.bottom > dest.bottom)
        surface.FillRect({clip.left, dest.bottom, dest.right + 1, clip.bottom + 1}, kBackgroundColor);
    surface.Restore();
}

void TerminalPainter::Draw(PainterSurface& surface, const DeviceRect& clip, int scrollX, int scrollY, int zoom)
{
    DrawPicture(surface, clip, zoom, scrollX, scrollY);
    for (const auto& strip : m_strips) {
        const DeviceRect rect = strip->rect.ToDevice(*this, scrollX, scrollY, zoom);
        if (!rect.Meets(clip) || (rect.Holds(clip) && !(rect == clip)))
            continue;
        // A label shows at the size of its font, enlarged with the picture (scaled to the strip's
        // share of the sheet it would be a few pixels high, unreadable), made smaller where it
        // would not fit its strip.
        const DTextStrip* record = FindStripRecord(*strip);
        DrawTextStrip(surface, rect, *strip, record ? FittedStripScale(surface, *record, rect, zoom) : zoom, false, false);
    }
}

void TerminalPainter::DrawTextStrip(PainterSurface& surface, const DeviceRect& rect, const TermObject& strip,
                                    double scale, bool printing, bool)
{
    DTextStrip* record = FindStripRecord(strip);
    if (!record) {
        surface.FillRect(rect, kWhite);
        return;
    }
    const StripText text = PrepareStripText(surface, *record, scale, 0);
    // On paper every piece of a broken line is printed; on screen what fits the strip.
    const LabelLines lines = printing ? BrokenLines(surface, record->m_text, rect.right - rect.left)
                                      : ScreenLines(surface, *record, text, rect);
    DrawUprightLabel(surface, rect, *record, text, lines, printing, scale);
}

void TerminalPainter::DrawTurnedTextStrip(PainterSurface& surface, const DeviceRect& rect, const TermObject& strip,
                                          double scale, bool printing, bool upright)
{
    DTextStripContainer* strips = GetTextStripContainer();
    DTextStrip* record = strips ? strips->FindStrip(strip.id) : nullptr;
    if (!record) {
        surface.FillRect(rect, kWhite);
        return;
    }
    if (!printing || upright) {
        // Upright the label is laid out as every painter's; its lines are not broken on paper, and
        // on screen it shows what fits the strip.
        const StripText text = PrepareStripText(surface, *record, scale, 0);
        DrawUprightLabel(surface, rect, *record, text,
                         printing ? WholeLines(record->m_text) : ScreenLines(surface, *record, text, rect), printing,
                         scale);
        return;
    }
    // Turned, the text runs downward and its lines follow each other leftward.
    const StripText text = PrepareStripText(surface, *record, scale, 2700);
    PainterSurface::Align align = PainterSurface::Align::Left;
    int x = rect.right;
    int y = rect.top;
    switch (record->m_adjust.GetValue()) {
    case kAdjustRight: align = PainterSurface::Align::Right; y = rect.bottom; break;
    case kAdjustCenter: align = PainterSurface::Align::Center; y = (rect.top + rect.bottom) / 2; break;
    default: break;
    }
    switch (record->m_vertAdjust.GetValue()) {
    case kVertBottom: x = rect.left + text.blockHeight; break;
    case kVertCenter: x += ((rect.right - rect.left) - text.blockHeight) / -2; break;
    default: break;
    }
    FillStripBack(surface, rect, printing, scale, text.backColor);
    if (text.metrics.internalLeading == 0)
        x -= text.metrics.externalLeading;
    for (int i = 0; i < record->m_text.GetLineCount(); ++i) {
        surface.DrawText(x, y, align, rect, text.textColor, record->m_text.GetLine(i));
        x -= text.lineHeight;
    }
}
