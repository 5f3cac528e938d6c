/*
 * Wraps the top tool bars into rows by setting and removing the main window's tool bar breaks. An
 * event filter on the window and on its bars calls Arrange when the width or a bar's visibility
 * changes; Arrange rebuilds the breaks from the bars' current positions.
 */
#include "app/ToolBarRows.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>
#include <utility>

ToolBarRows::ToolBarRows(QMainWindow& window, std::vector<QToolBar*> bars)
    : QObject(&window), m_window(window), m_bars(std::move(bars))
{
    m_window.installEventFilter(this);
    for (QToolBar* bar : m_bars)
        bar->installEventFilter(this);
}

void ToolBarRows::Arrange()
{
    const int width = m_window.width();
    // Noted before the breaks change, so a resize event at the same width doesn't start another
    // round from the filter.
    m_arrangedWidth = width;
    // The room a row has: the window less the margins of the tool bar area.
    const QMargins margins = m_window.layout() ? m_window.layout()->contentsMargins() : QMargins();
    const int room = width - margins.left() - margins.right();
    // The bars in the order they stand now, row by row, so that bars the user moved keep their order.
    std::vector<QToolBar*> bars = m_bars;
    // Compares y first, then x. Bars at equal positions, such as those not laid out yet, keep the
    // order of m_bars.
    std::stable_sort(bars.begin(), bars.end(), [](const QToolBar* a, const QToolBar* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    int used = 0;
    for (QToolBar* bar : bars) {
        if (m_window.toolBarArea(bar) != Qt::TopToolBarArea || bar->isFloating())
            continue;
        // Old breaks go first, also those of hidden bars, so that rows can join again when the
        // window grows.
        if (m_window.toolBarBreak(bar))
            m_window.removeToolBarBreak(bar);
        if (bar->isHidden())
            continue;
        const int barWidth = bar->sizeHint().width();
        // With a room of 500 and three bars of 200, the third would reach 600 and starts a new
        // row. The test for used > 0 spares a bar wider than the room a break when it is already
        // first.
        if (used > 0 && used + barWidth > room) {
            m_window.insertToolBarBreak(bar);
            used = 0;
        }
        used += barWidth;
    }
}

bool ToolBarRows::eventFilter(QObject* watched, QEvent* event)
{
    const bool windowWidthChanged =
        watched == &m_window && event->type() == QEvent::Resize && m_window.width() != m_arrangedWidth;
    // These events tell of a bar's own change; showing or hiding the whole window doesn't send
    // them to the bars.
    const bool barShownOrHidden = watched != &m_window &&
                                  (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent);
    if (windowWidthChanged || barShownOrHidden)
        Arrange();
    return QObject::eventFilter(watched, event);
}
