/*
 * Finds the host page and the sheet by walking up the widget parents at each call, so nothing is
 * cached and a dialog outside a sheet simply does less. Data moves between controls and variables
 * through one DataExchange per call, and a range refusal is kept in a member beside the exchange's
 * own failure state. The focus code steps through the dialog's tab chain and hands over to the
 * sheet's buttons at its ends. The first show or hide event arms the marking of edits.
 */
#include "uikit/CTabCtrlDialogGeneral.h"

#include "core/StringTable.h"
#include "core/Validation.h"
#include "platform/UserInteraction.h"
#include "uikit/CPropertySheetGeneral.h"
#include "uikit/DataExchange.h"
#include "uikit/WidgetKinds.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

namespace {

constexpr unsigned kStringIntegerRange = 29300;

// The search starts at the parent, so the widget itself is never the answer; the nearest match
// wins and a null widget gives null.
template <class Window>
Window* Ancestor(const QWidget* widget)
{
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent; parent = parent->parentWidget())
        if (auto* found = qobject_cast<Window*>(parent))
            return found;
    return nullptr;
}

bool TakesTabFocus(const QWidget& widget)
{
    // A widget with a focus proxy is left out because focus set on it would land on the proxy.
    return (widget.focusPolicy() & Qt::TabFocus) && widget.isEnabled() && !widget.focusProxy();
}

} // namespace

CTabCtrlDialogGeneral::CTabCtrlDialogGeneral(int templateId, QWidget* parent)
    : QWidget(parent), m_templateId(templateId)
{
}

CPropertyPageGeneral* CTabCtrlDialogGeneral::GetHostPage() const
{
    return Ancestor<CPropertyPageGeneral>(this);
}

CPropertySheetGeneral* CTabCtrlDialogGeneral::GetSheet() const
{
    CPropertyPageGeneral* page = GetHostPage();
    return page ? page->GetSheet() : nullptr;
}

void CTabCtrlDialogGeneral::SetModified(bool modified)
{
    if (CPropertyPageGeneral* page = GetHostPage())
        page->SetModified(modified);
}

void CTabCtrlDialogGeneral::MarkEdited()
{
    // Changes reported before the first show or hide event, such as controls being filled, are
    // dropped here.
    if (m_initialised)
        SetModified(true);
}

void CTabCtrlDialogGeneral::OnCancel()
{
    CPropertySheetGeneral* sheet = GetSheet();
    if (!sheet)
        return;
    auto* buttons = sheet->findChild<QDialogButtonBox*>();
    // Clicking the real button runs whatever is connected to it; reject() serves a sheet without a
    // button box or without a Cancel button in it.
    if (QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr)
        cancel->click();
    else
        sheet->reject();
}

std::vector<QWidget*> CTabCtrlDialogGeneral::TabChain(const QWidget& window)
{
    std::vector<QWidget*> chain;
    // Qt's focus chain is a ring through the whole top-level window, so the walk ends on coming
    // back to the start, and widgets outside this window must be filtered out. isVisibleTo also
    // accepts controls whose window is itself hidden at the moment.
    for (QWidget* widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain())
        if (window.isAncestorOf(widget) && TakesTabFocus(*widget) && widget->isVisibleTo(&window))
            chain.push_back(widget);
    return chain;
}

bool CTabCtrlDialogGeneral::UpdateData(bool saving)
{
    // Cleared for each exchange, or one refusal would block all later ones.
    m_refused = false;
    DataExchange exchange(saving);
    DoDataExchange(exchange);
    return !exchange.Failed() && !m_refused;
}

bool CTabCtrlDialogGeneral::SaveForCheck()
{
    m_tellRefusals = false;
    const bool saved = UpdateData(true);
    // Restored before returning, so that a later plain UpdateData shows its refusals at once
    // again.
    m_tellRefusals = true;
    return saved;
}

void CTabCtrlDialogGeneral::ExchangeRange(DataExchange& dx, QWidget* control, std::uint32_t& value,
                                          std::uint32_t min, std::uint32_t max)
{
    // After a refusal the remaining range fields are skipped, so the first bad control keeps the
    // focus and its message.
    if (m_refused || dx.Failed())
        return;
    dx.Text(control, value);
    // Only saving checks the range: with limits 1 and 10, a loaded 11 is just shown, while a saved
    // 11 is refused. The check follows the transfer, so the variable already holds the refused
    // number.
    if (!dx.IsSaving() || dx.Failed() || (value >= min && value <= max))
        return;
    m_refused = true;
    char text[128];
    std::snprintf(text, sizeof text, LoadResFormat(kStringIntegerRange).c_str(), int(min), int(max));
    if (m_tellRefusals)
        ShowMessage(text, {}, MessageIcon::Exclamation);
    else
        SetPendingMessage(text);
    control->setFocus();
    SelectAllText(control);
}

QPushButton* CTabCtrlDialogGeneral::SheetOkButton() const
{
    CPropertySheetGeneral* sheet = GetSheet();
    auto* buttons = sheet ? sheet->findChild<QDialogButtonBox*>() : nullptr;
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

bool CTabCtrlDialogGeneral::focusNextPrevChild(bool next)
{
    const std::vector<QWidget*> chain = TabChain(*this);
    const QWidget* focus = QApplication::focusWidget();
    int at = -1;
    // The focus may sit in an inner part of a control, such as the line edit of an editable combo
    // box, so an ancestor of the focused widget counts as the position.
    for (int i = 0; i < int(chain.size()); ++i)
        if (chain[i] == focus || chain[i]->isAncestorOf(focus))
            at = i;
    if (chain.empty() || at < 0)
        return QWidget::focusNextPrevChild(next);
    // With three controls, Tab on the last gives 3 and Shift+Tab on the first gives -1; both fall
    // outside the chain and leave the dialog.
    const int to = next ? at + 1 : at - 1;
    if (to >= 0 && to < int(chain.size())) {
        chain[std::size_t(to)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // At an end the focus leaves the tab page: forward to OK, backward to what precedes OK.
    QPushButton* ok = SheetOkButton();
    if (!ok)
        return QWidget::focusNextPrevChild(next);
    QWidget* target = ok;
    if (!next) {
        target = nullptr;
        // Walks the ring backward from OK and passes over this dialog's own controls, which would
        // otherwise catch the focus again.
        for (QWidget* widget = ok->previousInFocusChain(); widget && widget != ok;
             widget = widget->previousInFocusChain())
            if (TakesTabFocus(*widget) && widget->isVisible() && !isAncestorOf(widget)) {
                target = widget;
                break;
            }
        if (!target)
            return QWidget::focusNextPrevChild(next);
    }
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void CTabCtrlDialogGeneral::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier))
        if (CPropertySheetGeneral* sheet = GetSheet())
            if (auto* pages = sheet->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // The sheet's pages switch, not the tabs of the control this page sits in.
                QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
                QApplication::sendEvent(pages, &copy);
                // Returning without the base call leaves the event accepted, so it does not travel
                // on to the surrounding tab control.
                return;
            }
    QWidget::keyPressEvent(event);
}

void CTabCtrlDialogGeneral::showEvent(QShowEvent* event)
{
    // Set before the hook runs, so an OnShowPage override that calls MarkEdited already marks the
    // sheet.
    m_initialised = true;
    OnShowPage(true);
    QWidget::showEvent(event);
}

void CTabCtrlDialogGeneral::hideEvent(QHideEvent* event)
{
    m_initialised = true;
    OnShowPage(false);
    QWidget::hideEvent(event);
}
