#include "uikit/CommandIcon.h"

#include "uikit/CommandIds.h"
#include "uikit/PictureTable.h"

#include <QByteArray>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QString>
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

QImage Render(const QString& name, QSize size)
{
    const PictureSource* picture = Index().byName.value(name);
    if (!picture)
        return {};
    QSvgRenderer renderer(QByteArray::fromRawData(picture->text, int(picture->size)));
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QIcon IconOf(const QString& name)
{
    QIcon icon;
    for (int size : kIconSizes)
        if (QImage image = Render(name, QSize(size, size)); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace

QIcon CommandIcon(int commandId)
{
    QIcon ours = IconOf(NameFor("command", commandId));
    const auto theme = std::ranges::find(kThemeNames, commandId, &std::pair<int, const char*>::first);
    if (theme != std::end(kThemeNames) && !ours.isNull())
        return QIcon::fromTheme(QString::fromLatin1(theme->second), ours);
    return ours;
}

QIcon FrameIcon(int iconNumber)
{
    return IconOf(NameFor("frame", iconNumber));
}

QIcon NamedIcon(std::string_view name)
{
    return IconOf(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

QImage RenderPicture(std::string_view name, QSize size)
{
    return Render(QString::fromUtf8(name.data(), qsizetype(name.size())), size);
}
