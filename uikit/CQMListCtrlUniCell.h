#pragma once

#include "uikit/CQMListCtrlUni.h"
#include "uikit/CUniCodeEdit.h"

#include <cstdint>
#include <functional>
#include <string>

class CQMListCtrlUniCell;

// Where the grid reads and writes the texts of its cells: the text of a text number (the row's
// item data) in a language (the column's), in ANSI (OEM for storing) and 16-bit form, and whether
// that language's table holds 16-bit texts. The view that shows the grid provides it.
class CellTextSource
{
public:
    virtual ~CellTextSource() = default;
    virtual bool Fetch(std::uint32_t textId, int language, std::string& oem, std::u16string& wide,
                       bool& unicodeTable) = 0;
    virtual bool Store(std::uint32_t textId, int language, const std::string& oem, const std::u16string& wide,
                       bool unicodeTable) = 0;
    // Switches between the user texts and the system texts.
    virtual void SetUserTexts(bool userTexts) = 0;
};

// The in-place editor of one grid cell. Enter or Escape (which cancels) or losing the focus ends
// it: the text goes back to the owner's strings unless cancelled, then the grid hears of the end.
class CEditItemUni final : public CUniCodeEdit
{
public:
    using EndHandler = std::function<void(bool cancelled)>;

    CEditItemUni(QWidget* parent, int item, int column, std::string* oem, std::u16string* wide, bool unicode,
                 EndHandler ended);

    int GetItem() const { return m_item; }
    int GetColumn() const { return m_column; }
    bool IsCancelled() const { return m_cancelled; }
    // Writes the text back (unless cancelled) the first time; false when it was done already.
    bool Finish();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Wider when the text needs it, up to the grid's right edge.
    void FitWidth();

    int m_item;
    int m_column;
    std::string* m_oem;       // the grid's strings, written back at the end
    std::u16string* m_wide;
    bool m_cancelled = false;
    bool m_finished = false;
    EndHandler m_endHandler;
};

// A grid of language texts: each row one text, each column from 1 on one language. One cell is
// current (the current column of the focused row, framed) and is edited in place.
class CQMListCtrlUniCell : public CQMListCtrlUni
{
public:
    static constexpr int kEditorId = 296;
    static constexpr int kTextLimit = 150;

    explicit CQMListCtrlUniCell(QWidget* parent = nullptr);
    ~CQMListCtrlUniCell() override;

    void SetTextSource(CellTextSource* source) { m_source = source; }
    int InsertLanguageColumn(int language, int column, std::string_view heading, Qt::Alignment alignment, int width);
    int GetColumnLanguage(int column) const;
    // Accepted for columns 1 to the last that differ from the current one; answers the current one.
    int SetCurrentColumn(int column);
    int GetCurrentColumn() const { return GetSortColumn(); }
    // Column -1 keeps the current column. 1 when the item could be made visible.
    int SelectCell(int item, int column);
    // Edits the current cell of the single selected row, starting with a typed character (0: none).
    void StartEdit(char16_t first);
    void BeginEdit(int item, int column, int limit, char16_t first);
    void EndEdit(bool save);
    // Ends an edit (saving), then works on the user or the system texts.
    void SetTextKind(bool userTexts);
    int GetFocusedItem() const;
    CEditItemUni* GetEditor() const { return m_editor; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class GridDelegate;

    std::string m_editOem;
    std::u16string m_editWide;
    bool m_textTableUnicode = false;
    CEditItemUni* m_editor = nullptr;  // a Qt child while editing
    CellTextSource* m_source = nullptr;
};
