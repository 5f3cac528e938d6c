// The pictures of a print: placed, scaled and ruled, and kept for a job's later passes.
#include "core/PrintContext.h"

#include "platform/ByteHash.h"

#include <algorithm>
#include <span>

namespace {

// Places pictures in the flow of a print and keeps finished ones for reuse. Both PrintPicture
// overloads meet in the one with a drawing callback, which breaks the page if needed, draws only
// on a page being drawn, and advances either way. The Find and Keep pairs serve two stores, one
// keyed by item and one by font and text, which share the byte count in m_pictureBytes. Nothing is
// dropped here to make room: past the limit, Keep hands the caller's picture back unkept.
constexpr std::int32_t kPictureGap = 20;
constexpr std::int32_t kRulerTick = 20;
constexpr std::int32_t kRulerStepPixels = 50;
// Pictures kept for a job's later passes: a few hundred screens; a bigger listing makes the rest again.
constexpr std::size_t kKeptPictureBytes = 64u << 20;

} // namespace

bool PrintContext::PrintPicture(bool ruler, std::int32_t xOffset, std::int32_t yOffset, const PrintImage& image)
{
    return PrintPicture(ruler, xOffset, yOffset, image.width, image.height,
                        [&image](PrintDevice& device, const PrintRect& target) { device.DrawImage(target, image); });
}

bool PrintContext::PrintPicture(bool ruler, std::int32_t xOffset, std::int32_t yOffset, std::int32_t pictureWidth,
                                std::int32_t pictureHeight, const PictureDrawer& draw)
{
    // Returns before any room is taken, so the text closes up where the picture would stand.
    if (!m_canPrintPictures)
        return true;
    const std::int32_t lineHeight = GetLineHeight();
    const std::int32_t width = std::int32_t(m_pictureScale * pictureWidth);
    const std::int32_t height = std::int32_t(m_pictureScale * pictureHeight);
    const std::int32_t space = height + lineHeight + kPictureGap + yOffset;
    if (!Fits(space))
        NewPage();
    if (IsDrawingPage()) {
        const PrintRect& rect = m_position.rect;
        PrintRect target;
        target.top = rect.top + lineHeight + kPictureGap + yOffset;
        // Only an unruled picture uses xOffset, centred in the room it leaves: with the area 100
        // to 1100, offset 200 and width 400, it starts at 500 and ends at 900.
        const std::optional<std::int32_t> firstStop = m_tabStops ? m_tabStops->Get(0) : std::nullopt;
        // The stops are absolute and already hold the margin: a ruled picture starts at the first.
        if (ruler)
            target.left = firstStop.value_or(rect.left);
        else
            target.left = rect.left + xOffset + (rect.Width() - xOffset - width) / 2;
        // A picture that would pass the right edge moves left, as far as the margin.
        if (target.left + width > rect.right)
            target.left = std::max(rect.left, rect.right - width);
        target.right = target.left + width;
        target.bottom = target.top + height;
        if (ruler) {
            const PrintRect frame{target.left - 2, target.top - 2, target.right + 2, target.bottom + 2};
            m_device.DrawLine(frame.left, frame.top, frame.right, frame.top, 1);
            m_device.DrawLine(frame.right, frame.top, frame.right, frame.bottom, 1);
            m_device.DrawLine(frame.right, frame.bottom, frame.left, frame.bottom, 1);
            m_device.DrawLine(frame.left, frame.bottom, frame.left, frame.top, 1);
            // Marks count the picture's own pixels, not device units: a width of 120 gets 0, 50
            // and 100.
            for (std::int32_t px = 0; px <= pictureWidth; px += kRulerStepPixels) {
                // Scaled from zero each time, so rounding does not add up: at scale 1.25 the marks
                // fall at 62 and 125.
                const std::int32_t x = target.left + std::int32_t(m_pictureScale * px);
                m_device.DrawLine(x, frame.top, x, frame.top - kRulerTick, 1);
                const std::string label = LongToText(px);
                const std::int32_t labelX = x - GetTextWidth(label) / 2;
                DrawTextAt(kBody, labelX, frame.top - kRulerTick - lineHeight, label);
            }
            for (std::int32_t py = 0; py <= pictureHeight; py += kRulerStepPixels) {
                const std::int32_t y = target.top + std::int32_t(m_pictureScale * py);
                m_device.DrawLine(frame.left, y, frame.left - kRulerTick, y, 1);
                const std::string label = LongToText(py);
                DrawTextAt(kBody, frame.left - 30 - GetTextWidth(label), y - lineHeight / 2, label);
            }
        }
        draw(m_device, target);
    }
    // Pages that are not drawn advance as well, or later page breaks would differ between passes.
    Advance(space);
    return ShouldContinue();
}

const PackedDib* PrintContext::FindPicture(const Printable& item) const
{
    const auto found = m_pictures.find(&item);
    return found == m_pictures.end() ? nullptr : found->second;
}

// Callers must go on with the returned reference: picture may have been moved from, or may itself
// be what is returned.
const PackedDib& PrintContext::KeepPicture(const Printable& item, PackedDib& picture)
{
    // The hash only narrows the search; the full comparison decides, so a collision never shares a
    // picture.
    std::vector<std::unique_ptr<const PackedDib>>& alike = m_distinctPictures[HashBytes(std::as_bytes(std::span(picture)))];
    const auto same = std::ranges::find_if(alike, [&](const auto& kept) { return *kept == picture; });
    if (same != alike.end())
        return *(m_pictures[&item] = same->get());
    if (m_pictureBytes + picture.size() > kKeptPictureBytes)
        return picture;
    // The size is counted before the move empties the picture.
    m_pictureBytes += picture.size();
    alike.push_back(std::make_unique<const PackedDib>(std::move(picture)));
    return *(m_pictures[&item] = alike.back().get());
}

const PrintImage* PrintContext::FindTextPicture(const void* font, std::string_view text) const
{
    const auto texts = m_textPictures.find(font);
    if (texts == m_textPictures.end())
        return nullptr;
    const auto found = texts->second.find(text);
    return found == texts->second.end() ? nullptr : &found->second.image;
}

// The first picture kept for a font and text wins; a later, different one is ignored.
PrintImage PrintContext::KeepTextPicture(const void* font, std::string_view text, const PrintImage& picture)
{
    if (const PrintImage* known = FindTextPicture(font, text))
        return *known;
    const std::size_t count = std::size_t(std::max(0, picture.width)) * std::size_t(std::max(0, picture.height));
    const std::size_t bytes = count * sizeof(std::uint32_t);
    // A picture with fewer pixels than its size claims is not kept, as the copy below would read
    // past its end.
    if (picture.pixels.size() < count || m_pictureBytes + bytes > kKeptPictureBytes)
        return picture;
    m_pictureBytes += bytes;
    KeptTextPicture& kept = m_textPictures[font][std::string(text)];
    kept.pixels.assign(picture.pixels.begin(), picture.pixels.begin() + std::ptrdiff_t(count));
    // Built from the stored pixels, so it must follow their assignment.
    kept.image = {picture.width, picture.height, kept.pixels};
    return kept.image;
}
