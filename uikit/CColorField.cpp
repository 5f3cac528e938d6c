/*
 * Paints a borrowed colour field as one palette pixel stretched over the widget, and hands mouse
 * presses and releases to the parent.
 */
#include "uikit/CColorField.h"

#include "core/DFColor.h"
#include "terminals/CurrentTerminal.h"
#include "uikit/TerminalPalette.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

void CColorField::SetColorField(const DFColor* field)
{
    m_field = field;
    update();
}

void CColorField::paintEvent(QPaintEvent*)
{
    if (!m_field || !GetCurrentTerminal())
        return;
    QPainter painter(this);
    const int index = int(m_field->GetValue());
    painter.drawImage(rect(), PaletteImage(1, 1, &index));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

// The parent needs a new event because positions are relative to the receiver: a click at (3, 4)
// in a swatch placed at (10, 5) arrives as (13, 9). The global position stays the same. Without a
// parent the click is dropped.
void PassOn(QWidget& swatch, QMouseEvent& event)
{
    QWidget* parent = swatch.parentWidget();
    if (!parent)
        return;
    const QPointF at = swatch.mapToParent(event.position());
    QMouseEvent passed(event.type(), at, swatch.mapToGlobal(event.position()), event.button(), event.buttons(),
                       event.modifiers());
    QCoreApplication::sendEvent(parent, &passed);
    swatch.update();
}

} // namespace

void CColorField::mousePressEvent(QMouseEvent* event)
{
    PassOn(*this, *event);
}

void CColorField::mouseReleaseEvent(QMouseEvent* event)
{
    PassOn(*this, *event);
}
