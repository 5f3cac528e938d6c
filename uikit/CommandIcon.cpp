#include "uikit/CommandIcon.h"

#include "uikit/CommandIds.h"
#include "uikit/PictureTable.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// The sizes a bar, a palette, a frame title and a large-button desktop ask for.
constexpr int kIconSizes[] = {16, 24, 32, 48};

// Commands whose meaning the freedesktop icon names cover.
constexpr std::pair<int, const char*> kThemeNames[] = {
    {ID_FILE_NEW, "document-new"}, {ID_FILE_OPEN, "document-open"}, {ID_FILE_SAVE, "document-save"},
    {ID_FILE_PRINT, "document-print"}, {ID_EDIT_CUT, "edit-cut"}, {ID_EDIT_COPY, "edit-copy"},
    {ID_EDIT_PASTE, "edit-paste"}, {ID_EDIT_UNDO, "edit-undo"}, {ID_APP_ABOUT, "help-about"},
    {ID_CONTEXT_HELP, "help-contextual"},
};

// The pictures by name, and each picture's prefix "<kind>-<number>-" pointing at its name.
struct PictureIndex
{
    QHash<QString, const PictureSource*> byName;
    QHash<QString, QString> byPrefix;

    PictureIndex()
    {
        for (const PictureSource& picture : PictureTable()) {
            const QString name = QString::fromLatin1(picture.name);
            byName.insert(name, &picture);
            if (const QStringList parts = name.split(QLatin1Char('-')); parts.size() >= 3)
                byPrefix.insert(parts[0] + QLatin1Char('-') + parts[1], name);
        }
    }
};

const PictureIndex& Index()
{
    static const PictureIndex index;
    return index;
}

QString NameFor(const char* kind, int number)
{
    return Index().byPrefix.value(QString::fromLatin1(kind) + QLatin1Char('-') + QString::number(number));
}

// Draws the picture into the rectangle; false for an unknown name or a picture that does not parse.
bool Draw(const QString& name, QPainter& painter, const QRectF& bounds)
{
    const PictureSource* picture = Index().byName.value(name);
    if (!picture)
        return false;
    QSvgRenderer renderer(QByteArray::fromRawData(picture->text, int(picture->size)));
    if (!renderer.isValid())
        return false;
    renderer.render(&painter, bounds);
    return true;
}

QImage Render(const QString& name, QSize size)
{
    if (!Index().byName.contains(name))
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (!Draw(name, painter, QRectF(QPointF(0, 0), size)))
        return {};
    return image;
}

QString NameOf(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// A picture drawn only when it is first shown, at each size it is shown at: a program that starts
// with a hundred commands on its bars, or works without windows from the command line, draws none
// of them before they show. A desktop theme's picture of the same meaning is looked for then too.
class PictureIconEngine final : public QIconEngine
{
public:
    PictureIconEngine(QString name, QString themeName) : m_name(std::move(name)), m_themeName(std::move(themeName)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (const QIcon& themed = Themed(); !themed.isNull())
            return themed.pixmap(size, mode, state);
        const QPixmap normal = Drawn(size);
        if (mode == QIcon::Normal || normal.isNull())
            return normal;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, normal, &option);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = pixmap(rect.size() * ratio, mode, state);
        image.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, image);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : kIconSizes)
            sizes.push_back(QSize(side, side));
        return sizes;
    }
    QIconEngine* clone() const override { return new PictureIconEngine(m_name, m_themeName); }
    QString key() const override { return QStringLiteral("PictureIconEngine"); }
    QString iconName() override { return m_name; }

private:
    const QIcon& Themed()
    {
        if (!m_themeLooked) {
            m_themeLooked = true;
            if (!m_themeName.isEmpty())
                if (QIcon themed = QIcon::fromTheme(m_themeName); !themed.availableSizes().isEmpty())
                    m_themed = themed;
        }
        return m_themed;
    }
    QPixmap Drawn(const QSize& size)
    {
        const QString key = QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
        auto found = m_drawn.find(key);
        if (found == m_drawn.end())
            found = m_drawn.insert(key, QPixmap::fromImage(Render(m_name, size)));
        return *found;
    }

    QString m_name;
    QString m_themeName;
    bool m_themeLooked = false;
    QIcon m_themed;
    QHash<QString, QPixmap> m_drawn;  // by size
};

// The picture's icon; a null icon for a name without a picture.
QIcon IconOf(const QString& name, const QString& themeName = {})
{
    if (name.isEmpty() || !Index().byName.contains(name))
        return {};
    return QIcon(new PictureIconEngine(name, themeName));
}

} // namespace

QIcon CommandIcon(int commandId)
{
    const auto theme = std::ranges::find(kThemeNames, commandId, &std::pair<int, const char*>::first);
    return IconOf(NameFor("command", commandId),
                  theme != std::end(kThemeNames) ? QString::fromLatin1(theme->second) : QString());
}

QIcon FrameIcon(int iconNumber)
{
    return IconOf(NameFor("frame", iconNumber));
}

QIcon NamedIcon(std::string_view name)
{
    return IconOf(NameOf(name));
}

QImage RenderPicture(std::string_view name, QSize size)
{
    return Render(NameOf(name), size);
}

bool DrawPicture(std::string_view name, QPainter& painter, const QRectF& bounds)
{
    return Draw(NameOf(name), painter, bounds);
}

bool HasPicture(std::string_view name)
{
    return Index().byName.contains(NameOf(name));
}
