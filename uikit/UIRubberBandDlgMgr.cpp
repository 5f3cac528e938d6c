/*
 * Moves and stretches registered controls as their owner is resized. Registration notes a
 * control's rectangle in owner coordinates, so it has to happen while the control stands at its
 * place for the reference size. OnSize works from that home and the difference to the reference,
 * not from the last result, so rounding does not add up over many resizes.
 */
#include "uikit/UIRubberBandDlgMgr.h"

#include "uikit/DialogBuilder.h"

UIRubberBandDlgMgr::UIRubberBandDlgMgr(QWidget& owner, const QRect& reference) : m_owner(owner), m_reference(reference) {}

QRect UIRubberBandDlgMgr::RectInOwner(const QWidget& control) const
{
    const QWidget* parent = control.parentWidget();
    const QPoint topLeft = parent && parent != &m_owner ? parent->mapTo(&m_owner, control.pos()) : control.pos();
    return QRect(topLeft, control.size());
}

void UIRubberBandDlgMgr::AddControl(int id, double moveX, double growX, double moveY, double growY)
{
    if (QWidget* control = FindControl(m_owner, id))
        AddWindow(control, moveX, growX, moveY, growY);
}

void UIRubberBandDlgMgr::AddWindow(QWidget* control, double moveX, double growX, double moveY, double growY)
{
    if (control)
        m_controls.push_back({RectInOwner(*control), control, moveX, growX, moveY, growY});
}

void UIRubberBandDlgMgr::OnSize(int width, int height)
{
    const int dx = width - m_reference.width();
    const int dy = height - m_reference.height();
    for (const Registered& entry : m_controls) {
        // The QPointer is null once the control has been deleted.
        if (!entry.control)
            continue;
        QRect rect = entry.home;
        // With a reference width of 400, a new width of 505 and a factor of 0.5 the control moves
        // by 52: the fraction is dropped.
        if (dx > 0) {
            if (entry.moveX > 0)
                rect.translate(int(dx * entry.moveX), 0);
            if (entry.growX > 0)
                rect.setWidth(rect.width() + int(dx * entry.growX));
        }
        if (dy > 0) {
            if (entry.moveY > 0)
                rect.translate(0, int(dy * entry.moveY));
            if (entry.growY > 0)
                rect.setHeight(rect.height() + int(dy * entry.growY));
        }
        if (rect == RectInOwner(*entry.control))
            continue;
        QWidget* parent = entry.control->parentWidget();
        // The parent's present place counts, so a parent that moves must be registered before its
        // children.
        const QPoint topLeft = parent && parent != &m_owner ? parent->mapFrom(&m_owner, rect.topLeft()) : rect.topLeft();
        entry.control->setGeometry(QRect(topLeft, rect.size()));
    }
}
