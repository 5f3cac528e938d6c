/*
 * Switches an edit between its own font and length limit and those for 16-bit text, saving the
 * former on the way in and restoring them on the way out. The current project sets the state at
 * construction, and the text access and data exchange follow it.
 */
#include "uikit/CUniCodeEdit.h"

#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DataExchange.h"
#include "uikit/UnicodeFont.h"

CUniCodeEdit::CUniCodeEdit(QWidget* parent) : CZAVEditOem(parent), m_ownFont(font()), m_ownMaxLength(maxLength())
{
    DProject* project = GetProject();
    EnableUnicode(project && project->IsMultiLanguageActive());
}

void CUniCodeEdit::EnableUnicode(bool enable)
{
    // Without this check a second enabling would save the Unicode font and limit as the edit's
    // own.
    if (enable == m_unicodeEnabled)
        return;
    m_unicodeEnabled = enable;
    if (enable) {
        m_ownFont = font();
        m_ownMaxLength = maxLength();
        setFont(MakeUnicodeFont(m_ownFont));
        setMaxLength(kMaxUnicodeLength);
    } else {
        setFont(m_ownFont);
        setMaxLength(m_ownMaxLength);
    }
    update();
}

void CUniCodeEdit::SetUnicodeText(const std::u16string& text)
{
    const QString shown = QString::fromStdU16String(text);
    // Equal text is not set again, since setText would move the cursor and drop the selection.
    if (m_unicodeEnabled && shown != this->text())
        setText(shown);
}

std::u16string CUniCodeEdit::GetUnicodeText() const
{
    return m_unicodeEnabled ? text().toStdU16String() : std::u16string();
}

void CUniCodeEdit::UpdateFont()
{
    if (m_unicodeEnabled)
        setFont(MakeUnicodeFont(m_ownFont));
    CZAVEditOem::UpdateFont();
}

void DDX_UniCodeEdit(DataExchange& exchange, CUniCodeEdit& edit, std::u16string& text)
{
    // The variable stays untouched while Unicode is off, so saving does not empty it.
    if (!edit.IsUnicodeEnabled())
        return;
    if (exchange.IsSaving())
        text = edit.GetUnicodeText();
    else
        edit.SetUnicodeText(text);
}
