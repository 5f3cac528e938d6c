/*
 * Keeps a list of places and rebuilds the grid from it after each change. SetButtons creates the
 * places, PlaceControl fills empty ones and SetColumns marks where rows end. SetButtons has to
 * come first, since it discards the placed controls and the wrap marks.
 */
#include "uikit/CPaletteBar.h"

#include <QGridLayout>
#include <QToolButton>

CPaletteBar::CPaletteBar(const QString& title, int barId, QWidget* parent)
    : QDockWidget(title, parent), m_barId(barId)
{
    setObjectName(QStringLiteral("Palette%1").arg(barId));
    m_body = new QWidget(this);
    m_grid = new QGridLayout(m_body);
    m_grid->setContentsMargins(5, 5, 5, 5);
    m_grid->setSpacing(1);
    setWidget(m_body);
}

void CPaletteBar::SetButtons(std::span<const int> commands, const std::function<QAction*(int)>& actionOf)
{
    // Controls added by PlaceControl are deleted too, so pointers to them do not outlive this
    // call.
    for (Item& item : m_items)
        delete item.widget;
    m_items.clear();
    for (int id : commands) {
        Item item;
        // An id without an action leaves an empty place, just as 0 does, so later positions do not
        // shift.
        if (QAction* action = id != 0 ? actionOf(id) : nullptr) {
            auto* button = new QToolButton(m_body);
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            button->setIconSize(QSize(16, 16));
            item.widget = button;
        }
        m_items.push_back(item);
    }
    Relayout();
}

bool CPaletteBar::PlaceControl(int position, QWidget* control)
{
    if (position < 0 || position >= GetItemCount() || m_items[position].widget)
        return false;
    control->setParent(m_body);
    m_items[position].widget = control;
    m_items[position].isControl = true;
    Relayout();
    return true;
}

void CPaletteBar::SetColumns(int columns)
{
    m_columns = columns;
    // With 3 columns, positions 2, 5 and 8 are marked; with 0 none are.
    for (int i = 0; i < GetItemCount(); ++i)
        m_items[i].wrapped = columns > 0 && (i + 1) % columns == 0;
    Relayout();
}

bool CPaletteBar::IsWrapped(int position) const
{
    return position >= 0 && position < GetItemCount() && m_items[position].wrapped;
}

QWidget* CPaletteBar::ItemWidget(int position) const
{
    return position >= 0 && position < GetItemCount() ? m_items[position].widget : nullptr;
}

void CPaletteBar::Relayout()
{
    // Deletes only the layout items; the widgets stay alive and are added again below.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    const int span = std::max(m_columns, 1);
    int row = 0;
    int column = 0;
    for (const Item& item : m_items) {
        if (item.isControl) {
            // A control takes a row of its own across the palette.
            if (column > 0)
                ++row;
            m_grid->addWidget(item.widget, row++, 0, 1, span);
            column = 0;
            continue;
        }
        if (item.widget)
            m_grid->addWidget(item.widget, row, column++);
        // Empty places take no cell, so a wrap mark can come before the row is full. Right after a
        // control the column is 0, and the check avoids a blank row.
        if ((item.wrapped && column > 0) || column >= span) {
            ++row;
            column = 0;
        }
    }
    adjustSize();
}
