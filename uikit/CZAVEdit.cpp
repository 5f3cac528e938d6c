#include "uikit/CZAVEdit.h"

#include "platform/TextConversion.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"

#include <algorithm>

CZAVEditOem::CZAVEditOem(QWidget* parent) : CZAVEdit(parent)
{
    UpdateFont();
}

std::string CZAVEditOem::GetTextOem() const
{
    const std::string text = FromQt(this->text());
    return IsAnsiTextControl(this) ? AnsiToOem(text) : text;
}

void CZAVEditOem::UpdateFont()
{
    const bool on = Host().UsesOemFont();
    if (on == m_oemFontActive)
        return;
    m_oemFontActive = on;
    // The terminal's cells are taller than most dialog fonts.
    setMinimumHeight(on ? std::max(sizeHint().height(), kOemCellHeight + 6) : 0);
    update();
}

bool CZAVEditOem::event(QEvent* event)
{
    return m_editing.Handle(*this, event, OemFontApplies()) || CZAVEdit::event(event);
}

std::string CZAVEditAnsi::GetTextOem() const
{
    return AnsiToOem(FromQt(text()));
}
