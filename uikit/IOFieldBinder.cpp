/*
 * Ties a DIOValue to the controls that show its address, index register, data type and name, and
 * paints the browse button in its controller's colour. UpdateData loads the controls from the
 * field and saves them back; leaving a control commits its entry through the controller's driver,
 * and ValidateEx commits once more before it judges the result. Picking a data type also sets
 * scaling defaults, which a shared fill depth holds back while code fills the combos. Controls
 * hold ANSI text and the field OEM text, so ControlText and the callers of SetControlText convert
 * between them.
 */
#include "uikit/IOFieldBinder.h"

#include "core/ControllerAddressing.h"
#include "core/DIOValue.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "drivers/DriverDll.h"
#include "platform/TextConversion.h"
#include "project/CQLNPStation.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TFunction.h"
#include "terminals/Terminal.h"
#include "uikit/ButtonFrame.h"
#include "uikit/CPropertySheetGeneral.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

// Shared by every binder: while it is above 0, SelectComboText does not apply the data type
// defaults.
int IOFieldBinder::s_fillDepth = 0;

namespace {

constexpr unsigned kStringUndefinedIOError = 14200;
// Data types whose values are shown unscaled: offset 0 and gain 1.
constexpr std::uint32_t kFixedScaleTypes = 0x1000 | 0x2000;

// Null until SetBrowseOpener installs one; a click on the browse button then does nothing.
IOFieldBinder::BrowseOpener g_browseOpener = nullptr;
CIOButton::DriverConfigurator g_driverConfigurator = nullptr;

// Raises the shared fill depth for a scope.
class FillGuard
{
public:
    // A count rather than a flag, because guards nest: UpdateData holds one while WriteControls
    // calls FillDataTypeCombo, which takes its own. The depth goes 1, 2, 1 and the defaults stay
    // held back until the outer guard ends.
    FillGuard() { ++IOFieldBinder::s_fillDepth; }
    ~FillGuard() { --IOFieldBinder::s_fillDepth; }
    FillGuard(const FillGuard&) = delete;
    FillGuard& operator=(const FillGuard&) = delete;
};

DriverDll* DriverOf(std::uint32_t controller)
{
    // Null both when the controller has no driver and when its driver is of another class, so
    // callers test the result before they ask for limits, type data or error texts.
    return dynamic_cast<DriverDll*>(GetControllerDriver(controller));
}

// The internal variables' driver reads 0 in its first two configuration strings until it was
// configured (a string it does not report reads 0 as well): the first button in a project to show
// controller 8 then runs its configuration, once.
void OfferInternalConfiguration()
{
    DProject* project = GetProject();
    DriverDll* driver = project ? project->GetSlotDriver(int(DIOValue::kInternalController)) : nullptr;
    if (!driver || !g_driverConfigurator || project->WasInternalConfigurationOffered())
        return;
    // One string that starts with a number other than 0 is enough to count as configured; text
    // that is no number reads 0 through strtol.
    for (std::uint16_t index = 0; index < 2; ++index) {
        std::string name, value;
        if (driver->GetConfigurationString(index, name, value) && std::strtol(value.c_str(), nullptr, 10) != 0)
            return;
    }
    // Noted before the configurator runs, so a button that is given controller 8 meanwhile does
    // not start it a second time.
    project->NoteInternalConfigurationOffered();
    g_driverConfigurator(int(DIOValue::kInternalController));
}

int IndexRegisterCount()
{
    // Without a terminal, without an index function or with one that is not available the count is
    // 0, which leaves the index combo empty and disabled.
    Terminal* terminal = GetCurrentTerminal();
    TIndexFunction* function = terminal ? terminal->GetIndexFunction() : nullptr;
    return function && function->IsAvailable() ? function->GetValue() : 0;
}

std::string ControlText(const QWidget* control)
{
    // The result is OEM text, ready for the field and the driver. A null control, or one that is
    // neither an edit nor a combo box, reads as empty.
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return AnsiToOem(FromQt(edit->text()));
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return AnsiToOem(FromQt(combo->currentText()));
    return {};
}

void SetControlText(QWidget* control, const std::string& text)
{
    // Takes ANSI text and writes line edits only; a combo box goes through SelectComboText
    // instead. A null control is passed over.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Setting an equal text would still move the cursor to the end and drop the selection and
        // undo history, so it is skipped.
        if (edit->text() != ToQt(text))
            edit->setText(ToQt(text));
    }
}

void SetNumberText(QWidget* control, const char* format, double value)
{
    // With "%G" a value keeps six significant digits: 0.5 shows as 0.5 and 1234567 as 1.23457E+06.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    SetControlText(control, buffer);
}

void SetUnsignedText(QWidget* control, unsigned value)
{
    SetControlText(control, std::to_string(value));
}

void Enable(QWidget* control, bool enable)
{
    if (control)
        control->setEnabled(enable);
}

// The field takes an entry: an I/O name known to the naming becomes its address, the driver
// splits the text, an index or data type given as 0 comes from the split, the address is rebuilt
// and its name looked up. The answer is the split's: false when the text is no address.
bool SetFromEntry(DIOValue& field, std::string& address, std::uint16_t& index, std::uint32_t& dataType,
                  std::string& name)
{
    // On a false answer the field is untouched, but address, index and dataType may already have
    // changed. Callers that want to try again must therefore pass fresh copies.
    const std::uint32_t controller = field.GetController();
    ControllerAddressing* driver = GetControllerDriver(controller);
    IONaming* naming = GetIONaming(controller);
    std::string enteredName;
    // Only a name the naming can resolve is remembered in enteredName; other text goes on to the
    // driver as an address.
    if (std::string resolved; naming && !address.empty() && naming->NameToIO(address, resolved)) {
        enteredName = address;
        address = resolved;
    }
    // An empty entry is a valid one: it clears the field's text and name.
    if (address.empty()) {
        field.SetText("");
        field.SetName("");
        name.clear();
        return true;
    }
    std::string base;
    std::uint32_t splitType = 0;
    std::uint16_t splitIndex = 0;
    if (!driver || !driver->SplitIO(address, base, splitType, splitIndex))
        return false;
    // A value from the combos wins over the one in the address: index 3 with an address that
    // splits to 5 stays 3, while index 0 becomes 5.
    if (index == 0)
        index = splitIndex;
    if (dataType == 0)
        dataType = splitType;
    std::string built;
    if (!driver->BuildIO(base, dataType, index, built))
        return false;
    field.SetText(built);
    std::string resolvedAgain;
    // The typed name is kept only if it still leads to the address just built, since another index
    // or data type makes it a different signal. Otherwise the name is looked up from the address,
    // and is empty when there is none. A non-empty enteredName implies that naming is not null, so
    // the order of the tests matters.
    if (enteredName.empty() || !naming->NameToIO(enteredName, resolvedAgain) || resolvedAgain != built) {
        std::string found;
        if (!naming || !naming->IOToName(built, found))
            found.clear();
        enteredName = found;
    }
    field.SetName(enteredName);
    name = enteredName;
    return true;
}

// The user types at most limit characters into the combo; a longer entry of its list (a driver's
// type name, index register I10) still shows whole.
void LimitTyping(QComboBox* combo, int limit)
{
    // The validator acts on the combo's edit part, so a combo without one needs no limit.
    if (combo && combo->isEditable())
        combo->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral(".{0,%1}").arg(limit)), combo));
}

// Whether the field's text begins with what was entered, letter case aside.
bool StartsWithNoCase(const std::string& text, const std::string& start)
{
    // An empty start matches any text, so an empty entry never counts as differing from the field
    // here.
    return FoldCase(text, CodePage::Oem).starts_with(FoldCase(start, CodePage::Oem));
}

} // namespace

// ---- the browse button ----

namespace {

struct ButtonColors
{
    QColor face;
    QColor caption;
};

ButtonColors ControllerColors(int index, const QPalette& palette)
{
    // The index comes from CIOButton::SetController: 1 stands for controller 2 and 2 for
    // controller 8. Controller 1 gives 0 and takes the palette's own button colours.
    switch (index) {
    case 1:
        return {QColor(0, 0, 0x80), Qt::white};
    case 2:
        return {QColor(0, 0x80, 0), Qt::white};
    default:
        return {palette.color(QPalette::Button), palette.color(QPalette::ButtonText)};
    }
}

} // namespace

CIOButton::CIOButton(QWidget* parent)
    : QPushButton(parent), m_frameDepth(style()->pixelMetric(QStyle::PM_DefaultFrameWidth))
{
    // The pressed look is drawn with the negated depth, and 0 negated is still 0, so a style
    // without a frame width gets 2.
    if (m_frameDepth < 1)
        m_frameDepth = 2;
}

CIOButton::DriverConfigurator CIOButton::SetDriverConfigurator(DriverConfigurator configurator)
{
    // Returns the configurator it replaces, so that a caller can put it back.
    return std::exchange(g_driverConfigurator, configurator);
}

void CIOButton::SetController(std::uint32_t controller)
{
    // Controller 1 maps to 0, 2 to 1 and 8 to 2; any other number maps to -1, which paintEvent
    // draws plain.
    m_colorIndex = controller == 8 ? 2 : (controller == 1 || controller == 2 ? int(controller) - 1 : -1);
    if (controller == DIOValue::kInternalController)
        OfferInternalConfiguration();
    update();
}

void CIOButton::SetCaptionId(unsigned id)
{
    m_captionId = id;
    update();
}

void CIOButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A caption id takes precedence over the button's own text; id 0 means none was set.
    const QString caption = m_captionId ? ToQt(LoadResString(m_captionId)) : text();
    // A disabled button gives up its controller's colour, so the plain case is tested before
    // ControllerColors is asked.
    const bool plain = !isEnabled() || m_colorIndex < 0;
    const ButtonColors colors = plain ? ButtonColors{palette().color(QPalette::Button),
                                                     palette().color(QPalette::Disabled, QPalette::ButtonText)}
                                      : ControllerColors(m_colorIndex, palette());
    const QRect all = rect();
    painter.fillRect(all, colors.face);
    DrawButtonFrame(painter, all, isDown() ? -m_frameDepth : m_frameDepth);
    painter.setPen(colors.caption);
    painter.drawText(all, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
    if (hasFocus()) {
        painter.setPen(QPen(colors.caption, 1, Qt::DotLine));
        // drawRect with a one-pixel pen covers one pixel more than the width and height, hence -5
        // against 4. On a button 80 pixels wide the line runs from column 4 to column 75 and
        // leaves four free on either side.
        painter.drawRect(all.adjusted(4, 4, -5, -5));
    }
}

// ---- the binder ----

IOFieldBinder::IOFieldBinder() = default;
IOFieldBinder::~IOFieldBinder() = default;

IOFieldBinder::BrowseOpener IOFieldBinder::SetBrowseOpener(BrowseOpener opener)
{
    return std::exchange(g_browseOpener, opener);
}

void IOFieldBinder::CopyFrom(const IOFieldBinder& other)
{
    // Takes over the basic controls, the field and the station prefix only. The scaling controls,
    // their variables and the controller number stay as they are, and the signals and event
    // filters are not hooked up here.
    m_label = other.m_label;
    m_addressEdit = other.m_addressEdit;
    m_button = other.m_button;
    m_indexCombo = other.m_indexCombo;
    m_dataTypeCombo = other.m_dataTypeCombo;
    m_nameEdit = other.m_nameEdit;
    m_field = other.m_field;
    m_stationPrefix = other.m_stationPrefix;
}

void IOFieldBinder::Connect()
{
    // May run repeatedly, as each Attach calls it: old filters and connections of this binder are
    // removed first, so a click or a choice is handled once.
    for (QWidget* control : {static_cast<QWidget*>(m_addressEdit), static_cast<QWidget*>(m_indexCombo),
                             static_cast<QWidget*>(m_dataTypeCombo)})
        if (control) {
            control->removeEventFilter(this);
            control->installEventFilter(this);
        }
    if (m_button) {
        disconnect(m_button, nullptr, this, nullptr);
        connect(m_button, &QPushButton::clicked, this, [this] {
            // The field is tested at the time of the click, since a later Attach may have set it
            // to null.
            if (m_field && g_browseOpener)
                g_browseOpener(*this);
        });
    }
    if (m_dataTypeCombo) {
        disconnect(m_dataTypeCombo, nullptr, this, nullptr);
        // activated fires only when the user picks an entry, not when code changes the index, so
        // the defaults are applied here with fromList true.
        connect(m_dataTypeCombo, &QComboBox::activated, this, [this] {
            if (m_field)
                ApplyDataTypeDefaults(true);
        });
    }
}

bool IOFieldBinder::eventFilter(QObject* watched, QEvent* event)
{
    // The type test comes first because it is what makes the cast to QFocusEvent valid.
    if (m_field && (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn)) {
        const bool in = event->type() == QEvent::FocusIn;
        // A combo box's popup takes the focus for a while without the user leaving it.
        const bool popupFocus = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        if (watched == m_addressEdit && !in)
            CommitAddress();
        else if (watched == m_dataTypeCombo && in && !popupFocus) {
            // The types on offer depend on the address, which may have changed since the last
            // fill. Filling touches the edit part, so the text is selected afterwards.
            FillDataTypeCombo();
            if (QLineEdit* edit = m_dataTypeCombo->lineEdit())
                edit->selectAll();
        } else if ((watched == m_indexCombo || watched == m_dataTypeCombo) && !in && !popupFocus)
            CommitParts();
    }
    // The focus event is only observed: passing it to the base class lets the control handle it as
    // usual.
    return QObject::eventFilter(watched, event);
}

void IOFieldBinder::CommitParts()
{
    std::string address, name;
    std::uint16_t index = 0;
    std::uint32_t dataType = 0;
    ReadControls(address, index, dataType, name);
    // An entry the driver cannot split or build leaves both the field and the controls as they
    // were.
    if (SetFromEntry(*m_field, address, index, dataType, name))
        WriteControls(address, index, dataType, name);
}

void IOFieldBinder::Attach(QWidget* label, CIOEdit* addressEdit, QPushButton* button, QComboBox* indexCombo,
                           QComboBox* dataTypeCombo, QLineEdit* nameEdit, DIOValue* field)
{
    // Attach prepares the controls but does not show the field's address or name; Init adds that
    // by loading through UpdateData. The controls and the field are borrowed and may be null, and
    // they must stay alive while the binder is attached to them.
    m_label = label;
    m_addressEdit = addressEdit;
    m_button = button;
    m_indexCombo = indexCombo;
    m_dataTypeCombo = dataTypeCombo;
    m_nameEdit = nameEdit;
    m_field = field;
    Connect();
    if (m_indexCombo) {
        m_indexCombo->clear();
        if (const int count = IndexRegisterCount(); count > 0) {
            // The blank first entry stands for no index register and makes row numbers equal
            // register numbers: row 3 is I3.
            m_indexCombo->addItem(QString());
            for (int i = 1; i <= count; ++i)
                m_indexCombo->addItem(QStringLiteral("I%1").arg(i));
            m_indexCombo->setEnabled(true);
        }
        LimitTyping(m_indexCombo, 2);
    }
    FillDataTypeCombo();
    if (m_field)
        SetController(m_field->GetController());
    LimitTyping(m_dataTypeCombo, 20);
}

void IOFieldBinder::Init(QWidget* label, CIOEdit* addressEdit, QPushButton* button, QComboBox* indexCombo,
                         QComboBox* dataTypeCombo, QLineEdit* nameEdit, DIOValue* field)
{
    Attach(label, addressEdit, button, indexCombo, dataTypeCombo, nameEdit, field);
    UpdateData(false);
}

void IOFieldBinder::SetScalingControls(QWidget* offsetEdit, QWidget* gainEdit, QWidget* calcButton,
                                       QWidget* decimalsEdit, QWidget* positionsEdit, QWidget* rangeLowEdit,
                                       QWidget* rangeHighEdit, bool useInfo, QWidget* secondLowEdit,
                                       QWidget* secondHighEdit, double* gain, double* offset, double* low,
                                       double* high, CPropertyPageGeneral* ownerPage,
                                       CPropertyPageGeneral* dependentPage)
{
    // Only stores the pointers; ApplyDataTypeDefaults and SetFixedScale write through them later,
    // so the variables must live as long as the binder uses them. A null one is skipped. useInfo
    // decides whether the driver's ranges and scaling for a type are applied.
    m_offsetEdit = offsetEdit;
    m_gainEdit = gainEdit;
    m_calcButton = calcButton;
    m_decimalsEdit = decimalsEdit;
    m_positionsEdit = positionsEdit;
    m_rangeLowEdit = rangeLowEdit;
    m_rangeHighEdit = rangeHighEdit;
    m_useInfo = useInfo;
    m_secondLowEdit = secondLowEdit;
    m_secondHighEdit = secondHighEdit;
    m_gain = gain;
    m_offset = offset;
    m_low = low;
    m_high = high;
    m_ownerPage = ownerPage;
    m_dependentPage = dependentPage;
}

bool IOFieldBinder::UpdateData(bool save)
{
    // False only means that there is no field to work on; a field that is not available counts as
    // done.
    if (!m_field)
        return false;
    // Runs before the availability test, so that loading an unavailable field still disables its
    // controls.
    if (!save)
        EnableControls(m_field->IsAvailable());
    if (!m_field->IsAvailable())
        return true;
    if (save) {
        // Without an address edit there is nothing to read, and saving would otherwise empty the
        // field.
        if (!m_addressEdit)
            return true;
        std::string address, name;
        std::uint16_t index = 0;
        std::uint32_t dataType = 0;
        ReadControls(address, index, dataType, name);
        m_field->SetController(GetController());
        // Saving takes the controls as they stand, without the retries and default data type of
        // CommitAddress.
        if (address.empty())
            m_field->SetText("");
        else
            m_field->SetFromParts(address, dataType, index);
        m_field->SetName(name);
        return true;
    }
    std::string base, name;
    std::uint32_t dataType = 0;
    std::uint16_t index = 0;
    m_field->SplitAddress(base, dataType, index, name);
    // The field's stored name replaces the one that SplitAddress delivered.
    name = m_field->GetName();
    SetController(m_field->GetController());
    // The address must be in its edit before the type list is filled, because FillDataTypeCombo
    // reads it from there.
    SetControlText(m_addressEdit, OemToAnsi(base));
    FillDataTypeCombo();
    // Showing a stored signal must not replace its stored range and scaling with the data type's
    // defaults.
    FillGuard guard;
    WriteControls(base, index, dataType, name);
    return true;
}

void IOFieldBinder::EnableControls(bool enable)
{
    // Without a field the controls are disabled whatever the caller asked for.
    if (!m_field)
        enable = false;
    for (QWidget* control : {m_label, static_cast<QWidget*>(m_addressEdit), static_cast<QWidget*>(m_button),
                             static_cast<QWidget*>(m_dataTypeCombo), static_cast<QWidget*>(m_nameEdit)})
        Enable(control, enable);
    // The index combo also needs a terminal with index registers, so it can stay disabled while
    // the others are enabled.
    Enable(m_indexCombo, enable && IndexRegisterCount() > 0);
}

void IOFieldBinder::SyncEnable()
{
    // The address edit leads: after other code has enabled or disabled it, the remaining controls
    // follow its state.
    if (m_addressEdit)
        EnableControls(m_addressEdit->isEnabled());
}

void IOFieldBinder::SetController(std::uint32_t controller)
{
    // The number is stored as given; the calls to GetController below then work with the one that
    // really applies.
    m_controller = controller;
    if (auto* button = qobject_cast<CIOButton*>(m_button))
        button->SetController(GetController());
    // A driver that reports no positive length leaves the edit's former limit in place.
    if (m_addressEdit)
        if (DriverDll* driver = DriverOf(GetController()); driver && driver->MaxLenAddress() > 0)
            m_addressEdit->setMaxLength(driver->MaxLenAddress());
}

std::uint32_t IOFieldBinder::GetController()
{
    // The 0 is kept and not replaced by the default's number, so the binder follows a later change
    // of the default controller.
    if (m_controller == 0)
        return ::GetDefaultController();
    // A controller without a driver falls back to 1 for good: a stored 5 that has no driver
    // becomes 1 and stays so. This is why the getter is not const.
    if (m_controller != 1 && !GetControllerDriver(m_controller))
        m_controller = 1;
    return m_controller;
}

void IOFieldBinder::ReadControls(std::string& address, std::uint16_t& index, std::uint32_t& dataType,
                                 std::string& name)
{
    address = ControlText(m_addressEdit);
    index = 0;
    if (m_indexCombo) {
        unsigned number = 0;
        if (std::sscanf(ControlText(m_indexCombo).c_str(), "I%u", &number) == 1)
            index = static_cast<std::uint16_t>(number);
    }
    // Text that names no known type gives 0, so the type is then taken from the address.
    dataType = m_dataTypeCombo ? DataTypeOfText(ControlText(m_dataTypeCombo)) : 0;
    name = ControlText(m_nameEdit);
}

std::uint32_t IOFieldBinder::DataTypeOfText(const std::string& text) const
{
    if (text.empty() || !m_field)
        return 0;
    // A data type is a single bit, and the list shows only its description, so each bit's
    // description is compared in turn. A match at bit 12 returns 0x1000, one of the fixed-scale
    // types; 0 means no match.
    for (int bit = 0; bit < 32; ++bit) {
        std::string listName, description;
        if (m_field->GetDatatypeString(1u << bit, listName, description) && AnsiEqualsNoCase(description, text))
            return 1u << bit;
    }
    return 0;
}

void IOFieldBinder::WriteControls(const std::string& address, std::uint16_t index, std::uint32_t dataType,
                                  const std::string& name)
{
    SetControlText(m_addressEdit, OemToAnsi(address));
    if (m_indexCombo) {
        std::string indexText;
        // An index without an address has no meaning, so the combo is blanked in that case.
        if (!address.empty() && index > 0)
            indexText = 'I' + std::to_string(index);
        SelectComboText(m_indexCombo, indexText);
    }
    // Type 0 means unknown and leaves the data type combo as it is.
    if (dataType != 0) {
        // The list is filled from the address written above, so this has to come after it.
        FillDataTypeCombo();
        if (m_dataTypeCombo) {
            std::string listName, description;
            if (!address.empty() && m_field && m_field->GetDatatypeString(dataType, listName, description)) {
                SetController(GetController());
                SelectComboText(m_dataTypeCombo, description);
            } else {
                // A type without an address, or one that has no description, shows as blank.
                SelectComboText(m_dataTypeCombo, {});
            }
        }
    }
    SetControlText(m_nameEdit, OemToAnsi(name));
}

bool IOFieldBinder::FillDataTypeCombo()
{
    if (!m_dataTypeCombo || !m_field)
        return false;
    // Clearing and refilling change the combo's text, which must not count as a new choice of
    // type.
    FillGuard guard;
    std::string address, name;
    std::uint16_t index = 0;
    std::uint32_t dataType = 0;
    ReadControls(address, index, dataType, name);
    // clear() would lose the shown text, so it is kept here and put back at the end.
    const std::string current = ControlText(m_dataTypeCombo);
    m_dataTypeCombo->clear();
    if (!address.empty() && m_field->IsValidText(address)) {
        const std::string oldText = m_field->GetText();
        const std::string oldName = m_field->GetName();
        // The questions below are put to the field itself, so it holds the address from the edit
        // for a while. Its old text and name are set again after the loop; leaving the loop's
        // block early would keep the trial address.
        m_field->SetText(address);
        const bool analog = m_field->IsAnalog();
        for (int bit = 0; bit < 32; ++bit) {
            const std::uint32_t type = 1u << bit;
            // The type of bit 0 is not offered for an analog address.
            if ((type == 1 && analog) || !m_field->IsDataTypeAllowed(type))
                continue;
            std::string listName, description;
            ControllerAddressing* driver = GetControllerDriver(m_field->GetController());
            std::uint16_t order = 0;
            if (!driver || !driver->GetDatatypeString(type, listName, description, order) || description.empty())
                continue;
            // A copy tries the type, so the field keeps its own. The type is listed only if the
            // copy accepted it, reports it back and is still valid.
            DIOValue scratch(*m_field);
            if (!scratch.SetDataType(type) || (scratch.GetDataType() & type) == 0 || !scratch.IsValid())
                continue;
            // Keeps the list sorted by the driver's order number: types that arrive with orders 3,
            // 1 and 2 end up as 1, 2, 3. The item data holds this order and not the type bit, so
            // DataTypeOfText works from the text.
            int row = 0;
            while (row < m_dataTypeCombo->count() && m_dataTypeCombo->itemData(row).toInt() < order)
                ++row;
            m_dataTypeCombo->insertItem(row, ToQt(OemToAnsi(description)), int(order));
        }
        m_field->SetText(oldText);
        m_field->SetName(oldName);
    }
    SelectComboText(m_dataTypeCombo, current);
    return true;
}

void IOFieldBinder::SelectComboText(QComboBox* combo, const std::string& text)
{
    // An unchanged text is not selected again and applies no defaults, so writing back the same
    // type keeps scaling values the user has edited.
    if (ControlText(combo) != text) {
        // The whole text, letter case ignored: "int" finds "INT".
        const int row = combo->findText(ToQt(OemToAnsi(text)), Qt::MatchFixedString);
        combo->setCurrentIndex(row);
        // With no match the index is -1 and the edit part empty; an editable combo then still
        // shows the text.
        if (row < 0 && combo->isEditable())
            combo->setEditText(ToQt(OemToAnsi(text)));
        if (s_fillDepth == 0 && combo == m_dataTypeCombo)
            ApplyDataTypeDefaults(false);
    }
    if (combo != m_dataTypeCombo)
        return;
    // Done even when the text was unchanged or a fill is under way, so the scaling controls agree
    // with the type shown.
    const std::string shown = ControlText(combo);
    SetFixedScale(!shown.empty() && (DataTypeOfText(shown) & kFixedScaleTypes) != 0);
}

void IOFieldBinder::SetFixedScale(bool fixed)
{
    // Releasing the scale only enables the controls again; their values stay, since the earlier
    // ones are not remembered.
    for (QWidget* control : {m_offsetEdit, m_gainEdit, m_secondLowEdit, m_secondHighEdit, m_calcButton})
        Enable(control, !fixed);
    if (!fixed)
        return;
    SetControlText(m_offsetEdit, "0");
    SetControlText(m_gainEdit, "1");
    SetControlText(m_secondLowEdit, "0");
    SetControlText(m_secondHighEdit, "1");
    // The variables are set along with the edits, so both hold offset 0 and gain 1.
    if (m_gain)
        *m_gain = 1.0;
    if (m_offset)
        *m_offset = 0.0;
}

void IOFieldBinder::ApplyDataTypeDefaults(bool fromList)
{
    if (!m_dataTypeCombo)
        return;
    const std::string text = ControlText(m_dataTypeCombo);
    const std::uint32_t type = DataTypeOfText(text);
    // An empty or unknown type, such as one half typed, leaves the range and scaling alone.
    if (text.empty() || type == 0)
        return;
    const bool bothPages = m_ownerPage && m_dependentPage;
    // Must come before any value changes below; the matching DataToControls at the end needs the
    // new values. Both steps are left out unless both pages are set.
    if (bothPages && !m_dependentPage->IsCreated())
        m_ownerPage->ControlsToData(m_dependentPage);
    const bool fixed = (type & kFixedScaleTypes) != 0;
    SetFixedScale(fixed);
    // The variables for the range go to 0 and 1 only when the user picked the type from the list,
    // not when code selected it.
    if (fixed && fromList) {
        if (m_low)
            *m_low = 0.0;
        if (m_high)
            *m_high = 1.0;
    }
    DriverDll::DatatypeInfo info;
    // Runs after the fixed-scale step, so where the driver has data for the type, its range, gain
    // and offset replace the 0 and 1 set above.
    if (DriverDll* driver = DriverOf(GetController()); m_useInfo && driver && driver->GetDatatypeInfo(type, info)) {
        SetNumberText(m_rangeLowEdit, "%G", info.low);
        SetNumberText(m_secondLowEdit, "%G", info.low);
        SetNumberText(m_rangeHighEdit, "%G", info.high);
        SetNumberText(m_secondHighEdit, "%G", info.high);
        if (m_low)
            *m_low = info.low;
        if (m_high)
            *m_high = info.high;
        if (m_gain)
            *m_gain = info.gain;
        if (m_offset)
            *m_offset = info.offset;
        SetUnsignedText(m_positionsEdit, info.positions);
        SetUnsignedText(m_decimalsEdit, info.decimals);
    }
    if (bothPages)
        m_ownerPage->DataToControls(m_dependentPage);
}

bool IOFieldBinder::CommitAddress()
{
    if (!m_field)
        return true;
    // Without controls there is no entry: the field keeps its signal and is only checked.
    if (!m_addressEdit)
        return m_field->IsAddressAccepted(*m_field);
    // The copy shows later whether the entry changed the signal, which decides about the station
    // prefix and the default data type.
    const DIOValue before(*m_field);
    // SetFromEntry finds the driver and the naming through the field's controller, so this has to
    // be set before the entry is tried.
    m_field->SetController(GetController());
    std::string address, name;
    std::uint16_t index = 0;
    std::uint32_t dataType = 0;
    ReadControls(address, index, dataType, name);
    const std::string entered = address;
    const auto setFromEntry = [&] {
        // Each try works on its own copies, because SetFromEntry alters its arguments even when it
        // fails.
        std::string tryAddress = address, tryName = name;
        std::uint16_t tryIndex = index;
        std::uint32_t tryType = dataType;
        bool ok = SetFromEntry(*m_field, tryAddress, tryIndex, tryType, tryName);
        // Once more with the driver's choice of data type, then with the entered one.
        if (!ok) {
            tryAddress = address, tryName = name, tryIndex = index, tryType = 0;
            if (!SetFromEntry(*m_field, tryAddress, tryIndex, tryType, tryName)) {
                tryAddress = address, tryName = name, tryIndex = index, tryType = dataType;
                SetFromEntry(*m_field, tryAddress, tryIndex, tryType, tryName);
            }
        }
        return ok;
    };
    bool ok = setFromEntry();
    SetController(m_field->GetController());
    FillDataTypeCombo();
    // The default station is added only to a changed signal; a mere pass through the edit leaves
    // the stored address alone.
    if (m_stationPrefix && !m_field->IsEqual(before)) {
        std::string prefixed;
        if (CQLNPStation().AddDefaultStation(m_field->GetText(), prefixed, GetController()) &&
            prefixed != m_field->GetText()) {
            // The lambda holds address by reference, so its second run works on the prefixed
            // address.
            address = prefixed;
            ok = setFromEntry();
        }
    }
    std::string base;
    std::uint32_t splitType = 0;
    std::uint16_t splitIndex = 0;
    std::string splitName;
    // A signal that is unchanged and still begins with the typed text keeps its data type;
    // otherwise the driver's default type may apply.
    if (!m_field->IsEqual(before) || !StartsWithNoCase(m_field->GetText(), entered)) {
        ControllerAddressing* driver = GetControllerDriver(m_field->GetController());
        DriverDll* dll = DriverOf(m_field->GetController());
        std::uint32_t defaultType = 0;
        // The base equals the whole text only when the address carries no further parts, such as a
        // data type. Only then is the driver's default used, and a default of 0 means it has none.
        if (driver && driver->SplitIO(m_field->GetText(), base, splitType, splitIndex) && base == m_field->GetText() &&
            dll && dll->GetDefaultDatatype(base, defaultType) && defaultType != 0) {
            std::string tryAddress = base, tryName = name;
            std::uint32_t tryType = defaultType;
            ok = SetFromEntry(*m_field, tryAddress, splitIndex, tryType, tryName);
        }
    }
    // The controls are rewritten only after success, so a refused address stays in the edit for
    // the user to correct.
    if (ok) {
        m_field->SplitAddress(base, splitType, splitIndex, splitName);
        WriteControls(m_field->IsEmpty() ? std::string() : base, splitIndex, splitType, m_field->GetName());
    }
    return ok;
}

bool IOFieldBinder::ValidateEx(bool report)
{
    // Commits first, because the last entry may not have been taken over yet when the focus never
    // left its control.
    const bool ok = CommitAddress();
    // A disabled address cannot be corrected by the user, so it passes whatever the commit said.
    if (m_addressEdit && !m_addressEdit->isEnabled())
        return true;
    const auto focusAddress = [&] {
        // Without report the focus stays where it is, but a failed commit still sets its message.
        if (report && m_addressEdit) {
            m_addressEdit->setFocus();
            m_addressEdit->selectAll();
        }
    };
    if (!ok) {
        std::string message;
        if (DriverDll* driver = DriverOf(GetController())) {
            message = driver->GetLastErrorText();
            // The entry is tried in parts and forms: the driver's last word may be about a part
            // the user never typed. The typed address's own check names what the user typed.
            std::string address, name;
            std::uint16_t index = 0;
            std::uint32_t dataType = 0;
            ReadControls(address, index, dataType, name);
            // A result of 0 means the driver refused the typed address, and its error text now
            // speaks of that address. If the address passes on its own, the first message stands.
            if (!address.empty() && message.find(address) == std::string::npos && driver->ValidateIO(address) == 0)
                message = driver->GetLastErrorText();
        }
        // Covers both a controller without a DriverDll and a driver that gave no text.
        if (message.empty())
            message = LoadResString(kStringUndefinedIOError);
        focusAddress();
        SetPendingMessage(message);
        return false;
    }
    // An address the driver can split and build may still be refused by the field's own rules.
    if (m_field && !m_field->IsAddressAccepted(*m_field)) {
        focusAddress();
        return false;
    }
    return true;
}
