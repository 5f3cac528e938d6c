#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

// Watches the controls of one window for the user's edits and reports each as a modification:
// a click on a check box (a three-state one unless it ends indeterminate), a radio button whose
// check state differs from the one it had when it got the focus, a change of an edit's text
// (not a read-only one), a selection or edit change of a combo box. Push buttons and lists never
// count. It also remembers the last and the previous focus window inside the window.
class ModificationTracker final : public QObject
{
    Q_OBJECT
public:
    ModificationTracker(QWidget& window, std::function<void()> markModified);

    // Connects every control the window has now, except those left to their page.
    void Attach();
    // A control whose edits its page judges itself (an edit that counts only in some states): no
    // tracker reports its changes.
    static void LeaveToPage(QWidget& control);

    QWidget* LastFocus() const { return m_lastFocus; }
    QWidget* PreviousFocus() const { return m_previousFocus; }

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
    void OnButtonClicked(QAbstractButton* button);
    void OnEditChanged(QWidget* edit);

    QWidget& m_window;
    std::function<void()> m_markModified;
    QPointer<QWidget> m_lastFocus;
    QPointer<QWidget> m_previousFocus;
    bool m_focusCheckState = false;  // of the button that last got the focus
};
