/*
 * Lets a line edit work in fixed character cells of a terminal font. Handle dispatches the events:
 * key presses insert converted text, while painting and the mouse go by cell positions. Paint
 * scrolls the text to keep the caret in view and leaves the first shown character in m_firstShown,
 * which CellAt then uses to turn a mouse position into a text position. A press stores its
 * position in m_anchor, from which a drag selects.
 */
#include "uikit/OemFontEditing.h"

#include "model/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/fonts/TerminalFonts.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/QtText.h"
#include "uikit/TextFontPainter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// The columns the text takes, over the whole height: a low edit lets the cells reach into its
// frame rather than lose their top rows (where the accents are).
QRect TextArea(const QLineEdit& edit)
{
    QStyleOptionFrame panel;
    panel.initFrom(&edit);
    panel.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &edit);
    // Two pixels stay free on each side: contents from 3, 100 wide, give an area from 5, 96 wide,
    // which holds eight 12-pixel cells. The width stops at 0 for a very narrow edit.
    return QRect(contents.left() + 2, 0, std::max(0, contents.width() - 4), edit.height());
}

// What the edit shows: its text, or one '*' per character for a password.
QString ShownText(const QLineEdit& edit)
{
    if (edit.echoMode() == QLineEdit::Normal)
        return edit.text();
    if (edit.echoMode() == QLineEdit::NoEcho)
        return {};
    // One star per character keeps the length, so caret and selection positions fit the shown text
    // as well as the real one.
    return QString(edit.text().size(), QLatin1Char('*'));
}

} // namespace

const CCachedFont* TerminalCharacterSetFont()
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal)
        return nullptr;
    const DProject* project = GetProject();
    const CLangTool* tool = project ? project->GetLangTool() : nullptr;
    // Without a project or a language tool, character set 0 is asked for. The returned pointer
    // refers to the font cache's entry, so the caller does not own it.
    const CharacterSetFontId id = terminal->GetCharacterSetFont(tool ? tool->GetCurrentCharSet() : 0);
    return &GetFontCache().GetFont(id.file, id.face, id.windowsCharSet);
}

QString TypedTextToOem(const QString& typed)
{
    return ToQt(AnsiToOem(FromQt(typed)));
}

void DrawOemText(QPainter& painter, const CCachedFont& font, const QRect& area, int left, const QString& text,
                 const QColor& colour)
{
    // In an area 20 high the cells start 2 pixels down; in one 12 high they start 2 pixels above
    // it, and the clip cuts two pixels off the top and bottom.
    const int top = area.top() + (area.height() - kOemCellHeight) / 2;
    // Saving and restoring confines the clip to this text, so that what the caller paints next is
    // not cut.
    painter.save();
    painter.setClipRect(area);
    DrawTerminalFontText(painter, font, left, top, FromQt(text), colour, kOemFontScale);
    painter.restore();
}

bool OemFontEditing::Handle(QLineEdit& edit, QEvent* event, bool active)
{
    if (!active)
        return false;
    // Typed characters are converted in OEM mode; the rest needs the terminal's font.
    const CCachedFont* font = event->type() == QEvent::KeyPress ? nullptr : TerminalCharacterSetFont();
    // Past this point the font is null only for a key press, which is why the paint case can
    // dereference it.
    if (!font && event->type() != QEvent::KeyPress)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Paste is tested before the modifiers below, since Ctrl+V would otherwise count as a
        // control key and the edit would insert the text unconverted.
        if (key->matches(QKeySequence::Paste) && !edit.isReadOnly()) {
            edit.insert(TypedTextToOem(QGuiApplication::clipboard()->text()));
            return true;
        }
        const bool control = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Keys such as Backspace carry no printable text and shortcuts carry a modifier; both go
        // back to the edit's own handling.
        if (edit.isReadOnly() || control || key->text().isEmpty() || !key->text().at(0).isPrint())
            return false;
        // Inserted directly: some OEM letters are control codes as ANSI characters, which typing
        // would drop. Pasted text is converted the same way.
        edit.insert(TypedTextToOem(key->text()));
        return true;
    }
    case QEvent::Paint:
        Paint(edit, *font);
        return true;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        edit.setFocus(Qt::MouseFocusReason);
        m_anchor = CellAt(edit, int(mouse->position().x()));
        edit.setCursorPosition(m_anchor);
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        const int at = CellAt(edit, int(mouse->position().x()));
        // The length is negative when dragging to the left: from 5 to 2 it is -3, which selects
        // the same three characters with the caret at their start.
        edit.setSelection(m_anchor, at - m_anchor);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        edit.selectAll();
        return true;
    default: return false;
    }
}

int OemFontEditing::CellAt(const QLineEdit& edit, int x) const
{
    // Adding half a cell rounds to the nearest gap between characters. With nothing scrolled, 4
    // pixels into the area gives (4 + 6) / 12 = 0, before the first character, and 8 pixels gives
    // 14 / 12 = 1, after it.
    const int cell = m_firstShown + (x - TextArea(edit).left() + kOemCellWidth / 2) / kOemCellWidth;
    // A click beyond the last character places the caret at the end of the text.
    return std::clamp(cell, 0, int(edit.text().size()));
}

void OemFontEditing::Paint(QLineEdit& edit, const CCachedFont& font)
{
    QPainter painter(&edit);
    QStyleOptionFrame panel;
    panel.initFrom(&edit);
    panel.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (edit.hasFrame())
        edit.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, &edit);

    const QRect area = TextArea(edit);
    const QString text = ShownText(edit);
    const int cursor = edit.cursorPosition();
    // At least one cell counts as visible, so the scroll step below still works in an edit
    // narrower than a cell.
    const int visibleCells = std::max(1, area.width() / kOemCellWidth);
    // The text may have become shorter since the last paint, so the old scroll position is brought
    // back into range first.
    m_firstShown = std::clamp(m_firstShown, 0, int(text.size()));
    if (cursor < m_firstShown)
        m_firstShown = cursor;
    else if (cursor >= m_firstShown + visibleCells)
        m_firstShown = cursor - visibleCells + 1;

    const QPalette& palette = edit.palette();
    const QPalette::ColorGroup group = edit.isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QString shown = text.mid(m_firstShown);
    DrawOemText(painter, font, area, area.left(), shown, palette.color(group, QPalette::Text));
    if (edit.hasSelectedText()) {
        // Only the part of the selection from the first shown character on is drawn. With 3 shown
        // first and characters 1 to 5 selected, first is 3 and last is 6, so the band is 36 pixels
        // wide from the left edge.
        const int first = std::max(edit.selectionStart(), m_firstShown);
        const int last = edit.selectionStart() + int(edit.selectedText().size());
        if (last > first) {
            const QRect band(area.left() + (first - m_firstShown) * kOemCellWidth,
                             area.top() + (area.height() - kOemCellHeight) / 2, (last - first) * kOemCellWidth,
                             kOemCellHeight);
            painter.fillRect(band.intersected(area), palette.color(group, QPalette::Highlight));
            // The selected characters are drawn a second time over the band, which has covered
            // their normal drawing. Starting at band.left() keeps them in the same cells.
            DrawOemText(painter, font, band.intersected(area), band.left(), text.mid(first, last - first),
                        palette.color(group, QPalette::HighlightedText));
        }
    }
    // The caret comes last so that neither the text nor the selection band covers it.
    if (edit.hasFocus() && !edit.isReadOnly()) {
        const int x = area.left() + (cursor - m_firstShown) * kOemCellWidth;
        painter.fillRect(QRect(x, area.top() + (area.height() - kOemCellHeight) / 2, 1, kOemCellHeight),
                         palette.color(group, QPalette::Text));
    }
}
