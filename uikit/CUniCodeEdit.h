#pragma once

#include "uikit/CZAVEdit.h"

#include <string>

class DataExchange;

// An OEM edit that, for projects with multi-language texts, edits 16-bit text in itself with the
// Unicode font. The Unicode text is limited to 199 characters.
class CUniCodeEdit : public CZAVEditOem
{
public:
    // The Unicode state follows the current project's multi-language state.
    explicit CUniCodeEdit(QWidget* parent = nullptr);

    void EnableUnicode(bool enable);
    bool IsUnicodeEnabled() const { return m_unicodeEnabled; }
    // Nothing happens and the text reads as empty while Unicode is off.
    void SetUnicodeText(const std::u16string& text);
    std::u16string GetUnicodeText() const;
    // Deletes the selection.
    void Clear() { del(); }
    // Makes the Unicode font again (its face may have changed), then follows the OEM font mode.
    void UpdateFont() override;

    static constexpr int kMaxUnicodeLength = 199;

protected:
    // 16-bit text is never shown in the terminal's OEM font.
    bool OemFontApplies() const override { return !m_unicodeEnabled && CZAVEditOem::OemFontApplies(); }
    bool HoldsSixteenBitText() const override { return m_unicodeEnabled; }

private:
    bool m_unicodeEnabled = false;
    QFont m_ownFont;         // the font before the Unicode font was set
    int m_ownMaxLength = 0;  // the limit before the Unicode limit was set
};

// Exchanges a 16-bit text with the edit, only while it edits Unicode.
void DDX_UniCodeEdit(DataExchange& exchange, CUniCodeEdit& edit, std::u16string& text);
