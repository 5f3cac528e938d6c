#pragma once

#include "core/DMultiLangString.h"
#include "core/ModelQueries.h"
#include "core/ProjectServices.h"
#include "core/ObjectTypeIds.h"
#include "model/DTxObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A scope in which fixed texts made to measure the terminal memory a change would take enter
// nothing into the project's text library: they are texts of their own, sized for the current model.
class ScopedTextMeasure
{
public:
    ScopedTextMeasure() : m_model(GetCurrentModel()), m_outside(nullptr) {}

private:
    ScopedCurrentModel m_model;
    ScopedProjectServices m_outside;
};

// One fixed character typed into a text block. A line end (13) ends its row in a block with rows of
// free length; in a fixed-width block it is an ordinary cell.
class DTxStaticChar final : public DTxStaticText
{
public:
    class TextField : public DMultiLangString
    {
    public:
        TextField() : DMultiLangString("Text") {}
    };

    static const RuntimeClass kRuntimeClass;

    DTxStaticChar();
    explicit DTxStaticChar(char character);
    DTxStaticChar(char character, std::uint32_t row, std::uint32_t col);

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeTxStaticChar; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    bool WriteFieldsText(TextFormFile& file) override;
    bool ReadFieldText(TextFormFile& file) override;
    bool Verify(std::uint32_t context) override;
    void RecalcSize() override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DTxStaticChar>(); }

    bool IsLineEnd() const override { return GetChar() == '\r'; }
    TxCell GetEndForWidth(std::uint32_t width) const override;
    void Paint(TextCellSink& sink, int attribute) const override;
    void PaintInRange(TextCellSink& sink, int r1, int c1, int r2, int c2, int attribute) const override;
    void GetRowText(std::string& buffer, std::uint32_t row, std::uint32_t c1, std::uint32_t c2) const override;
    std::string GetText(std::size_t maxLength = std::string::npos) const override;
    bool IsStaticChar() const override { return true; }

    void SetChar(char character);
    // 0 for an empty text.
    char GetChar() const;
    const TextField& GetTextField() const { return m_text; }
    // The text as the terminal records carry it (read into as a whole).
    TextField& GetTextField() { return m_text; }
    DMultiLangString* GetUnlistedText() override { return &m_text; }

    // Whether the character is a line end in the language shown or in any other: in rows of free
    // length its row ends there in every language.
    bool IsLineEndInAnyLanguage() const;
    // Whether every language that holds the character holds a line end.
    bool IsLineEndOnly() const;

private:
    TextField m_text;
};

// A run of fixed characters that may continue over several rows: wrapped at the row width, or, in
// a block with rows of free length, broken by the line ends it holds. Indexes count characters from
// 0 at the first one; "pad" means appending blanks until the text reaches the index.
class DTxStaticString final : public DTxStaticText
{
public:
    class TextField : public DMultiLangString
    {
    public:
        TextField() : DMultiLangString("Text") {}
    };

    // Turns the size recalculation of every string off for a scope (while a block re-lays out all
    // its text) and puts the previous state back at its end.
    class ScopedSizeRecalcOff
    {
    public:
        ScopedSizeRecalcOff() : m_previous(s_sizeRecalc) { s_sizeRecalc = false; }
        ~ScopedSizeRecalcOff() { s_sizeRecalc = m_previous; }
        ScopedSizeRecalcOff(const ScopedSizeRecalcOff&) = delete;
        ScopedSizeRecalcOff& operator=(const ScopedSizeRecalcOff&) = delete;

    private:
        bool m_previous;
    };

    static const RuntimeClass kRuntimeClass;

    DTxStaticString();
    DTxStaticString(std::string_view text, std::uint32_t row, std::uint32_t col);

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeTxStaticString; }
    bool IsSupportedByTerminal() const override { return true; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    bool WriteFieldsText(TextFormFile& file) override;
    bool ReadFieldText(TextFormFile& file) override;
    bool Verify(std::uint32_t context) override;
    void RecalcSize() override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DTxStaticString>(); }

    std::uint32_t GetLength() const override;
    TxCell GetEndForWidth(std::uint32_t width) const override;
    void Paint(TextCellSink& sink, int attribute) const override;
    void PaintInRange(TextCellSink& sink, int r1, int c1, int r2, int c2, int attribute) const override;
    void GetRowText(std::string& buffer, std::uint32_t row, std::uint32_t c1, std::uint32_t c2) const override;
    std::string GetText(std::size_t maxLength = std::string::npos) const override;
    bool IsStaticString() const override { return true; }
    std::uint32_t GetShownLength() const { return std::uint32_t(GetTextString().size()); }

    // The shown 8-bit text (while typed into, the typed language's).
    std::string GetTextString() const;
    void SetText(std::string_view text);
    // Sets the text as one of its own: a shared library entry is left as it is.
    void SetTextUnlinked(std::string_view text);
    // Puts the string's text under a text-library number; the next linked set of the text fills
    // that entry (0: a new entry).
    void SetTextNumber(std::uint32_t number) { m_text.SetTextNumber(number); }
    void SetWideText(std::u16string_view text);
    // Sets the text and answers it as stored.
    std::string ReformatText(std::string_view text);
    char GetCharAt(std::size_t index) const;
    void OverwriteChar(std::size_t index, char character);
    void PutChar(std::size_t index, char character);
    void InsertChars(std::size_t index, char character, std::size_t count);
    void InsertText(std::size_t index, std::string_view text, std::size_t count);
    // False (and nothing changed) when the index is not inside the text.
    bool DeleteChars(std::size_t index, std::size_t count);
    // Cuts the string at an index inside its text: this string keeps the head, the new string (not
    // yet in any block) holds the tail at the cell of the index. Null when the index is not inside.
    std::unique_ptr<DTxStaticString> SplitAt(std::size_t index);
    // Appends a copy of this string cut into one string per row, without line ends.
    void SplitLines(std::vector<std::unique_ptr<DTxStaticString>>& list) const;
    // False for an index past the text.
    bool IndexToPosition(std::size_t index, std::uint32_t& row, std::uint32_t& col) const;
    // False for a cell before the string or one the string does not reach.
    bool PositionToIndex(std::uint32_t row, std::uint32_t col, std::size_t& index) const;
    bool GetTextFromRow(std::uint32_t row, std::string& text) const;
    // Characters of a row before its line end; 0 for a row outside the string.
    std::uint32_t GetRowLength(std::uint32_t row) const;
    void RecalcSizeOfRange(std::uint32_t first, std::uint32_t last);

    const TextField& GetTextField() const { return m_text; }
    // The text as the terminal records carry it (read into as a whole).
    TextField& GetTextField() { return m_text; }
    DMultiLangString* GetUnlistedText() override { return &m_text; }
    static bool IsSizeRecalcEnabled() { return s_sizeRecalc; }

private:
    // Stores an 8-bit or, while 16-bit texts are active, a 16-bit edit and recomputes the size.
    void StoreEdited(const std::string& text);
    // The cell of each of the first count characters of text (each line end moves to the next row
    // in a block with rows of free length), calling visit(index, row, col); stops when visit is false.
    template <class Visit>
    void WalkText(const std::string& text, std::size_t count, Visit visit) const;

    static inline bool s_sizeRecalc = true;

    TextField m_text;
};

// The marker that closes a copied range of a text block; one cell, no text.
class DTxEndOfBlock final : public DTxObject
{
public:
    static const RuntimeClass kRuntimeClass;

    DTxEndOfBlock() = default;
    DTxEndOfBlock(std::uint32_t row, std::uint32_t col) : DTxObject(row, col) {}

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeTxEndOfBlock; }
    bool IsSupportedByTerminal() const override { return true; }
    bool IsEndOfBlock() const override { return true; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DTxEndOfBlock>(); }
};
