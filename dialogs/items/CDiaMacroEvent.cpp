/*
 * Edits one macro step, either an I/O event or a jump to a block, on the private copy m_step,
 * which SetMacroKey fills beforehand and GetMacroKey hands out afterwards. OnPostInit fills the
 * lists, ShowStep puts the step into the controls, and UpdateControls enables the controls of the
 * chosen option and clears those of the other. StoreIntoStep carries the controls back into
 * m_step, first for the check in Validate and again in StoreData. Signal blockers keep updates
 * made by the code from setting off the handlers meant for the user.
 */
#include "dialogs/items/CDiaMacroEvent.h"

#include "core/StringTable.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The two captions of the value field: kStringGroupNo for a grouped event, kStringValue for other
// events that carry a value.
constexpr unsigned kStringValue = 452;
constexpr unsigned kStringGroupNo = 35200;
// The event shown while the event list is disabled.
constexpr std::uint32_t kEventMomentary = 1;
constexpr std::uint32_t kEventGrouped = 5;

template <class Widget>
Widget* Place(QWidget& dialog, QGridLayout& grid, int id, int row, int column, int span = 1)
{
    Widget* widget = DialogBuilder::Make<Widget>(dialog, id);
    grid.addWidget(widget, row, column, 1, span);
    return widget;
}

QLabel* PlaceLabel(QWidget& dialog, QGridLayout& grid, int id, const QString& text, int row, int column)
{
    auto* label = new QLabel(text, &dialog);
    SetControlId(label, id);
    grid.addWidget(label, row, column);
    return label;
}

} // namespace

CDiaMacroEvent::CDiaMacroEvent(QWidget* parent) : CDiaGeneral(parent)
{
    const DMacroKey::TypeField& functions = m_step.m_type;
    // Read once from the step's own type field; UpdateControls later combines both flags with the
    // chosen option.
    m_ioAvailable = functions.IsChoiceAvailable(kKeyFunctionIO);
    m_jumpAvailable = functions.IsChoiceAvailable(kKeyFunctionBlockJump);
    // The starting event of a new step; SetMacroKey copies a whole step over it when an existing
    // one is edited.
    m_step.m_ioEventType.SetFromKeyword("Set");
    BuildControls();
}

CDiaMacroEvent::~CDiaMacroEvent() = default;

void CDiaMacroEvent::BuildControls()
{
    setWindowTitle(QStringLiteral("Macro event"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto* options = new QButtonGroup(this);

    m_ioOption = Place<QRadioButton>(*this, *grid, kIdIOOption, 0, 0);
    m_ioOption->setText(QStringLiteral("&I/O:"));
    options->addButton(m_ioOption);
    m_address = Place<CIOEdit>(*this, *grid, kIdAddress, 0, 1);
    m_browse = Place<CIOButton>(*this, *grid, kIdBrowse, 0, 2);
    m_index = Place<QComboBox>(*this, *grid, kIdIndex, 1, 1);
    m_dataType = Place<QComboBox>(*this, *grid, kIdDataType, 1, 2);
    m_name = Place<QLineEdit>(*this, *grid, kIdName, 2, 1, 2);
    m_name->setReadOnly(true);
    m_eventLabel = PlaceLabel(*this, *grid, kIdEventLabel, QStringLiteral("&Event:"), 3, 0);
    m_event = Place<QComboBox>(*this, *grid, kIdEvent, 3, 1, 2);
    m_eventLabel->setBuddy(m_event);
    m_valueLabel = PlaceLabel(*this, *grid, kIdValueLabel, QStringLiteral("&Value:"), 4, 0);
    m_value = Place<QLineEdit>(*this, *grid, kIdValue, 4, 1, 2);
    m_valueLabel->setBuddy(m_value);

    m_jumpOption = Place<QRadioButton>(*this, *grid, kIdJumpOption, 5, 0);
    m_jumpOption->setText(QStringLiteral("&Jump to block:"));
    options->addButton(m_jumpOption);
    m_blockNumber = Place<QComboBox>(*this, *grid, kIdBlockNumber, 5, 1);
    m_blockNumber->setEditable(true);
    m_blockName = Place<CZAVComboBox>(*this, *grid, kIdBlockName, 5, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
    ok->setDefault(true);
    QPushButton* cancel = DialogBuilder::MakeButton(*this, IDCANCEL, "Cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // clicked is not emitted by setChecked, so ShowStep can choose an option without running these
    // two handlers.
    connect(m_ioOption, &QRadioButton::clicked, this, [this] { OnIOOption(); });
    connect(m_jumpOption, &QRadioButton::clicked, this, [this] { OnJumpOption(); });
    connect(m_event, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    // The number box is editable, so both picking a row and typing must bring the name box in
    // line.
    connect(m_blockNumber, &QComboBox::currentIndexChanged, this, [this] { OnBlockNumberTyped(); });
    connect(m_blockNumber, &QComboBox::editTextChanged, this, [this] { OnBlockNumberTyped(); });
    // activated reports choices by the user alone, so a name set by OnBlockNumberTyped does not
    // come back here.
    connect(m_blockName, &QComboBox::activated, this, [this] { OnBlockNameChosen(); });
}

// Call this before the dialog is run, because OnPostInit shows what m_step holds at that time.
void CDiaMacroEvent::SetMacroKey(const DMacroKey& step)
{
    m_step.CopyFrom(step);
}

void CDiaMacroEvent::GetMacroKey(DMacroKey& step) const
{
    step.CopyFrom(m_step);
}

std::string CDiaMacroEvent::DescribeEvent(const DMacroKey& step)
{
    return step.DescribeEvent();
}

void CDiaMacroEvent::OnPostInit()
{
    m_binder.Attach(m_ioOption, m_address, m_browse, m_index, m_dataType, m_name, &m_step.m_io);
    {
        // Filling the list would otherwise emit currentIndexChanged and run UpdateControls before
        // the dialog is set up.
        const QSignalBlocker blocker(m_event);
        FillChoiceList(m_step.m_ioEventType, *m_event);
    }
    FillBlockCombos();
    m_ioOption->setChecked(true);
    ShowStep();
    // Goes by the option that ShowStep has set, so it runs after it.
    UpdateControls();
}

void CDiaMacroEvent::FillBlockCombos()
{
    // Without the blockers, adding the first number could start a name lookup in a half-filled
    // list.
    const QSignalBlocker numbers(m_blockNumber);
    const QSignalBlocker names(m_blockName);
    m_blockNumber->clear();
    m_blockName->clear();
    const DBlockContainer* blocks = GetBlockContainer();
    // With no block container both lists stay empty, but a number can still be typed.
    if (!blocks)
        return;
    const bool ansi = IsAnsiTextControl(m_blockName);
    for (const auto& child : blocks->Children()) {
        auto* block = dynamic_cast<DBlock*>(child.get());
        if (!block)
            continue;
        m_blockNumber->addItem(QString::number(block->GetNumber()));
        const std::string& name = block->GetNameField().GetText();
        // A block without a name appears in the number list alone, so the rows of the two lists
        // need not match. The name row therefore carries the block number as its data.
        if (!name.empty())
            m_blockName->addItem(ToQt(ansi ? OemToAnsi(name) : name), block->GetNumber());
    }
}

void CDiaMacroEvent::ShowStep()
{
    m_ioOption->setAutoExclusive(false);
    m_ioOption->setChecked(false);
    m_jumpOption->setChecked(false);
    m_ioOption->setAutoExclusive(true);
    const std::uint32_t function = m_step.m_type.GetValue();
    if (function == kKeyFunctionIO) {
        m_ioOption->setChecked(true);
        m_binder.UpdateData(false);
        SelectFieldTextInCombo(m_step.m_ioEventType, *m_event);
        // Must follow the selection of the event, since IsGroupedOrAnalogEvent reads the event
        // list and not m_step.
        m_value->setText(IsGroupedOrAnalogEvent() ? ToQt(m_step.m_eventValue.GetText()) : QString());
    } else if (function == kKeyFunctionBlockJump) {
        m_jumpOption->setChecked(true);
        ShowBlockNumber(std::to_string(m_step.m_blockNo.GetValue()));
    }
}

// The data of a list row is an index into the enum array, not the event value itself: a row with
// data 3 stands for events[3].value. No selection, or an index outside the array, gives false.
bool CDiaMacroEvent::IsGroupedOrAnalogEvent() const
{
    const int choice = m_event->currentIndex() >= 0 ? m_event->currentData().toInt() : -1;
    const EnumArray events = m_step.m_ioEventType.GetEnumArray();
    return choice >= 0 && choice < int(events.size()) && HasEventValue(events[std::size_t(choice)].value);
}

void CDiaMacroEvent::UpdateControls()
{
    const bool io = m_ioAvailable && m_ioOption->isChecked();
    m_binder.EnableControls(io);
    // Clears the display but not m_step, from which OnIOOption fills the controls again.
    if (!io) {
        m_address->clear();
        m_index->setCurrentIndex(-1);
        m_dataType->setCurrentIndex(-1);
        m_name->clear();
    }

    const int choice = m_event->currentIndex() >= 0 ? m_event->currentData().toInt() : -1;
    const EnumArray events = m_step.m_ioEventType.GetEnumArray();
    // The row is resolved as in IsGroupedOrAnalogEvent, with 0 standing for no usable selection.
    const std::uint32_t event = choice >= 0 && choice < int(events.size()) ? events[std::size_t(choice)].value : 0;
    if (event == kEventGrouped)
        m_valueLabel->setText(ToQt(LoadResString(kStringGroupNo)));
    else if (HasEventValue(event))
        m_valueLabel->setText(ToQt(LoadResString(kStringValue)));
    else
        m_valueLabel->clear();

    const bool eventShown = io && m_step.m_ioEventType.IsAvailable();
    const bool valueShown = eventShown && HasEventValue(event);
    m_value->setEnabled(valueShown);
    m_valueLabel->setEnabled(valueShown);
    m_eventLabel->setEnabled(eventShown);
    m_event->setEnabled(eventShown);
    if (!eventShown) {
        // Changing the list would otherwise emit currentIndexChanged and call UpdateControls from
        // within itself.
        const QSignalBlocker blocker(m_event);
        // A temporary field serves to turn the event value into the text that the list is searched
        // for.
        DEnumerated momentary("IOEventType", events, kEventMomentary);
        m_event->setCurrentIndex(m_event->findText(ToQt(momentary.GetText())));
    }

    // A jump needs both a step type that offers it and a caller that has not ruled it out, as
    // CDiaMacro::InsertEvent does for a macro that already has one.
    const bool jump = m_jumpAvailable && m_jumpAllowed;
    m_jumpOption->setEnabled(jump);
    const bool jumpChosen = jump && m_jumpOption->isChecked();
    m_blockNumber->setEnabled(jumpChosen);
    m_blockName->setEnabled(jumpChosen);
    if (!m_jumpOption->isChecked()) {
        // Keeps the clearing from running OnBlockNumberTyped. The stored number stays in m_step,
        // so OnJumpOption can show it again.
        const QSignalBlocker numbers(m_blockNumber);
        const QSignalBlocker names(m_blockName);
        m_blockNumber->setCurrentIndex(-1);
        m_blockNumber->clearEditText();
        m_blockName->setCurrentIndex(-1);
    }
}

void CDiaMacroEvent::OnIOOption()
{
    // Enables the I/O controls before they are filled from m_step; they were cleared while the
    // jump was chosen.
    UpdateControls();
    m_value->setText(ToQt(m_step.m_eventValue.GetText()));
    m_binder.UpdateData(false);
    const QSignalBlocker blocker(m_event);
    // If the step's event is not in the list, the first entry is taken.
    if (!SelectFieldTextInCombo(m_step.m_ioEventType, *m_event))
        m_event->setCurrentIndex(0);
    // The blocker held back the signal of the new event, so the caption and state of the value
    // field have to be worked out again.
    UpdateControls();
}

void CDiaMacroEvent::OnJumpOption()
{
    UpdateControls();
    // Shows the number last stored in m_step, as UpdateControls emptied the box while the jump was
    // not chosen.
    ShowBlockNumber(std::to_string(m_step.m_blockNo.GetValue()));
}

// The signal is blocked and the handler called directly, so the name is looked up once, even when
// the text was the same before.
void CDiaMacroEvent::ShowBlockNumber(const std::string& number)
{
    {
        const QSignalBlocker blocker(m_blockNumber);
        m_blockNumber->setEditText(ToQt(number));
    }
    OnBlockNumberTyped();
}

// The name follows the number: " 12 " is trimmed and selects the name whose data is 12. Text that
// is no number, such as "12a", or a number without a named block leaves no name selected.
void CDiaMacroEvent::OnBlockNumberTyped()
{
    bool ok = false;
    const uint number = m_blockNumber->currentText().trimmed().toUInt(&ok);
    const QSignalBlocker blocker(m_blockName);
    m_blockName->setCurrentIndex(ok ? m_blockName->findData(number) : -1);
}

void CDiaMacroEvent::OnBlockNameChosen()
{
    if (m_blockName->currentIndex() < 0)
        return;
    // Stops the new number from starting the lookup of the name that the user has just chosen.
    const QSignalBlocker blocker(m_blockNumber);
    const QString number = QString::number(m_blockName->currentData().toUInt());
    m_blockNumber->setCurrentIndex(m_blockNumber->findText(number));
    m_blockNumber->setEditText(number);
}

// Writes the fields of the chosen option and leaves those of the other as they were; with neither
// option checked m_step does not change.
void CDiaMacroEvent::StoreIntoStep()
{
    if (m_ioOption->isChecked()) {
        m_step.m_type.SetValue(kKeyFunctionIO);
        m_binder.UpdateData(true);
        // With no event selected, the step keeps the event it had.
        if (m_event->currentIndex() >= 0)
            m_step.m_ioEventType.SetText(FromQt(m_event->currentText()));
        m_step.m_eventValue.SetText(FromQt(m_value->text()));
    } else if (m_jumpOption->isChecked()) {
        m_step.m_type.SetValue(kKeyFunctionBlockJump);
        m_step.m_blockNo.SetText(FromQt(m_blockNumber->currentText().trimmed()));
    }
}

// Compares addresses, so it works for fields of m_step itself. Any other field, or null, leads to
// the radio button of the chosen option.
QWidget* CDiaMacroEvent::ControlOfField(const DDataField* field) const
{
    if (field == &m_step.m_io)
        return m_address;
    if (field == &m_step.m_ioEventType)
        return m_event;
    if (field == &m_step.m_eventValue)
        return m_value;
    if (field == &m_step.m_blockNo)
        return m_blockNumber;
    return m_ioOption->isChecked() ? static_cast<QWidget*>(m_ioOption) : m_jumpOption;
}

// The controls are stored before the check because Verify examines m_step. A failed check leaves
// the entries in m_step, which is the dialog's own copy, and puts the focus on the control to
// correct.
bool CDiaMacroEvent::Validate()
{
    StoreIntoStep();
    DDataField* failing = nullptr;
    if (m_step.Verify(failing))
        return true;
    ControlOfField(failing)->setFocus();
    return false;
}

void CDiaMacroEvent::StoreData()
{
    StoreIntoStep();
}
