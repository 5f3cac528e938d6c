#pragma once

#include "tests/fuzz/ReferenceBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A reference model of the text block editor for the fuzz target: the block as each language's
// letters in cells, with the rules of typing, deleting, selecting, copying, pasting, line ends, a
// change of language and a change of width written on their own, apart from the program's code.
// Texts are kept by language: an edit in one language changes that language's letters, a text
// typed anew holds its letters in every language, and a text carried over the clipboard or through
// a width change keeps every language's letters, in their order.
class TextBlockReference
{
public:
    struct Setup
    {
        std::vector<bool> wide;  // the text library's languages in order (16-bit or not); none: no library
        std::uint32_t width = 0;
        std::uint32_t lastCaretRow = 2047;
        std::uint32_t lineLength = 0;  // cells of a free row the model's typing stops at; 0: none
        std::uint32_t maxRows = 0;     // rows of free length an object may start on; 0: no limit
        std::size_t dynamicLimit = 0;  // dynamic objects of a block; 0: no limit
    };
    // An object as the rows show it: a fixed text with each language's letters (an 8-bit language's
    // OEM bytes, a 16-bit language's letters; 13 a line end), or the cells of a dynamic object.
    struct Piece
    {
        RefCell at;
        std::uint32_t dynamicLength = 0;
        std::vector<std::u16string> letters;
    };
    // Each language's rows: letters at their cells, "|" for a line end, "#" and "-" for a dynamic
    // object's cells, blanks between; trailing blanks and empty last rows left out.
    using Rows = std::vector<std::vector<std::u16string>>;

    static Rows Render(const std::vector<Piece>& pieces, std::uint32_t width, bool unicode, std::size_t languages);

    explicit TextBlockReference(Setup setup);
    TextBlockReference(const TextBlockReference&) = delete;
    TextBlockReference& operator=(const TextBlockReference&) = delete;

    Rows GetRows() const;
    // The objects with their cells and letters, for a report.
    std::string Describe() const;
    RefCell GetCaret() const { return Cell(m_caretRow, m_caretCol); }
    bool HasSelection() const { return m_selectionShown; }
    // The selection's ends in reading order.
    std::pair<RefCell, RefCell> GetSelection() const;
    std::size_t CurrentLanguage() const { return m_languages.current; }
    bool IsWideCurrent() const { return m_languages.library && m_languages.wide[m_languages.current]; }

    // ---- The user's steps
    void MoveCaret(int row, int col, bool extend);
    void CaretLeft(bool shift);
    void CaretRight(bool shift);
    void CaretUp(bool shift);
    void CaretDown(bool shift);
    void CaretHome(bool shift);
    void CaretEnd(bool shift);
    // A character in the current language's form (13: Ctrl+Enter, a line end).
    void TypeChar(char16_t unit);
    // Enter: a line end, then in rows of a width or a Unicode block the caret to the next row's start.
    void Enter();
    void DeleteAtCaret();
    void Backspace();
    bool Copy();
    bool Cut();
    bool Paste();
    // Plain text as the clipboard holds it (CR LF a line end).
    bool PasteText(std::u16string_view text);
    void ToggleOverwrite() { m_overwrite = !m_overwrite; }
    void InsertDynamic(std::uint32_t length);
    void ResizeDynamicAtCaret(std::uint32_t length);
    void SelectLanguage(std::size_t index);
    // A model of another width: the caret follows its object.
    void SetWidth(std::uint32_t width);
    void Relayout();
    void EndTyping() { m_block.EndTyping(); }

private:
    static RefCell Cell(int row, int col) { return {std::uint32_t(std::max(row, 0)), std::uint32_t(std::max(col, 0))}; }
    void ClearSelection();
    void ExtendSelection();
    void MoveTypingCaret(RefCell cell);
    bool IsTypingAt(RefCell cell) const;
    // The selection's ends as a deletion takes them: a start or end past the text of a free row
    // moves to the next row's start.
    std::pair<RefCell, RefCell> DeletedRange() const;
    void DeleteSelection(bool typingOver);
    bool ClipboardHoldsSelection() const;
    bool DynamicLimitReached(std::size_t adding) const;

    Setup m_setup;
    RefLanguages m_languages;
    ReferenceBlock m_block;
    std::optional<ReferenceBlock> m_clipboard;
    int m_caretRow = 0, m_caretCol = 0;
    int m_anchorRow = 0, m_anchorCol = 0;
    int m_selEndRow = 0, m_selEndCol = 0;
    bool m_selectionShown = false;
    bool m_overwrite = false;
    bool m_typingCaret = false;
};
