/*
 * Shows a text for its owner widget once the mouse has rested on it. The owner's events come in
 * through RelayEvent, which restarts a single-shot timer, and ShowNow then fetches the text and
 * shows it at the last mouse position. Create must have succeeded first, since events are ignored
 * without an owner.
 */
#include "uikit/CDataTipCtrl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>

bool CDataTipCtrl::Create(QWidget* owner, TextSource text)
{
    if (!owner || !text)
        return false;
    m_owner = owner;
    m_text = std::move(text);
    m_initial.setSingleShot(true);
    connect(&m_initial, &QTimer::timeout, this, &CDataTipCtrl::ShowNow);
    return true;
}

void CDataTipCtrl::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // Setting the same state again makes SetActive stop the timer and hide the tip if the new
    // setting calls for it.
    SetActive(m_active);
}

void CDataTipCtrl::SetActive(bool active)
{
    m_active = active;
    if (!IsActive()) {
        m_initial.stop();
        QToolTip::hideText();
    }
}

void CDataTipCtrl::RelayEvent(QWidget* target, QEvent* event)
{
    if (!m_owner || target != m_owner)
        return;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (IsActive()) {
            m_position = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // Each move restarts the delay, so the tip waits until the pointer rests.
            if (!QToolTip::isVisible())
                m_initial.start(kInitialDelayMs);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::WindowDeactivate:
        // Further mouse moves do not undo this; tips stay off until SetActive(true) is called.
        SetActive(false);
        break;
    default:
        break;
    }
}

void CDataTipCtrl::ShowNow()
{
    if (!IsActive() || !m_owner)
        return;
    QToolTip::showText(m_position, m_text(), m_owner);
    if (!m_background.isValid())
        return;
    // Qt shows every tip in one shared label: this tip's colour goes to that label while it shows.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::ToolTipBase, m_background);
            widget->setPalette(palette);
        }
}
