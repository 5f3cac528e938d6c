/*
 * Draws each list line as tabbed text with a colour swatch at its right end. The list keeps the
 * scheme pointer and the tab stops in pixels, and the delegate reads both while painting, so a
 * setter only has to repaint the viewport. The entry number under Qt::UserRole ties a line to its
 * scheme colour, whatever row sorting gives it.
 */
#include "uikit/CColorFieldListBox.h"

#include "model/DColorScheme.h"
#include "uikit/TerminalPalette.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <algorithm>

class ColorFieldDelegate final : public QStyledItemDelegate
{
public:
    explicit ColorFieldDelegate(CColorFieldListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), option.fontMetrics.height() + option.fontMetrics.leading()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& colours = option.palette;
        // Lines are as wide as the list; the swatch stays inside the visible part beside a scroll bar.
        QRect item = option.rect;
        item.setRight(std::min(item.right(), m_list.viewport()->width() - 1));
        const int square = item.height() + 2;
        const QRect textRect = item.adjusted(0, 0, -square, 0);
        painter->fillRect(textRect, colours.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QTextOption layout;
        QList<QTextOption::Tab> tabs;
        for (int stop : m_list.m_tabStops)
            tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
        layout.setTabs(tabs);
        painter->drawText(textRect, index.data().toString(), layout);
        if (const DColorScheme* scheme = m_list.m_scheme) {
            const QRect swatch(item.right() - square + 2, item.top() + 1, square - 2, item.height() - 2);
            const int colour = int(scheme->GetColor(std::size_t(index.data(Qt::UserRole).toInt())));
            painter->drawImage(swatch, PaletteImage(1, 1, &colour));
            painter->setPen(Qt::black);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        }
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(colours.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(item.adjusted(0, 0, -1, -1));
        }
    }

private:
    CColorFieldListBox& m_list;
};

CColorFieldListBox::CColorFieldListBox(QWidget* parent) : QListWidget(parent)
{
    // The view does not take ownership of a delegate; this one is freed as a child of the list.
    setItemDelegate(new ColorFieldDelegate(*this));
    setSortingEnabled(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CColorFieldListBox::SetColorScheme(const DColorScheme* scheme)
{
    m_scheme = scheme;
    viewport()->update();
}

void CColorFieldListBox::SetTabStops(const std::vector<int>& dialogUnits)
{
    const int averageWidth = fontMetrics().averageCharWidth();
    m_tabStops.clear();
    // With an average width of 8, a stop at 40 units lands at 40 * 8 / 4 = 80 pixels. The result
    // holds for the font at the time of the call, so a new font needs the stops set again.
    for (int units : dialogUnits)
        m_tabStops.push_back(units * averageWidth / 4);
    viewport()->update();
}

QListWidgetItem* CColorFieldListBox::AddEntry(const QString& text, int entry)
{
    // Text and entry number are set before the item joins the list, which then owns it and puts it
    // in its sorted place.
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, entry);
    addItem(item);
    return item;
}
