#include "uikit/ScreenFit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace {

// Pixels kept free right of and below the controls of a form placed by position.
constexpr int kFormMargin = 8;
// More rounds than any form has labels: each round widens one label for good.
constexpr int kMaxWidenRounds = 200;

// Whether a single '&' marks a mnemonic ("&&" is a literal '&').
bool HasMnemonic(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i)
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1].isLetterOrNumber())
                return true;
            ++i;
        }
    return false;
}

QString WithoutMnemonics(const QString& text)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain.append(text[i]);
    }
    return plain;
}

bool IsPlainTextLabel(const QLabel& label)
{
    return !label.text().isEmpty() && !label.wordWrap() && label.textFormat() != Qt::RichText &&
           !Qt::mightBeRichText(label.text()) && !label.text().contains(QLatin1Char('\n'));
}

// The width the label needs to show its whole text, its frame and margins included.
int NeededWidth(const QLabel& label)
{
    QString shown = label.buddy() ? WithoutMnemonics(label.text()) : label.text();
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return label.fontMetrics().horizontalAdvance(shown) + label.width() - label.contentsRect().width();
}

// How much wider a control must be to show its whole text: a plain label, or a check box or radio
// button with its mark; 0 for one that fits and for other controls.
int MissingWidth(const QWidget& control)
{
    if (auto* label = qobject_cast<const QLabel*>(&control); label && IsPlainTextLabel(*label))
        return std::max(0, NeededWidth(*label) - label->width());
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control))
        return std::max(0, control.sizeHint().width() - control.width());
    return 0;
}

// The next control after the label in the focus order, inside window.
QWidget* NextControl(QWidget& window, QLabel& label)
{
    // The chain is a ring through the window: the window itself ends the part after the label.
    QWidget* next = label.nextInFocusChain();
    for (int guard = 0; next && next != &label && next != &window && guard < 10000;
         ++guard, next = next->nextInFocusChain())
        if (window.isAncestorOf(next) && next->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(next))
            return next;
    return nullptr;
}

std::vector<QWidget*> PlacedChildren(QWidget& container)
{
    std::vector<QWidget*> children;
    for (QObject* object : container.children())
        if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow())
            children.push_back(child);
    return children;
}

// Makes room of width at x in a container placed by position: what starts at or right of x moves
// right, what reaches over x grows.
void InsertSpace(QWidget& container, int x, int width, const QWidget* except)
{
    for (QWidget* child : PlacedChildren(container)) {
        if (child == except)
            continue;
        QRect rect = child->geometry();
        if (rect.left() >= x)
            rect.translate(width, 0);
        else if (rect.right() >= x)
            rect.setWidth(rect.width() + width);
        else
            continue;
        child->setGeometry(rect);
    }
    container.resize(container.width() + width, container.height());
}

// Widens the cut labels of a container placed by position and of the containers in it; answers how
// much wider the container became.
int WidenIn(QWidget& container)
{
    if (container.layout())
        return 0;
    const int before = container.width();
    for (QWidget* child : PlacedChildren(container)) {
        if (qobject_cast<QLabel*>(child) || child->children().isEmpty())
            continue;
        const int oldRight = child->geometry().right();
        if (const int grown = WidenIn(*child); grown > 0)
            InsertSpace(container, oldRight + 1, grown, child);
    }
    for (int round = 0; round < kMaxWidenRounds; ++round) {
        QWidget* cut = nullptr;
        for (QWidget* child : PlacedChildren(container))
            if (MissingWidth(*child) > 0 && (!cut || child->x() < cut->x()))
                cut = child;
        if (!cut)
            break;
        const int missing = MissingWidth(*cut);
        const int oldRight = cut->geometry().right();
        cut->resize(cut->width() + missing, cut->height());
        InsertSpace(container, oldRight + 1, missing, cut);
    }
    return container.width() - before;
}

} // namespace

QRect WorkArea(const QWidget* widget)
{
    QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect KeptInside(QRect rect, const QRect& area)
{
    if (area.isEmpty())
        return rect;
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
    return rect;
}

void KeepOnScreen(QWidget& window)
{
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QRect frame = window.frameGeometry();
    const QRect inside = KeptInside(frame, WorkArea(&window));
    if (inside == frame)
        return;
    if (inside.size() != frame.size())
        window.resize(window.size() - (frame.size() - inside.size()));
    window.move(window.pos() + (inside.topLeft() - frame.topLeft()));
}

void MoveClearOf(QWidget& window, const std::vector<QRect>& kept)
{
    const QRect frame = window.frameGeometry();
    const auto covers = [&kept](const QRect& place) {
        return std::any_of(kept.begin(), kept.end(), [&place](const QRect& r) { return r.intersects(place); });
    };
    if (!covers(frame))
        return;
    constexpr int kGap = 5;
    const QRect area = WorkArea(&window);
    const auto distance = [&frame](const QRect& place) { return (place.topLeft() - frame.topLeft()).manhattanLength(); };
    // What a tried place covers joins what the window must clear, so a row of buttons is cleared whole.
    QRect around;
    for (const QRect& r : kept)
        if (r.intersects(frame))
            around |= r;
    for (std::size_t round = 0; round <= kept.size(); ++round) {
        const QRect places[] = {
            frame.translated(around.left() - kGap - frame.right() - 1, 0),
            frame.translated(around.right() + kGap + 1 - frame.left(), 0),
            frame.translated(0, around.top() - kGap - frame.bottom() - 1),
            frame.translated(0, around.bottom() + kGap + 1 - frame.top()),
        };
        std::optional<QRect> best;
        QRect grown = around;
        for (const QRect& place : places) {
            const QRect inside = KeptInside(place, area);
            if (inside.size() != frame.size())
                continue;
            if (!covers(inside)) {
                if (!best || distance(inside) < distance(*best))
                    best = inside;
                continue;
            }
            for (const QRect& r : kept)
                if (r.intersects(inside))
                    grown |= r;
        }
        if (best) {
            window.move(window.pos() + (best->topLeft() - frame.topLeft()));
            return;
        }
        if (grown == around)
            return;
        around = grown;
    }
}

void KeepInMdiArea(QMdiSubWindow& frame)
{
    QMdiArea* area = frame.mdiArea();
    if (!area || frame.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        return;
    const QRect inside = KeptInside(frame.geometry(), area->viewport()->rect());
    if (inside != frame.geometry())
        frame.setGeometry(inside);
}

void ApplyLabelMnemonics(QWidget& window)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() || label->textFormat() == Qt::RichText || !HasMnemonic(label->text()))
            continue;
        if (QWidget* control = NextControl(window, *label))
            label->setBuddy(control);
        else
            label->setText(WithoutMnemonics(label->text()));
    }
}

void WidenCutLabels(QWidget& form)
{
    WidenIn(form);
}

void GrowToContents(QWidget& form)
{
    QSize wanted = form.size();
    if (QLayout* layout = form.layout()) {
        layout->activate();
        wanted = wanted.expandedTo(layout->sizeHint());
    } else {
        const QRect contents = form.childrenRect();
        if (!contents.isEmpty())
            wanted = wanted.expandedTo(QSize(contents.right() + 1 + kFormMargin, contents.bottom() + 1 + kFormMargin));
    }
    if (wanted != form.size())
        form.resize(wanted);
}

void CascadeChildFrames(QMdiArea& area)
{
    QMdiSubWindow* active = area.activeSubWindow();
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::ActivationHistoryOrder))
        if (window->isVisible() && !window->isMinimized() && window != active)
            windows.push_back(window);
    if (active && active->isVisible() && !active->isMinimized())
        windows.push_back(active);
    if (windows.empty())
        return;
    const QRect viewport = area.viewport()->rect();
    const QSize smallest = viewport.size() * 2 / 3;
    const int step = area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) + 4;
    int place = 0;
    for (QMdiSubWindow* window : windows) {
        QPoint at(place * step, place * step);
        if (at.x() + smallest.width() > viewport.width() || at.y() + smallest.height() > viewport.height()) {
            place = 0;
            at = QPoint(0, 0);
        }
        if (window->isMaximized())
            window->showNormal();
        const QSize size = window->size().expandedTo(smallest).boundedTo(viewport.size() - QSize(at.x(), at.y()));
        window->setGeometry(QRect(at, size));
        window->raise();
        ++place;
    }
    if (active)
        area.setActiveSubWindow(active);
}

bool ScreenFitFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A window that grows after it showed (a floating palette laid out late) is kept inside too.
    const bool grewWhileShown = event->type() == QEvent::Resize && watched->isWidgetType() &&
                                static_cast<QWidget*>(watched)->isVisible();
    if ((event->type() == QEvent::Show || grewWhileShown) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(widget)) {
            ApplyLabelMnemonics(*frame);
            KeepInMdiArea(*frame);
        } else if (widget->isWindow() && !(widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip)) {
            ApplyLabelMnemonics(*widget);
            KeepOnScreen(*widget);
        }
    }
    return QObject::eventFilter(watched, event);
}
