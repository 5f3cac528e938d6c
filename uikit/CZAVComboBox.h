#pragma once

#include "uikit/ControlBinding.h"
#include "uikit/OemFontEditing.h"

#include <QComboBox>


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
