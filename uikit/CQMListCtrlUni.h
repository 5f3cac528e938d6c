#pragma once

#include "uikit/CQMListCtrl.h"

#include <QFont>

#include <array>
#include <string>
#include <vector>

// A list whose chosen columns hold 16-bit texts, drawn with the Unicode font. The list's own cells
// hold as many 'W's as the text has characters, so widths and lengths keep working.
class CQMListCtrlUni : public CQMListCtrl
{
public:
    static constexpr int kMaxColumns = 20;

    explicit CQMListCtrlUni(QWidget* parent = nullptr);

    // Entry p stands for column p + 1: column 0 never holds 16-bit text.
    void SetUnicodeColumn(int entry);
    bool IsUnicodeColumn(int column) const;
    int SetItemUnicodeText(int item, int column, const std::u16string& text);
    // Empty where no 16-bit text is stored; a source row's text comes from its source.
    std::u16string GetCellUnicodeText(int item, int column) const;
    // Column 1's 16-bit texts move with inserted and deleted items.
    int InsertItem(int item, std::string_view ansi);
    // Appends rows in one step as InsertItem would one by one; a Unicode cell's item text holds
    // as many 'W's as its text has characters, its text is given with SetCellUnicodeText.
    void AppendRows(const std::vector<Row>& rows);
    // Rows in a new order as the list reorders them; the 16-bit texts move with their rows.
    void ReorderRows(const std::vector<int>& order);
    // A Unicode cell's 16-bit text, kept without touching its item.
    void SetCellUnicodeText(int item, int column, const std::u16string& text);
    bool DeleteItem(int item);
    // Forgets every Unicode column, language and the font; the text stores keep their room.
    void DeleteAllItems();
    // Made once until the items are all deleted; views call it again when the font changes.
    void CreateUnicodeFont();
    const QFont& GetUnicodeFont() const { return m_unicodeFont; }

protected:
    struct ColumnEntry
    {
        bool unicode = false;
        int language = -1;
        std::vector<std::u16string> texts;  // by item
    };
    ColumnEntry* Entry(int column);
    const ColumnEntry* Entry(int column) const;

private:
    class UnicodeDelegate;

    // Column 1's texts make room for a new item at index with this text.
    void ShiftTextsForNewItem(int index, std::u16string text);

    std::array<ColumnEntry, kMaxColumns> m_columns;
    QFont m_unicodeFont;
    bool m_fontCreated = false;
};
