/*
 * Shows a keyboard's picture at its natural size and passes painting, tips and editing on to a
 * TerminalPainter it does not own. Mouse positions go through ToTerminal before the painter looks
 * up an item. The painter can be bound to one keyboard at a time, so painting, tip lookup and
 * editing each bind it to this one first, and the destructor releases it.
 */
#include "dialogs/setup/CDiaJkey.h"

#include "model/DJkey.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminalpicture/TextStripSheet.h"
#include "uikit/CBubble.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/QtPainterSurface.h"
#include "uikit/QtText.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <cmath>

// Asks for the picture size up front, since the constructor ignores that call's result and fixes
// the window to the size it gets.
std::unique_ptr<CDiaJkey> CDiaJkey::Create(DJkey& keyboard, QWidget* parent)
{
    TerminalPainter* painter = BindKeyboardPainter(keyboard, nullptr);
    int width = 0;
    int height = 0;
    if (!painter || !painter->GetPictureSize(width, height))
        return nullptr;
    return std::unique_ptr<CDiaJkey>(new CDiaJkey(keyboard, *painter, parent));
}

CDiaJkey::CDiaJkey(DJkey& keyboard, TerminalPainter& painter, QWidget* parent)
    : QDialog(parent), m_keyboard(keyboard), m_painter(painter), m_bubble(new CBubble(this))
{
    setWindowTitle(ToQt(keyboard.GetTypeDisplayName()));
    int width = 0;
    int height = 0;
    m_painter.GetPictureSize(width, height);
    setFixedSize(width, height);
    // Without tracking, Qt sends move events only while a button is held, and no balloon would
    // appear on hovering.
    setMouseTracking(true);
}

CDiaJkey::~CDiaJkey()
{
    // Unbinds the keyboard so that the painter does not keep a pointer to it after the dialog is
    // gone.
    m_painter.SetKeyboard(nullptr);
}

QPoint CDiaJkey::ToTerminal(const QPoint& point) const
{
    // Margins are rounded to whole pixels first: with a left margin of 12.6, x = 20 becomes 20 -
    // 13 = 7. Points inside the margin come out negative.
    return {point.x() - int(std::lround(m_painter.GetLeftMargin())), point.y() - int(std::lround(m_painter.GetTopMargin()))};
}

QString CDiaJkey::TipAt(const QPoint& point) const
{
    const QPoint at = ToTerminal(point);
    std::string tip;
    std::uintptr_t token = 0;
    m_painter.SetKeyboard(&m_keyboard);
    return m_painter.GetItemTipText(nullptr, at.x(), at.y(), tip, token) ? ToQt(tip) : QString();
}

bool CDiaJkey::EditAt(const QPoint& point)
{
    const QPoint at = ToTerminal(point);
    m_painter.SetKeyboard(&m_keyboard);
    const bool changed = m_painter.EditItemAt(nullptr, at.x(), at.y());
    if (changed)
        update();
    return changed;
}

void CDiaJkey::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_painter.SetKeyboard(&m_keyboard);
    PaintTerminalPainter(painter, m_painter, event->rect(), 0, 0, 1);
}

void CDiaJkey::mouseDoubleClickEvent(QMouseEvent* event)
{
    EditAt(event->position().toPoint());
    QDialog::mouseDoubleClickEvent(event);
}

void CDiaJkey::mouseMoveEvent(QMouseEvent* event)
{
    const GeneralSettings* settings = Bars().Settings();
    if (settings && settings->m_showToolTips && isActiveWindow())
        UpdateBubble(event->position().toPoint());
    QDialog::mouseMoveEvent(event);
}

void CDiaJkey::UpdateBubble(const QPoint& point)
{
    const QString text = TipAt(point);
    // An unchanged text leaves the balloon where it is, instead of hiding and showing it on each
    // mouse move. An empty text hides it.
    if (text == m_shownText)
        return;
    m_bubble->Hide();
    m_shownText = text;
    if (!text.isEmpty()) {
        const QPoint at = QCursor::pos() + QPoint(0, style()->pixelMetric(QStyle::PM_SmallIconSize) / 2);
        m_bubble->Show(at.x(), at.y(), text);
    }
}
