/*
 * Edits a static text that exists in several languages at once, as one string of 16-bit units per
 * language, and joins, splits and breaks it into pieces placed on screen cells. An edit is either
 * typed, where only the edited language's string counts and the others are converted from it on
 * request, or an entry, where each language has its own string. TextGeometry turns indexes into
 * cells and back, and the joins and splits rely on it to refuse a result in which one piece would
 * run over another. In an entry with free row length, adding or removing a line end in the edited
 * language is carried over to the other languages.
 */
#include "model/StaticTextEdit.h"

#include "platform/TextConversion.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

constexpr char16_t kBlank = u' ';

// Numbers the cells row by row, so that wrapping becomes plain addition. With width 40, cell {2,
// 5} is 85, and FromLinear gives {2, 5} back. The product is formed in 64 bits so that a large row
// cannot overflow.
std::uint64_t Linear(TxCell cell, std::uint32_t width)
{
    return std::uint64_t(cell.row) * width + cell.col;
}

// The width divides here, so callers must have ruled out 0 first.
TxCell FromLinear(std::uint64_t index, std::uint32_t width)
{
    return {std::uint32_t(index / width), std::uint32_t(index % width)};
}

// A text of nothing but blanks counts in full, as it also does in TrailingBlanks.
std::size_t LeadingBlanks(std::u16string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlank);
    return first == std::u16string_view::npos ? text.size() : first;
}

std::size_t TrailingBlanks(std::u16string_view text)
{
    const std::size_t last = text.find_last_not_of(kBlank);
    return last == std::u16string_view::npos ? text.size() : text.size() - last - 1;
}

bool IsBlank(std::u16string_view text)
{
    return text.find_first_not_of(kBlank) == std::u16string_view::npos;
}

// Only blanks at the very end go: a line end stops the trimming, and an all-blank text becomes
// empty.
std::u16string TrimmedRight(std::u16string text)
{
    text.erase(text.size() - TrailingBlanks(text));
    return text;
}

// The index of the n-th line end (from 0), npos when the text has fewer.
std::size_t NthLineEnd(std::u16string_view text, std::size_t n)
{
    std::size_t at = std::u16string_view::npos;
    for (std::size_t i = 0; i <= n; ++i) {
        // npos means that no search was made yet, so the first one starts at 0 and each later one
        // just behind the last hit. In "a", line end, "b", line end, n = 1 gives index 3.
        at = text.find(StaticTextEdit::kLineEnd, at == std::u16string_view::npos ? 0 : at + 1);
        if (at == std::u16string_view::npos)
            return at;
    }
    return at;
}

// The index at which a text laid out from start reaches a cell of rows broken by line ends; rows
// and columns the text does not reach are padded with line ends and blanks first.
std::size_t ReachCell(std::u16string& text, TxCell start, TxCell cell)
{
    // Walks to the row first and to the column second, because a line end resets the column. For
    // "ab" starting at {0, 3} and the cell {1, 2}, the walk ends at index 2, one line end and two
    // blanks are added, and the result is 5.
    std::uint32_t row = start.row;
    std::uint32_t col = start.col;
    std::size_t i = 0;
    for (; i < text.size() && row < cell.row; ++i) {
        if (text[i] == StaticTextEdit::kLineEnd)
            ++row, col = 0;
        else
            ++col;
    }
    for (; row < cell.row; ++row, col = 0)
        text.insert(i++, 1, StaticTextEdit::kLineEnd);
    // Stops at the row's own line end, so that padding goes in front of it and the following rows
    // stay rows of their own.
    for (; i < text.size() && text[i] != StaticTextEdit::kLineEnd && col < cell.col; ++i)
        ++col;
    if (col < cell.col) {
        text.insert(i, cell.col - col, kBlank);
        i += cell.col - col;
    }
    return i;
}

} // namespace

// ---- TextGeometry ----

TxCell TextGeometry::CellAfter(std::u16string_view text, TxCell start) const
{
    return CellOf(text, start, text.size());
}

TxCell TextGeometry::CellOf(std::u16string_view text, TxCell start, std::size_t index) const
{
    // With a fixed width the text is not looked at: a line end takes one cell like a letter. For
    // width 10, start {0, 8} and index 5 give 13, which is {1, 3}.
    if (width > 0)
        return FromLinear(Linear(start, width) + index, width);
    const std::size_t counted = std::min(index, text.size());
    const auto lineEnds = std::uint32_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(counted),
                                                   StaticTextEdit::kLineEnd));
    // Here a line end moves down a row, but the column runs on across it. From {1, 0}, index 4 of
    // "ab", line end, "c" is {2, 4}, while the loop below, where line ends break rows, gives {2,
    // 1}.
    if (!BreaksRows())
        return {start.row + lineEnds, start.col + std::uint32_t(index)};
    TxCell cell = start;
    // An index behind the end of the text counts on in columns, as if blanks followed.
    for (std::size_t i = 0; i < index; ++i) {
        if (i < text.size() && text[i] == StaticTextEdit::kLineEnd)
            cell = {cell.row + 1, 0};
        else
            ++cell.col;
    }
    return cell;
}

// Gives the first index whose cell is not before the wanted one. That may be a later cell when a
// row ends early, or the text's size when the text ends first, so a caller that needs the exact
// cell must compare it again.
std::size_t TextGeometry::IndexAt(std::u16string_view text, TxCell start, TxCell cell) const
{
    std::size_t index = 0;
    while (index < text.size() && CellOf(text, start, index) < cell)
        ++index;
    return index;
}

// Counts the cells between two places, and has no value when the second lies before the first.
// With width 10, {0, 8} to {1, 1} is 11 - 8 = 3. Without a width, rows have no known length, so
// only cells of the same row have a distance.
std::optional<std::size_t> TextGeometry::Distance(TxCell from, TxCell to) const
{
    if (width > 0) {
        const std::uint64_t a = Linear(from, width);
        const std::uint64_t b = Linear(to, width);
        return b >= a ? std::optional<std::size_t>(std::size_t(b - a)) : std::nullopt;
    }
    if (from.row != to.row || to.col < from.col)
        return std::nullopt;
    return std::size_t(to.col - from.col);
}

// ---- StaticTextEdit ----

StaticTextEdit StaticTextEdit::Typed(std::u16string text, std::vector<bool> wide, std::size_t edited)
{
    StaticTextEdit edit;
    edit.m_wide = std::move(wide);
    edit.m_edited = edited;
    edit.m_typed = true;
    // The other languages' strings stay empty, since Text converts them from the edited one; for
    // the same reason all languages count as alike. The edited index must be below the size of
    // wide.
    edit.m_texts.assign(edit.m_wide.size(), {});
    edit.m_texts[edited] = std::move(text);
    edit.m_alike.assign(edit.m_wide.size(), true);
    return edit;
}

StaticTextEdit StaticTextEdit::Entry(std::vector<std::u16string> texts, std::vector<bool> wide, std::size_t edited)
{
    StaticTextEdit edit;
    edit.m_wide = std::move(wide);
    edit.m_edited = edited;
    edit.m_texts = std::move(texts);
    // The starting texts are kept so that HasChanged can compare against them.
    edit.m_begun = edit.m_texts;
    // A language is alike when its text, brought into the edited language's encoding, equals the
    // edited text. The splits use this to decide whether a cut in the edited text also fits that
    // language. The edited language is alike to itself.
    for (std::size_t language = 0; language < edit.Count(); ++language)
        edit.m_alike.push_back(Convert(edit.m_texts[language], edit.m_wide[language], edit.m_wide[edited]) ==
                               edit.m_texts[edited]);
    return edit;
}

// An 8-bit text is held as one OEM byte per unit, so a change of encoding goes through the ANSI
// code page in both directions. Equal encodings return the units untouched.
std::u16string StaticTextEdit::Convert(std::u16string_view text, bool fromWide, bool toWide)
{
    if (fromWide == toWide)
        return std::u16string(text);
    if (fromWide)
        return Widened(AnsiToOem(Utf16ToAnsi(text)));
    return AnsiToUtf16(OemToAnsi(Narrowed(text)));
}

std::u16string StaticTextEdit::Widened(std::string_view oem)
{
    std::u16string units;
    for (char c : oem)
        units.push_back(char16_t(static_cast<unsigned char>(c)));
    return units;
}

// Keeps only the low byte of a unit, so it suits units that came from Widened, not 16-bit text.
std::string StaticTextEdit::Narrowed(std::u16string_view units)
{
    std::string oem;
    for (char16_t unit : units)
        oem.push_back(char(unit));
    return oem;
}

std::string StaticTextEdit::EditedOem() const
{
    return Narrowed(Convert(EditedText(), m_wide[m_edited], false));
}

std::u16string StaticTextEdit::Text(std::size_t language) const
{
    if (m_typed && language != m_edited)
        return Convert(m_texts[m_edited], m_wide[m_edited], m_wide[language]);
    return m_texts[language];
}

// A typed text counts as changed, and so does a piece without starting texts, such as the tail of
// a split. The size test must come before the comparison, which would otherwise index past
// m_begun.
bool StaticTextEdit::HasChanged(std::size_t language) const
{
    return m_typed || language >= m_begun.size() || m_texts[language] != m_begun[language];
}

// The longest language decides, since the pieces must cover the cells of all languages.
std::size_t StaticTextEdit::Cells() const
{
    if (m_typed)
        return EditedText().size();
    std::size_t cells = 0;
    for (const std::u16string& text : m_texts)
        cells = std::max(cells, text.size());
    return cells;
}

bool StaticTextEdit::IsBlankEverywhere() const
{
    if (m_typed)
        return IsBlank(EditedText());
    return std::all_of(m_texts.begin(), m_texts.end(), [](const std::u16string& text) { return IsBlank(text); });
}

bool StaticTextEdit::IsSingleCharacter() const
{
    if (m_typed)
        return EditedText().size() == 1;
    return std::all_of(m_texts.begin(), m_texts.end(), [](const std::u16string& text) { return text.size() == 1; });
}

// ---- Edits of the language typed in ----

void StaticTextEdit::Overwrite(std::size_t index, char16_t unit, const TextGeometry& geometry, TxCell start)
{
    std::u16string& text = m_texts[m_edited];
    if (text.size() < index)
        text.resize(index, kBlank);
    // Evaluated after the padding; an index at the very end has no unit yet and counts as no line
    // end.
    const bool wasLineEnd = index < text.size() && text[index] == kLineEnd;
    if (!m_typed && geometry.width == 0 && (unit == kLineEnd) != wasLineEnd) {
        // A line end is the layout of the rows: every language breaks or joins its rows there.
        const std::size_t row = std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(index), kLineEnd));
        // The others get the line end inserted, not written over a letter, so they lose no text.
        // In reverse, the line end with the same number is removed: overwriting index 2 of "ab",
        // line end, "cd" gives row 0, so each other language loses its first line end, if it has
        // one.
        for (std::size_t language = 0; language < Count(); ++language) {
            if (language == m_edited)
                continue;
            std::u16string& other = m_texts[language];
            if (unit == kLineEnd)
                other.insert(LineEndPlace(other, geometry, start, index), 1, kLineEnd);
            else if (const std::size_t at = NthLineEnd(other, row); at != std::u16string::npos)
                other.erase(at, 1);
        }
    }
    if (index < text.size())
        text[index] = unit;
    else
        text.push_back(unit);
}

// Finds where the line end belongs in another language, and may lengthen that text to get there.
// When line ends break rows, the cell is what must match, not the index, because the rows above
// may differ in length.
std::size_t StaticTextEdit::LineEndPlace(std::u16string& other, const TextGeometry& geometry, TxCell start,
                                         std::size_t index) const
{
    if (geometry.BreaksRows())
        return ReachCell(other, start, geometry.CellOf(EditedText(), start, index));
    // Rows that line ends do not break keep their columns: the same index, the text padded to it.
    if (other.size() < index)
        other.resize(index, kBlank);
    return index;
}

void StaticTextEdit::Insert(std::size_t index, std::u16string_view units, const TextGeometry& geometry, TxCell start)
{
    std::u16string& text = m_texts[m_edited];
    if (text.size() < index)
        text.resize(index, kBlank);
    // Goes unit by unit because LineEndPlace reads the edited text up to the current index: a
    // second line end in the inserted units must find the first already there to be placed on the
    // right row.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == kLineEnd && !m_typed && geometry.width == 0) {
            for (std::size_t language = 0; language < Count(); ++language)
                if (language != m_edited)
                    m_texts[language].insert(LineEndPlace(m_texts[language], geometry, start, index + i), 1,
                                             kLineEnd);
        }
        text.insert(index + i, 1, units[i]);
    }
}

bool StaticTextEdit::Erase(std::size_t index, std::size_t count, const TextGeometry& geometry)
{
    std::u16string& text = m_texts[m_edited];
    if (index >= text.size())
        return false;
    count = std::min(count, text.size() - index);
    if (!m_typed && geometry.width == 0) {
        // Runs from the back so that removing a line end in another language does not renumber
        // those still to be removed. Removing number 0 first would turn number 1 into 0, and the
        // next step would hit the wrong one. The test before the decrement keeps i from wrapping
        // below 0.
        for (std::size_t i = index + count; i-- > index;) {
            if (text[i] != kLineEnd)
                continue;
            const std::size_t row = std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(i), kLineEnd));
            for (std::size_t language = 0; language < Count(); ++language)
                if (language != m_edited)
                    if (const std::size_t at = NthLineEnd(m_texts[language], row); at != std::u16string::npos)
                        m_texts[language].erase(at, 1);
        }
    }
    text.erase(index, count);
    return true;
}

// When the start moves back by this many cells, the added blanks keep the letters where they were.
void StaticTextEdit::StartEarlier(std::size_t cells)
{
    for (std::u16string& text : m_texts)
        text.insert(0, cells, kBlank);
}

// ---- Normal form ----

std::size_t StaticTextEdit::CommonLeadingBlanks() const
{
    // The maximum stands for "no language with letters yet" and becomes 0 at the end. Blank
    // languages are skipped, as they would only hold the number down: "  ab", "   c" and " " give
    // 2, and DropLeading(2) then leaves "ab", " c" and an empty text.
    std::size_t common = std::numeric_limits<std::size_t>::max();
    for (std::size_t language = 0; language < Count(); ++language) {
        if (m_typed && language != m_edited)
            continue;
        if (!IsBlank(m_texts[language]))
            common = std::min(common, LeadingBlanks(m_texts[language]));
    }
    return common == std::numeric_limits<std::size_t>::max() ? 0 : common;
}

void StaticTextEdit::DropLeading(std::size_t count)
{
    for (std::u16string& text : m_texts)
        text.erase(0, std::min(count, text.size()));
}

void StaticTextEdit::TrimTrailingBlanks()
{
    for (std::u16string& text : m_texts)
        text = TrimmedRight(std::move(text));
}

// The starting texts are not copied, so a new piece reports itself as changed unless the caller
// hands them on.
StaticTextEdit StaticTextEdit::EmptyPart(bool typed) const
{
    StaticTextEdit part;
    part.m_wide = m_wide;
    part.m_edited = m_edited;
    part.m_typed = typed;
    part.m_texts.assign(Count(), {});
    part.m_alike = m_alike;
    return part;
}

std::u16string StaticTextEdit::EditedPart(std::size_t from, std::size_t to, std::size_t language) const
{
    const std::u16string& text = EditedText();
    // The order matters: from is limited to the size first, so that clamp gets a valid range. A
    // range behind the end, or one that runs backwards, gives an empty text.
    from = std::min(from, text.size());
    to = std::clamp(to, from, text.size());
    return Convert(std::u16string_view(text).substr(from, to - from), m_wide[m_edited], m_wide[language]);
}

// Keeps the front in this edit and returns the rest, cutting each string at the same index. A
// language that ends before the cut has an empty rest.
StaticTextEdit StaticTextEdit::SplitCells(std::size_t index)
{
    StaticTextEdit tail = EmptyPart(m_typed);
    for (std::size_t language = 0; language < Count(); ++language) {
        std::u16string& text = m_texts[language];
        if (text.size() > index) {
            tail.m_texts[language] = text.substr(index);
            text.erase(index);
        }
    }
    return tail;
}

// Gives one language's share of a piece for Join. When changesOther is set, a typed "Pump", line
// end, "ok" contributes four blanks, a line end and two blanks to another language, so that the
// cells are kept without the letters.
std::u16string StaticTextEdit::JoinedText(std::size_t language, bool changesOther) const
{
    if (!m_typed || !changesOther || language == m_edited)
        return Text(language);
    // What was typed in one language into a text of all is no text of the others; its line ends
    // are their rows too.
    std::u16string blanks = EditedText();
    for (char16_t& unit : blanks)
        unit = unit == kLineEnd ? kLineEnd : kBlank;
    return blanks;
}

// Merges two pieces, with the space between them filled by blanks, or returns nothing when a
// single language does not fit. The result is typed only when both pieces are; otherwise each
// language gets a string of its own.
std::optional<StaticTextEdit> StaticTextEdit::Join(const StaticTextEdit& first, TxCell firstCell,
                                                   const StaticTextEdit& second, TxCell secondCell,
                                                   const TextGeometry& geometry, std::size_t maxGap, std::size_t longest)
{
    const bool typed = first.m_typed && second.m_typed;
    const std::u16string& firstTyped = first.EditedText();
    // The second piece touches the first when it starts in the very next cell and no line end lies
    // between. JoinedText then treats typed letters as belonging to the edited language only.
    const bool touching = geometry.Distance(geometry.CellAfter(firstTyped, firstCell), secondCell) == 0u &&
                          (firstTyped.empty() || firstTyped.back() != kLineEnd);
    StaticTextEdit joined = first.EmptyPart(typed);
    joined.m_begun = first.m_begun;
    for (std::size_t language = 0; language < first.Count(); ++language) {
        if (typed && language != first.m_edited)
            continue;
        const std::u16string head = first.JoinedText(language, touching);
        const std::u16string tail = second.JoinedText(language, touching);
        joined.m_alike[language] = first.m_alike[language] && second.m_alike[language];
        // Where another language has no text in a piece, the other piece stands as it is.
        const bool other = language != first.m_edited;
        if (other && IsBlank(tail)) {
            joined.m_texts[language] = head;
            continue;
        }
        const std::optional<std::size_t> blanks = geometry.Distance(geometry.CellAfter(head, firstCell), secondCell);
        // The head already reaches past the second piece's cell, or ends on another row of free
        // length, so blanks cannot bridge them.
        if (!blanks)
            return std::nullopt;
        // The gap counts the blanks on both sides too: head "ab " at {0, 0} and tail " c" at {0,
        // 5} need 2 blanks between them, which makes 1 + 2 + 1 = 4 against maxGap. Another
        // language with a blank head is exempt, as its tail is just padded to its place.
        if (!(other && IsBlank(head)) &&
            (head.size() + *blanks >= longest || TrailingBlanks(head) + *blanks + LeadingBlanks(tail) > maxGap))
            return std::nullopt;
        joined.m_texts[language] = head + std::u16string(*blanks, kBlank) + tail;
    }
    return joined;
}

// The two parts of a split, each language's (a typed text's: the language typed in) made by split
// (language, parts); none as soon as split finds a language that cannot be split so.
template <class Split>
std::optional<StaticTextEdit::Parts> StaticTextEdit::SplitEachLanguage(const Split& split) const
{
    Parts parts{EmptyPart(m_typed), EmptyPart(m_typed)};
    // The head goes on as the original text and so keeps the starting texts; the tail counts as
    // new. This edit is not modified, so a refused split leaves it as it was.
    parts.head.m_begun = m_begun;
    for (std::size_t language = 0; language < Count(); ++language)
        if ((!m_typed || language == m_edited) && !split(language, parts))
            return std::nullopt;
    return parts;
}

// Cuts by indexes of the edited text. These fit the languages that are alike; a translation of its
// own cannot be cut there, so it goes whole into the head, and its tail takes over the edited
// language's letters.
std::optional<StaticTextEdit::Parts> StaticTextEdit::SplitAtBlanks(std::size_t headEnd, std::size_t tailStart,
                                                                   TxCell start, TxCell tailCell,
                                                                   const TextGeometry& geometry) const
{
    return SplitEachLanguage([&](std::size_t language, Parts& parts) {
        parts.tail.m_texts[language] = EditedPart(tailStart, EditedText().size(), language);
        if (language == m_edited || m_alike[language]) {
            parts.head.m_texts[language] = EditedPart(0, headEnd, language);
            return true;
        }
        std::u16string whole = TrimmedRight(m_texts[language]);
        // For "Motor  on" from {0, 0} with the tail at {0, 7}, a translation of 5 letters ends
        // before the tail and is accepted, while one of 8 letters would run into it, and the whole
        // split is refused.
        if (tailCell < geometry.CellAfter(whole, start))
            return false;
        parts.head.m_texts[language] = std::move(whole);
        parts.head.m_alike[language] = false;
        parts.tail.m_alike[language] = true;
        return true;
    });
}

// Cuts each language at the same cells, using its own letters. With headEnd {0, 2} and tailCell
// {0, 5}, "ab   cd" from {0, 0} splits into "ab" and "cd", but "abc  cd" is refused because a
// letter lies between the cells.
std::optional<StaticTextEdit::Parts> StaticTextEdit::SplitAtCells(TxCell headEnd, TxCell tailCell, TxCell start,
                                                                  const TextGeometry& geometry) const
{
    return SplitEachLanguage([&](std::size_t language, Parts& parts) {
        const std::u16string& text = m_texts[language];
        const std::size_t blanks = geometry.IndexAt(text, start, headEnd);
        const std::size_t tail = geometry.IndexAt(text, start, tailCell);
        // A line end between the two cells is no blank and refuses the split as well. The tail
        // must begin exactly at its cell, unless this language ends before it.
        if (!IsBlank(std::u16string_view(text).substr(blanks, tail - blanks)) ||
            (tail < text.size() && geometry.CellOf(text, start, tail) != tailCell))
            return false;
        parts.head.m_texts[language] = TrimmedRight(text.substr(0, blanks));
        parts.tail.m_texts[language] = text.substr(tail);
        // A line end of this language may end the row before the tail's cell: the head would reach
        // past the tail, so the text stays whole.
        return !(tailCell < geometry.CellAfter(parts.head.m_texts[language], start));
    });
}

StaticTextEdit::Parts StaticTextEdit::SplitForObject(std::size_t index, TxCell start, TxCell objectCell,
                                                     const TextGeometry& geometry) const
{
    const std::size_t end = EditedText().size();
    // The optional can be read without a test because this split function returns true on every
    // path.
    return *SplitEachLanguage([&](std::size_t language, Parts& parts) {
        if (language == m_edited || m_alike[language]) {
            parts.head.m_texts[language] = EditedPart(0, index, language);
            parts.tail.m_texts[language] = EditedPart(index, end, language);
            return true;
        }
        const std::u16string& whole = m_texts[language];
        // A translation of its own is not cut but goes to the side where it fits. With the object
        // at {0, 4} and the start at {0, 0}, 3 letters stay in the head and 5 go to the tail; a
        // text that ends exactly at the object still fits the head.
        const bool headKeepsIt = !(objectCell < geometry.CellAfter(TrimmedRight(whole), start));
        (headKeepsIt ? parts.head : parts.tail).m_texts[language] = headKeepsIt ? TrimmedRight(whole) : whole;
        (headKeepsIt ? parts.head : parts.tail).m_alike[language] = false;
        // The other part holds nothing of this language: its letters are shown once, never the
        // edited language's letters in their place.
        (headKeepsIt ? parts.tail : parts.head).m_texts[language].clear();
        return true;
    });
}

std::vector<StaticTextEdit::Piece> StaticTextEdit::BreakRows(TxCell start, const TextGeometry& geometry) const
{
    std::vector<Piece> pieces;
    // A piece takes each language's part (a typed text's: the language typed in).
    const auto add = [&](TxCell cell, bool lineEnd, const auto& part) {
        Piece piece{cell, EmptyPart(m_typed), lineEnd};
        for (std::size_t language = 0; language < Count(); ++language)
            if (!m_typed || language == m_edited)
                piece.edit.m_texts[language] = part(language);
        // Blank pieces are dropped, but a line end piece is kept even though some languages may
        // have nothing in it.
        if (lineEnd || !piece.edit.IsBlankEverywhere())
            pieces.push_back(std::move(piece));
    };
    const std::u16string& edited = EditedText();
    if (geometry.width > 0) {
        const std::size_t cells = Cells();
        // The set keeps the cuts sorted and unique, so a row boundary next to a line end makes no
        // empty piece. Without cells, both entries are the same 0 and no piece results.
        std::set<std::size_t> cuts{0, cells};
        // The first cut is what remains of the starting row, at least 1. With width 40, start
        // column 35 and 50 cells, the cuts are 0, 5, 45 and 50.
        for (std::size_t at = geometry.width - std::min(start.col, geometry.width - 1); at < cells; at += geometry.width)
            cuts.insert(at);
        // A line end of any language is a cell of its own: in rows of free length it ends the row
        // in every language.
        const auto isLineEndAt = [&](std::size_t i) {
            for (std::size_t language = 0; language < Count(); ++language) {
                const std::u16string& text = m_typed ? edited : m_texts[language];
                if (i < text.size() && text[i] == kLineEnd)
                    return true;
            }
            return false;
        };
        for (std::size_t i = 0; i < cells; ++i)
            if (isLineEndAt(i))
                cuts.insert(i), cuts.insert(i + 1);
        for (auto cut = cuts.begin(); std::next(cut) != cuts.end(); ++cut) {
            const std::size_t from = *cut;
            const std::size_t to = *std::next(cut);
            // The empty text is enough here because a fixed width makes CellOf ignore it.
            add(geometry.CellOf(u"", start, from), to == from + 1 && isLineEndAt(from), [&](std::size_t language) {
                    const std::u16string& text = m_texts[language];
                    return text.substr(std::min(from, text.size()), to - from);
                });
        }
        return pieces;
    }
    std::vector<std::vector<std::u16string>> rows(Count());
    std::size_t count = 0;
    for (std::size_t language = 0; language < Count(); ++language) {
        if (m_typed && language != m_edited)
            continue;
        std::u16string_view text = m_texts[language];
        for (std::size_t end = text.find(kLineEnd); end != std::u16string_view::npos; end = text.find(kLineEnd)) {
            rows[language].emplace_back(text.substr(0, end));
            text.remove_prefix(end + 1);
        }
        // What follows the last line end is a row too, even when empty, so each split text has at
        // least one row.
        rows[language].emplace_back(text);
        count = std::max(count, rows[language].size());
    }
    const auto row = [&](std::size_t language, std::size_t n) {
        return n < rows[language].size() ? rows[language][n] : std::u16string();
    };
    for (std::size_t n = 0; n < count; ++n) {
        // Only the first row begins at the start column; the later ones begin at column 0.
        const TxCell cell{start.row + std::uint32_t(n), n == 0 ? start.col : 0};
        add(cell, false, [&](std::size_t language) { return row(language, n); });
        if (n + 1 == count)
            break;
        // The line end is placed behind the longest version of the row, so that it clears the
        // letters of all languages: rows of 2 and 4 letters from column 3 put it at column 7.
        std::size_t longest = 0;
        for (const std::vector<std::u16string>& language : rows)
            if (n < language.size())
                longest = std::max(longest, language[n].size());
        add({cell.row, cell.col + std::uint32_t(longest)}, true, [&](std::size_t language) {
            // A language with fewer rows gets no line end here, so it gains no rows it did not
            // have.
            return n + 1 < rows[language].size() ? std::u16string(1, kLineEnd) : std::u16string();
        });
    }
    return pieces;
}
