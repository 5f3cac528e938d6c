// The text of a print: lines at their tab stops and wrapped, labels with values, headings and rules.
#include "core/PrintContext.h"

#include "core/DDataField.h"
#include "core/DMultiLangString.h"
#include "core/LanguageText.h"
#include "core/StringTable.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <span>
#include <utility>

namespace {

// A column of a table stays on a line narrower than the table when it has this many characters left.
constexpr std::int32_t kOpenColumnChars = 10;

template <class Char>
bool IsBlank(Char c)
{
    return c == Char(' ') || c == Char('\t') || c == Char('\r') || c == Char('\n');
}

bool IsBlankText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsBlank<char>);
}

template <class Char>
std::basic_string_view<Char> TrimmedRight(std::basic_string_view<Char> text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

template <class Char>
std::basic_string<Char> LeftTrimmed(std::basic_string_view<Char> text)
{
    std::size_t from = 0;
    while (from < text.size() && IsBlank(text[from]))
        ++from;
    return std::basic_string<Char>(text.substr(from));
}

// Where the first word of a cell ends, after its leading blanks.
template <class Char>
std::size_t FirstWordEnd(std::basic_string_view<Char> cell)
{
    std::size_t at = 0;
    while (at < cell.size() && IsBlank(cell[at]))
        ++at;
    while (at < cell.size() && !IsBlank(cell[at]))
        ++at;
    return at;
}

// The lines of one text whose cells are separated by tabs: each cell at its tab stop, wrapped where
// it does not fit, and a table wider than the page in bands of columns, one under the other. The
// same layout serves 8-bit (ANSI) lines and lines of any letters (16-bit).
template <class Char>
class TabbedText
{
public:
    using View = std::basic_string_view<Char>;
    using String = std::basic_string<Char>;
    using LaidLine = PrintContext::LaidLineOf<Char>;

    TabbedText(const PrintContext& context, PrintContext::FontKind font, View text,
               std::span<const std::int32_t> stops, std::int32_t left, std::int32_t right)
        : m_context(context), m_font(font), m_stops(stops), m_left(left), m_right(right),
          m_blank(std::max(1, context.GetTextWidth(std::string_view(" "), font))),
          // A line that goes on below, under the first column, holds the cells from one on.
          m_indent(!stops.empty() && stops[0] > left && stops[0] < right ? stops[0] : left)
    {
        for (std::size_t begin = 0;;) {
            const std::size_t tab = text.find(Char('\t'), begin);
            m_cells.push_back(text.substr(begin, tab == View::npos ? View::npos : tab - begin));
            if (tab == View::npos)
                break;
            begin = tab + 1;
        }
    }

    std::vector<LaidLine> Lines(int wrapMode)
    {
        std::vector<Band> bands = TableBands();
        std::vector<LaidLine> lines;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const Band band = bands[b];
            const std::size_t end = b + 1 < bands.size() ? bands[b + 1].firstCell : m_cells.size();
            const Placing placing = Place(band, end);
            if (placing.end < end)
                bands.insert(bands.begin() + std::ptrdiff_t(b + 1), BandBelow(placing.end));
            // A band below with nothing in its cells takes no line.
            const auto filled = [](View cell) { return !TrimmedRight(cell).empty(); };
            if (b == 0 || std::any_of(m_cells.begin() + std::ptrdiff_t(band.firstCell),
                                      m_cells.begin() + std::ptrdiff_t(placing.end), filled))
                LayOut(band, placing, wrapMode, lines);
        }
        return lines;
    }

private:
    // The cells from firstCell on that one line of a table holds, drawn from x with the stops from
    // firstStop on moved left by shift.
    struct Band
    {
        std::size_t firstCell;
        std::size_t firstStop;
        std::int32_t shift;
        std::int32_t x;
    };
    // A band's stops, and where each of its cells up to end stands on a line that holds nothing before it.
    struct Placing
    {
        std::vector<std::int32_t> stops;
        std::vector<std::int32_t> homes;
        std::size_t end;
    };

    // Blanks at a cell's end take no room: they may pass its stop.
    std::int32_t Width(View cell) const { return m_context.GetTextWidth(TrimmedRight(cell), m_font); }

    // The band that goes on below from cell on, at the indent.
    Band BandAt(std::size_t cell) const
    {
        return {cell, std::min(cell, m_stops.size()), cell - 1 < m_stops.size() ? m_stops[cell - 1] - m_indent : 0,
                m_indent};
    }

    // The band that goes on below from cell on, which did not fit in its place: the line's last cell
    // that has a column of its own stands under that column, or as near to it as its widest word
    // allows; any other goes on at the indent, with the columns after it under their stops.
    Band BandBelow(std::size_t cell) const
    {
        if (cell + 1 != m_cells.size() || cell > m_stops.size())
            return BandAt(cell);
        const std::int32_t stop = m_stops[cell - 1];
        const std::int32_t x = std::max(m_indent, std::min(stop, m_right - WidestWord(m_cells[cell])));
        return {cell, cell, stop - x, x};
    }

    // A table wider than the page goes on below from its first column whose start leaves less room
    // than its width and less than a few characters; a column with that room ends at the right edge.
    // The columns follow from the stops alone, so a heading and its rows go on below alike.
    std::vector<Band> TableBands() const
    {
        std::vector<Band> bands{{0, 0, 0, m_left}};
        const std::int32_t openRoom = kOpenColumnChars * m_context.GetCharWidth();
        for (std::size_t column = 1; column < std::min(m_cells.size(), m_stops.size()); ++column) {
            const std::int32_t start = m_stops[column - 1] - bands.back().shift;
            if (start + std::min(m_stops[column] - m_stops[column - 1], openRoom) > m_right && start > m_indent)
                bands.push_back(BandAt(column));
        }
        return bands;
    }

    // The band's cells up to end in their places; a cell with a word that cannot stand at its place
    // whole ends the band, and goes on below with the cells after it. So does a cell past the last
    // stop that does not fit whole and is not the line's last: it has no column to go on in.
    Placing Place(const Band& band, std::size_t end) const
    {
        Placing placing{{}, {band.x}, end};
        for (std::size_t stop = band.firstStop; stop < m_stops.size(); ++stop)
            placing.stops.push_back(m_stops[stop] - band.shift);
        for (std::size_t cell = band.firstCell + 1; cell < end; ++cell) {
            // Past the last stop a cell follows the one before it.
            const std::int32_t pen = placing.homes.back() +
                                     (cell > m_stops.size() ? m_context.GetTextWidth(m_cells[cell - 1], m_font) : 0);
            const std::int32_t home = NextTabPosition(pen, m_blank, placing.stops);
            const bool wraps = cell < m_stops.size() || cell + 1 == m_cells.size();
            if (home > m_indent && home + Width(m_cells[cell]) > m_right &&
                (!wraps || home + WidestWord(m_cells[cell]) > m_right)) {
                placing.end = cell;
                break;
            }
            placing.homes.push_back(home);
        }
        return placing;
    }

    // The lines of one band's cells, one under the other while some cell goes on.
    void LayOut(const Band& band, const Placing& placing, int wrapMode, std::vector<LaidLine>& lines) const
    {
        std::vector<String> pending(m_cells.begin() + std::ptrdiff_t(band.firstCell),
                                    m_cells.begin() + std::ptrdiff_t(placing.end));
        while (true) {
            std::vector<String> carried(pending.size());
            bool carries = false;
            LaidLine line{{}, band.x, band.firstStop, band.shift};
            std::int32_t pen = band.x;
            for (std::size_t i = 0; i < pending.size(); ++i) {
                String& cell = pending[i];
                const std::size_t column = band.firstCell + i;
                // The pen goes where the device's tab takes it, also when an earlier cell ran past its stop.
                const std::int32_t x = i == 0 ? band.x : NextTabPosition(pen, m_blank, placing.stops);
                String rest = Fit(cell, i == 0, column, x, placing.homes[i], band.shift, wrapMode);
                if (wrapMode != PrintContext::kCut && !rest.empty()) {
                    carried[i] = std::move(rest);
                    carries = true;
                }
                pen = x + m_context.GetTextWidth(cell, m_font);
                if (i > 0)
                    line.text += Char('\t');
                line.text += cell;
            }
            // Tabs after the last cell that holds something draw nothing.
            line.text.erase(line.text.find_last_not_of(Char('\t')) + 1);
            lines.push_back(std::move(line));
            if (!carries)
                break;
            pending = std::move(carried);
        }
    }

    // Shortens cell, the line's first or a later one, standing at x in column, to what its line
    // holds; answers what goes on in the next line. A word never breaks in its column: a field whose
    // first word does not fit runs on and moves the rest of the line on. A field that earlier ones
    // pushed out of its column goes on in the next line, where it stands at its column, as does one
    // pushed too far for its first word. A line of one piece keeps its fields whole in their
    // columns and goes on below only where a later field passes the right edge, at a blank.
    String Fit(String& cell, bool first, std::size_t column, std::int32_t x, std::int32_t home,
                    std::int32_t shift, int wrapMode) const
    {
        const bool oneLine = wrapMode == PrintContext::kOneLine;
        const bool ownColumn = m_cells.size() > 1 && column < m_stops.size();
        // A text without tabs, and a cell past the last stop, run to the right edge.
        std::int32_t limit = ownColumn && !oneLine ? std::min(m_stops[column] - shift, m_right) : m_right;
        if ((oneLine && first) || x + Width(cell) <= limit)
            return {};
        const std::int32_t firstWord = Width(View(cell).substr(0, FirstWordEnd(View(cell))));
        const bool pushed = x > home;
        if (pushed && ((ownColumn && !oneLine) || x + firstWord > m_right)) {
            String rest = LeftTrimmed(View(cell));
            cell.clear();
            return rest;
        }
        if (x + firstWord > limit)
            limit = m_right;
        const std::size_t cut = oneLine ? std::max(FittingCut(cell, x, limit), FirstWordEnd(View(cell)))
                                        : FittingCut(cell, x, limit);
        if (cut == cell.size())
            return {};
        String rest = LeftTrimmed(View(cell).substr(cut));
        cell.resize(cut);
        return rest;
    }

    // Where cell, drawn from x, is cut to end by limit: after its last whole word that fits, or
    // within a word only when not even the first one fits.
    std::size_t FittingCut(View cell, std::int32_t x, std::int32_t limit) const
    {
        if (x + Width(cell) <= limit)
            return cell.size();
        // The longest run of whole words that fits.
        constexpr Char kBreaks[] = {Char(' '), Char('\r'), Char('\n'), Char(0)};
        for (std::size_t blankAt = cell.find_last_of(kBreaks); blankAt != View::npos && blankAt > 0;
             blankAt = cell.find_last_of(kBreaks, blankAt - 1)) {
            const View words = TrimmedRight(cell.substr(0, blankAt));
            if (!words.empty() && x + m_context.GetTextWidth(words, m_font) <= limit)
                return blankAt;
        }
        // A word wider than the whole line breaks at the right edge: it cannot be kept whole anywhere.
        std::size_t fit = cell.size();
        while (fit > 1 && x + m_context.GetTextWidth(cell.substr(0, fit), m_font) > limit)
            --fit;
        return fit;
    }

    std::int32_t WidestWord(View cell) const
    {
        std::int32_t widest = 0;
        for (std::size_t at = 0; at < cell.size();) {
            while (at < cell.size() && IsBlank(cell[at]))
                ++at;
            std::size_t end = at;
            while (end < cell.size() && !IsBlank(cell[end]))
                ++end;
            if (end > at)
                widest = std::max(widest, m_context.GetTextWidth(cell.substr(at, end - at), m_font));
            at = end;
        }
        return widest;
    }

    const PrintContext& m_context;
    PrintContext::FontKind m_font;
    std::span<const std::int32_t> m_stops;
    std::int32_t m_left;
    std::int32_t m_right;
    std::int32_t m_blank;
    std::int32_t m_indent;
    std::vector<View> m_cells;
};

} // namespace

std::vector<std::int32_t> PrintContext::LineStops(std::size_t firstStop, std::int32_t shift) const
{
    const std::span<const std::int32_t> stops = m_tabStops ? m_tabStops->Values() : std::span<const std::int32_t>{};
    std::vector<std::int32_t> shifted(stops.begin() + std::ptrdiff_t(std::min(firstStop, stops.size())), stops.end());
    for (std::int32_t& stop : shifted)
        stop -= shift;
    return shifted;
}

void PrintContext::DrawLaidLine(FontKind font, const LaidLine& line)
{
    if (line.firstStop == 0 && line.shift == 0) {
        const std::span<const std::int32_t> stops = m_tabStops ? m_tabStops->Values() : std::span<const std::int32_t>{};
        m_device.DrawText(m_fonts[font], line.x, m_position.rect.top, line.text, stops);
        return;
    }
    m_device.DrawText(m_fonts[font], line.x, m_position.rect.top, line.text, LineStops(line.firstStop, line.shift));
}

// The device draws a text of any letters without tabs: each cell is drawn where a tab takes the pen,
// as the device does for an 8-bit line.
void PrintContext::DrawLaidLine(FontKind font, const LaidLineOf<char16_t>& line)
{
    const std::vector<std::int32_t> stops = LineStops(line.firstStop, line.shift);
    const std::int32_t blank = std::max(1, GetTextWidth(std::string_view(" "), font));
    const std::u16string_view text = line.text;
    std::int32_t pen = line.x;
    for (std::size_t start = 0;;) {
        const std::size_t tab = std::min(text.find(u'\t', start), text.size());
        const std::u16string_view cell = text.substr(start, tab - start);
        if (!cell.empty())
            m_device.DrawUnicodeText(m_fonts[font], pen, m_position.rect.top, cell);
        if (tab == text.size())
            break;
        pen = NextTabPosition(pen + GetTextWidth(cell, font), blank, stops);
        start = tab + 1;
    }
}

std::vector<PrintContext::LaidLine> PrintContext::SplitLine(std::string_view text, int wrapMode, FontKind font)
{
    const std::span<const std::int32_t> stops = m_tabStops ? m_tabStops->Values() : std::span<const std::int32_t>{};
    return TabbedText<char>(*this, font, text, stops, m_position.rect.left, m_position.rect.right).Lines(wrapMode);
}

bool PrintContext::PrintLines(FontKind font, std::string_view text, int wrapMode)
{
    // A blank line after a heading still stands before the heading's first line.
    const bool blank = IsBlankText(text);
    if (blank)
        BeginLeadLine(false);
    const std::int32_t lineHeight = GetLineHeight(font);
    const std::vector<LaidLine> lines = SplitLine(text, wrapMode, font);
    if (!Fits(lineHeight * std::int32_t(lines.size())))
        NewPage();
    for (const LaidLine& line : lines) {
        if (IsDrawingPage())
            DrawLaidLine(font, line);
        Advance(lineHeight);
    }
    if (blank)
        EndLeadLine({PrintLead::Kind::Blank, std::string(text), wrapMode, font});
    return ShouldContinue();
}

bool PrintContext::PrintColumnHeadings(std::string_view text, int wrapMode, FontKind font)
{
    BeginLeadLine(true);
    PrintLines(font, text, wrapMode);
    EndLeadLine({PrintLead::Kind::ColumnHeadings, std::string(text), wrapMode, font});
    return ShouldContinue();
}

bool PrintContext::PrintText(std::string_view text, int wrapMode)
{
    return PrintLines(kBody, text, wrapMode);
}

bool PrintContext::PrintWideText(std::u16string_view text, int wrapMode)
{
    // A line the ANSI set holds whole is an 8-bit line, measured and drawn as every other.
    const std::string ansi = Utf16ToAnsi(text);
    if (AnsiToUtf16(ansi) == text)
        return PrintText(ansi, wrapMode);
    const std::span<const std::int32_t> stops = m_tabStops ? m_tabStops->Values() : std::span<const std::int32_t>{};
    const std::vector<LaidLineOf<char16_t>> lines =
        TabbedText<char16_t>(*this, kBody, text, stops, m_position.rect.left, m_position.rect.right).Lines(wrapMode);
    const std::int32_t lineHeight = GetLineHeight(kBody);
    if (!Fits(lineHeight * std::int32_t(lines.size())))
        NewPage();
    for (const LaidLineOf<char16_t>& line : lines) {
        if (IsDrawingPage())
            DrawLaidLine(kBody, line);
        Advance(lineHeight);
    }
    return ShouldContinue();
}

bool PrintContext::PrintBoldText(std::string_view text, int wrapMode)
{
    return PrintLines(kBold, text, wrapMode);
}

bool PrintContext::PrintLabelValue(std::string_view label, std::string_view value)
{
    return PrintLabelText(label, OemToAnsi(value));
}

bool PrintContext::PrintLabelText(std::string_view label, std::string_view value)
{
    if (value.empty())
        return true;
    std::string line = "\t";
    line.append(label).append("\t: ").append(value);
    return PrintText(line, kWrap);
}

bool PrintContext::PrintLabelWideValue(std::string_view label, std::u16string_view value)
{
    if (value.empty())
        return true;
    std::string prefix = "\t";
    prefix.append(label).append("\t: ");
    // The value stands where the device's tabs leave the pen after the label.
    const std::span<const std::int32_t> stops = m_tabStops ? m_tabStops->Values() : std::span<const std::int32_t>{};
    const std::int32_t blank = std::max(1, GetTextWidth(" "));
    std::int32_t x = m_position.rect.left;
    for (std::size_t begin = 0, cell = 0;; ++cell) {
        const std::size_t tab = prefix.find('\t', begin);
        if (cell > 0)
            x = NextTabPosition(x, blank, stops);
        x += GetTextWidth(std::string_view(prefix).substr(begin, tab == std::string::npos ? tab : tab - begin));
        if (tab == std::string::npos)
            break;
        begin = tab + 1;
    }
    // Its words wrap within its column, from x to the right edge; a word wider than that is cut.
    const PrintFont& font = m_fonts[kBody];
    const std::int32_t room = std::max<std::int32_t>(1, m_position.rect.right - x);
    const auto width = [&](std::u16string_view text) { return m_device.GetUnicodeTextWidth(font, text); };
    std::vector<std::u16string> lines(1);
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t space = value.find(u' ', at);
        const std::u16string_view word = value.substr(at, space == std::u16string_view::npos ? space : space - at + 1);
        at += word.size();
        std::u16string& line = lines.back();
        if (!line.empty() && width(line + std::u16string(word)) > room) {
            lines.emplace_back(word);
        } else {
            line += word;
        }
        while (lines.back().size() > 1 && width(lines.back()) > room) {
            std::size_t fit = lines.back().size() - 1;
            while (fit > 1 && width(std::u16string_view(lines.back()).substr(0, fit)) > room)
                --fit;
            std::u16string rest = lines.back().substr(fit);
            lines.back().resize(fit);
            lines.push_back(std::move(rest));
        }
    }
    const std::int32_t lineHeight = GetLineHeight();
    if (!Fits(lineHeight * std::int32_t(lines.size())))
        NewPage();
    const std::vector<LaidLine> laid = SplitLine(prefix, kOneLine);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsDrawingPage()) {
            if (i == 0 && !laid.empty())
                DrawLaidLine(kBody, laid.front());
            m_device.DrawUnicodeText(font, x, m_position.rect.top, lines[i]);
        }
        Advance(lineHeight);
    }
    return ShouldContinue();
}

bool PrintContext::PrintLabelValueById(unsigned labelId, std::string_view value)
{
    return PrintLabelValue(LoadResString(labelId), value);
}

bool PrintContext::PrintField(std::string_view label, const DDataField& field)
{
    if (!field.IsAvailable())
        return true;
    // A multi-language text prints as the current language reads it, never as its library
    // reference; letters the ANSI set lacks (a 16-bit language's) print in their own column.
    if (field.IsKindOf(kKindMultiLangString))
        return PrintLabelLanguageText(label, LanguageText(static_cast<const DMultiLangString&>(field)));
    // A field holds its text in the terminal's OEM set, as the label line takes its value.
    return PrintLabelValue(label, field.GetText());
}

bool PrintContext::PrintLabelLanguageText(std::string_view label, std::u16string_view value)
{
    // A value the ANSI set holds whole is an 8-bit value, laid out as every other.
    const std::string ansi = Utf16ToAnsi(value);
    return AnsiToUtf16(ansi) == value ? PrintLabelText(label, ansi) : PrintLabelWideValue(label, value);
}

bool PrintContext::PrintFieldById(unsigned labelId, const DDataField& field)
{
    return PrintField(LoadResString(labelId), field);
}

bool PrintContext::PrintLabelValueLine(std::string_view label, std::string_view value, int wrapMode)
{
    std::string line(label);
    if (value.empty())
        line += '\t';
    else
        line.append("\t: ").append(OemToAnsi(value));
    return PrintBoldText(line, wrapMode);
}

bool PrintContext::PrintLabelValueLineById(unsigned labelId, std::string_view value, int wrapMode)
{
    return PrintLabelValueLine(LoadResString(labelId), value, wrapMode);
}

bool PrintContext::PrintCentred(FontKind font, std::string_view text, std::int32_t keptBelow)
{
    const std::int32_t lineHeight = GetLineHeight(font);
    if (!Fits(lineHeight + keptBelow))
        NewPage();
    if (IsDrawingPage()) {
        const PrintRect& rect = m_position.rect;
        const std::int32_t x = rect.left + (rect.Width() - GetTextWidth(text, font)) / 2;
        DrawTextAt(font, x, rect.top, text);
    }
    Advance(lineHeight);
    return ShouldContinue();
}

bool PrintContext::PrintTitle(std::u16string_view text)
{
    const std::int32_t lineHeight = GetLineHeight(kTitle);
    if (!Fits(lineHeight))
        NewPage();
    if (IsDrawingPage()) {
        const PrintRect& rect = m_position.rect;
        const PrintFont font = FittingFont(kTitle, text, rect.Width());
        const std::int32_t x = rect.left + (rect.Width() - m_device.GetUnicodeTextWidth(font, text)) / 2;
        m_device.DrawUnicodeText(font, x, rect.top + (m_fonts[kTitle].height - font.height) / 2, text);
    }
    Advance(lineHeight);
    return ShouldContinue();
}

bool PrintContext::PrintHeading(std::string_view text)
{
    // A heading never stands alone at the foot of a page: it keeps a line's room under it, and it
    // goes along when what follows it starts the next page.
    BeginLeadLine(true);
    PrintCentred(kHeading, text, GetLineHeight());
    EndLeadLine({PrintLead::Kind::Heading, std::string(text)});
    return ShouldContinue();
}

bool PrintContext::PrintHeadingById(unsigned textId)
{
    return PrintHeading(LoadResString(textId));
}

bool PrintContext::PrintRuleLine(bool draw, char character, std::int32_t penWidth, std::int32_t keptBelow)
{
    const std::int32_t lineHeight = GetLineHeight();
    if (!Fits(lineHeight + keptBelow))
        NewPage();
    if (IsAtPageTop())
        return ShouldContinue();
    if (draw && IsDrawingPage()) {
        const PrintRect& rect = m_position.rect;
        if (m_drawsLines) {
            const std::int32_t y = rect.top + lineHeight / 2;
            m_device.DrawLine(rect.left, y, rect.right, y, penWidth);
        } else {
            const std::int32_t width = std::max(1, GetTextWidth(std::string_view(&character, 1)));
            DrawTextAt(kBody, rect.left, rect.top, std::string(std::size_t(std::max(0, rect.Width() / width)), character));
        }
    }
    Advance(lineHeight);
    return ShouldContinue();
}

bool PrintContext::PrintRule(bool flag)
{
    BeginLeadLine(false);
    PrintRuleLine(flag, '-', 1, 0);
    EndLeadLine({PrintLead::Kind::Rule, {}, 0, 0, flag});
    return ShouldContinue();
}

bool PrintContext::PrintDoubleRule()
{
    // It opens a section: it stays with the heading and the first line under it.
    BeginLeadLine(true);
    PrintRuleLine(true, '=', 3, GetLineHeight(kHeading) + GetLineHeight());
    EndLeadLine({PrintLead::Kind::DoubleRule, {}});
    return ShouldContinue();
}
