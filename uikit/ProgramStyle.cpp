/*
 * Hands out the tool bar extension arrows as icons whose engine knows only the base style and the
 * icon's id. The first paint, pixmap or size query fetches the real icon, and later ones reuse it.
 */
#include "uikit/ProgramStyle.h"

#include <QIconEngine>
#include <QPainter>

namespace {

// An icon of the base style, asked of it when it is first drawn or measured.
class DeferredStandardIcon final : public QIconEngine
{
public:
    DeferredStandardIcon(const QStyle* base, QStyle::StandardPixmap which) : m_base(base), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // The copy does not take over a fetched icon; it asks the style at its own first use.
    QIconEngine* clone() const override { return new DeferredStandardIcon(m_base, m_which); }

private:
    const QIcon& Icon()
    {
        if (m_icon.isNull())
            m_icon = m_base->standardIcon(m_which);
        return m_icon;
    }

    // Not owned: the style has to outlive an icon that may still ask it.
    const QStyle* m_base;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
};

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // QIcon takes ownership of the engine. Option and widget are not passed on.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredStandardIcon(baseStyle(), standardIcon));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
