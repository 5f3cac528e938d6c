/*
 * Manages the permanent panes of a status bar by id and draws a coloured light for a connection
 * state. Text and icon panes share one map, through which the setters find their pane; an unknown
 * id is ignored or gives an empty answer. The light's state is kept in the bar and read by the
 * icon pane when it paints.
 */
#include "uikit/CIconStatusBar.h"

#include <QLabel>
#include <QPainter>

// The tag-server icon: image 0 (connected) or image 1 (not connected), drawn only while enabled.
class CIconStatusBar::IconPane final : public QWidget
{
public:
    // The bar is held by reference, which works because it is the pane's parent and outlives it.
    // The 15-wide circle starts at 4.5, so its centre is at 12, the middle of the 24.
    IconPane(const CIconStatusBar& bar, QWidget* parent) : QWidget(parent), m_bar(bar) { setFixedWidth(24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A disabled pane stays blank, whatever the state is.
        if (!isEnabled())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor light = m_bar.GetIconState() ? QColor(0, 170, 0) : QColor(200, 0, 0);
        painter.setBrush(light);
        painter.setPen(light.darker(150));
        painter.drawEllipse(QRectF(4.5, 0.5, 15, 15));
    }

private:
    const CIconStatusBar& m_bar;
};

CIconStatusBar::CIconStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
}

void CIconStatusBar::AddTextPane(int paneId)
{
    auto* pane = new QLabel(this);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    addPermanentWidget(pane);
    m_panes[paneId] = pane;
}

void CIconStatusBar::AddIconPane(int paneId)
{
    m_iconPane = new IconPane(*this, this);
    addPermanentWidget(m_iconPane);
    m_panes[paneId] = m_iconPane;
}

QWidget* CIconStatusBar::Pane(int paneId) const
{
    auto found = m_panes.find(paneId);
    return found == m_panes.end() ? nullptr : found->second;
}

void CIconStatusBar::SetPaneText(int paneId, const QString& text)
{
    // The pane takes the width of its text.
    if (auto* label = qobject_cast<QLabel*>(Pane(paneId))) {
        label->setText(text);
        // Text 60 pixels wide with a frame of 1 asks for 60 + 2 + 4 = 66. The minimum is set anew
        // with each text, so a shorter one also lowers it.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 2 * label->frameWidth() + 4);
    }
}

QString CIconStatusBar::GetPaneText(int paneId) const
{
    auto* label = qobject_cast<QLabel*>(Pane(paneId));
    return label ? label->text() : QString();
}

void CIconStatusBar::SetPaneTipText(int paneId, const QString& text)
{
    if (QWidget* pane = Pane(paneId))
        pane->setToolTip(text);
}

void CIconStatusBar::SetPaneEnabled(int paneId, bool enabled)
{
    if (QWidget* pane = Pane(paneId))
        pane->setEnabled(enabled);
}

bool CIconStatusBar::IsPaneEnabled(int paneId) const
{
    QWidget* pane = Pane(paneId);
    return pane && pane->isEnabled();
}

void CIconStatusBar::SetIconState(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    // The state may be set before the icon pane is added; the pane then picks it up at its first
    // painting.
    if (m_iconPane)
        m_iconPane->update();
}
