/*
 * Shows a line of text in a small window, timed by two single-shot timers. Show stores text, point
 * and prompt and starts the settle timer, which leads to Place; Place moves the window and then
 * either shows it at once or starts the longer delay, depending on m_shown. That flag is set when
 * the delay runs out and cleared by Hide, while HideBalloon leaves it as it is, so the next Show
 * can skip the delay.
 */
#include "uikit/CBubble.h"

#include "core/StringTable.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusTipEvent>
#include <QToolTip>

namespace {

constexpr QRgb kBalloonColour = qRgb(255, 255, 208);
constexpr int kBorder = 1;

} // namespace

CBubble::CBubble(QWidget* owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_owner(owner)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QToolTip::font());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(kBalloonColour));
    setPalette(colours);
    setAutoFillBackground(true);
    m_settle.setSingleShot(true);
    m_delay.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &CBubble::Place);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        Appear();
        m_shown = true;
    });
}

void CBubble::Show(int x, int y, const QString& text, unsigned promptId)
{
    hide();
    m_text = text;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text) + 6 * kBorder, metrics.height() + 6 * kBorder);
    m_point = QPoint(x, y);
    m_promptId = promptId;
    // The text settles before the balloon moves; a Show meanwhile places the newer text.
    m_settle.start(kSettleMs);
}

void CBubble::Place()
{
    int x = m_point.x(), y = m_point.y();
    // A point of x = -300 with a balloon 80 wide gives 300 - 40 = 260.
    if (x < 0)
        x = -x - width() / 2;
    const QScreen* screen = QGuiApplication::screenAt(QPoint(std::abs(m_point.x()), y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide from 0, a
    // balloon 80 wide starts at 1840 at most.
    if (x + width() > area.right() + 1)
        x = area.right() + 1 - width();
    if (y + height() > area.bottom() + 1)
        y = area.bottom() + 1 - height();
    move(std::max(x, 0), std::max(y, 0));
    raise();
    if (m_shown)
        Appear();
    else
        StartDelay();
}

void CBubble::StartDelay()
{
    // A Show during the delay does not start it again, so steady changes of text cannot put off
    // the first balloon.
    if (!m_delay.isActive())
        m_delay.start(kDelayMs);
}

void CBubble::Appear()
{
    show();
    SendPrompt(m_promptId);
}

void CBubble::Hide()
{
    HideBalloon();
    m_shown = false;
}

void CBubble::HideBalloon()
{
    m_settle.stop();
    hide();
    m_delay.stop();
    SendPrompt(0);
}

void CBubble::SendPrompt(unsigned promptId)
{
    if (!m_owner)
        return;
    QStatusTipEvent prompt(promptId ? ToQt(LoadResString(promptId)) : QString());
    QCoreApplication::sendEvent(m_owner, &prompt);
}

void CBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle's size, so it is drawn one smaller
    // to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

void CBubble::keyPressEvent(QKeyEvent* event)
{
    if (m_owner)
        QCoreApplication::sendEvent(m_owner, event);
}

void CBubble::keyReleaseEvent(QKeyEvent* event)
{
    if (m_owner)
        QCoreApplication::sendEvent(m_owner, event);
}
