#include "uikit/CZAVEdit.h"

#include "platform/TextConversion.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"

#include <algorithm>

CZAVEditOem::CZAVEditOem(QWidget* parent) : CZAVEdit(parent)
{
    UpdateFont();
}

// Shown as ANSI, the text passes through 16 bits, so that OEM letters the ANSI code page lacks
// survive; in OEM font mode the edit holds the OEM bytes themselves.
std::string CZAVEditOem::GetTextOem() const
{
    return IsAnsiTextControl(this) ? Utf16ToOem(text().toStdU16String()) : FromQt(text());
}

void CZAVEditOem::SetTextOem(std::string_view oem)
{
    setText(IsAnsiTextControl(this) ? QString::fromStdU16String(OemToUtf16(oem)) : ToQt(oem));
}

void CZAVEditOem::UpdateFont()
{
    const bool on = Host().UsesOemFont();
    if (on == m_oemFontActive)
        return;
    // The text keeps its letters: it is held as OEM bytes in one mode and as ANSI in the other.
    const bool converts = !HoldsSixteenBitText() && !text().isEmpty();
    const std::string oem = converts ? (m_oemFontActive ? FromQt(text()) : Utf16ToOem(text().toStdU16String()))
                                     : std::string();
    m_oemFontActive = on;
    if (converts)
        setText(on ? ToQt(oem) : QString::fromStdU16String(OemToUtf16(oem)));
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
    return Utf16ToOem(text().toStdU16String());
}

void CZAVEditAnsi::SetTextOem(std::string_view oem)
{
    setText(QString::fromStdU16String(OemToUtf16(oem)));
}
