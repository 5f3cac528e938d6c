/*
 * Puts a self-painting button with its own colours in the place of a designed push button. Attach
 * builds it from the old button, and SetColors stores the colours and asks for a repaint. Painting
 * goes from face to frame to caption to focus mark, each over the last, with the frame depth
 * negated while the button is down.
 */
#include "uikit/CColorButton.h"

#include "uikit/ButtonFrame.h"
#include "uikit/DialogBuilder.h"

#include <QLayout>
#include <QPainter>

// Null when the id does not lead to a QPushButton. The old button is deleted, so pointers to it
// and its signal connections do not survive the call.
CColorButton* CColorButton::Attach(int controlId, QWidget& parent, QColor face, QColor text, QColor disabledText,
                                   QColor disabledFace, int frameDepth)
{
    auto* old = qobject_cast<QPushButton*>(FindControl(parent, controlId));
    if (!old)
        return nullptr;
    // The designed button is replaced in place by the colour button, keeping id, caption and place.
    auto* button = new CColorButton(old->text(), old->parentWidget());
    SetControlId(button, controlId);
    button->setGeometry(old->geometry());
    button->setSizePolicy(old->sizePolicy());
    button->setEnabled(old->isEnabled());
    // replaceWidget hands over the old layout item, which must be deleted here; it is null when
    // the layout does not hold the button.
    if (QLayout* layout = old->parentWidget() ? old->parentWidget()->layout() : nullptr)
        delete layout->replaceWidget(old, button, Qt::FindChildrenRecursively);
    delete old;
    button->SetColors(face, text, disabledText, disabledFace, frameDepth);
    return button;
}

void CColorButton::SetColors(QColor face, QColor text, QColor disabledText, QColor disabledFace, int frameDepth)
{
    m_face = face;
    m_text = text;
    m_disabledText = disabledText;
    m_disabledFace = disabledFace;
    m_frameDepth = frameDepth;
    update();
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, isEnabled() ? m_face : m_disabledFace);
    DrawButtonFrame(painter, all, isDown() ? -m_frameDepth : m_frameDepth, palette().color(QPalette::Dark));
    painter.setPen(m_text);
    painter.drawText(all, Qt::AlignCenter | Qt::TextSingleLine, text().left(511));
    if (!isEnabled() && !hasFocus()) {
        painter.setPen(m_disabledText);
        painter.drawText(all, Qt::AlignCenter | Qt::TextSingleLine, text().left(511));
    }
    if (hasFocus()) {
        painter.setPen(QPen(m_text, 1, Qt::DotLine));
        painter.drawRect(all.adjusted(4, 4, -5, -5));
    }
}
