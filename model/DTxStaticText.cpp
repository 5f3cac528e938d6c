/*
 * Holds the fixed texts of a text block or alarm, a single character or a string, and keeps their
 * cells, record size and text form in step with the text. While the owning block is being typed
 * into, changes go to an edit that carries each language's text, and reads prefer that edit;
 * otherwise both use the text field. Changing the text ends in a size recalculation, which tells
 * the owning text block the difference. A string takes the cells of its longest language, so its
 * length can exceed the text shown, and the code that maps between indexes, rows and cells allows
 * for that.
 */
#include "model/DTxStaticText.h"

#include "core/Archive.h"
#include "core/DFuncContainer.h"
#include "core/ObjectAdapter.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/DTextBlock.h"
#include "model/StaticTextEdit.h"
#include "model/TextBlockTyping.h"
#include "model/TTextBlockRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdio>

// The concrete kinds carry a factory that makes an empty object, which the caller owns.
const RuntimeClass DTxStaticChar::kRuntimeClass = {"DTxStaticChar", 0, &DTxStaticText::kRuntimeClass,
                                                    [] { return std::unique_ptr<DBase>(new DTxStaticChar); }};
const RuntimeClass DTxStaticString::kRuntimeClass = {"DTxStaticString", 0, &DTxStaticText::kRuntimeClass,
                                                      [] { return std::unique_ptr<DBase>(new DTxStaticString); }};
const RuntimeClass DTxEndOfBlock::kRuntimeClass = {"DTxEndOfBlock", 0, &DTxObject::kRuntimeClass,
                                                    [] { return std::unique_ptr<DBase>(new DTxEndOfBlock); }};

namespace {

constexpr unsigned kStringCode = 521;
constexpr std::size_t kTextChunk = 48;
constexpr std::size_t kMaxTextValue = 100;
constexpr std::size_t kMaxCharValue = 10;

bool TextsInLibrary()
{
    // Without a project there is no library, so a leading "@" then counts as plain text.
    ProjectServices* project = GetProjectServices();
    return project && project->UsesTextLibrary();
}

bool IsMultiLanguageActive()
{
    ProjectServices* project = GetProjectServices();
    return project && project->IsMultiLanguageActive();
}

// The record size rules of the static character or string adapter; null when the model lacks it.
const TStaticTextRules* StaticTextRules(AdapterKind kind)
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal || !terminal->HasAdapterKind(kind))
        return nullptr;
    // A terminal that has the adapter kind but whose adapter brings no static text rules falls
    // back on the base rules; null is left for a missing terminal or kind.
    if (const auto* rules = dynamic_cast<const TStaticTextRules*>(terminal->GetAdapter(kind)))
        return rules;
    return kind == AdapterKind::TxStaticChar ? &TStaticTextRules::BaseChar() : &TStaticTextRules::BaseString();
}

std::uint32_t FuncContainerSize(const DBase& object)
{
    DFuncContainer* dynamics = object.GetFuncContainer();
    if (!dynamics)
        return 0;
    // The container's size is brought up to date before it is read, so the sum in the caller does
    // not use an old value.
    dynamics->RecalcSize();
    return dynamics->GetSize();
}

// Tells the owning text block of a change of an object's size.
void ReportSizeChange(DBase& object, std::uint32_t before)
{
    // The sizes are made signed before the subtraction, so that shrinking from 20 to 12 reports -8
    // and not a huge unsigned number. An alarm that owns the text is not told.
    DBase* parent = object.GetParent();
    if (parent && parent->GetType() == kTypeTextBlock && object.GetSize() != before)
        parent->AdjustChildrenSize(int(object.GetSize()) - int(before));
}

// The stored text in the text form: a library reference stays "@12"; a local text that starts
// with "@" gets a backslash so that it is not read back as one.
void AppendEscaped(std::string& out, char c)
{
    if (c == '\r') {
        out += "\\r";
        return;
    }
    if (c == '"' || c == '\\')
        out += '\\';
    out += c;
}

// The value of a quoted "Text" piece up to its closing quote; escaped tells whether it began with
// an escaped at sign (a local text, not a reference).
std::string UnescapeQuoted(std::string_view value, bool& escapedAt)
{
    // The limit applies to the raw value with its quotes and backslashes. A written piece holds at
    // most 48 characters, each at most doubled by its escape, so 96 and two quotes make 98 and fit
    // the 100.
    value = value.substr(0, kMaxTextValue);
    std::string text;
    // Index 0 is the opening quote, so the escaped at sign stands at 1 and 2. This has to be noted
    // here because the returned text no longer shows the backslash.
    escapedAt = value.size() > 2 && value[1] == '\\' && value[2] == '@';
    for (std::size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        // A backslash with nothing after it is dropped.
        if (++i >= value.size())
            break;
        text += value[i] == 'r' ? '\r' : value[i];
    }
    return text;
}

// The invalid-character message: code and 1-based cell.
bool ReportInvalidChar(DBase& object, char c, std::uint32_t row, std::uint32_t col)
{
    GetValidationText(kErrInvalidCharacter);
    char detail[64];
    // The cast to unsigned char keeps a byte such as 0xFF from being printed as 0xFFFFFFFF. Row
    // and column come in counted from 0: a 0x07 in row 0, column 4 gives "=0x07 at [1,5]".
    std::snprintf(detail, sizeof detail, "=0x%02X at [%u,%u]", unsigned(static_cast<unsigned char>(c)), row + 1,
                  col + 1);
    SetPendingMessage(GetPendingMessage() + " " + LoadResString(kStringCode) + detail);
    object.ReportCheckResult(false);
    // The result is false in each case, so that Verify can return it directly.
    return false;
}

bool IsValidTextChar(char c, char lineEnd)
{
    // The line end depends on the owner: '\r' is valid in a text block but '\n' is not, and in an
    // alarm it is the other way round. The cast lets bytes from 128 up pass.
    return c == lineEnd || static_cast<unsigned char>(c) >= 32;
}

// The typing into the text block that holds the text; null outside a text block or a typing.
TextBlockTyping* TypingOf(const DTxObject& text)
{
    const DBase* parent = text.GetParent();
    return parent && parent->GetType() == kTypeTextBlock ? static_cast<const DTextBlock*>(parent)->GetTyping()
                                                         : nullptr;
}

} // namespace

// ---- DTxStaticText ----

DTxStaticText::DTxStaticText() = default;

DTxStaticText::DTxStaticText(std::uint32_t row, std::uint32_t col) : DTxObject(row, col) {}

// Defined here, where StaticTextEdit is a complete type; the class header only declares it, and
// the unique_ptr needs the full type to delete the edit.
DTxStaticText::~DTxStaticText() = default;

void DTxStaticText::SetEdit(std::unique_ptr<StaticTextEdit> edit)
{
    m_edit = std::move(edit);
}

std::unique_ptr<StaticTextEdit> DTxStaticText::TakeEdit()
{
    // The move leaves the member null, so from here on the text is read from its field again.
    return std::move(m_edit);
}

StaticTextEdit* DTxStaticText::EditForChange()
{
    // An edit already held goes before the block's typing. Asking for one during a typing may make
    // it, so this is called for changes and not for mere reads.
    if (m_edit)
        return m_edit.get();
    TextBlockTyping* typing = TypingOf(*this);
    return typing ? &typing->EditOf(*this) : nullptr;
}

char16_t DTxStaticText::TypedUnit(char character) const
{
    if (const TextBlockTyping* typing = TypingOf(*this))
        return typing->Unit(character);
    // Outside a typing, the edited language of the held edit decides whether the character becomes
    // a wide unit; without an edit it is converted as not wide.
    return StaticTextEdit::Convert(StaticTextEdit::Widened(std::string(1, character)), false,
                                   m_edit && m_edit->IsWide(m_edit->Edited()))[0];
}

TextGeometry DTxStaticText::GetGeometry() const
{
    return {GetRowWidth(), DTextBlock::IsUnicodeProject()};
}

std::vector<std::u16string> DTxStaticText::UnitsInEveryLanguage(const MultiLangText& value) const
{
    std::vector<std::u16string> texts;
    // The edit replaces the value completely: while it exists, the field's texts are not looked
    // at.
    if (const StaticTextEdit* edit = GetEdit())
        for (std::size_t language = 0; language < edit->Count(); ++language)
            texts.push_back(edit->Text(language));
    else
        texts = LanguageTexts(value);
    return texts;
}

TxCell DTxStaticText::GetEndInEveryLanguage()
{
    const std::vector<std::u16string> texts = UnitsInEveryLanguage(GetUnlistedText()->GetValue());
    // Starts from the end of the longest text and takes the smallest end of the languages. With
    // texts of 5 and 3 cells from column 0 of a wide enough row, the end goes from column 5 to
    // column 3.
    TxCell end = GetEnd();
    for (const std::u16string& text : texts)
        end = std::min(end, GetGeometry().CellAfter(text, GetCell()));
    return end;
}

// ---- DTxStaticChar ----

DTxStaticChar::DTxStaticChar()
{
    RecalcSize();
}

DTxStaticChar::DTxStaticChar(char character)
{
    SetChar(character);
}

DTxStaticChar::DTxStaticChar(char character, std::uint32_t row, std::uint32_t col) : DTxStaticText(row, col)
{
    SetChar(character);
}

void DTxStaticChar::SetChar(char character)
{
    if (StaticTextEdit* edit = EditForChange()) {
        // The length is read before the overwrite, and all units after the first are then erased,
        // so that one unit is left: a text of 3 units loses 2 from index 1.
        const std::size_t length = edit->EditedText().size();
        edit->Overwrite(0, TypedUnit(character), GetGeometry(), GetCell());
        if (length > 1)
            edit->Erase(1, length - 1, GetGeometry());
    } else {
        m_text.SetChar(character);
    }
    RecalcSize();
}

char DTxStaticChar::GetChar() const
{
    const std::string text = GetEdit() ? GetEdit()->EditedOem() : m_text.GetText();
    return text.empty() ? '\0' : text[0];
}

void DTxStaticChar::Serialize(Archive& archive)
{
    DTxStaticText::Serialize(archive);
    m_text.Serialize(archive);
    // The size follows from the text and the terminal, so it is worked out anew after loading;
    // storing changes nothing.
    if (!archive.IsStoring())
        RecalcSize();
}

void DTxStaticChar::CopyFrom(const DBase& source)
{
    DTxStaticText::CopyFrom(source);
    // A source of another kind gives only what the base classes copy; the text then stays as it
    // was.
    if (const auto* other = dynamic_cast<const DTxStaticChar*>(&source))
        m_text.CopyFrom(other->m_text);
    RecalcSize();
}

bool DTxStaticChar::IsEquivalent(const DBase& other) const
{
    const bool base = DTxStaticText::IsEquivalent(other);
    const auto* character = dynamic_cast<const DTxStaticChar*>(&other);
    const bool texts = character && (base || GetVerifyMode()) && m_text.GetText() == character->m_text.GetText();
    return ReportIfFailed(base && texts, {});
}

bool DTxStaticChar::WriteFieldsText(TextFormFile& file)
{
    if (!DTxStaticText::WriteFieldsText(file))
        return false;
    // Three cases are kept apart: with a text library a leading "@" is a reference and is written
    // whole, without one it is the character itself and gets a backslash, and of other texts the
    // first character is written, escaped if needed. An empty text writes an empty value.
    const std::string stored = m_text.GetIndexText();
    std::string value;
    if (!stored.empty() && stored[0] == '@' && TextsInLibrary())
        value = stored;
    else if (!stored.empty() && stored[0] == '@')
        value = "\\@";
    else if (!stored.empty())
        AppendEscaped(value, stored[0]);
    return file.WriteEntry("Char", value);
}

bool DTxStaticChar::ReadFieldText(TextFormFile& file)
{
    if (!file.MatchKey("Char", -1))
        return DTxStaticText::ReadFieldText(file);
    std::string value;
    file.GetValue(value);
    // The order of the tests matters: "\r" as two characters must be recognized before the general
    // escape, which would take it for the letter r. An escaped "\@" gives a plain at sign, an
    // unescaped one a reference. An empty value or a lone backslash leaves the text unchanged.
    value.resize(std::min(value.size(), kMaxCharValue));
    if (!value.empty() && value[0] == '@')
        m_text.AssignIndexText(value);
    else if (value == "\\r")
        m_text.SetChar('\r');
    else if (value.size() >= 2 && value[0] == '\\')
        m_text.SetChar(value[1]);
    else if (!value.empty() && value != "\\")
        m_text.SetChar(value[0]);
    RecalcSize();
    return true;
}

bool DTxStaticChar::Verify(std::uint32_t)
{
    const char c = GetChar();
    return IsValidTextChar(c, GetLineEndChar()) || ReportInvalidChar(*this, c, GetRow(), GetCol());
}

void DTxStaticChar::RecalcSize()
{
    // The old size is kept so that the owner hears only of a real difference. The record size
    // depends on the character, which is why SetChar and the loading code come through here.
    // Without rules for the terminal only the function container counts.
    const std::uint32_t before = GetSize();
    const TStaticTextRules* rules = StaticTextRules(AdapterKind::TxStaticChar);
    SetOwnSize((rules ? rules->GetCharRecordSize(GetChar()) : 0) + FuncContainerSize(*this));
    ReportSizeChange(*this, before);
}

TxCell DTxStaticChar::GetEndForWidth(std::uint32_t width) const
{
    // With width 0 a line end closes its row: at (4,7) it ends at (5,0), not at (4,8). One
    // language with a line end is enough, so that what follows starts on a new row whichever
    // language is shown.
    if (width == 0 && IsLineEndInAnyLanguage())
        return {GetRow() + 1, 0};
    return DTxStaticText::GetEndForWidth(width);
}

bool DTxStaticChar::IsLineEndInAnyLanguage() const
{
    if (IsLineEnd())
        return true;
    const std::vector<std::u16string> texts = UnitsInEveryLanguage(m_text.GetValue());
    return std::any_of(texts.begin(), texts.end(), [](const std::u16string& text) {
        return text.size() == 1 && text[0] == StaticTextEdit::kLineEnd;
    });
}

bool DTxStaticChar::IsLineEndOnly() const
{
    const std::vector<std::u16string> texts = UnitsInEveryLanguage(m_text.GetValue());
    // Without language texts the shown character decides; all_of would answer true for the empty
    // list.
    if (texts.empty())
        return IsLineEnd();
    // Empty texts do not count against the line end, so the answer is also true when the text is
    // empty in every language.
    return std::all_of(texts.begin(), texts.end(), [](const std::u16string& text) {
        return text.empty() || (text.size() == 1 && text[0] == StaticTextEdit::kLineEnd);
    });
}

void DTxStaticChar::Paint(TextCellSink& sink, int attribute) const
{
    sink.DrawTextBlockChar(int(GetRow()), int(GetCol()), GetChar(), attribute);
}

void DTxStaticChar::PaintInRange(TextCellSink& sink, int r1, int c1, int r2, int c2, int attribute) const
{
    // Negative bounds are sorted out before the casts: a first column of -1 becomes 0, since as an
    // unsigned number it would lie beyond every cell, and a negative last row or column leaves
    // nothing to paint.
    if (r2 < 0 || c2 < 0 || !IntersectsRange(std::uint32_t(std::max(r1, 0)), std::uint32_t(std::max(c1, 0)),
                                             std::uint32_t(r2), std::uint32_t(c2)))
        return;
    Paint(sink, attribute);
    // A line end on a row of free length is the last thing in it, so the rest of the row up to c2
    // is cleared.
    if (GetRowWidth() == 0 && IsLineEnd() && int(GetCol()) + 1 <= c2)
        sink.ClearTextBlockCells(int(GetRow()), int(GetCol()) + 1, c2);
}

void DTxStaticChar::GetRowText(std::string& buffer, std::uint32_t row, std::uint32_t c1, std::uint32_t c2) const
{
    const std::uint32_t col = GetCol();
    // A line end that closes its row is no character of the row's text, so the buffer keeps what
    // it had there.
    const bool endsRow = IsLineEnd() && GetRowWidth() == 0;
    if (!endsRow && GetRow() == row && col >= c1 && col <= c2 && col - c1 < buffer.size())
        buffer[col - c1] = GetChar();
}

std::string DTxStaticChar::GetText(std::size_t maxLength) const
{
    return maxLength == 0 ? std::string() : std::string(1, GetChar());
}

// ---- DTxStaticString ----

DTxStaticString::DTxStaticString() = default;

DTxStaticString::DTxStaticString(std::string_view text, std::uint32_t row, std::uint32_t col)
    : DTxStaticText(row, col)
{
    SetText(text);
}

void DTxStaticString::Serialize(Archive& archive)
{
    DTxStaticText::Serialize(archive);
    m_text.Serialize(archive);
    if (!archive.IsStoring())
        RecalcSize();
}

void DTxStaticString::CopyFrom(const DBase& source)
{
    DTxStaticText::CopyFrom(source);
    if (const auto* other = dynamic_cast<const DTxStaticString*>(&source))
        m_text.CopyFrom(other->m_text);
    RecalcSize();
}

bool DTxStaticString::IsEquivalent(const DBase& other) const
{
    // The base is compared even if the other object is of another kind; the failed cast then makes
    // the result false.
    const bool base = DTxStaticText::IsEquivalent(other);
    const auto* string = dynamic_cast<const DTxStaticString*>(&other);
    const bool texts = string && (base || GetVerifyMode()) && GetTextString() == string->GetTextString();
    return ReportIfFailed(base && texts, {});
}

bool DTxStaticString::WriteFieldsText(TextFormFile& file)
{
    if (!DTxStaticText::WriteFieldsText(file))
        return false;
    const std::string stored = m_text.GetIndexText();
    // Without a library a text starting with "@" is local and must be marked, or reading would
    // take it for a reference.
    const bool escapeAt = !stored.empty() && stored[0] == '@' && !TextsInLibrary();
    std::size_t at = 0;
    // The loop runs at least once, so an empty text is still written as a pair of quotes. The
    // pieces are cut by stored characters before escaping: 100 characters give entries of 48, 48
    // and 4.
    do {
        const std::size_t count = std::min(kTextChunk, stored.size() - at);
        std::string value = "\"";
        for (std::size_t i = at; i < at + count; ++i) {
            if (i == 0 && escapeAt)
                value += '\\';
            AppendEscaped(value, stored[i]);
        }
        value += '"';
        if (!file.WriteEntry("Text", value))
            return false;
        at += count;
    } while (at < stored.size());
    return true;
}

bool DTxStaticString::ReadFieldText(TextFormFile& file)
{
    if (!file.MatchKey("Text", -1))
        return DTxStaticText::ReadFieldText(file);
    std::string value;
    file.GetValue(value);
    // A value without an opening quote is skipped, but the key still counts as handled.
    if (value.empty() || value[0] != '"')
        return true;
    bool escapedAt = false;
    const std::string piece = UnescapeQuoted(value, escapedAt);
    // The first piece sets the text and later ones are added at its end, so 60 characters come
    // back as 48 set and 12 inserted at index 48. Only the first piece can be a reference; an "@"
    // that starts a later piece stays plain text. This relies on the text being empty when reading
    // begins.
    const std::size_t length = GetTextString().size();
    if (length > 0)
        InsertText(length, piece, piece.size());
    else if (escapedAt)
        m_text.AssignLocalText(piece);
    else
        m_text.AssignIndexText(piece);
    RecalcSize();
    return true;
}

bool DTxStaticString::Verify(std::uint32_t)
{
    const std::string text = GetTextString();
    const char lineEnd = GetLineEndChar();
    // Stops at the first invalid character and reports its own cell rather than the start: at
    // width 10 from (0,8), index 3 lies at (1,1) and is shown as [2,2].
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsValidTextChar(text[i], lineEnd))
            continue;
        std::uint32_t row = GetRow();
        std::uint32_t col = GetCol();
        IndexToPosition(i, row, col);
        return ReportInvalidChar(*this, text[i], row, col);
    }
    return true;
}

void DTxStaticString::RecalcSize()
{
    // The range includes its last index. An empty text passes 0 to 0, which the clipping to the
    // length turns into no characters.
    const std::uint32_t length = GetLength();
    RecalcSizeOfRange(0, length == 0 ? 0 : length - 1);
}

void DTxStaticString::RecalcSizeOfRange(std::uint32_t first, std::uint32_t last)
{
    // While the recalculation is switched off the old size stays and the owner is not told.
    if (!s_sizeRecalc)
        return;
    const std::uint32_t before = GetSize();
    std::uint32_t size = 0;
    // With a string adapter the text is one record whose size does not depend on its length. With
    // only the character adapter each character is a record: 0 to 4 of a text of 5 counts five
    // times the empty record. With neither, the text itself adds nothing.
    if (const TStaticTextRules* rules = StaticTextRules(AdapterKind::TxStaticString)) {
        size = rules->GetEmptyRecordSize();
    } else if (const TStaticTextRules* charRules = StaticTextRules(AdapterKind::TxStaticChar)) {
        const std::uint32_t length = GetLength();
        const std::uint32_t end = std::min(last + 1, length);
        size = end > first ? (end - first) * charRules->GetEmptyRecordSize() : 0;
    }
    SetOwnSize(size + FuncContainerSize(*this));
    ReportSizeChange(*this, before);
}

std::uint32_t DTxStaticString::GetLength() const
{
    // Counts the cells of the longest language, while GetTextString gives the one shown. With
    // languages of 8 and 5 characters the length is 8 even if the shown text has 5, so an index
    // below the length may lie past the end of the string.
    return std::uint32_t(GetEdit() ? GetEdit()->Cells() : m_text.GetValue().GetTextLength());
}

std::string DTxStaticString::GetTextString() const
{
    return GetEdit() ? GetEdit()->EditedOem() : m_text.GetText();
}

TxCell DTxStaticString::GetEndForWidth(std::uint32_t width) const
{
    const std::string text = GetTextString();
    const std::uint32_t length = GetLength();
    const std::uint32_t row = GetRow();
    const std::uint32_t col = GetCol();
    // A text takes the cells of its longest language, whichever language is shown.
    if (width > 0) {
        // Cells are counted through from row 0, in 64 bits because row times width can exceed 32.
        // From (1,6) with 7 cells at width 10, 16 and 7 give 23, which is (2,3). Line ends do not
        // break rows here.
        const std::uint64_t start = std::uint64_t(row) * width + col;
        return {std::uint32_t((start + length) / width), std::uint32_t((start + length) % width)};
    }
    if (IsInAlarmText())
        return {row, col + length};
    const char lineEnd = GetLineEndChar();
    const std::uint32_t lineEnds = length == 0 ? 0 : std::uint32_t(std::count(text.begin(), text.end(), lineEnd));
    const bool unicode = DTextBlock::IsUnicodeProject();
    TxCell end{row + lineEnds, col + length};
    // Only what follows the last line end stands on the last row: "ab\rcd" from (2,5) has one line
    // end at index 2, so it ends at (3,2).
    if (!unicode)
        if (const std::size_t last = text.rfind(lineEnd); last != std::string::npos)
            end.col = std::uint32_t(text.size() - last - 1);
    // The rows are every language's: the text ends where its language of the most rows (the
    // longest last row among them) ends, whichever language is shown.
    const TextGeometry geometry{0, unicode};
    // Cells compare by row first, so a text with more rows wins even if its last row is short.
    for (const std::u16string& units : UnitsInEveryLanguage(m_text.GetValue()))
        end = std::max(end, geometry.CellAfter(units, GetCell()));
    return end;
}

// Visits the cell of each index below count and then the one after them, so a caller can also ask
// for the end position. "a\rb" from (0,3) gives (0,3), (0,4), (1,0) and last (1,1). A visitor that
// returns false ends the walk without that final visit. The row width plays no part, so callers
// with a fixed width calculate instead. The count may exceed the text, whose missing characters
// then count as ordinary cells.
template <class Visit>
void DTxStaticString::WalkText(const std::string& text, std::size_t count, Visit visit) const
{
    const char lineEnd = GetLineEndChar();
    const bool breaksRows = !IsInAlarmText();
    std::uint32_t row = GetRow();
    std::uint32_t col = GetCol();
    for (std::size_t i = 0; i < count; ++i) {
        if (!visit(i, row, col))
            return;
        if (breaksRows && i < text.size() && text[i] == lineEnd)
            ++row, col = 0;
        else
            ++col;
    }
    visit(count, row, col);
}

bool DTxStaticString::IndexToPosition(std::size_t index, std::uint32_t& row, std::uint32_t& col) const
{
    // The index equal to the length is allowed and gives the cell after the text. When the answer
    // is false, row and col stay as they were.
    if (index > GetLength())
        return false;
    const std::uint32_t width = GetRowWidth();
    if (width > 0) {
        const std::uint64_t cell = std::uint64_t(GetRow()) * width + GetCol() + index;
        row = std::uint32_t(cell / width);
        col = std::uint32_t(cell % width);
        return true;
    }
    // The wanted index is the count itself, so it arrives with the final visit of the walk.
    WalkText(GetTextString(), index, [&](std::size_t i, std::uint32_t r, std::uint32_t c) {
        if (i == index)
            row = r, col = c;
        return true;
    });
    return true;
}

bool DTxStaticString::PositionToIndex(std::uint32_t row, std::uint32_t col, std::size_t& index) const
{
    // Turning away cells before the start first keeps the unsigned subtraction below from wrapping
    // around.
    if (TxCell{row, col} < GetCell())
        return false;
    const std::uint32_t width = GetRowWidth();
    const std::uint32_t length = GetLength();
    if (width > 0) {
        const std::uint64_t target = std::uint64_t(row) * width + col;
        const std::uint64_t start = std::uint64_t(GetRow()) * width + GetCol();
        // The reverse of IndexToPosition: at width 10 from (0,8), the cell (1,1) is 11 - 8 = 3.
        // The index is set even if it lies past the end and the answer is false.
        index = std::size_t(target - start);
        return index <= length;
    }
    bool found = false;
    WalkText(GetTextString(), length, [&](std::size_t i, std::uint32_t r, std::uint32_t c) {
        if (r == row && c == col) {
            index = i;
            found = true;
        }
        return !found;
    });
    return found;
}

bool DTxStaticString::GetTextFromRow(std::uint32_t row, std::string& text) const
{
    if (row < GetRow())
        return false;
    std::string all = GetTextString();
    // Padded with spaces to the longest language, so that rows which only the longer text reaches
    // are still found.
    if (all.size() < GetLength())
        all.resize(GetLength(), ' ');
    if (row == GetRow()) {
        text = all;
        return true;
    }
    const std::uint32_t width = GetRowWidth();
    if (width > 0 && !HasFreeLengthRows()) {
        // The first row holds only the cells from the start column on: from column 8 at width 10,
        // row 1 begins at index 2. The text returned runs on to its end, so the callers cut it at
        // the end of the row.
        const std::uint64_t index = std::uint64_t(row - GetRow()) * width - GetCol();
        if (index > all.size())
            return false;
        text = all.substr(std::size_t(index));
        return true;
    }
    const char lineEnd = GetLineEndChar();
    std::size_t at = 0;
    // Each step skips one line end; if the text has too few of them, it does not reach the row.
    for (std::uint32_t r = GetRow(); r < row; ++r) {
        const std::size_t end = all.find(lineEnd, at);
        if (end == std::string::npos)
            return false;
        at = end + 1;
    }
    text = all.substr(at);
    return true;
}

std::uint32_t DTxStaticString::GetRowLength(std::uint32_t row) const
{
    // In a Unicode project the whole length is the answer, whatever the row.
    if (DTextBlock::IsUnicodeProject())
        return GetLength();
    std::string text;
    if (!GetTextFromRow(row, text))
        return 0;
    const std::size_t end = text.find(GetLineEndChar());
    return std::uint32_t(end == std::string::npos ? text.size() : end);
}

void DTxStaticString::GetRowText(std::string& buffer, std::uint32_t row, std::uint32_t c1, std::uint32_t c2) const
{
    std::string text;
    if (!GetTextFromRow(row, text))
        return;
    const std::uint32_t width = GetRowWidth();
    const char lineEnd = GetLineEndChar();
    // The first row begins at the object's own column, later ones at 0. Characters that fall
    // outside the buffer are left out, as it does not grow.
    std::uint32_t col = row == GetRow() ? GetCol() : 0;
    for (char c : text) {
        if (col > c2 || (width > 0 && col >= width))
            break;
        // A line end that ends the row is no character of it.
        if (width == 0 && c == lineEnd)
            break;
        if (col >= c1 && col - c1 < buffer.size())
            buffer[col - c1] = c;
        ++col;
    }
}

void DTxStaticString::PaintInRange(TextCellSink& sink, int r1, int c1, int r2, int c2, int) const
{
    const std::uint32_t width = GetRowWidth();
    // Width 0 without rows of free length means an alarm text or no owner; nothing is painted
    // there.
    if (width == 0 && !HasFreeLengthRows())
        return;
    std::string text = GetTextString();
    if (text.size() < GetLength())
        text.resize(GetLength(), ' ');
    const char lineEnd = GetLineEndChar();
    std::size_t at = 0;
    int row = int(GetRow());
    int col = int(GetCol());
    while (at < text.size() && row <= r2) {
        std::size_t count;
        if (width > 0) {
            // A first row from column 8 at width 10 takes 2 characters and the next ones up to 10.
            // In rows of free length the line end belongs to the run it closes.
            count = std::min<std::size_t>(text.size() - at, std::size_t(int(width) - col));
        } else {
            const std::size_t end = text.find(lineEnd, at);
            count = (end == std::string::npos ? text.size() : end + 1) - at;
        }
        if (row >= r1) {
            const int first = std::max(col, c1);
            const int last = std::min(col + int(count) - 1, c2);
            if (first <= last)
                sink.DrawTextBlockRun(row, first, std::string_view(text).substr(at + std::size_t(first - col),
                                                                               std::size_t(last - first + 1)));
            // Everything right of the run up to c2 is cleared, on the last row too, so objects
            // that follow on that row must be drawn after this one. "abc\r" in column 2 with c2 at
            // 9 fills 2 to 5 and clears 6 to 9.
            const int after = std::max(col + int(count), c1);
            if (after <= c2)
                sink.ClearTextBlockCells(row, after, c2);
        }
        at += count;
        ++row;
        col = 0;
    }
}

void DTxStaticString::Paint(TextCellSink& sink, int attribute) const
{
    // Clearing also reaches to column 32767 here; the attribute has no effect on a string.
    PaintInRange(sink, 0, -1, 32767, 32767, attribute);
}

std::string DTxStaticString::GetText(std::size_t maxLength) const
{
    return GetTextString().substr(0, maxLength);
}

void DTxStaticString::SetText(std::string_view text)
{
    // With an edit the old text is erased and the new one goes through InsertText, which converts
    // the characters and recalculates the size.
    if (StaticTextEdit* edit = EditForChange()) {
        edit->Erase(0, edit->EditedText().size(), GetGeometry());
        InsertText(0, text, text.size());
        return;
    }
    m_text.SetTextEx(std::string(text), true);
    RecalcSize();
}

void DTxStaticString::SetWideText(std::u16string_view text)
{
    // Goes straight to the field, without asking for an edit.
    m_text.SetWideTextEx(std::u16string(text), true);
    RecalcSize();
}

void DTxStaticString::SetTextUnlinked(std::string_view text)
{
    m_text.SetTextEx(std::string(text), false);
    RecalcSize();
}

std::string DTxStaticString::ReformatText(std::string_view text)
{
    // Reads the text back after storing it, so the caller sees what was kept rather than what was
    // passed in.
    SetText(text);
    return GetTextString();
}

char DTxStaticString::GetCharAt(std::size_t index) const
{
    const std::string text = GetTextString();
    return index < text.size() ? text[index] : '\0';
}

void DTxStaticString::StoreEdited(const std::string& text)
{
    // The shared last step of the changes made on a copy of the text outside a typing.
    m_text.SetTextEx(text, true);
    RecalcSize();
}

void DTxStaticString::OverwriteChar(std::size_t index, char character)
{
    if (StaticTextEdit* edit = EditForChange()) {
        edit->Overwrite(index, TypedUnit(character), GetGeometry(), GetCell());
        RecalcSize();
        return;
    }
    // An index past the end is filled up with spaces: "ab" with x at index 4 becomes "ab  x". An
    // index just at the end appends.
    std::string text = GetTextString();
    if (text.size() < index)
        text.resize(index, ' ');
    if (index < text.size())
        text[index] = character;
    else
        text += character;
    StoreEdited(text);
}

void DTxStaticString::PutChar(std::size_t index, char character)
{
    // Despite its name this inserts and moves the rest along. The wide path is for several active
    // languages without an edit; it works on the wide text, so the other units need no narrowing.
    if (EditForChange() || !IsMultiLanguageActive()) {
        InsertChars(index, character, 1);
        return;
    }
    std::u16string text = m_text.GetWideText();
    if (text.size() < index)
        text.resize(index, u' ');
    // The cast to unsigned char keeps a byte such as 0x84 from turning into the unit 0xFF84.
    text.insert(text.begin() + std::ptrdiff_t(index), char16_t(static_cast<unsigned char>(character)));
    m_text.SetWideTextEx(text, true);
    RecalcSize();
}

void DTxStaticString::InsertChars(std::size_t index, char character, std::size_t count)
{
    if (StaticTextEdit* edit = EditForChange()) {
        edit->Insert(index, std::u16string(count, TypedUnit(character)), GetGeometry(), GetCell());
        RecalcSize();
        return;
    }
    std::string text = GetTextString();
    // string::insert throws for an index past the end, so the gap is filled with spaces first.
    if (text.size() < index)
        text.resize(index, ' ');
    text.insert(index, count, character);
    StoreEdited(text);
}

void DTxStaticString::InsertText(std::size_t index, std::string_view insert, std::size_t count)
{
    if (StaticTextEdit* edit = EditForChange()) {
        std::u16string units;
        // The count may be larger than the text to insert; substr then takes what there is.
        for (char c : insert.substr(0, count))
            units.push_back(TypedUnit(c));
        edit->Insert(index, units, GetGeometry(), GetCell());
        RecalcSize();
        return;
    }
    std::string text = GetTextString();
    if (text.size() < index)
        text.resize(index, ' ');
    text.insert(index, insert.substr(0, count));
    StoreEdited(text);
}

bool DTxStaticString::DeleteChars(std::size_t index, std::size_t count)
{
    if (StaticTextEdit* edit = EditForChange()) {
        if (!edit->Erase(index, count, GetGeometry()))
            return false;
        RecalcSize();
        return true;
    }
    if (IsMultiLanguageActive()) {
        std::u16string text = m_text.GetWideText();
        if (index >= text.size())
            return false;
        text.erase(index, count);
        m_text.SetWideTextEx(text, true);
        RecalcSize();
        return true;
    }
    std::string text = GetTextString();
    // Checked first because erase throws for an index past the end. A count that is too large is
    // cut: from "abcde", 10 characters at index 3 leave "abc".
    if (index >= text.size())
        return false;
    text.erase(index, count);
    StoreEdited(text);
    return true;
}

std::unique_ptr<DTxStaticString> DTxStaticString::SplitAt(std::size_t index)
{
    const std::string text = GetTextString();
    // Both parts must hold text; otherwise nothing is split and this object stays as it is.
    if (index == 0 || index >= text.size())
        return nullptr;
    auto tail = std::make_unique<DTxStaticString>();
    if (!tail->IsValidFlagSet())
        return nullptr;
    // The tail is filled and checked before this text is shortened, so a null result leaves the
    // object unchanged.
    tail->SetText(std::string_view(text).substr(index));
    if (tail->GetTextString().empty())
        return nullptr;
    std::uint32_t row = GetRow();
    std::uint32_t col = GetCol();
    // The tail has no owner yet and thus no row width, so this object works out its cell: "abcdef"
    // from (0,8) at width 10, split at 3, puts "def" at (1,1). The caller owns the tail and has to
    // place it.
    IndexToPosition(index, row, col);
    tail->SetCell({row, col});
    SetTextUnlinked(std::string_view(text).substr(0, index));
    return tail;
}

void DTxStaticString::SplitLines(std::vector<std::unique_ptr<DTxStaticString>>& list) const
{
    // Taken from this object because the copies have no owner and would answer '\r' even for an
    // alarm's text.
    const char lineEnd = GetLineEndChar();
    auto copy = std::make_unique<DTxStaticString>(GetTextString(), GetRow(), GetCol());
    // Entries already in the list are left alone; the work starts at the first one added here.
    std::size_t i = list.size();
    list.push_back(std::move(copy));
    while (i < list.size()) {
        DTxStaticString& entry = *list[i];
        const std::string text = entry.GetTextString();
        const std::size_t end = text.find(lineEnd);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        // The rest after the line end goes to the back as a new entry one row down and is split in
        // its turn. The reference to the entry stays valid if the list moves its storage, since
        // the list holds pointers.
        if (end + 1 < text.size())
            list.push_back(std::make_unique<DTxStaticString>(std::string_view(text).substr(end + 1), entry.GetRow() + 1, 0));
        // An empty row leaves no object; the next entry moves to this index, so it does not
        // advance. "ab\r\rcd" from (2,5) gives "ab" at (2,5) and "cd" at (4,0).
        if (end == 0) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            continue;
        }
        entry.SetTextUnlinked(std::string_view(text).substr(0, end));
        ++i;
    }
}
