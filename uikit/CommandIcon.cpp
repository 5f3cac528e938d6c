#include "uikit/CommandIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The first letter of the caption's words, the mnemonic marks and the accelerator left out.
QString Initials(const QString& caption)
{
    const QString plain = caption.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    QString initials;
    bool wordStart = true;
    for (QChar c : plain) {
        if (c.isLetterOrNumber()) {
            if (wordStart && initials.size() < 2)
                initials += c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return initials;
}

} // namespace

QIcon CommandIcon(int commandId, const QString& caption)
{
    constexpr int kSize = 16;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tile = QColor::fromHsv((commandId * 47) % 360, 110, 200);
    painter.setBrush(tile);
    painter.setPen(tile.darker(140));
    painter.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, Initials(caption));
    return QIcon(pixmap);
}
