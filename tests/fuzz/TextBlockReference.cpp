// The text block reference's editor: caret, selection, clipboard and the user's steps.
#include "tests/fuzz/TextBlockReference.h"

#include "platform/TextConversion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kPasteChunk = 199;

// The search runs over the whole array, not up to a terminator, so the 0 in it is matched like the
// other values.
bool IsRefusedChar(char c)
{
    constexpr char kRefused[] = {0, 2, 3, 5, 6, 7, 21};
    return std::find(std::begin(kRefused), std::end(kRefused), c) != std::end(kRefused);
}

} // namespace

// Draws the pieces into one grid of rows per language. Pieces are drawn in order, so a later one
// overwrites an earlier one on a shared cell. Trailing blanks and trailing empty rows are cut, so
// layouts that differ only in padding compare equal.
TextBlockReference::Rows TextBlockReference::Render(const std::vector<Piece>& pieces, std::uint32_t width, bool unicode,
                                                    std::size_t languages)
{
    RefLanguages kind;
    kind.wide = {unicode};
    // An empty block, used only for its cell arithmetic at this width.
    const ReferenceBlock layout(kind, width);
    Rows rows(languages);
    // Grows the grid to reach the cell, filling the gap with blanks, and draws a line end as a
    // visible bar.
    const auto put = [&](std::size_t language, RefCell cell, char16_t letter) {
        std::vector<std::u16string>& lines = rows[language];
        if (lines.size() <= cell.row)
            lines.resize(cell.row + 1);
        std::u16string& line = lines[cell.row];
        if (line.size() <= cell.col)
            line.resize(cell.col + 1, kRefBlank);
        line[cell.col] = letter == kRefLineEnd ? u'|' : letter;
    };
    for (const Piece& piece : pieces) {
        for (std::uint32_t i = 0; i < piece.dynamicLength; ++i) {
            // With a width, counting in linear positions lets a field run on into the next row;
            // without one it stays on its row. A length of 3 is drawn as "#--" in every language.
            const RefCell cell = width > 0 ? layout.FromLinear(layout.Linear(piece.at) + i)
                                           : RefCell{piece.at.row, piece.at.col + i};
            for (std::size_t language = 0; language < languages; ++language)
                put(language, cell, i == 0 ? u'#' : u'-');
        }
        // A dynamic piece has no letters, so the smaller of the two counts keeps the index inside
        // piece.letters.
        for (std::size_t language = 0; language < std::min(languages, piece.letters.size()); ++language) {
            const std::u16string& letters = piece.letters[language];
            for (std::size_t i = 0; i < letters.size(); ++i)
                put(language, layout.CellOf(letters, piece.at, i), letters[i]);
        }
    }
    for (std::vector<std::u16string>& lines : rows) {
        // "ab" followed by blanks is cut from index 2. For a line of blanks only, the search gives
        // npos, and adding 1 wraps to 0, so the whole line goes.
        for (std::u16string& line : lines)
            line.erase(std::min(line.size(), line.find_last_not_of(kRefBlank) + 1));
        // Only empty rows at the end go; those between texts stay, because they hold the rows
        // below in place.
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
    }
    return rows;
}

// The later initializers read m_setup and m_languages, so the class must declare the members in
// this order. An empty wide list gives one 8-bit language and no library, and SelectLanguage then
// changes nothing.
TextBlockReference::TextBlockReference(Setup setup)
    : m_setup(std::move(setup)), m_languages{m_setup.wide.empty() ? std::vector<bool>{false} : m_setup.wide,
                                             !m_setup.wide.empty(), 0},
      m_block(m_languages, m_setup.width)
{
}

TextBlockReference::Rows TextBlockReference::GetRows() const
{
    std::vector<Piece> pieces;
    for (const ReferenceBlock::Item& item : m_block.Items()) {
        // A dynamic length of 0 makes Render draw no field for a text.
        Piece piece{item.at, item.kind == ReferenceBlock::Kind::Dynamic ? item.length : 0, {}};
        if (m_block.IsText(item))
            for (std::size_t language = 0; language < m_languages.Count(); ++language)
                piece.letters.push_back(m_block.Text(item, language));
        pieces.push_back(std::move(piece));
    }
    return Render(pieces, m_block.Width(), m_languages.Unicode(), m_languages.Count());
}

// Writes one line per item for reading by eye: a dynamic object of length 3 at row 1, column 4
// starts with "D1,4" and ends with "length 3".
std::string TextBlockReference::Describe() const
{
    std::string out;
    for (const ReferenceBlock::Item& item : m_block.Items()) {
        // Indexed by the kind's numeric value, so the letters must follow the order of the
        // enumerators, and a new kind needs a letter here.
        static constexpr const char* kKinds[] = {"D", "C", "S", "E"};
        out += "\n  " + std::string(kKinds[int(item.kind)]) + std::to_string(item.at.row) + "," +
               std::to_string(item.at.col) + (item.typed ? " typed" : "") + (item.touched ? " touched" : "");
        if (item.kind == ReferenceBlock::Kind::Dynamic)
            out += " length " + std::to_string(item.length);
        for (std::size_t language = 0; m_block.IsText(item) && language < m_languages.Count(); ++language) {
            out += " \"";
            for (char16_t unit : m_block.Text(item, language)) {
                // The longest result, "\xFFFF", takes six characters and the terminator, which
                // fits.
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%X", unsigned(unit));
                out += unit == kRefLineEnd ? std::string("|") : unit >= 32 && unit < 127 ? std::string(1, char(unit)) : hex;
            }
            out += "\"";
        }
    }
    return out;
}

// The anchor lies after the moving end when the user selects backwards; callers get the two in
// order while the fields stay as they are.
std::pair<RefCell, RefCell> TextBlockReference::GetSelection() const
{
    RefCell start = Cell(m_anchorRow, m_anchorCol);
    RefCell end = Cell(m_selEndRow, m_selEndCol);
    if (end < start)
        std::swap(start, end);
    return {start, end};
}

// ---- Caret and selection ----

void TextBlockReference::ClearSelection()
{
    m_selectionShown = false;
    // The caret may stand beyond the last text, but the anchor and the selection's end are held to
    // the block's end.
    const RefCell at = std::min(GetCaret(), m_block.BlockEnd());
    m_anchorRow = m_selEndRow = int(at.row);
    m_anchorCol = m_selEndCol = int(at.col);
}

// Moves the selection's end to the caret and leaves the anchor. A caret back on the anchor hides
// the selection, so an empty one is not shown.
void TextBlockReference::ExtendSelection()
{
    if (m_anchorRow == m_caretRow && m_anchorCol == m_caretCol) {
        ClearSelection();
        return;
    }
    m_selectionShown = true;
    const RefCell at = std::min(GetCaret(), m_block.BlockEnd());
    m_selEndRow = int(at.row);
    m_selEndCol = int(at.col);
}

// Both bounds count, so a caret at the end of a touched text is still typing in it.
bool TextBlockReference::IsTypingAt(RefCell cell) const
{
    for (const ReferenceBlock::Item& item : m_block.Items())
        if (m_block.IsText(item) && item.touched && item.at <= cell && cell <= m_block.End(item))
            return true;
    return false;
}

void TextBlockReference::MoveCaret(int row, int col, bool extend)
{
    // A move to the caret's own cell changes nothing at all: a shown selection stays shown even
    // when extend is false.
    if (row == m_caretRow && col == m_caretCol)
        return;
    const int width = int(m_block.Width());
    row = std::min(row, int(m_setup.lastCaretRow));
    // With a width of 40, {2, 40} goes to {3, 0} and {2, -1} to {2, 0}. A negative row with a
    // valid column, such as {-1, 5}, leaves the caret where it is.
    if (row < 0 || col < 0 || (width > 0 && col >= width)) {
        const bool rowNegative = row < 0;
        row = std::max(row, 0);
        if (col < 0)
            col = 0;
        else if (width > 0 && col >= width)
            ++row, col = 0;
        else if (rowNegative)
            return;
    }
    if (!extend) {
        ClearSelection();
    } else if (Cell(row, col) > m_block.BlockEnd()) {
        row = int(m_block.BlockEnd().row), col = int(m_block.BlockEnd().col);
    } else if (width == 0 && !(row == m_anchorRow && col == m_anchorCol)) {
        // In a row of length 5, column 9 becomes 6. That one extra column is what DeletedRange
        // reads as the start of the next row. The anchor's own cell is exempt, so that
        // ExtendSelection can recognise the return to it.
        col = std::min(col, int(m_block.RowLength(std::uint32_t(row))) + 1);
    }
    m_caretRow = row;
    m_caretCol = col;
    // Must follow the new caret position, because both calls read it to place the anchor or the
    // selection's end.
    if (!extend)
        ClearSelection();
    else
        ExtendSelection();
    // The typing ends when the caret leaves the texts it laid out.
    if (!m_typingCaret && m_block.IsTyping() && !IsTypingAt(GetCaret()))
        m_block.EndTyping();
}

void TextBlockReference::MoveTypingCaret(RefCell cell)
{
    // The flag stops MoveCaret from ending the typing when an edit puts the caret outside the
    // touched texts.
    m_typingCaret = true;
    MoveCaret(int(cell.row), int(cell.col), false);
    m_typingCaret = false;
}

void TextBlockReference::CaretLeft(bool shift)
{
    const RefCell cell = m_block.Step(GetCaret(), -1);
    MoveCaret(int(cell.row), int(cell.col), shift);
}

void TextBlockReference::CaretRight(bool shift)
{
    const RefCell cell = m_block.Step(GetCaret(), 1);
    MoveCaret(int(cell.row), int(cell.col), shift);
}

void TextBlockReference::CaretUp(bool shift)
{
    if (m_caretRow > 0)
        MoveCaret(m_caretRow - 1, m_caretCol, shift);
}

void TextBlockReference::CaretDown(bool shift)
{
    if (m_caretRow < int(m_setup.lastCaretRow))
        MoveCaret(m_caretRow + 1, m_caretCol, shift);
}

void TextBlockReference::CaretHome(bool shift)
{
    MoveCaret(m_caretRow, 0, shift);
}

void TextBlockReference::CaretEnd(bool shift)
{
    // The row is held at 0 or above before the cast, which would turn a negative one into a huge
    // number. In a full row of width 40 the caret goes to column 39, because MoveCaret would wrap
    // column 40 to the next row.
    int col = int(m_block.RowLength(std::uint32_t(std::max(m_caretRow, 0))));
    if (m_block.Width() > 0)
        col = std::min(col, int(m_block.Width()) - 1);
    MoveCaret(m_caretRow, col, shift);
}

// ---- Typing and deleting ----

void TextBlockReference::TypeChar(char16_t unit)
{
    const RefCell end = m_block.BlockEnd();
    // A block that reaches the end of its last row takes no more letters, unless a selection is
    // there to be replaced.
    if (!m_selectionShown &&
        (end.row > m_setup.lastCaretRow || (end.row == m_setup.lastCaretRow && end.col == m_setup.lineLength)))
        return;
    // A maxRows of 0 means no limit; a caret on row maxRows itself may still type.
    if (m_block.Width() == 0 && m_setup.maxRows != 0 && std::uint32_t(m_caretRow) > m_setup.maxRows)
        return;
    // Overwriting needs an item at or after the caret; behind the last one, or with a selection
    // shown, the letter is inserted.
    const bool overwrite = m_overwrite && !m_selectionShown && m_block.FindAtOrAfter(GetCaret()) < m_block.Items().size();
    RefCell cell = GetCaret();
    RefCell after;
    m_block.BeginTyping();
    if (!overwrite) {
        if (!m_block.CanInsertAt(cell, true))
            return;
        if (m_selectionShown) {
            // Deleting moves the caret to the start of the selection, so the cell has to be read
            // again.
            DeleteSelection(true);
            cell = GetCaret();
        }
        if (unit == kRefLineEnd && m_languages.Unicode()) {
            // A line end of a Unicode block is no character: what follows moves a row down.
            m_block.ShiftObjects(cell, 1, 0);
            // The caret stays here; Enter takes it down to the next row.
            after = cell;
        } else {
            after = cell;
            if (!m_block.InsertChar(after, unit))
                return;
        }
    } else {
        if (!m_block.CanOverwriteAt(cell))
            return;
        after = cell;
        // Typing a line end over a letter of a Unicode block leaves a blank in its place.
        if (!m_block.TypeOver(after, unit == kRefLineEnd && m_languages.Unicode() ? kRefBlank : unit))
            return;
    }
    MoveTypingCaret(after);
}

void TextBlockReference::Enter()
{
    TypeChar(kRefLineEnd);
    // In an 8-bit block without a width, the caret stays where TypeChar left it. In the others it
    // goes to the start of the next row, even when TypeChar took nothing.
    if (m_block.Width() > 0 || m_languages.Unicode()) {
        CaretDown(false);
        CaretHome(false);
    }
}

std::pair<RefCell, RefCell> TextBlockReference::DeletedRange() const
{
    auto [start, end] = GetSelection();
    const RefCell blockEnd = m_block.BlockEnd();
    end = std::min(end, blockEnd);
    // Here a column past the row's length stands for the start of the next row: in row 2 of length
    // 5, {2, 6} becomes {3, 0}. The block's last row has no next row and is left alone.
    if (m_block.Width() == 0 && !m_languages.Unicode()) {
        if (end.row < blockEnd.row && (end.col > m_block.RowLength(end.row)))
            end = {end.row + 1, 0};
        if (start.row < blockEnd.row && (start.col > m_block.RowLength(start.row)))
            start = {start.row + 1, 0};
    }
    return {start, end};
}

// Typing over a selection of fixed text changes the typed language's letters of its texts only, also
// when the selection holds them whole; elsewhere the selection goes as Delete takes it.
void TextBlockReference::DeleteSelection(bool typingOver)
{
    if (!m_selectionShown)
        return;
    const auto [start, end] = DeletedRange();
    m_block.BeginTyping();
    // DeleteRange runs only when ClearForTyping was not wanted or returned false. A range that is
    // empty after clamping deletes nothing, but the caret still moves to its start.
    if (start < end && !(typingOver && m_block.ClearForTyping(start, end)))
        m_block.DeleteRange(start, end);
    // Set directly, because MoveCaret returns early when the caret is already at the start, as
    // after selecting backwards, and the selection would stay shown.
    m_caretRow = int(start.row);
    m_caretCol = int(start.col);
    ClearSelection();
}

void TextBlockReference::DeleteAtCaret()
{
    if (m_selectionShown) {
        DeleteSelection(false);
        return;
    }
    RefCell to = GetCaret();
    // Looked up before the deletion, while the index still fits the items. With a field at column
    // 4 and the caret at its column 6, the caret ends at column 4.
    if (const std::optional<std::size_t> at = m_block.ObjectAt(GetCaret());
        at && m_block.Items()[*at].kind == ReferenceBlock::Kind::Dynamic)
        to = m_block.Items()[*at].at;
    m_block.BeginTyping();
    m_block.DeleteChar(GetCaret());
    MoveTypingCaret(to);
}

void TextBlockReference::Backspace()
{
    if (m_caretRow == 0 && m_caretCol == 0)
        return;
    // The selection is dropped first; otherwise DeleteAtCaret would delete it instead of the one
    // character before the caret.
    ClearSelection();
    MoveTypingCaret(m_block.Step(GetCaret(), -1));
    DeleteAtCaret();
}

// ---- Clipboard ----

bool TextBlockReference::Copy()
{
    // Without a selection the clipboard keeps what it held.
    if (!m_selectionShown)
        return false;
    const auto [start, end] = GetSelection();
    m_block.EndTyping();
    m_block.BeginTyping();
    ReferenceBlock copy = m_block.CopyRange(start, end);
    m_block.EndTyping();
    m_clipboard.emplace(std::move(copy));
    return true;
}

bool TextBlockReference::Cut()
{
    // Copy leaves the selection shown, so DeleteAtCaret below removes the selection and not a
    // single character.
    if (!Copy())
        return false;
    m_block.BeginTyping();
    DeleteAtCaret();
    m_block.EndTyping();
    return true;
}

// Tells whether adding that many objects would pass the limit; 0 means no limit. With a limit of
// 10 and 8 in the block, 2 more are allowed and 3 are not.
bool TextBlockReference::DynamicLimitReached(std::size_t adding) const
{
    const auto dynamic = std::size_t(std::count_if(m_block.Items().begin(), m_block.Items().end(), [](const auto& item) {
        return item.kind == ReferenceBlock::Kind::Dynamic;
    }));
    return m_setup.dynamicLimit != 0 && dynamic + adding > m_setup.dynamicLimit;
}

// Whether the clipboard holds what the selection holds, in every language.
bool TextBlockReference::ClipboardHoldsSelection() const
{
    if (!m_selectionShown || !m_clipboard)
        return false;
    // The typing is ended and the range copied on a duplicate, so that asking the question leaves
    // the block untouched.
    ReferenceBlock probe = m_block;
    probe.EndTyping();
    probe.BeginTyping();
    const auto [start, end] = GetSelection();
    const ReferenceBlock selected = probe.CopyRange(start, end);
    // The typed and touched marks are left out, since they do not change what the items hold.
    const auto same = [](const ReferenceBlock::Item& a, const ReferenceBlock::Item& b) {
        return a.at == b.at && a.kind == b.kind && a.length == b.length && a.texts == b.texts;
    };
    return std::equal(selected.Items().begin(), selected.Items().end(), m_clipboard->Items().begin(),
                      m_clipboard->Items().end(), same);
}

bool TextBlockReference::Paste()
{
    // Only an empty clipboard gives false; a paste turned down by the dynamic limit still returns
    // true.
    if (!m_clipboard)
        return false;
    // A paste over its own selection leaves the block as it was.
    if (ClipboardHoldsSelection()) {
        m_block.EndTyping();
        const RefCell start = DeletedRange().first;
        m_caretRow = int(start.row);
        m_caretCol = int(start.col);
        ClearSelection();
        return true;
    }
    m_block.EndTyping();
    m_block.BeginTyping();
    // A copy, so the clipboard can be pasted again whatever PasteBlock does to its source.
    ReferenceBlock source = *m_clipboard;
    const auto dynamic = std::size_t(std::count_if(source.Items().begin(), source.Items().end(), [](const auto& item) {
        return item.kind == ReferenceBlock::Kind::Dynamic;
    }));
    // Checked before the selection goes, so dynamic objects inside it still count, and a refused
    // paste leaves the selection in place.
    if (!DynamicLimitReached(dynamic)) {
        if (m_selectionShown)
            DeleteSelection(false);
        // PasteBlock works on a cell of its own; the caret returns to where the paste began.
        const RefCell paste = GetCaret();
        RefCell cell = paste;
        m_block.PasteBlock(cell, source);
        MoveCaret(int(paste.row), int(paste.col), false);
    }
    m_block.EndTyping();
    return true;
}

bool TextBlockReference::PasteText(std::u16string_view text)
{
    // Both strings get one entry per letter, so index i means the same letter in each; the
    // conversion below relies on it.
    std::string oem;
    std::u16string letters;
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        char16_t letter = text[i];
        // A carriage return and line feed pair counts as one letter, the carriage return: "a", the
        // pair and "b" give three letters.
        if (letter == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        char c = Utf16ToOem(std::u16string_view(&letter, 1))[0];
        // The replacement goes into both forms, so 8-bit and 16-bit languages show the same
        // question mark.
        if (c == '#' || IsRefusedChar(c))
            c = '?', letter = u'?';
        oem += c;
        letters += letter;
    }
    // Leaves before the selection is touched, so pasting nothing deletes nothing.
    if (oem.empty())
        return false;
    m_block.EndTyping();
    m_block.BeginTyping();
    if (m_selectionShown)
        DeleteSelection(false);
    // Each letter in the current language's form: a 16-bit language takes them as pasted.
    std::u16string units;
    // The cast to unsigned char keeps a byte such as 0xE9 from being sign-extended to 0xFFE9 on
    // its way to char16_t.
    for (std::size_t i = 0; i < oem.size(); ++i)
        units += IsWideCurrent() ? std::u16string(1, letters[i])
                                 : ConvertLetters(std::u16string(1, char16_t(static_cast<unsigned char>(oem[i]))), false,
                                                  m_languages.wide[m_languages.current]);
    // Inserts units [from, to) as string objects of at most kPasteChunk units: 450 units go in as
    // 199, 199 and 52. An empty run, as from a blank line, inserts nothing and succeeds.
    const auto insertRun = [&](RefCell& cell, std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += kPasteChunk)
            if (!m_block.InsertObjectAt(cell, m_block.MakeText(ReferenceBlock::Kind::String, cell,
                                                               units.substr(at, std::min(kPasteChunk, to - at)))))
                return false;
        return true;
    };
    const RefCell start = GetCaret();
    RefCell cell = start;
    bool inserted = true;
    // In these blocks line ends are ordinary units, so the whole text goes in as one run.
    if (!m_languages.Unicode() || m_block.Width() > 0) {
        inserted = insertRun(cell, 0, units.size());
    } else {
        // Fixed text of a Unicode block keeps to one row: each line pasted starts a row of its own.
        if (const auto lineEnds = std::count(units.begin(), units.end(), kRefLineEnd); lineEnds > 0)
            m_block.ShiftObjects(cell, int(lineEnds), 0);
        std::size_t from = 0;
        // The rows were made free above by the number of line ends. For "ab", a line end and "cd",
        // the loop inserts units 0 to 1, moves to column 0 of the next row and sets from to 3; the
        // call after the loop inserts "cd".
        for (std::size_t end = units.find(kRefLineEnd); inserted && end != std::u16string::npos;
             end = units.find(kRefLineEnd, from)) {
            inserted = insertRun(cell, from, end);
            cell = {cell.row + 1, 0};
            from = end + 1;
        }
        inserted = inserted && insertRun(cell, from, units.size());
    }
    MoveCaret(int(start.row), int(start.col), false);
    m_block.EndTyping();
    return inserted;
}

// ---- Dynamic objects, languages, width ----

void TextBlockReference::InsertDynamic(std::uint32_t length)
{
    m_block.EndTyping();
    RefCell cell = GetCaret();
    // All refusals come before the first change, so a refused insertion leaves objects and caret
    // alone.
    if (DynamicLimitReached(1) || (m_block.Width() == 0 && m_setup.maxRows != 0 && cell.row > m_setup.maxRows) ||
        !m_block.CanInsertAt(cell, false))
        return;
    m_block.BeginTyping();
    ReferenceBlock::Item object;
    object.kind = ReferenceBlock::Kind::Dynamic;
    object.length = length;
    if (m_block.InsertObjectAt(cell, std::move(object)))
        MoveCaret(int(cell.row), int(cell.col), false);
    m_block.EndTyping();
}

void TextBlockReference::ResizeDynamicAtCaret(std::uint32_t length)
{
    m_block.EndTyping();
    const std::optional<std::size_t> at = m_block.ObjectAt(GetCaret());
    if (!at || m_block.Items()[*at].kind != ReferenceBlock::Kind::Dynamic)
        return;
    ReferenceBlock::Item& object = m_block.Items()[*at];
    const std::uint32_t old = object.length;
    object.length = length;
    // The shift starts one cell after the object's first, so the object itself stays put. Going
    // from length 5 to 2 shifts by -3; the casts to int are needed, since unsigned subtraction
    // would wrap.
    if (length != old)
        m_block.ShiftObjects({object.at.row, object.at.col + 1}, 0, int(length) - int(old));
}

void TextBlockReference::SelectLanguage(std::size_t index)
{
    m_block.EndTyping();
    // Typing has ended by now even when the language is refused.
    if (!m_languages.library || index >= m_languages.Count())
        return;
    // Has to precede AdjustAllText, which lays the texts out by the current language.
    m_languages.current = index;
    // The block is laid out again in the language now current, in every language.
    m_block.BeginTyping();
    m_block.Sort();
    m_block.AdjustAllText(true);
    m_block.EndTyping();
}

void TextBlockReference::SetWidth(std::uint32_t width)
{
    m_block.EndTyping();
    // The caret's cell is handed to the block with the new width and read back afterwards, then
    // MoveCaret applies its own limits to it.
    RefCell carried = GetCaret();
    m_block.SetWidth(width, carried);
    MoveCaret(int(carried.row), int(carried.col), false);
}

// Runs the layout pass of SelectLanguage without changing the language or sorting the items.
void TextBlockReference::Relayout()
{
    m_block.EndTyping();
    m_block.BeginTyping();
    m_block.AdjustAllText(true);
    m_block.EndTyping();
}
