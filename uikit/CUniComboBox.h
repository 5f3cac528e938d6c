#pragma once

#include "uikit/CZAVComboBox.h"

#include <string>
#include <vector>

// An unsorted combo box whose items may carry 16-bit texts, drawn with the Unicode font while
// Unicode is on. Such an item holds as many 'W's as its text has characters.
class CUniComboBox : public CZAVComboBox
{
public:
    // The Unicode state follows the current project's multi-language state.
    explicit CUniComboBox(QWidget* parent = nullptr);

    void EnableUnicode(bool enable);
    bool IsUnicodeEnabled() const { return m_unicodeEnabled; }
    int AddString(const std::string& ansi);
    int AddUnicodeString(const std::u16string& text);
    // The first item from start (0 for -1) whose whole text is the given one (letter case ignored
    // for ANSI texts, exact for 16-bit ones); -1 when none.
    int FindStringExact(int start, const std::string& ansi) const;
    int FindUnicodeStringExact(int start, const std::u16string& text) const;
    std::string GetLBText(int index) const;
    // Empty for an item without a 16-bit text.
    std::u16string GetUnicodeText(int index) const;

protected:
    QString ShownText(int index) const override;
    bool DrawsInTerminalFont() const override { return !m_unicodeEnabled && CZAVComboBox::DrawsInTerminalFont(); }

private:
    std::vector<std::u16string> m_texts;  // indexed like the items
    bool m_unicodeEnabled = false;
    QFont m_ownFont;
};

class DataExchange;
// Loading selects the item whose 16-bit text is exactly the text (the selection stays when none
// is); saving takes the 16-bit text of the selected item.
void DDX_UniComboBox(DataExchange& exchange, CUniComboBox& combo, std::u16string& text);
