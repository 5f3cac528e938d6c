#include "uikit/LanguageBarImages.h"

#include <QPainter>
#include <QPixmap>

#include <array>
#include <functional>

namespace {

constexpr int kSize = 16;
const QColor kInk(32, 32, 32);
const QColor kPaper(250, 250, 240);
const QColor kBlue(40, 90, 200);
const QColor kGreen(30, 140, 60);
const QColor kRed(200, 40, 40);
const QColor kGrey(150, 150, 150);

// A sheet of paper with text lines, at x.
void Page(QPainter& p, int x, int width = 9)
{
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(x, 1, width, 13);
    p.setPen(kGrey);
    for (int y = 4; y <= 11; y += 2)
        p.drawLine(x + 2, y, x + width - 2, y);
}

// An arrow from (x1, y) to (x2, y) with its head at x2.
void Arrow(QPainter& p, int x1, int x2, int y, const QColor& colour)
{
    p.setPen(QPen(colour, 2));
    p.drawLine(x1, y, x2, y);
    const int back = x2 > x1 ? -3 : 3;
    p.drawLine(x2, y, x2 + back, y - 3);
    p.drawLine(x2, y, x2 + back, y + 3);
}

// Two arrows chasing each other round a circle: reuse.
void Cycle(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(2, 2, 12, 12), 30 * 16, 150 * 16);
    p.drawArc(QRect(2, 2, 12, 12), 210 * 16, 150 * 16);
    p.drawLine(2, 8, 1, 5);
    p.drawLine(2, 8, 5, 6);
    p.drawLine(14, 8, 15, 11);
    p.drawLine(14, 8, 11, 10);
}

void Letters(QPainter& p, const QString& text, const QColor& colour)
{
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

using Drawing = std::function<void(QPainter&)>;

const std::array<Drawing, kLanguageBarImageCount>& Drawings()
{
    static const std::array<Drawing, kLanguageBarImageCount> drawings = {
        [](QPainter& p) {  // 0 edit: a page and a pencil across it
            Page(p, 1);
            p.setPen(QPen(kBlue, 3));
            p.drawLine(7, 13, 14, 4);
            p.setPen(QPen(kInk, 1));
            p.drawPoint(6, 14);
        },
        [](QPainter& p) { Letters(p, QStringLiteral("Ab"), kInk); },  // 1 the texts themselves
        [](QPainter& p) { Cycle(p, kGreen); },                        // 2 reuse on
        [](QPainter& p) {  // 3 export: out of the page
            Page(p, 1, 7);
            Arrow(p, 6, 15, 8, kBlue);
        },
        [](QPainter& p) {  // 4 import: into the page
            Page(p, 8, 7);
            Arrow(p, 0, 10, 8, kGreen);
        },
        [](QPainter& p) {  // 5 setup: a globe
            p.setPen(QPen(kBlue, 1));
            p.setBrush(QColor(200, 225, 255));
            p.drawEllipse(QRect(1, 1, 13, 13));
            p.drawEllipse(QRect(5, 1, 5, 13));
            p.drawLine(1, 7, 14, 7);
        },
        [](QPainter& p) {  // 6 cross reference: two pages joined
            Page(p, 0, 6);
            Page(p, 9, 6);
            p.setPen(QPen(kRed, 2));
            p.drawLine(4, 8, 11, 8);
        },
        [](QPainter& p) { Letters(p, QStringLiteral("#1"), kBlue); },  // 7 the index numbers
        [](QPainter& p) {  // 8 reuse off: the cycle struck out
            Cycle(p, kGrey);
            p.setPen(QPen(kRed, 2));
            p.drawLine(2, 14, 14, 2);
        },
    };
    return drawings;
}

} // namespace

QIcon LanguageBarImage(int image)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    if (image >= 0 && image < kLanguageBarImageCount) {
        QPainter painter(&pixmap);
        Drawings()[std::size_t(image)](painter);
    }
    return QIcon(pixmap);
}
