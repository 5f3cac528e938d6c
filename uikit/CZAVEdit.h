#pragma once

#include "uikit/ControlBinding.h"
#include "uikit/OemFontEditing.h"

#include <QLineEdit>

#include <string>
#include <string_view>

// The edits that dialogs bind to text fields: whatever they show, they hand their text to the
// program in OEM form.
class CZAVEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

    // The control's text in OEM form.
    virtual std::string GetTextOem() const = 0;
    // Shows an OEM text as the control shows text.
    virtual void SetTextOem(std::string_view oem) = 0;
};

// An edit of OEM text. Under the main frame's "Use terminal font" it shows the OEM text itself in
// the terminal's character-set font and converts each typed character to OEM; otherwise it shows
// ANSI text and converts when asked.
class CZAVEditOem : public CZAVEdit, public OemTextControl
{
public:
    explicit CZAVEditOem(QWidget* parent = nullptr);

    std::string GetTextOem() const override;
    void SetTextOem(std::string_view oem) override;
    // Follows a change of the OEM font mode.
    virtual void UpdateFont();
    bool IsOemFontActive() const { return m_oemFontActive; }

protected:
    bool event(QEvent* event) override;
    // Whether typed characters and painting follow the OEM font mode now.
    virtual bool OemFontApplies() const { return m_oemFontActive; }
    // Whether the text is 16-bit text, which no mode changes.
    virtual bool HoldsSixteenBitText() const { return false; }

private:
    bool m_oemFontActive = false;
    OemFontEditing m_editing;
};

// An edit that always shows ANSI text.
class CZAVEditAnsi final : public CZAVEdit
{
public:
    using CZAVEdit::CZAVEdit;

    std::string GetTextOem() const override;
    void SetTextOem(std::string_view oem) override;
};
