/*
 * Edits the controller addresses of numbered LEDs, taken from a keyboard or, without one, from the
 * project. A selected row is loaded into m_led and shown through the binder. Update brings the
 * edits back into m_led by way of ApplyChanges and stores it in the container, while Clear removes
 * the stored LED. Both then redraw the row and step to the next, so a whole list can be worked
 * through in sequence. Row n holds LED n + 1, and the number also travels in the row's item data.
 */
#include "dialogs/items/CDiaLed.h"

#include "core/StringTable.h"
#include "dialogs/items/CDiaTextStrip.h"
#include "dialogs/items/ItemListSupport.h"
#include "model/DJkey.h"
#include "model/DLEDContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/UserInteraction.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminalpicture/TextStripSheet.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::string LedLabel(std::uint32_t number)
{
    std::string label = "L";
    label += std::to_string(number);
    return label;
}

// The project's container serves when there is no keyboard. The result is kept in m_leds and
// tested for null before each use.
DLEDContainer* LedsOf(DJkey* keyboard)
{
    return keyboard ? &keyboard->GetLEDs() : GetLEDContainer();
}

// A keyboard carries its own count, otherwise the current terminal's hardware gives it. Without a
// terminal or without LEDs the count is 0 and the list stays empty.
int LedCount(DJkey* keyboard)
{
    if (keyboard)
        return int(keyboard->m_numLEDs.GetValue());
    const Terminal* terminal = GetCurrentTerminal();
    const TLed* leds = terminal ? terminal->GetLeds() : nullptr;
    return leds ? leds->GetCount() : 0;
}

} // namespace

CDiaLed::CDiaLed(DJkey* keyboard, int initialRow, QWidget* parent)
    : CDiaGeneral(parent), m_keyboard(keyboard), m_leds(LedsOf(keyboard)), m_count(LedCount(keyboard)),
      m_initialRow(initialRow)
{
    BuildControls();
}

CDiaLed::~CDiaLed() = default;

void CDiaLed::BuildControls()
{
    setWindowTitle(QStringLiteral("LED"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);
    m_list = DialogBuilder::Make<CQMListCtrl>(*this, kIdList);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(m_list, 1);
    auto* grid = new QGridLayout;
    left->addLayout(grid);
    m_label = new QLabel(QStringLiteral("&Lnn"), this);
    SetControlId(m_label, kIdLabel);
    grid->addWidget(m_label, 0, 0);
    m_address = DialogBuilder::Make<CIOEdit>(*this, kIdAddress);
    grid->addWidget(m_address, 0, 1);
    m_browse = DialogBuilder::Make<CIOButton>(*this, kIdBrowse);
    grid->addWidget(m_browse, 0, 2);
    m_name = DialogBuilder::Make<QLineEdit>(*this, kIdName);
    m_name->setReadOnly(true);
    grid->addWidget(m_name, 1, 1, 1, 2);
    m_label->setBuddy(m_address);

    auto* buttons = new QVBoxLayout;
    outer->addLayout(buttons);
    m_update = DialogBuilder::MakeButton(*this, kIdUpdate, "&Update");
    m_clear = DialogBuilder::MakeButton(*this, kIdClear, "&Clear");
    m_textStrip = DialogBuilder::MakeButton(*this, kIdTextStrip, "&Text strip...");
    QPushButton* exit = DialogBuilder::MakeButton(*this, kIdExit, "&Exit");
    for (QPushButton* button : {m_update, m_clear, m_textStrip})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(exit);
    m_update->setDefault(true);

    connect(m_update, &QPushButton::clicked, this, [this] { Update(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(m_textStrip, &QPushButton::clicked, this, [this] { EditTextStrip(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // The list learns the answer through the pointer, so the handler has to run inside the signal,
    // as a direct connection does. When ConfirmDiscard returns false, the change of selection is
    // refused.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) { *refuse = !ConfirmDiscard(*this); });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { ProcessSelection(); });
}

void CDiaLed::OnPostInit()
{
    m_list->InsertColumn(0, "LED", 50);
    m_list->InsertColumn(1, "I/O Address", 100);
    m_list->InsertColumn(2, "Name", 100);
    for (int n = 1; n <= m_count; ++n) {
        m_list->InsertItem(n - 1, LedLabel(std::uint32_t(n)));
        FillRow(n - 1, std::uint32_t(n));
    }
    // The binder must be attached before the first SelectRow, since ProcessSelection shows m_led
    // through it.
    m_binder.Attach(m_label, m_address, m_browse, nullptr, nullptr, m_name, &m_led.m_io);
    // A row outside the list falls back to the first: with 8 LEDs, rows 0 to 7 are taken, while -1
    // and 8 both give 0.
    SelectRow(m_initialRow >= 0 && m_initialRow < m_count ? m_initialRow : 0);
    SetModified(false);
    FocusAddress();
}

// Rereads the LED from the container, so it serves for the first fill as well as after Update and
// Clear. Without a container the row shows a newly made LED.
void CDiaLed::FillRow(int row, std::uint32_t number)
{
    DLED led(number);
    if (m_leds)
        m_leds->GetLED(number, led);
    m_list->SetItemData(row, number);
    m_list->SetItemText(row, 0, LedLabel(number));
    m_list->SetItemText(row, 1, AddressText(led.m_io));
    m_list->SetItemText(row, 2, AddressName(led.m_io));
}

// 0 means that there is no single selected row; it can't be mistaken for an LED because the
// numbers start at 1.
std::uint32_t CDiaLed::SelectedNumber() const
{
    const int row = m_list->GetSingleSelection();
    return row < 0 ? 0 : m_list->GetItemData(row);
}

// Calls ProcessSelection itself rather than waiting for the list's signal, which is connected for
// changes made by the user.
void CDiaLed::SelectRow(int row)
{
    m_list->SelectItem(row);
    m_list->EnsureVisible(row);
    ProcessSelection();
}

void CDiaLed::ProcessSelection()
{
    const std::uint32_t number = SelectedNumber();
    m_update->setEnabled(number != 0);
    m_clear->setEnabled(number != 0);
    if (number == 0) {
        m_textStrip->setEnabled(false);
        return;
    }
    // For LED 5 this gives "&L5" and a tab; the shortcut on L leads to the address edit, the
    // label's buddy.
    std::string caption = "&";
    caption += LedLabel(number);
    caption += '\t';
    m_label->setText(ToQt(caption));
    if (m_leds)
        m_leds->GetLED(number, m_led);
    m_binder.UpdateData(false);
    const TerminalPainter* painter = ItemsPicture(m_keyboard);
    // Uses the same lookup as EditTextStrip, so the button is enabled only for an LED that has a
    // strip in the picture.
    m_textStrip->setEnabled(painter && painter->FindStripOfLed(int(number)));
    // Cleared after the edits are filled, so that loading an LED does not count as a change by the
    // user.
    SetModified(false);
    m_update->setDefault(true);
}

void CDiaLed::FocusAddress()
{
    m_address->setFocus();
    m_address->selectAll();
}

bool CDiaLed::Validate()
{
    return m_binder.ValidateEx(true);
}

// Takes the edits into m_led only; writing to the container is left to Update.
void CDiaLed::StoreData()
{
    m_binder.UpdateData(true);
}

void CDiaLed::Update()
{
    const int row = m_list->GetSingleSelection();
    // The order of the tests matters: ApplyChanges runs only when there is a row and a container
    // to store into. If it fails, the row stays selected and nothing is stored.
    if (row < 0 || !m_leds || !ApplyChanges())
        return;
    const std::uint32_t number = m_list->GetItemData(row);
    m_leds->SetLED(number, m_led);
    // Looked up again because the views need the LED held by the container, not the working copy
    // m_led. It can be null, as storing an empty address removes the LED.
    DLED* stored = m_leds->FindLED(number);
    if (stored && Host().HasViewOfKind(kViewIOXReference))
        Host().UpdateActiveDocumentViews(nullptr, kHintObjectChanged, stored);
    FillRow(row, number);
    SetModified(false);
    // Wraps at the end: with 8 LEDs, row 7 is followed by row 0.
    SelectRow(row + 1 < m_count ? row + 1 : 0);
    FocusAddress();
}

void CDiaLed::Clear()
{
    const int row = m_list->GetSingleSelection();
    if (row < 0 || !m_leds)
        return;
    if (!ConfirmClear("Selected LED will be deleted. Proceed?"))
        return;
    const std::uint32_t number = m_list->GetItemData(row);
    if (DLED* stored = m_leds->FindLED(number)) {
        // Sent before RemoveLED because the hint carries a pointer to the stored LED, which views
        // may look at only while it is still in the container.
        if (Host().HasViewOfKind(kViewIOXReference) || Host().HasViewOfKind(kViewProjectTest))
            Host().UpdateActiveDocumentViews(nullptr, kHintObjectRemoving, stored);
        m_leds->RemoveLED(number);
    }
    FillRow(row, number);
    SetModified(false);
    SelectRow(row + 1 < m_count ? row + 1 : 0);
    FocusAddress();
    // Clear does not go through ApplyChanges, so it marks the document itself.
    Host().SetActiveDocumentModified(true);
}

void CDiaLed::EditTextStrip()
{
    const TerminalPainter* painter = ItemsPicture(m_keyboard);
    // Searched again here, since this method is public and can be called while the button is
    // disabled; without a strip it does nothing.
    const TermObject* strip = painter ? painter->FindStripOfLed(int(SelectedNumber())) : nullptr;
    if (!strip)
        return;
    CDiaTextStrip dialog(strip->id, m_keyboard, painter, this);
    if (dialog.exec() == QDialog::Accepted)
        Host().UpdateActiveDocumentViews(nullptr, kHintTextStripsChanged, nullptr);
}

// Returns when the dialog is closed. The result is of no interest, because Update and Clear have
// stored their changes by then.
void RunLedDialog(DJkey* keyboard, int initialRow, QWidget* parent)
{
    CDiaLed dialog(keyboard, initialRow, parent);
    dialog.exec();
}
