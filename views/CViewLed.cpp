/*
 * Edits the I/O address assigned to each LED of the current terminal, with one list row per LED
 * and an edit area for the selected one. LoadEditArea copies the selected LED from the container
 * into m_working, and m_binder moves its address between m_working and the controls. Updating
 * writes m_working back to the container, redraws the row and steps to the next LED. Rows are
 * found by position, but the LED number is taken from the row's item data. The modified flag has
 * to be cleared before a reload that should not ask about pending edits.
 */
#include "views/CViewLed.h"

#include "core/StringTable.h"
#include "model/DLEDContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "terminalpicture/PictureItemEditors.h"
#include "terminalpicture/TermRect.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/PendingGoTo.h"
#include "uikit/QtText.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/ListViewSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

enum : unsigned {
    kStringTitle = 27600,
    kStringColumnLed = 27601,
    kStringColumnAddress = 27602,
    kStringColumnName = 27603,
    kStringUpdate = 27604,
    kStringClear = 27605,
    kStringTextStrip = 27606,
    kStringExit = 27607,
    kStringDeleteQuestion = 27608,
};

std::string LedText(std::uint32_t number)
{
    return PrefixedNumber("L", number);
}

// The label of the edit area: the LED as the mnemonic of its address edit.
QString LedLabel(std::uint32_t number)
{
    return ToQt(PrefixedNumber("&L", number, "\t"));
}

// Without a current terminal, or with one that has no LEDs, the count is 0 and the list stays
// empty.
int LedCount()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TLed* leds = terminal ? terminal->GetLeds() : nullptr;
    return leds ? leds->GetCount() : 0;
}

} // namespace

CViewLed::CViewLed(QWidget* parent) : CFormViewGeneral(kViewLed, parent), m_binder(std::make_unique<IOFieldBinder>())
{
    m_label = DialogBuilder::Make<QLabel>(*this, IDC_LABEL);
    m_label->setGeometry(8, 12, 40, 20);
    m_address = DialogBuilder::Make<CIOEdit>(*this, IDC_ADDRESS);
    m_address->setGeometry(50, 10, 120, 22);
    m_label->setBuddy(m_address);
    m_browse = DialogBuilder::Make<CIOButton>(*this, IDC_BROWSE);
    m_browse->setGeometry(174, 10, 40, 22);
    m_name = DialogBuilder::Make<QLineEdit>(*this, IDC_NAME);
    m_name->setReadOnly(true);
    m_name->setGeometry(218, 10, 130, 22);
    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    m_list->setGeometry(8, 42, 340, 230);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    struct ButtonSpec
    {
        // A reference to the pointer, so the loop below fills the members directly. The exit
        // button needs no member and uses a local pointer.
        QPushButton*& button;
        int id;
        unsigned captionId;
        void (CViewLed::*handler)();
    };
    QPushButton* exit = nullptr;
    const ButtonSpec buttons[] = {
        {m_update, IDC_UPDATE, kStringUpdate, &CViewLed::OnUpdateLed},
        {m_clear, IDC_CLEAR, kStringClear, &CViewLed::OnClear},
        {m_textStrip, IDC_TEXT_STRIP, kStringTextStrip, &CViewLed::OnTextStrip},
        {exit, IDC_EXIT, kStringExit, &CViewLed::CloseFrame},
    };
    // The buttons stand 30 apart in table order, with tops at 10, 40, 70 and 100.
    int top = 10;
    for (const ButtonSpec& spec : buttons) {
        spec.button = DialogBuilder::MakeButton(*this, spec.id, LoadResString(spec.captionId));
        spec.button->setGeometry(358, top, 100, 24);
        top += 30;
        // The handler is copied into the lambda, because spec refers to a table that is gone once
        // the constructor returns.
        connect(spec.button, &QPushButton::clicked, this, [this, handler = spec.handler] { (this->*handler)(); });
    }
    // Refusing here keeps the user on the old row when he does not want to give up his edits. The
    // edit area is loaded only by the second signal, once the selection has changed.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) { *refuse = !ConfirmDiscard(); });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { LoadEditArea(); });
    resize(466, 280);
}

CViewLed::~CViewLed() = default;

std::string CViewLed::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

// Rows must exist before a row can be selected, and the binder must be initialised before
// LoadEditArea pushes data through it.
void CViewLed::FillList()
{
    InsertListColumns(*m_list, {{kStringColumnLed, 50}, {kStringColumnAddress, 100}, {kStringColumnName, 100}});
    FillRows(1, LedCount());
    // A row requested before the view opened takes precedence. One that is negative or past the
    // end is ignored, and the first row is selected if none is yet. The request is then cleared,
    // so it works only once.
    const int pending = GetPendingGoToRow(GoToList::Leds);
    if (pending >= 0 && pending < m_list->GetItemCount()) {
        m_list->SelectItem(pending);
        m_list->EnsureVisible(pending);
    } else if (m_list->GetItemCount() > 0 && m_list->GetSelectedCount() == 0) {
        m_list->SelectItem(0);
    }
    ClearPendingGoTo(GoToList::Leds);
    // Gives the label a text even for an empty list, where LoadEditArea returns without setting
    // one.
    m_label->setText(LedLabel(m_list->GetItemCount() > 0 ? m_list->GetItemData(0) : 1));
    // The binder gets the address of m_working.m_io. Loading another LED therefore has to
    // overwrite m_working in place, never replace the object.
    m_binder->Init(m_label, m_address, m_browse, nullptr, nullptr, m_name, &m_working.m_io);
    SetModified(false);
    LoadEditArea();
    FocusAddress();
}

// Appends the LEDs first to last, both included, so a caller that refills the list has to empty it
// first. With first = 1, row 4 holds LED 5.
void CViewLed::FillRows(int first, int last)
{
    const int selected = m_list->GetFirstSelected();
    DLEDContainer* leds = GetLEDContainer();
    for (int number = first; number <= last; ++number) {
        // Starts as a blank LED with its number, so the row can be written even without a
        // container.
        DLED led(number);
        if (leds)
            leds->GetLED(number, led);
        const int row = m_list->InsertItem(m_list->GetItemCount(), {});
        WriteRow(row, led);
    }
    if (selected >= 0 && selected < m_list->GetItemCount())
        m_list->SelectItem(selected);
}

// An empty LED shows only its number. Otherwise SplitAddress supplies the name, and its other
// results are not used.
void CViewLed::WriteRow(int row, DLED& led)
{
    m_list->SetItemText(row, 0, OemToAnsi(LedText(led.GetNumber())));
    std::string address, name;
    if (!led.IsEmpty()) {
        address = led.m_io.FormatAddress(false);
        std::string base;
        std::uint32_t dataType = 0;
        std::uint16_t index = 0;
        led.m_io.SplitAddress(base, dataType, index, name);
    }
    m_list->SetItemText(row, 1, address);
    m_list->SetItemText(row, 2, OemToAnsi(name));
    m_list->SetItemData(row, led.GetNumber());
}

// Answers 0 for no selection, which cannot clash with a LED because numbering starts at 1.
int CViewLed::SelectedLed() const
{
    const int row = m_list->GetFirstSelected();
    return row < 0 ? 0 : int(m_list->GetItemData(row));
}

// Without a selection the edit area keeps its content and only the text strip button is disabled.
// If the user refuses to discard his edits, nothing is loaded and they remain in the controls.
void CViewLed::LoadEditArea()
{
    const int row = m_list->GetFirstSelected();
    if (row < 0) {
        m_textStrip->setEnabled(false);
    } else if (ConfirmDiscard()) {
        const std::uint32_t number = m_list->GetItemData(row);
        m_label->setText(LedLabel(number));
        if (DLEDContainer* leds = GetLEDContainer())
            leds->GetLED(number, m_working);
        else
            m_working.CopyFrom(DLED(number));
        m_binder->UpdateData(false);
        // The button needs both the general ability to edit text strips and a strip that belongs
        // to this LED.
        m_textStrip->setEnabled(CanEditTextStrips() && FindLedStrip(int(number)));
        SetModified(false);
    }
    SetDefaultButton(*this, m_update);
}

bool CViewLed::Validate()
{
    return m_binder->ValidateEx(true);
}

// The direction flag is true from the controls into m_working and false the other way, as in
// LoadEditArea.
void CViewLed::StoreData()
{
    m_binder->UpdateData(true);
}

// Wraps round at the end: with 8 rows, row 2 leads to row 3 and row 7 back to row 0. Repeated
// updates thus walk through all LEDs.
void CViewLed::SelectNextRow(int row)
{
    const int next = row + 1 < m_list->GetItemCount() ? row + 1 : 0;
    m_list->SelectItem(next);
    m_list->EnsureVisible(next);
}

void CViewLed::FocusAddress()
{
    m_address->setFocus();
    m_address->selectAll();
}

void CViewLed::OnUpdateLed()
{
    const int row = m_list->GetFirstSelected();
    DLEDContainer* leds = GetLEDContainer();
    // The row and container are checked first, so ApplyChanges is not run when there is nowhere to
    // store the result.
    if (row < 0 || !leds || !ApplyChanges())
        return;
    const std::uint32_t number = m_list->GetItemData(row);
    leds->SetLED(number, m_working);
    // The notification needs the object held by the container, not m_working. It is skipped when
    // no such object exists or no cross reference is open.
    DLED* stored = leds->FindLED(number);
    if (stored && Host().HasViewOfKind(kViewIOXReference))
        NotifyViews(this, kHintObjectChanged, stored);
    // The row is written from what the container now returns, not from what was typed.
    DLED shown(number);
    leds->GetLED(number, shown);
    // Replacing the row drops the item with its selection, but the new one takes the same
    // position, so SelectNextRow can still count from row.
    m_list->DeleteItem(row);
    m_list->InsertItem(row, {});
    WriteRow(row, shown);
    SelectNextRow(row);
    // Cleared before LoadEditArea, whose ConfirmDiscard would otherwise see the edits just stored
    // as pending.
    SetModified(false);
    LoadEditArea();
    FocusAddress();
    Host().SetActiveDocumentModified(true);
}

void CViewLed::OnClear()
{
    const int row = m_list->GetFirstSelected();
    DLEDContainer* leds = GetLEDContainer();
    if (row < 0 || !leds || !AskDelete(kStringDeleteQuestion))
        return;
    const std::uint32_t number = m_list->GetItemData(row);
    // Other views are told while the LED still exists, because they may need to read it to drop
    // its references. RemoveLED must stay after this call.
    if (DLED* led = leds->FindLED(number))
        NotifyReferenceViews(this, kHintObjectRemoving, led);
    leds->RemoveLED(number);
    // The row stays in the list, since it stands for a LED of the terminal; only its address and
    // name are blanked.
    DLED blank(number);
    WriteRow(row, blank);
    SelectNextRow(row);
    SetModified(false);
    LoadEditArea();
    FocusAddress();
    Host().SetActiveDocumentModified(true);
}

// Does nothing without a selected LED or without a strip for it.
void CViewLed::OnTextStrip()
{
    if (const int number = SelectedLed(); number > 0)
        if (const TermObject* strip = FindLedStrip(number))
            EditTextStrip(*strip);
}

// LEDs with no stored object are skipped. An answer of 0 from the request ends the loop and is
// passed on, while a selection with nothing to apply answers 1.
int CViewLed::ApplyToSelection(SelectionRequest& request)
{
    DLEDContainer* leds = GetLEDContainer();
    for (int row : m_list->GetSelectedItems(m_list->GetItemCount()))
        if (DLED* led = leds ? leds->FindLED(m_list->GetItemData(row)) : nullptr)
            if (request.ApplyTo(*led) == 0)
                return 0;
    return 1;
}

void CViewLed::OnUpdate(CView*, int hint, DBase*)
{
    switch (hint) {
    case kHintProjectChanged: {
        // Read before the rows are deleted, as the selection goes with them. The row is selected
        // again only if the new terminal still has that many LEDs.
        const int row = m_list->GetFirstSelected();
        m_list->DeleteAllItems();
        FillRows(1, LedCount());
        if (row >= 0 && row < m_list->GetItemCount())
            m_list->SelectItem(row);
        SetModified(false);
        LoadEditArea();
        break;
    }
    case kHintIONamesChanged:
        m_binder->SyncEnable();
        break;
    case kHintDriverChanged:
        m_list->DeleteAllItems();
        FillRows(1, LedCount());
        break;
    default:
        break;
    }
}

void CViewLed::SetupResizeControls()
{
    for (int id : {IDC_UPDATE, IDC_CLEAR, IDC_TEXT_STRIP, IDC_EXIT})
        ResizeManager().AddControl(id, 1, 0, 0, 0);
    ResizeManager().AddControl(IDC_LIST, 0, 1, 0, 1);
    ResizeManager().AddControl(IDC_NAME, 0, 1, 0, 0);
}

// Besides the view class, this installs the hook through which the terminal picture opens the LED
// list at a given row.
void RegisterLedView()
{
    RegisterViewClass(kViewLed, [] { return new CViewLed; });
    GetPictureItemEditors().openLedView = [](int initialIndex) {
        // Set before the view is opened, because a new view reads it in FillList. An index of 4
        // leads to LED 5.
        SetPendingGoToRow(GoToList::Leds, initialIndex);
        if (CView* open = FindViewOfKind(kViewLed)) {
            // An open list goes to the row at once.
            if (auto* view = dynamic_cast<CViewLed*>(open)) {
                CQMListCtrl* list = view->GetListCtrl();
                // An open view has already run FillList, so it is moved here. If the user keeps
                // his edits, the row stays as it is and the view is still activated below.
                if (initialIndex >= 0 && initialIndex < list->GetItemCount() && view->ConfirmDiscard()) {
                    list->SelectItem(initialIndex);
                    list->EnsureVisible(initialIndex);
                    // Sent by hand so that the edit area loads the newly selected row.
                    Q_EMIT list->selectionChangedByUser();
                }
            }
            // Drops the request for an open view even if the row was not reached, so that it
            // cannot affect a view opened later.
            ClearPendingGoTo(GoToList::Leds);
        }
        OpenOrActivateView(kViewLed);
    };
}
