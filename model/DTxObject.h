#pragma once

#include "model/DBlockObject.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DTxObject;
class MultiLangText;
class StaticTextEdit;
struct TextGeometry;

// A cell of a text block: row and column, both counted from 0. Cells order row first.
struct TxCell
{
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    auto operator<=>(const TxCell&) const = default;
};

// Where a text block's objects draw their character cells: the text block editor, a printer or a
// test. Columns may be -1 for the cells left of a row.
class TextCellSink
{
public:
    virtual ~TextCellSink() = default;
    virtual void DrawTextBlockChar(int row, int col, char character, int attribute) = 0;
    virtual void DrawTextBlockRun(int row, int col, std::string_view characters) = 0;
    // Fills the cells first to last of a row with the background.
    virtual void ClearTextBlockCells(int row, int first, int last) = 0;
};

// What a text block tells the editor that shows it: an object is about to be deleted or was pasted,
// or the property sheet of an object it opened has changed it.
class TextBlockListener
{
public:
    virtual ~TextBlockListener() = default;
    virtual void ObjectRemoved(const DTxObject&) {}
    virtual void ObjectAdded(const DTxObject&) {}
    virtual void ObjectChanged(DTxObject&) {}
};

// The base of everything placed on a text block (or in an alarm text): a position in cells and the
// geometry by which the block lays objects out, paints them and reads their row texts without
// knowing their kind. The end cell is exclusive: the cell just after the object's last cell.
class DTxObject : public DBlockObject
{
public:
    class TxRowField : public DUnsigned
    {
    public:
        TxRowField() : DUnsigned("Row") {}
    };
    class TxColField : public DUnsigned
    {
    public:
        TxColField() : DUnsigned("Col") {}
    };

    static const RuntimeClass kRuntimeClass;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    // "Block 12: Analog numeric, [3,5]": owner, type and the 1-based position.
    std::string GetTypeDisplayName() const override;

    virtual bool IsLineEnd() const { return false; }
    virtual bool IsEndOfBlock() const { return false; }
    // Cells the object occupies.
    virtual std::uint32_t GetLength() const { return 1; }
    // The end cell for a row width (0: rows of free length, the object stays on its row).
    virtual TxCell GetEndForWidth(std::uint32_t width) const;
    virtual void Paint(TextCellSink&, int) const {}
    virtual void PaintInRange(TextCellSink&, int, int, int, int, int) const {}
    // Writes the object's characters of a row that lie in columns c1 to c2 at buffer[column - c1]
    // (within the buffer's size).
    virtual void GetRowText(std::string&, std::uint32_t, std::uint32_t, std::uint32_t) const {}
    // The object's characters, at most maxLength of them.
    virtual std::string GetText(std::size_t = std::string::npos) const { return {}; }
    virtual bool IsStaticText() const { return false; }
    virtual bool IsStaticChar() const { return false; }
    virtual bool IsStaticString() const { return false; }

    TxCell GetEnd() const { return GetEndForWidth(GetRowWidth()); }
    // The cell after the object where it ends in every language: a text that is longer in some
    // language reaches on there. An object of no text ends there in every language.
    virtual TxCell GetEndInEveryLanguage() { return GetEnd(); }
    std::uint32_t GetEndRow() const { return GetEnd().row; }
    std::uint32_t GetEndCol() const { return GetEnd().col; }
    std::uint32_t GetEndRowForWidth(std::uint32_t width) const { return GetEndForWidth(width).row; }
    std::uint32_t GetEndColForWidth(std::uint32_t width) const { return GetEndForWidth(width).col; }

    std::uint32_t GetRow() const { return m_row.GetValue(); }
    std::uint32_t GetCol() const { return m_col.GetValue(); }
    TxCell GetCell() const { return {GetRow(), GetCol()}; }
    // No recomputation, no modified mark.
    void SetRow(std::uint32_t row) { m_row.SetValue(row); }
    void SetCol(std::uint32_t col) { m_col.SetValue(col); }
    void SetCell(TxCell cell) { SetRow(cell.row), SetCol(cell.col); }

    // The owner's row width: a text block's "Blockwidth"; 0 in alarms and without owner; 1 else.
    std::uint32_t GetRowWidth() const;
    bool HasFreeLengthRows() const;
    // 10 in alarm texts, 13 elsewhere.
    char GetLineEndChar() const;
    // An alarm's text is one row: its line end is a cell of that row, not a row break.
    bool IsInAlarmText() const;

    bool StartsAfter(std::uint32_t row, std::uint32_t col) const { return GetCell() > TxCell{row, col}; }
    bool EndsBefore(std::uint32_t row, std::uint32_t col) const { return GetEnd() <= TxCell{row, col}; }
    bool Covers(std::uint32_t row, std::uint32_t col) const { return !EndsBefore(row, col) && !StartsAfter(row, col); }
    // Corners in any order.
    bool OverlapsSpan(std::uint32_t rowA, std::uint32_t colA, std::uint32_t rowB, std::uint32_t colB) const;
    bool IntersectsRange(std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2) const;
    bool IsAt(std::uint32_t row, std::uint32_t col) const { return GetRow() == row && GetCol() == col; }

    // The editor that shows the object (not owned, not stored).
    void SetEditor(TextBlockListener* editor) { m_editor = editor; }
    TextBlockListener* GetEditor() const { return m_editor; }

protected:
    DTxObject() = default;
    DTxObject(std::uint32_t row, std::uint32_t col);

    // Listing helpers of the kinds; each answers whether printing goes on.
    // The heading "<NAME>  [row,col]" (1-based) after a blank line.
    bool PrintTitle(PrintContext& context, std::string_view name) const;
    bool PrintTitleById(PrintContext& context, unsigned nameId) const;
    // One line of the compact block listing: "<NAME>\t[row,col]\t<second>\t<third>\t<fourth>".
    bool PrintListLine(PrintContext& context, std::string_view name, std::string_view second,
                       std::string_view third, std::string_view fourth) const;
    bool PrintListLineById(PrintContext& context, unsigned nameId, std::string_view second,
                           std::string_view third, std::string_view fourth) const;
    // A continuation line of the compact listing.
    static bool PrintListSubLine(PrintContext& context, std::string_view first, std::string_view second,
                                 std::string_view third, std::string_view fourth);

    // The end cell of the object if it took that many cells, for a row width.
    TxCell EndAfter(std::uint32_t cells, std::uint32_t width) const;

    // The block's walk of cells from the object's start: with a row width and fixed-length rows the
    // walk wraps at the width.
    template <class Visit>
    void WalkCells(std::uint32_t count, Visit visit) const;

private:
    static bool EnumTxFields(DBase& object, int index, FieldRef& ref);

    TxRowField m_row;
    TxColField m_col;
    TextBlockListener* m_editor = nullptr;
};

// Fixed text typed into a block: static characters and strings.
class DTxStaticText : public DTxObject
{
public:
    static const RuntimeClass kRuntimeClass;
    ~DTxStaticText() override;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    bool IsStaticText() const override { return true; }

    // While the text block editor types into the text: its texts in every language, which the
    // text library takes when the typing ends; null otherwise.
    StaticTextEdit* GetEdit() const { return m_edit.get(); }
    void SetEdit(std::unique_ptr<StaticTextEdit> edit);
    std::unique_ptr<StaticTextEdit> TakeEdit();
    // Where the text's shortest language ends.
    TxCell GetEndInEveryLanguage() override;

protected:
    DTxStaticText();
    DTxStaticText(std::uint32_t row, std::uint32_t col);

    // The edit that a change of the text goes into: the one it has, or, while its text block is
    // being typed into, one made from its texts now; null when the change goes into its field.
    StaticTextEdit* EditForChange();
    // The unit a character typed or written by the layout is in the language typed in.
    char16_t TypedUnit(char character) const;
    // How the owning text block lays the text out.
    TextGeometry GetGeometry() const;
    // Each language's text of the value (or of the edit while typed into), a unit per cell; none
    // when the project keeps no texts in languages.
    std::vector<std::u16string> UnitsInEveryLanguage(const MultiLangText& value) const;

private:
    std::unique_ptr<StaticTextEdit> m_edit;
};

// Content the terminal fills at run time; the editor shows "#" and a "-" in each further cell.
class DTxDynamic : public DTxObject
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Paint(TextCellSink& sink, int attribute) const override;
    void PaintInRange(TextCellSink& sink, int r1, int c1, int r2, int c2, int attribute) const override;
    void GetRowText(std::string& buffer, std::uint32_t row, std::uint32_t c1, std::uint32_t c2) const override;
    std::string GetText(std::size_t maxLength = std::string::npos) const override;

protected:
    DTxDynamic() = default;
    DTxDynamic(std::uint32_t row, std::uint32_t col) : DTxObject(row, col) {}
};

template <class Visit>
void DTxObject::WalkCells(std::uint32_t count, Visit visit) const
{
    const std::uint32_t width = GetRowWidth();
    const bool wraps = !HasFreeLengthRows();
    std::uint32_t row = GetRow();
    std::uint32_t col = GetCol();
    for (std::uint32_t i = 0; i < count; ++i, ++col) {
        if (i > 0 && wraps && col >= width)
            ++row, col = 0;
        visit(i, row, col);
    }
}
