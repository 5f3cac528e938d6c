#pragma once

#include "uikit/ControlBinding.h"
#include "uikit/OemFontEditing.h"

#include <QComboBox>

#include <string>
#include <vector>

// A combo box of OEM texts. Under the main frame's "Use terminal font" its items and its edit
// hold the OEM texts themselves, shown in the terminal's character-set font, and typed characters
// are converted to OEM; otherwise it shows ANSI text.
class CZAVComboBox : public QComboBox, public OemTextControl
{
public:
    explicit CZAVComboBox(QWidget* parent = nullptr);

    // Follows a change of the OEM font mode; once it is off, typing is no longer converted.
    virtual void UpdateFont();
    bool IsOemFontActive() const { return m_oemFontActive; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    // The text shown for an item, and whether it is drawn in the terminal's font.
    virtual QString ShownText(int index) const { return itemText(index); }
    virtual bool DrawsInTerminalFont() const { return m_oemFontActive; }

private:
    class ItemDelegate;

    bool m_oemFontActive = false;
    OemFontEditing m_editing;  // of the combo's own edit, when it is editable
};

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
