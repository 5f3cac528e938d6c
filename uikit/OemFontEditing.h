#pragma once

#include <QString>

class CCachedFont;
class QColor;
class QEvent;
class QLineEdit;
class QPainter;
class QRect;

// The OEM font mode of the text controls: under the main frame's "Use terminal font" an edit holds
// the OEM bytes themselves (each byte as the ANSI character of the same code, as a Windows edit
// holds them) and shows them in the current terminal's character-set font.

// The current terminal's font for the character set of the current language; null without a
// terminal (the control then keeps its own font).
const CCachedFont* TerminalCharacterSetFont();
// Each typed character (as ANSI) converted to the OEM byte of the same letter.
QString TypedTextToOem(const QString& typed);
// Pixels per font pixel: the 6 x 8 cells are shown at twice their size.
inline constexpr int kOemFontScale = 2;
inline constexpr int kOemCellWidth = 6 * kOemFontScale;
inline constexpr int kOemCellHeight = 8 * kOemFontScale;
// The text's bytes in font cells from left, vertically centred in area.
void DrawOemText(QPainter& painter, const CCachedFont& font, const QRect& area, int left, const QString& text,
                 const QColor& colour);

// Handles the events of a line edit in OEM font mode: typed characters are converted, the text is
// painted in the terminal font with its selection and caret, and clicks place the caret by cell.
// Answers true when it handled the event; other events take their usual course.
class OemFontEditing
{
public:
    bool Handle(QLineEdit& edit, QEvent* event, bool active);

private:
    void Paint(QLineEdit& edit, const CCachedFont& font);
    int CellAt(const QLineEdit& edit, int x) const;

    int m_firstShown = 0;  // the first character in view
    int m_anchor = 0;      // where a mouse selection started
};
