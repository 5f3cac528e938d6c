#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QEvent;

// A tip next to the mouse about the item under it in the owner window. The owner supplies the
// text each time the tip shows and feeds the tip its mouse and key events; the tip is active
// exactly while it is enabled (the application's tool-tip setting) and the owner says an item is
// under the mouse.
class CDataTipCtrl : public QObject
{
    Q_OBJECT
public:
    using TextSource = std::function<QString()>;

    CDataTipCtrl() = default;

    bool Create(QWidget* owner, TextSource text);
    // The colour the tip is shown on; the style's tip colour while none is set.
    void SetBackground(const QColor& colour) { m_background = colour; }
    void SetEnabled(bool enabled);
    void SetActive(bool active);
    bool IsActive() const { return m_enabled && m_active; }
    // Mouse moves and single clicks pass to the tip; keys and cancel-mode deactivate it.
    void RelayEvent(QWidget* target, QEvent* event);

    static constexpr int kInitialDelayMs = 200;

private:
    void ShowNow();

    bool m_enabled = false;
    bool m_active = false;
    QPointer<QWidget> m_owner;
    TextSource m_text;
    QPoint m_position;
    QColor m_background;
    QTimer m_initial;
};
