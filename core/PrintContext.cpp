/*
 * Keeps the position, fonts, tab stops and page breaks of a print job, and draws table lines and
 * free-standing body text. The constructor measures the fonts and derives the page areas from
 * them; each layout run then starts with BeginPage, and output moves down through Advance and
 * NewPage. Items that have printed nothing yet, and the opening lines of a section or table (the
 * lead), are remembered so that a page break can move them along. The places where leads were
 * moved outlast a run, so that later runs break pages at the same points.
 */
#include "core/PrintContext.h"

#include <algorithm>
#include <span>
#include <utility>

namespace {

// Device-independent font sizes; the constructor turns them into device heights.
struct FontSpec
{
    std::int32_t points;
    std::int32_t weight;
};

// Body, title, bold body and heading.
constexpr FontSpec kFontSpecs[PrintContext::kFontCount] = {{10, 400}, {30, 700}, {10, 700}, {15, 700}};

// Counted in average body characters; the two footer values below count body lines.
constexpr std::int32_t kLeftMarginChars = 4;
constexpr std::int32_t kFirstPageFooterLines = 10;
constexpr std::int32_t kFollowingPageFooterLines = 4;

} // namespace

std::optional<std::int32_t> PrintTabStops::Get(std::int32_t index) const
{
    // The signed index is checked before the cast, as a negative one would become a huge size_t.
    if (index < 0 || index >= GetCount())
        return std::nullopt;
    return m_stops[std::size_t(index)];
}

PrintContext::PrintContext(PrintDevice& device, std::int32_t displayWidth, std::int32_t displayHeight)
    : m_device(device)
{
    (void)displayHeight;  // the scale follows the width; pictures keep their aspect
    const std::int32_t dpi = device.GetVerticalDpi();
    for (int i = 0; i < kFontCount; ++i) {
        // A point is 1/72 inch: 10 points at 300 dpi give 3000 / 72 = 41. The fonts and metrics
        // must be filled before the page areas, which use GetCharWidth and GetLineHeight.
        m_fonts[i] = {kFontSpecs[i].points * dpi / 72, kFontSpecs[i].weight};
        m_metrics[i] = device.GetFontMetrics(m_fonts[i]);
    }
    m_canPrintPictures = m_drawsLines = device.CanTransferBitmaps();

    PrintRect page = device.GetPageRect();
    page.left += kLeftMarginChars * GetCharWidth();
    m_firstPageRect = page;
    m_firstPageRect.bottom -= kFirstPageFooterLines * GetLineHeight();
    m_followingPageRect = page;
    m_followingPageRect.bottom -= kFollowingPageFooterLines * GetLineHeight();

    const std::int32_t usable = page.Width() - 2 - GetCharWidth();
    // The integer division is kept on purpose within the cast: 2000 usable over a 640 wide screen
    // gives 3, not 3.125. That becomes 1.5 on a portrait page and 3 * 0.8 * 0.5 = 1.2 on a
    // landscape one. With 500 usable the quotient is 0 and the fraction 500 / 640 is taken below.
    double scale = displayWidth > 0 ? double(usable / displayWidth) : 0.0;
    if (page.Width() > page.Height())
        scale *= 0.8;
    scale *= 0.5;
    // A page narrower than the screen takes the largest fraction that fits, never nothing.
    if (scale == 0.0 && displayWidth > 0 && usable > 0)
        scale = double(usable) / displayWidth;
    m_pictureScale = scale == 0.0 ? 1.0 : scale;
    // Has to follow the page areas, since it copies m_firstPageRect into the position.
    Restart();
}

bool PrintContext::IsAtPageTop() const
{
    return IsPageTop(m_position);
}

bool PrintContext::IsPageTop(const PrintPosition& position) const
{
    // The whole rectangle is compared, so a position with a changed left or bottom edge does not
    // count as a page top either.
    return position.rect == (position.page == 1 ? m_firstPageRect : m_followingPageRect);
}

void PrintContext::HoldStart(CPageData& record)
{
    // Only the pointer is kept, so the record must stay alive until the held starts are cleared.
    // With a lead standing, the lead notes the item too, because printing lead lines clears
    // m_heldStarts.
    m_heldStarts.push_back(&record);
    if (m_lead)
        m_lead->records.push_back(&record);
}

void PrintContext::NewPage()
{
    // Makes repeated calls harmless: no blank page comes from asking twice.
    if (IsAtPageTop())
        return;
    // The lead is taken out first, so that m_lead is empty and BeginLeadLine can start it afresh
    // while its lines are printed again.
    std::optional<PrintLead> lead = std::exchange(m_lead, std::nullopt);
    // A lead is printed again at the new page's top, unless it stood at a page top itself; one
    // whose first line is being placed only begins there.
    const bool moveLead = lead && !lead->lines.empty() && !m_movingLead && !IsPageTop(lead->start);
    ++m_position.page;
    m_position.rect = m_followingPageRect;
    if (lead && lead->lines.empty())
        m_lead = PrintLead{m_position, lead->records, {}};
    // Later runs meet this page and top in BeginLeadLine and break there at once. For a lead moved
    // from page 3, the run drawing page 3 thus goes to page 4 before it draws the lead at the foot
    // of page 3.
    if (moveLead) {
        // The items that printed nothing but the lead start with it on the new page.
        m_movedLeads.insert({lead->start.page, lead->start.rect.top});
        for (CPageData* record : lead->records)
            if (std::find(m_heldStarts.begin(), m_heldStarts.end(), record) == m_heldStarts.end())
                m_heldStarts.push_back(record);
    }
    // An item whose first line moves to the new page starts there, as its contents line says.
    for (CPageData* record : m_heldStarts) {
        // Must happen before the lead is printed again, because Advance clears the held starts.
        record->m_startPage = m_position.page;
        record->m_startRect = m_position.rect;
    }
    if (!moveLead)
        return;
    // EndLeadLine resets m_inLeadLine for each repeated line, so the state of the line that caused
    // the break is saved here and restored afterwards.
    const bool inLeadLine = std::exchange(m_inLeadLine, false);
    // While this is set, a further page break does not move the lead again, which keeps a lead too
    // tall for a page from recursing without end.
    m_movingLead = true;
    for (const PrintLead::Line& line : lead->lines)
        PrintLeadLine(line);
    m_movingLead = false;
    m_inLeadLine = inLeadLine;
    // An item that printed only lines of the lead ends where the lead does now.
    for (CPageData* record : lead->records)
        if (record->m_endPage != 0) {
            // Only items already finished are corrected; an end page of 0 means the item is still
            // being laid out.
            record->m_endPage = m_position.page;
            record->m_endRect = m_position.rect;
        }
}

void PrintContext::SetPosition(const PrintPosition& position)
{
    // Drops the lead too, so a caller that wants to keep one must call SetLead after this, not
    // before.
    m_position = position;
    m_heldStarts.clear();
    m_lead.reset();
}

void PrintContext::Advance(std::int32_t height)
{
    m_position.rect.top += height;
    // A move of zero height printed nothing, so items still count as waiting for their first line.
    if (height > 0) {
        m_heldStarts.clear();
        // Whatever takes room and is no line of the lead is what the lead stood before.
        if (!m_inLeadLine)
            m_lead.reset();
    }
}

void PrintContext::Restart()
{
    // m_movedLeads is left as it is here: the next run depends on it to break where this one did.
    m_position = {1, m_firstPageRect};
    m_heldStarts.clear();
    m_lead.reset();
}

void PrintContext::BeginLeadLine(bool opens)
{
    if (!m_lead && opens) {
        if (!IsAtPageTop() && m_movedLeads.count({m_position.page, m_position.rect.top}))
            NewPage();
        // Set after the possible NewPage, which changes both the position and the held starts
        // copied here.
        m_lead = PrintLead{m_position, m_heldStarts, {}};
    }
    // Without a standing lead, a line that does not open one is treated as an ordinary line.
    m_inLeadLine = m_lead.has_value();
}

void PrintContext::EndLeadLine(PrintLead::Line line)
{
    // The line is recorded only once it has been placed. A page break during its placing therefore
    // repeats the lines before it but not this line, which would otherwise appear twice.
    if (m_lead)
        m_lead->lines.push_back(std::move(line));
    m_inLeadLine = false;
}

void PrintContext::PrintLeadLine(const PrintLead::Line& line)
{
    // The font is stored as a plain int, since PrintLead is declared before FontKind, and is cast
    // back here.
    switch (line.kind) {
    case PrintLead::Kind::DoubleRule: PrintDoubleRule(); break;
    case PrintLead::Kind::Heading: PrintHeading(line.text); break;
    case PrintLead::Kind::ColumnHeadings: PrintColumnHeadings(line.text, line.wrapMode, FontKind(line.font)); break;
    case PrintLead::Kind::Rule: PrintRule(line.flag); break;
    case PrintLead::Kind::Blank: PrintLines(FontKind(line.font), line.text, line.wrapMode); break;
    }
}

void PrintContext::BeginPage(std::int32_t targetPage)
{
    // Leaves the counting flag alone. A counting run with target 0 needs SetPaginating(true), or
    // ShouldContinue would be false from page 1 on.
    m_targetPage = targetPage;
    Restart();
}

const PrintTabStops* PrintContext::SetTabStops(const PrintTabStops* stops)
{
    const PrintTabStops* previous = m_tabStops;
    // Null is allowed and means no stops; the previous pointer is returned so that callers can put
    // it back.
    m_tabStops = stops;
    return previous;
}

void PrintContext::ConvertTabStops(PrintTabStops& stops) const
{
    std::int32_t x = m_position.rect.left;
    for (std::int32_t& stop : stops.Values()) {
        // Each stop adds to the one before: with left 100 and a character width of 20, widths 5
        // and 10 become 200 and 400. The values are overwritten, so converting the same stops
        // twice would take positions for widths.
        x += stop * GetCharWidth();
        stop = x;
    }
}

const PrintTabStops* PrintContext::PushTabStops(PrintTabStops& stops)
{
    ConvertTabStops(stops);
    return SetTabStops(&stops);
}

std::int32_t PrintContext::GetTextWidth(std::string_view text, FontKind font) const
{
    auto& widths = m_widths[font];
    // Cached per font, which holds because m_fonts is set only in the constructor.
    if (const auto known = widths.find(text); known != widths.end())
        return known->second;
    const std::int32_t width = m_device.GetTextWidth(m_fonts[font], text);
    widths.emplace(std::string(text), width);
    return width;
}

std::int32_t PrintContext::GetLineHeight(FontKind font) const
{
    return m_metrics[font].height + m_metrics[font].externalLeading;
}

void PrintContext::DrawTextAt(FontKind font, std::int32_t x, std::int32_t y, std::string_view text)
{
    const std::span<const std::int32_t> stops = m_tabStops ? m_tabStops->Values() : std::span<const std::int32_t>{};
    m_device.DrawText(m_fonts[font], x, y, text, stops);
}

std::int32_t PrintContext::GetTextWidth(std::u16string_view text, FontKind font) const
{
    // Unlike the 8-bit version, this asks the device each time.
    return m_device.GetUnicodeTextWidth(m_fonts[font], text);
}

void PrintContext::DrawTableLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (!IsDrawingPage())
        return;
    if (m_drawsLines) {
        m_device.DrawLine(x1, y1, x2, y2, 1);
        return;
    }
    // At least 1, so that the loops below move forward even with zero metrics.
    const std::int32_t lineHeight = std::max(1, GetLineHeight());
    const std::int32_t charWidth = std::max(1, GetCharWidth());
    DrawTextAt(kBody, x1, y1, "+");
    if (x1 == x2) {
        // Starts one step in and stops short of the end, leaving both ends to the "+" signs: from
        // 100 to 200 with line height 40, "!" stands at 140 and 180.
        for (std::int32_t y = std::min(y1, y2) + lineHeight; y < std::max(y1, y2); y += lineHeight)
            DrawTextAt(kBody, x1, y, "!");
    } else {
        // The dashes all stand at y1, so a line that is not vertical is taken as horizontal.
        for (std::int32_t x = std::min(x1, x2) + charWidth; x < std::max(x1, x2); x += charWidth)
            DrawTextAt(kBody, x, y1, "-");
    }
    DrawTextAt(kBody, x2, y2, "+");
}

PrintFont PrintContext::FittingFont(FontKind font, std::u16string_view& text, std::int32_t width) const
{
    PrintFont fitting = m_fonts[font];
    std::int32_t wide = m_device.GetUnicodeTextWidth(fitting, text);
    if (wide <= width)
        return fitting;
    // Scales by the ratio of the widths: height 40 for a text 400 wide in a space of 300 gives 30.
    // The product is formed in 64 bits so that it cannot overflow.
    fitting.height = std::max<std::int32_t>(1, std::int32_t(std::int64_t(fitting.height) * std::max(1, width) / wide));
    // Text width need not shrink exactly with height, so the estimate is measured and lowered step
    // by step, down to 1 at the least.
    while ((wide = m_device.GetUnicodeTextWidth(fitting, text)) > width && fitting.height > 1)
        --fitting.height;
    // Shortens the caller's view from its end, keeping at least one 16-bit unit even if that is
    // still too wide.
    while (text.size() > 1 && m_device.GetUnicodeTextWidth(fitting, text) > width)
        text.remove_suffix(1);
    return fitting;
}

void PrintContext::DrawBodyText(std::int32_t x, std::int32_t y, std::int32_t width, std::u16string_view text)
{
    if (!IsDrawingPage() || text.empty())
        return;
    // May shorten text, so it has to run before the drawing. With a body height of 40 and a fitted
    // height of 30, the text is drawn 5 lower.
    const PrintFont font = FittingFont(kBody, text, width);
    // A smaller text stands on the same middle line as a text of the body size would.
    m_device.DrawUnicodeText(font, x, y + (m_fonts[kBody].height - font.height) / 2, text);
}

bool PrintContext::FitsBodyText(std::int32_t width, std::u16string_view text) const
{
    // The same test that FittingFont makes first, so true means DrawBodyText draws the text whole
    // at body size.
    return m_device.GetUnicodeTextWidth(m_fonts[kBody], text) <= width;
}

std::string LongToText(long number)
{
    return std::to_string(number);
}
