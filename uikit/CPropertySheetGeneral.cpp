/*
 * Runs a tabbed settings dialog whose pages exchange values in two ways: through their own
 * DoDataExchange and through the binding list that the sheet numbers for all pages. A page is
 * filled when it becomes active and stored when it is left. Apply and OK both leave the active
 * page, validate, clear the pages' modified flags and call Store; OK then closes the sheet, while
 * Apply keeps it open and reports the object's change in size to its parent. m_switching and
 * m_initialised hold back the tab-change handler while the sheet itself moves between tabs during
 * opening or goes back to a refused page.
 */
#include "uikit/CPropertySheetGeneral.h"

#include "core/DBase.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DTxObject.h"
#include "model/DGrObject.h"
#include "model/GraphObjectEditor.h"
#include "uikit/CTabCtrlDialogGeneral.h"
#include "uikit/DataExchange.h"
#include "uikit/FrameworkHost.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/ModificationTracker.h"
#include "uikit/QtText.h"
#include "uikit/ScreenFit.h"
#include "uikit/ValidationReport.h"
#include "uikit/WidgetKinds.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// SetCaptionMark cuts two characters to remove this mark, so its length must stay in step with
// that.
constexpr QStringView kModifiedMark = u" *";
constexpr unsigned kStringSheetOk = 21188;
constexpr unsigned kStringSheetCancel = 21189;
constexpr unsigned kStringSheetApply = 21190;

// A page in a frame that scrolls once the page is taller than the sheet may grow on its screen, so
// that the sheet with its tabs and buttons stays within three quarters of the screen's height.
class PageFrame final : public QScrollArea
{
public:
    PageFrame(CPropertyPageGeneral& page, std::function<int()> mostHeight)
        : m_mostHeight(std::move(mostHeight))
    {
        setFrameShape(QFrame::NoFrame);
        // Tab goes from the tab bar straight to the page's first control.
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(&page);
        // A page makes its controls when first shown: the frame's size follows.
        page.installEventFilter(this);
    }

    // The cast relies on the constructor having set a CPropertyPageGeneral as the scrolled widget.
    CPropertyPageGeneral* Page() const { return static_cast<CPropertyPageGeneral*>(widget()); }

    QSize sizeHint() const override { return Fitted(); }
    QSize minimumSizeHint() const override { return Fitted(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A layout request means the page's size wishes may have changed; updateGeometry makes the
        // sheet's layout ask sizeHint again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QSize Fitted() const
    {
        const QWidget& page = *widget();
        // A page without a layout has no valid size hint, so its actual size counts instead.
        QSize size = page.sizeHint().isValid() ? page.sizeHint() : page.size();
        size = size.expandedTo(page.minimumSize()).expandedTo(page.minimumSizeHint());
        const int most = m_mostHeight();
        if (size.height() <= most)
            return size;
        // The scroll bar's width is added because horizontal scrolling is off and the bar would
        // otherwise take room from the controls.
        return {size.width() + verticalScrollBar()->sizeHint().width(), most};
    }

    std::function<int()> m_mostHeight;
};

// The sheet's bindings that belong to one page, numbered from 0.
class PageBindings final : public BindingSource
{
public:
    PageBindings(CPropertySheetGeneral& sheet, const QWidget* page) : m_sheet(sheet), m_page(page) {}

    bool GetBinding(int index, ControlBinding& binding) override
    {
        const int sheetIndex = SheetIndex(index);
        return sheetIndex >= 0 && m_sheet.GetBinding(sheetIndex, binding);
    }
    bool IsDuplicateName(int index, const ControlBinding& binding) override
    {
        return m_sheet.IsDuplicateName(SheetIndex(index), binding);
    }

private:
    int SheetIndex(int pageIndex)
    {
        // If the sheet's bindings belong to pages A, B, A, then index 1 of page A is sheet index
        // 2. The countdown runs only for bindings of this page, as the && stops before it for
        // others. Past the page's last binding the result is -1, which GetBinding turns into false
        // and so ends a caller's loop.
        ControlBinding binding;
        for (int i = 0; m_sheet.GetBinding(i, binding); ++i)
            if (binding.BelongsTo(m_page) && pageIndex-- == 0)
                return i;
        return -1;
    }

    CPropertySheetGeneral& m_sheet;
    const QWidget* m_page;
};

void SetCaptionMark(QWidget& window, bool modified)
{
    // The old mark is removed before a new one is added, so repeated calls never stack marks.
    QString caption = window.windowTitle();
    if (caption.endsWith(kModifiedMark))
        caption.chop(2);
    if (modified)
        caption += kModifiedMark;
    window.setWindowTitle(caption);
}

} // namespace

// ---- the page ----

CPropertyPageGeneral::CPropertyPageGeneral(const QString& title, QWidget* parent)
    : QWidget(parent), m_tracker(new ModificationTracker(*this, [this] {
          // Changes reported while tracking is off, as during the refill in OnSetActive, do not
          // mark the page.
          if (m_tracking)
              SetModified(true);
      }))
{
    setWindowTitle(title);
}

CPropertyPageGeneral::~CPropertyPageGeneral() = default;

void CPropertyPageGeneral::SetModified(bool modified)
{
    // Setting the flag passes on to the sheet, but clearing it does not: other pages may still
    // hold changes, so Apply stays enabled while the sheet is modified.
    m_modified = modified;
    if (m_sheet) {
        if (modified)
            m_sheet->SetModified(true);
        if (QPushButton* apply = m_sheet->GetApplyButton())
            apply->setEnabled(modified || m_sheet->IsModified());
    }
}

// Checks the bindings of the page passed in, which need not be this one. A page not yet added to a
// sheet has no bindings and counts as valid.
bool CPropertyPageGeneral::AreBindingsValid(ControlBinding& failing, CPropertyPageGeneral* page)
{
    if (!m_sheet)
        return true;
    PageBindings bindings(*m_sheet, page);
    return ::AreBindingsValid(bindings, failing, DisabledControls::Skip);
}

void CPropertyPageGeneral::LimitTexts(CPropertyPageGeneral* page)
{
    if (!m_sheet)
        return;
    PageBindings bindings(*m_sheet, page);
    ::LimitTexts(bindings);
    m_sheet->PreparePage(page);
}

void CPropertyPageGeneral::ControlsToData(CPropertyPageGeneral* page)
{
    if (!m_sheet)
        return;
    PageBindings bindings(*m_sheet, page);
    StoreChanged(bindings);
}

void CPropertyPageGeneral::DataToControls(CPropertyPageGeneral* page)
{
    if (!m_sheet)
        return;
    PageBindings bindings(*m_sheet, page);
    LoadAll(bindings);
}

// An override that returns false can name the failing page and control in the result;
// ValidatePages goes to that page and calls its FocusResult.
bool CPropertyPageGeneral::Validate(CPropertySheetGeneral&, PageValidationResult&)
{
    return true;
}

void CPropertyPageGeneral::FocusResult(const PageValidationResult& result)
{
    if (result.control) {
        result.control->setFocus();
        SelectAllText(result.control);
    }
}

void CPropertyPageGeneral::DoDataExchange(DataExchange&) {}
// The default loads the page's bindings, so an override that still wants them loaded has to call
// DataToControls itself or go through this one.
void CPropertyPageGeneral::PreInitDialog() { DataToControls(this); }
void CPropertyPageGeneral::OnPostInit() {}
void CPropertyPageGeneral::BeforeStore() {}

bool CPropertyPageGeneral::UpdateData(bool saving)
{
    DataExchange exchange(saving);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

void CPropertyPageGeneral::OnInitDialog()
{
    // Set before the hooks run, so OnSetActive calls this only once per page.
    m_created = true;
    PreInitDialog();
    UpdateData(false);
    OnPostInit();
    // After the steps that build and fill controls: a page may make its controls on first showing.
    m_tracker->Attach();
    m_tracking = true;
}

bool CPropertyPageGeneral::OnApply()
{
    // A false result makes LeaveActivePage stop before anything further is stored.
    return UpdateData(true);
}

void CPropertyPageGeneral::OnOK()
{
    UpdateData(true);
}

void CPropertyPageGeneral::OnCancel()
{
    if (m_sheet)
        m_sheet->OnPageCancel();
}

void CPropertyPageGeneral::OnSetActive()
{
    if (!m_created)
        OnInitDialog();
    if (m_sheet)
        m_sheet->PreparePage(this);
    // Refilling the controls is not an edit by the user. The earlier value is put back afterwards
    // rather than simply set to true.
    const bool tracking = std::exchange(m_tracking, false);
    UpdateData(false);
    m_tracking = tracking;
}

bool CPropertyPageGeneral::OnKillActive()
{
    // Exchange comes first: when a value fails, neither BeforeStore nor the bindings run and the
    // page stays active.
    if (!UpdateData(true))
        return false;
    // The last chance for a page to adjust its data before the bindings are stored.
    BeforeStore();
    ControlsToData(this);
    return true;
}

// ---- the sheet ----

CPropertySheetGeneral::CPropertySheetGeneral(unsigned captionId, DBase* object, QWidget* parent, int firstPage)
    : QDialog(parent), m_object(object), m_tabs(new QTabWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this)),
      m_applyButton(m_buttons->button(QDialogButtonBox::Apply)), m_firstPage(firstPage)
{
    setWindowTitle(ToQt(LoadResString(captionId)));
    auto* layout = new QVBoxLayout(this);
    // Pages get their controls when first shown: the sheet grows to hold each one.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
    m_buttons->button(QDialogButtonBox::Ok)->setText(ToQt(LoadResString(kStringSheetOk)));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(ToQt(LoadResString(kStringSheetCancel)));
    m_applyButton->setText(ToQt(LoadResString(kStringSheetApply)));
    m_applyButton->setEnabled(false);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CPropertySheetGeneral::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CPropertySheetGeneral::reject);
    // Apply needs its own connection, as the button box signals accepted and rejected only for
    // buttons of those roles.
    connect(m_applyButton, &QPushButton::clicked, this, &CPropertySheetGeneral::OnApplyNow);
    // Adding the first tab already emits this signal; the handler ignores it until the sheet is
    // initialised.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPropertySheetGeneral::OnCurrentChanged);
    // Remembers the size on opening as the starting point from which Apply works out the
    // difference for the parent.
    if (m_object)
        m_countedSize = m_object->GetSize();
}

CPropertySheetGeneral::~CPropertySheetGeneral()
{
    // Covers a sheet destroyed without passing through done().
    RestorePalettes();
}

void CPropertySheetGeneral::AddPage(CPropertyPageGeneral* page)
{
    page->m_sheet = this;
    // The tab's text is the page's window title at this moment. The height limit is passed as a
    // function because it depends on the sheet's state and screen when the layout asks.
    m_tabs->addTab(new PageFrame(*page, [this] { return MostPageHeight(); }), page->windowTitle());
}

int CPropertySheetGeneral::MostPageHeight() const
{
    // What the window's frame, the tabs with their pane, the buttons and the margins take of the
    // sheet's share.
    constexpr int kPaneMargins = 8;
    const QMargins margins = layout()->contentsMargins();
    const int around = frameGeometry().height() - geometry().height() + m_tabs->tabBar()->sizeHint().height() +
                       m_buttons->sizeHint().height() + margins.top() + margins.bottom() + layout()->spacing() +
                       2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + kPaneMargins;
    // With a work area 1000 high and 150 taken by the surroundings, a page gets 750 - 150 = 600.
    // On a very low screen the difference could become tiny or negative, so at least the
    // surroundings' own height is given.
    return std::max(around, WorkArea(this).height() * 3 / 4 - around);
}

int CPropertySheetGeneral::GetPageCount() const
{
    return m_tabs->count();
}

CPropertyPageGeneral* CPropertySheetGeneral::GetPage(int index) const
{
    // An index out of range, such as -1 without a current tab, yields null. The cast relies on
    // tabs being added through AddPage.
    auto* frame = static_cast<PageFrame*>(m_tabs->widget(index));
    return frame ? frame->Page() : nullptr;
}

CPropertyPageGeneral* CPropertySheetGeneral::GetActivePage() const
{
    return GetPage(m_tabs->currentIndex());
}

void CPropertySheetGeneral::SetActivePage(CPropertyPageGeneral* page)
{
    // The switch goes through OnCurrentChanged, so the page being left can refuse it and stay
    // active. A page not in the sheet changes nothing.
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i) == page)
            m_tabs->setCurrentIndex(i);
}

bool CPropertySheetGeneral::GetBinding(int, ControlBinding&)
{
    // Without an override there are no bindings. An override has to return false past its last
    // index, since the loops over bindings end on that.
    return false;
}

void CPropertySheetGeneral::SetModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    SetCaptionMark(*this, modified);
}

void CPropertySheetGeneral::setVisible(bool visible)
{
    // Done on first showing rather than in the constructor, where virtual calls would not reach a
    // derived sheet's overrides and no pages exist yet.
    if (visible && !m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CPropertySheetGeneral::OnInitDialog()
{
    Host().HideFloatingPalettes();
    m_palettesHidden = true;
    PreInitDialog();
    // Page 0 needs no switch, and an index out of range is ignored. The handler is held off
    // because the page is activated explicitly below.
    if (m_firstPage > 0 && m_firstPage < GetPageCount()) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_firstPage);
        m_switching = false;
    }
    m_activeIndex = m_tabs->currentIndex();
    if (CPropertyPageGeneral* page = GetActivePage())
        page->OnSetActive();
    OnPostInit();
    // Filling the controls may have set modified flags, so the sheet starts clean only after all
    // the hooks have run.
    ClearPagesModified();
    SetModified(false);
    // A new object counts as modified from the start, so it can be applied without any edit.
    if (m_newObject) {
        SetModified(true);
        m_applyButton->setEnabled(true);
    }
}

void CPropertySheetGeneral::ClearPagesModified()
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPageGeneral* page = GetPage(i); page->IsCreated())
            page->m_modified = false;
}

void CPropertySheetGeneral::OnCurrentChanged(int index)
{
    if (m_switching || !m_initialised)
        return;
    // Leaving a page stores its values; a value that does not parse keeps the user on it.
    if (CPropertyPageGeneral* old = GetPage(m_activeIndex); old && old != GetPage(index) && !old->OnKillActive()) {
        // Going back emits the signal again; without the flag the refusing page would be handled a
        // second time.
        m_switching = true;
        m_tabs->setCurrentIndex(m_activeIndex);
        m_switching = false;
        return;
    }
    m_activeIndex = index;
    if (CPropertyPageGeneral* page = GetPage(index))
        page->OnSetActive();
    // A page shown for the first time has just made its controls: the sheet grows to hold them now,
    // before it is painted, not some event-loop passes later with its captions cut meanwhile.
    layout()->invalidate();
    layout()->activate();
}

void CPropertySheetGeneral::keyPressEvent(QKeyEvent* event)
{
    // An Enter key that reaches the sheet means OK, whichever button is the default.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CPropertySheetGeneral::focusNextPrevChild(bool next)
{
    // Shift+Tab from OK goes to the last control of the sub-page shown in a nested tab control,
    // when there is one; other cases take Qt's usual order.
    if (!next && QApplication::focusWidget() == m_buttons->button(QDialogButtonBox::Ok))
        if (QWidget* last = LastTabStopOfShownSubPage()) {
            last->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    return QDialog::focusNextPrevChild(next);
}

QWidget* CPropertySheetGeneral::LastTabStopOfShownSubPage() const
{
    CPropertyPageGeneral* page = GetActivePage();
    if (!page)
        return nullptr;
    const std::vector<QWidget*> stops = CTabCtrlDialogGeneral::TabChain(*page);
    // A tab control takes the focus through its tab bar.
    auto* tabs = stops.empty() ? nullptr : qobject_cast<QTabWidget*>(stops.front()->parentWidget());
    // Applies only where the page's first tab stop is the tab bar of a QTabWidget. Null in the
    // other cases sends focusNextPrevChild to the base class.
    if (!tabs || stops.front() != tabs->tabBar() || !tabs->currentWidget())
        return nullptr;
    const std::vector<QWidget*> subPage = CTabCtrlDialogGeneral::TabChain(*tabs->currentWidget());
    return subPage.empty() ? nullptr : subPage.back();
}

bool CPropertySheetGeneral::LeaveActivePage(bool ok)
{
    CPropertyPageGeneral* page = GetActivePage();
    if (!page)
        return true;
    // OnOK returns nothing, but a value that fails is still caught: OnKillActive repeats the
    // exchange and returns its result.
    if (ok)
        page->OnOK();
    else if (!page->OnApply())
        return false;
    return page->OnKillActive();
}

void CPropertySheetGeneral::FailAt(CPropertyPageGeneral* page, QWidget* control)
{
    // Kept aside because changing page or focus runs other code that may alter the pending
    // message; it is put back just before it is shown.
    const std::string pending = GetPendingMessage();
    if (page && page != GetActivePage())
        SetActivePage(page);
    // Focus is set before the report, which is given the sheet's focus widget, and again
    // afterwards in case the message moved it.
    if (control)
        control->setFocus();
    SetPendingMessage(pending);
    ShowValidationError();
    if (control) {
        control->setFocus();
        SelectAllText(control);
    }
}

void CPropertySheetGeneral::ShowValidationError()
{
    ReportValidationFailure(focusWidget());
}

// Checks in a fixed order and stops at the first failure: bindings, the IO field, each page's own
// Validate and finally the object's Verify. The active page has to be left first so that its
// values are already stored.
bool CPropertySheetGeneral::ValidatePages()
{
    if (!GetEditedObject())
        return true;
    ControlBinding binding;
    for (int i = 0; GetBinding(i, binding); ++i) {
        auto* page = qobject_cast<CPropertyPageGeneral*>(binding.GetDialog());
        QWidget* control = binding.GetControl();
        // Disabled controls and pages that were not created yet are passed over.
        if (page && page->IsCreated() && control && control->isEnabled() && !binding.IsValid()) {
            FailAt(page, control);
            return false;
        }
    }
    // A failure here is shown on the first page, so the address edit is expected there.
    if (IOFieldBinder* binder = GetIOFieldBinder(); binder && !binder->Validate()) {
        FailAt(GetPage(0), binder->GetAddressEdit());
        return false;
    }
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPageGeneral* page = GetPage(i);
        PageValidationResult result;
        result.page = page;
        // Pages that were never shown are asked too, so an override cannot count on its controls
        // existing. A result page left null falls back to the page asked.
        if (!page->Validate(*this, result)) {
            const std::string pending = GetPendingMessage();
            SetActivePage(result.page ? result.page : page);
            SetPendingMessage(pending);
            ShowValidationError();
            (result.page ? result.page : page)->FocusResult(result);
            return false;
        }
    }
    if (GetEditedObject()->Verify(0))
        return true;
    // Verify names no control, so the first page is shown without moving the focus to a field.
    FailAt(GetPage(0), nullptr);
    return false;
}

bool CPropertySheetGeneral::Store(bool applyOnly)
{
    StoreData();
    Host().SetActiveDocumentModified(true);
    if (IsReferenceViewOpen())
        AfterApply();
    // accept() passes true and ends here; Apply() passes false and goes on to inform the text
    // block editor.
    if (applyOnly)
        return true;
    // The text block editor that shows the object hears of the change; a new object it takes into its
    // block is counted there, and later applies count what changes after it.
    if (auto* text = dynamic_cast<DTxObject*>(m_object))
        if (TextBlockListener* editor = text->GetEditor()) {
            editor->ObjectChanged(*text);
            // With a parent set, the object now belongs to a block, so its present size becomes
            // the base for later differences.
            if (m_newObject && text->GetParent()) {
                m_newObject = false;
                m_countedSize = text->GetSize();
            }
        }
    return true;
}

bool CPropertySheetGeneral::Apply()
{
    // An object not yet counted by its parent stays so, also once its editor has heard of it.
    const bool wasNew = m_newObject;
    if (!Store(false))
        return false;
    SetModified(false);
    // The parent counts the change since its last adjustment, once.
    if (m_object && !wasNew) {
        m_object->RecalcSize();
        if (DBase* parent = m_object->GetParent()) {
            // Counted 120 and now 150 reports +30; a second Apply without changes reports 0. The
            // sizes are converted to int first so that a shrinking object gives a negative number.
            parent->AdjustChildrenSize(int(m_object->GetSize()) - int(m_countedSize));
            m_countedSize = m_object->GetSize();
        }
    }
    return true;
}

void CPropertySheetGeneral::OnApplyNow()
{
    // The active page is stored before validation, which would otherwise look at old values.
    if (!LeaveActivePage(false) || !ValidatePages())
        return;
    ClearPagesModified();
    // The graphic editor that opened the sheet repaints, counts and records the applied object.
    auto* graphic = dynamic_cast<DGrObject*>(m_object);
    // Taken before Apply stores the new data, so the editor receives the area the object covered
    // until now.
    const GrRect before = graphic ? graphic->GetBoundingRect() : GrRect();
    if (Apply() && graphic)
        if (GraphObjectEditor* editor = graphic->GetEditor())
            // Once the editor took a new object into its block, later applies count it as any other.
            if (editor->ApplyFromPropertySheet(before, *graphic) && m_newObject) {
                m_newObject = false;
                graphic->RecalcSize();
                m_countedSize = graphic->GetSize();
            }
    // The next change on a page enables the button again through SetModified.
    m_applyButton->setEnabled(false);
}

void CPropertySheetGeneral::accept()
{
    if (!LeaveActivePage(true) || !ValidatePages())
        return;
    ClearPagesModified();
    // Calls Store directly instead of Apply, so no size difference goes to the parent from here.
    if (!Store(true))
        return;
    QDialog::accept();
}

void CPropertySheetGeneral::reject()
{
    // CanCancel can veto closing before any page has heard of it.
    if (!CanCancel())
        return;
    if (CPropertyPageGeneral* page = GetActivePage())
        page->OnCancel();
    QDialog::reject();
}

void CPropertySheetGeneral::done(int result)
{
    // QDialog's accept and reject both end here, so the palettes come back either way, after the
    // sheet is hidden.
    QDialog::done(result);
    RestorePalettes();
}

void CPropertySheetGeneral::RestorePalettes()
{
    if (m_palettesHidden) {
        // Cleared before the call, so the destructor's later call does nothing once done() has
        // restored them.
        m_palettesHidden = false;
        Host().RestoreFloatingPalettes();
    }
}
