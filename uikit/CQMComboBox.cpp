/*
 * Widens the popup's view to the longest item text at each opening, so later changes of items or
 * font are picked up.
 */
#include "uikit/CQMComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr int kEdge = 2;  // the width of a sunken edge

} // namespace

int CQMComboBox::DroppedWidth() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    // A widest text of 80 gives 80 + 4 + 2 = 86.
    return widest + 2 * kEdge + 2;
}

void CQMComboBox::showPopup()
{
    view()->setMinimumWidth(DroppedWidth());
    QComboBox::showPopup();
}
