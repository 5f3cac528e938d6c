#pragma once

// The block inside the text block reference (TextBlockReference.h): its objects, each fixed text
// with every language's letters, and the rules by which typing, deleting, copying, pasting, a change
// of language and a change of width move them. Written from the rules of the text block and of its
// editor, independently of the program's own layout code.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RefCell
{
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    auto operator<=>(const RefCell&) const = default;
};

// The languages of the project: each one's kind, the one current, and whether the project keeps its
// texts in a text library (then the editor's typing keeps a text in every language until it ends).
struct RefLanguages
{
    std::vector<bool> wide;
    bool library = false;
    std::size_t current = 0;

    // A 16-bit language lays the whole block out by the Unicode rules, whichever is current.
    bool Unicode() const;
    std::size_t Count() const { return wide.size(); }
};

// A language's letters converted to another language's form, as the text library converts a text
// between its languages: a 16-bit language holds letters, an 8-bit one the terminal's OEM bytes.
std::u16string ConvertLetters(std::u16string_view text, bool fromWide, bool toWide);
constexpr char16_t kRefLineEnd = 13;
constexpr char16_t kRefBlank = u' ';

class ReferenceBlock
{
public:
    enum class Kind { Dynamic, Char, String, Marker };  // Marker: the end of a copied range

    struct Item
    {
        RefCell at;
        Kind kind = Kind::String;
        std::uint32_t length = 0;           // a dynamic object's cells
        std::vector<std::u16string> texts;  // a fixed text's letters in each language
        bool typed = false;                 // typed in this typing: each language holds the typed one's
        std::vector<bool> alike;            // held the typed language's text as the typing began
        bool touched = false;               // the typing has laid it out: the caret there keeps typing
    };

    static constexpr std::uint32_t kMaxGap = 8;
    static constexpr std::size_t kLongest = 255;

    ReferenceBlock(const RefLanguages& languages, std::uint32_t width) : m_languages(&languages), m_width(width) {}

    std::uint32_t Width() const { return m_width; }
    std::vector<Item>& Items() { return m_items; }
    const std::vector<Item>& Items() const { return m_items; }
    const RefLanguages& Languages() const { return *m_languages; }
    std::size_t Edited() const { return m_languages->current; }

    // ---- Geometry
    bool BreaksRows() const { return m_width == 0 && !m_languages->Unicode(); }
    std::int64_t Linear(RefCell cell) const;
    RefCell FromLinear(std::int64_t index) const;
    RefCell Normalized(RefCell cell) const;
    // The cell of a text's index laid out from a cell (line ends break rows only in BreaksRows).
    RefCell CellOf(std::u16string_view text, RefCell start, std::size_t index) const;
    RefCell CellAfter(std::u16string_view text, RefCell start) const { return CellOf(text, start, text.size()); }
    std::optional<std::size_t> Distance(RefCell from, RefCell to) const;
    RefCell NextCell(RefCell cell, bool lineEnd) const;
    RefCell Step(RefCell cell, int n) const;

    // ---- Objects and their letters
    std::u16string Text(const Item& item, std::size_t language) const;
    const std::u16string& TypedText(const Item& item) const { return item.texts[Edited()]; }
    // The typed language's letters as the layout reads them: the terminal's 8-bit characters.
    std::u16string Shown(const Item& item) const;
    std::size_t Cells(const Item& item) const;
    std::uint32_t Length(const Item& item) const;
    RefCell End(const Item& item) const;
    RefCell EndInEveryLanguage(const Item& item) const;
    bool Covers(const Item& item, RefCell cell) const { return !(End(item) <= cell) && !(item.at > cell); }
    bool IsBlankEverywhere(const Item& item) const;
    bool IsLineEndChar(const Item& item) const;
    bool IsLineEndInAnyLanguage(const Item& item) const;
    bool IsLineEndOnly(const Item& item) const;
    // The typed language's index of a cell of a string, and back, walking its letters.
    std::optional<std::size_t> IndexOf(const Item& item, RefCell cell) const;
    std::optional<RefCell> CellOfIndex(const Item& item, std::size_t index) const;
    std::size_t IndexAtOrAfter(const Item& item, RefCell cell) const;

    // ---- Finding and moving
    std::size_t FindAtOrAfter(RefCell cell) const;  // the first object not ending before the cell
    std::optional<std::size_t> ObjectAt(RefCell cell) const;
    RefCell BlockEnd() const { return m_items.empty() ? RefCell{} : End(m_items.back()); }
    std::uint32_t RowLength(std::uint32_t row) const;
    // The used length of a string's row as a column; none where the string has no text on the row.
    std::optional<std::uint32_t> StringRowLength(const Item& string, std::uint32_t row) const;
    void ShiftFrom(std::size_t first, std::uint32_t row, int rows, int cols);
    bool ShiftObjects(RefCell cell, int rows, int cols);
    void KeepApart(RefCell from);
    bool CanInsertAt(RefCell cell, bool staticText) const;
    bool CanOverwriteAt(RefCell cell) const;
    bool PrepareCell(RefCell cell);
    void Sort();

    // ---- Fixed text made, edited, joined and split in every language
    Item MakeText(Kind kind, RefCell at, std::u16string typed) const;
    Item MakeLineEnd(RefCell at) const;
    void Touch(Item& item);
    void OverwriteAt(Item& item, std::size_t index, char16_t unit);
    void InsertAt(Item& item, std::size_t index, std::u16string_view units);
    bool EraseAt(Item& item, std::size_t index, std::size_t count);
    void NormalizeAt(RefCell cell);
    void MergeRun(std::size_t position);
    bool IsText(const Item& item) const { return item.kind == Kind::Char || item.kind == Kind::String; }
    void AdjustAllText(bool merge);
    void RemoveOverlaps();

    // ---- Typing session
    void BeginTyping();
    void EndTyping();
    bool IsTyping() const { return m_typing; }

    // ---- Layout operations of the block
    bool InsertObjectAt(RefCell& cell, Item object);
    bool InsertChar(RefCell& cell, char16_t unit);
    bool TypeOver(RefCell& cell, char16_t unit);
    bool DeleteRange(RefCell start, RefCell end);
    bool DeleteInString(RefCell start, RefCell end, bool keepEmpty);
    // Typing over a selection of fixed text: each text there loses the typed language's selected
    // letters only, and the first one, starting at the selection, takes the typing.
    bool ClearForTyping(RefCell start, RefCell end);
    bool DeleteChar(RefCell cell);
    ReferenceBlock CopyRange(RefCell start, RefCell end);
    bool PasteBlock(RefCell& cell, ReferenceBlock& source);
    void SetWidth(std::uint32_t width, RefCell& carried);

private:
    std::u16string LetterOf(std::size_t language, std::u16string_view units) const;
    std::size_t LineEndPlace(const Item& item, std::u16string& other, std::size_t index) const;
    std::vector<bool> AlikeNow(const Item& item) const;
    bool CanMerge(const Item& first, const Item& next) const;
    bool Join(std::size_t first);
    // The leading blanks every language has and whether some language ends in a blank.
    struct BlankEnds
    {
        std::size_t lead = 0;
        bool trailing = false;
        bool Any() const { return lead > 0 || trailing; }
    };
    BlankEnds EndsOf(const Item& string) const;
    bool Trim(Item& string);
    bool SplitAtBlanks(std::size_t position);
    bool ContinueText(std::size_t following, RefCell& cell, bool inserting);
    bool InsertIntoString(RefCell& cell, const Item& typed);
    void InsertIntoList(RefCell cell, Item object);
    std::optional<Item> CutForObject(Item& string, std::size_t index, RefCell objectCell);
    void BreakRows(std::size_t position);
    void BreakIntoChars();
    std::size_t IndexInString(std::size_t position, RefCell cell) const;
    void FreeToFixed(std::uint32_t width, RefCell& carried);
    void FixedToFree(RefCell& carried);
    void InsertLineEnds();

    const RefLanguages* m_languages;
    std::uint32_t m_width;
    std::vector<Item> m_items;
    bool m_typing = false;
    bool m_layingOut = false;  // AdjustAllText lays every text out again
};
