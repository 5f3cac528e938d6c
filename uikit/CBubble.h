#pragma once

#include <QTimer>
#include <QWidget>

// A small pale-yellow balloon that shows one line of text at a screen point. The first Show after
// a Hide appears after a delay; further Shows without a Hide in between appear at once. Keys typed
// while it is up go to its owner, which also gets the status prompt of the text.
class CBubble : public QWidget
{
    Q_OBJECT
public:
    explicit CBubble(QWidget* owner = nullptr);

    void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* GetOwner() const { return m_owner; }
    // x < 0 centres the balloon on -x; the balloon stays on the screen. promptId: the status-bar
    // text while it is shown (0: none).
    void Show(int x, int y, const QString& text, unsigned promptId = 0);
    void Hide();
    void HideBalloon();
    QString GetText() const { return m_text; }
    bool WasShown() const { return m_shown; }
    bool IsDelayRunning() const { return m_delay.isActive(); }

    static constexpr int kSettleMs = 100;  // between placing the text and showing
    static constexpr int kDelayMs = 500;   // before the first balloon after a Hide

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Place();
    void Appear();
    void SendPrompt(unsigned promptId);
    void StartDelay();

    QWidget* m_owner;  // borrowed
    QString m_text;
    QPoint m_point;
    unsigned m_promptId = 0;
    bool m_shown = false;
    QTimer m_settle;
    QTimer m_delay;
};
