#pragma once

#include "model/DTxObject.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a text block lays a run of characters out: its row width (0: rows of free length) and
// whether the project keeps a 16-bit language, whose line ends do not end rows of the layout (in
// any language then).
struct TextGeometry
{
    std::uint32_t width = 0;
    bool unicode = false;

    // Whether line ends end rows: in rows of free length of a project of 8-bit languages only.
    bool BreaksRows() const { return width == 0 && !unicode; }
    // The cell just after the characters laid out from start.
    TxCell CellAfter(std::u16string_view text, TxCell start) const;
    // The cell of the character at index, laid out from start.
    TxCell CellOf(std::u16string_view text, TxCell start, std::size_t index) const;
    // The index of the first character laid out from start at or after a cell (the text's length
    // when none is).
    std::size_t IndexAt(std::u16string_view text, TxCell start, TxCell cell) const;
    // The blank cells from one cell up to a later one; none when to lies before from or, in rows of
    // free length, on another row.
    std::optional<std::size_t> Distance(TxCell from, TxCell to) const;
};

// The texts in every language of one fixed text of a text block while the text block editor types
// into it; the text library takes them when the typing ends. Each language's text holds one unit
// per character cell: a 16-bit language's text as it is, an 8-bit language's OEM bytes each widened
// to a unit. Typing and deleting change the language typed in; a text typed in this typing holds
// that language's text in every language. Joins and splits are made in every language, so that
// each language's characters keep their cells.
class StaticTextEdit
{
public:
    static constexpr char16_t kLineEnd = 13;

    // A text typed now: every language holds it. wide tells each language's kind.
    static StaticTextEdit Typed(std::u16string text, std::vector<bool> wide, std::size_t edited);
    // The texts a library entry holds in each language; wide tells each language's kind.
    static StaticTextEdit Entry(std::vector<std::u16string> texts, std::vector<bool> wide, std::size_t edited);

    bool IsTyped() const { return m_typed; }
    std::size_t Edited() const { return m_edited; }
    std::size_t Count() const { return m_wide.size(); }
    bool IsWide(std::size_t language) const { return m_wide[language]; }
    // A language's text in its own form.
    std::u16string Text(std::size_t language) const;
    const std::u16string& EditedText() const { return m_texts[m_edited]; }
    // Whether a language's text differs from the one it had when the typing began.
    bool HasChanged(std::size_t language) const;
    // The cells the text takes: as many as its longest language has characters.
    std::size_t Cells() const;
    // No language holds more than blanks.
    bool IsBlankEverywhere() const;
    // Every language holds one character.
    bool IsSingleCharacter() const;

    // ---- Edits of the language typed in (a line end, in rows of free length, in every language)
    // Pads with blanks up to index, then writes the unit over the character there (or appends it).
    void Overwrite(std::size_t index, char16_t unit, const TextGeometry& geometry, TxCell start);
    // Pads with blanks up to index, then inserts the units.
    void Insert(std::size_t index, std::u16string_view units, const TextGeometry& geometry, TxCell start);
    // False when the index is not inside the text.
    bool Erase(std::size_t index, std::size_t count, const TextGeometry& geometry);
    // The text starts that many cells earlier in every language: blanks go before each.
    void StartEarlier(std::size_t cells);

    // ---- The normal form of fixed text, made in every language
    // The leading blanks every language has (a blank or empty language has any number).
    std::size_t CommonLeadingBlanks() const;
    void DropLeading(std::size_t count);
    void TrimTrailingBlanks();
    // The text cut at a unit in every language: this keeps the head, the answer holds the tail.
    StaticTextEdit SplitCells(std::size_t index);

    // Joins two pieces of fixed text so that each language's second text keeps its cells: the
    // first text, the blanks up to the second's cell, the second text. A piece typed in this typing
    // that touches a piece typed before (no blank between them on one row) is a change of that
    // text: the other languages have blanks in its place (but for its line ends); one with blanks
    // before or after it, or on a row of its own, is a text every language holds. Another language
    // than the one typed in that has no text in one of the pieces keeps the other piece as it stands.
    // None when a language cannot be joined so: its first text reaches the second's cells or ends
    // on another row, the blanks between the texts would be more than maxGap, or the first text and
    // the blanks would reach longest.
    static std::optional<StaticTextEdit> Join(const StaticTextEdit& first, TxCell firstCell, const StaticTextEdit& second,
                                              TxCell secondCell, const TextGeometry& geometry, std::size_t maxGap,
                                              std::size_t longest);

    // A split in two: the head and the tail, in every language.
    struct Parts;
    // The split of a run of blanks of the language typed in, from unit headEnd to tailStart (the
    // tail starts at tailCell). A language that held the typed language's text when the typing
    // began is split the same way; any other keeps its whole text in the head, and the tail holds
    // the typed language's tail in it. None when such a text reaches the tail's cell: the text
    // stays whole.
    std::optional<Parts> SplitAtBlanks(std::size_t headEnd, std::size_t tailStart, TxCell start, TxCell tailCell,
                                       const TextGeometry& geometry) const;
    // The split at blanks from cell headEnd up to cell tailCell, where the text laid out again (not
    // typed into) is normal no more: each language keeps its own letters, those before the blanks
    // in the head, those from tailCell on in the tail. None when a language has more than blanks
    // there, its letters after them do not start at tailCell, or its head reaches past tailCell (a
    // line end of its own ends the row before it): the text stays whole.
    std::optional<Parts> SplitAtCells(TxCell headEnd, TxCell tailCell, TxCell start,
                                      const TextGeometry& geometry) const;
    // The split for an object put in at unit index, at objectCell. A language alike as above is split
    // the same way; any other keeps its whole text in the head when it ends before objectCell, else
    // in the tail, and the other part holds the typed language's part in it.
    Parts SplitForObject(std::size_t index, TxCell start, TxCell objectCell, const TextGeometry& geometry) const;

    // A piece of a text and the cell it starts at; a line end apart when lineEnd.
    struct Piece;
    // The text broken into the pieces that keep their cells whatever the width of the rows, cut at the
    // same places in every language: in rows of a width, the rows, and each cell that holds a line
    // end in any language apart (a line end piece); in rows of free length, the n-th row of every language starts the n-th row,
    // each row's line end apart after the longest of them. Pieces of blanks only are left out.
    std::vector<Piece> BreakRows(TxCell start, const TextGeometry& geometry) const;

    // A text converted between a language's forms (16-bit, or OEM bytes a unit each), as the text
    // library converts an entry between its languages.
    static std::u16string Convert(std::u16string_view text, bool fromWide, bool toWide);
    // An 8-bit language's OEM bytes as units, and back.
    static std::u16string Widened(std::string_view oem);
    static std::string Narrowed(std::u16string_view units);
    // The text typed in as the layout reads it: OEM bytes (a 16-bit text converted).
    std::string EditedOem() const;

private:
    StaticTextEdit() = default;
    // A language's text in a join: a typed piece that changes the other one is blank there.
    std::u16string JoinedText(std::size_t language, bool changesOther) const;
    // An empty edit of the same languages (a part of this one).
    StaticTextEdit EmptyPart(bool typed) const;
    // Where a line end put into the language typed in at index goes into another language's text
    // (padded to reach it), so that both keep the same rows.
    std::size_t LineEndPlace(std::u16string& other, const TextGeometry& geometry, TxCell start,
                             std::size_t index) const;
    // The edited language's units from..to in another language's form.
    std::u16string EditedPart(std::size_t from, std::size_t to, std::size_t language) const;
    template <class Split>
    std::optional<Parts> SplitEachLanguage(const Split& split) const;

    std::vector<std::u16string> m_texts;  // by language; a typed text keeps only the edited one's
    std::vector<std::u16string> m_begun;  // as the typing began (not for a typed text)
    std::vector<bool> m_wide;
    std::vector<bool> m_alike;            // held the edited language's text as the typing began
    std::size_t m_edited = 0;
    bool m_typed = false;
};

struct StaticTextEdit::Parts
{
    StaticTextEdit head;
    StaticTextEdit tail;
};

struct StaticTextEdit::Piece
{
    TxCell cell;
    StaticTextEdit edit;
    bool lineEnd = false;
};
