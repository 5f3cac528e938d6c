/*
 * Edits the dynamic properties of an object, one list row for each property, and ties them to
 * signals. The rows are the predefined names for the object's type plus others found in the
 * container; a row with a property object attached is marked. Input goes into one of two working
 * objects, m_digital or m_analog, with m_current pointing at the one the mode selects, and reaches
 * the container only after a check. A change of row first stores the row in m_editing and then
 * loads the new one. Code that moves the selection itself blocks the list's signals to keep this
 * from running.
 */
#include "dialogs/objects/CPropPage.h"

#include "core/DFuncContainer.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "uikit/CPropertySheetGeneral.h"
#include "uikit/CZAVEdit.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr unsigned kStringNotPredefined = 868;
constexpr unsigned kStringNoDescription = 869;
// Data types for which a length counts; for any other, UpdateControls sets the length to 0 and
// disables its edit.
constexpr std::uint32_t kLengthTypes[] = {0x10000, 0x20000};
constexpr int kStringIdRole = Qt::UserRole;
// Holds the address of the property object attached to the row. The container owns that object, so
// the row must be detached before it is deleted.
constexpr int kObjectRole = Qt::UserRole + 1;

enum : int {
    IDC_LIST = 1404,
    IDC_DIGITAL = 1488,
    IDC_ANALOG = 1489,
    IDC_UPDATE = 221,
    IDC_CLEAR = 223,
    IDC_SPECIAL_GROUP = 1499,
    IDC_SPECIAL_NAME = 1497,
    IDC_ADD = 744,
    IDC_SIGNAL_LABEL = 337,
    IDC_SIGNAL = 338,
    IDC_BROWSE = 339,
    IDC_DATA_TYPE = 335,
    IDC_SIGNAL_NAME = 340,
    IDC_OFF_LABEL = 1505,
    IDC_OFF = 1402,
    IDC_ON_LABEL = 1506,
    IDC_ON = 1401,
    IDC_LENGTH_LABEL = 1432,
    IDC_LENGTH = 1431,
    IDC_DESCRIPTION = 1510,
};

} // namespace

// Only the exact text Yes turns the special property group on; otherwise UpdateControls hides it,
// and with it the edit for adding further names.
CPropPage::CPropPage(DBase& object, QWidget* parent)
    : CTabCtrlDialogGeneral(562, parent), m_object(&object),
      m_specialMode(Profile::GetString("Settings", "SpecialProperty") == "Yes")
{
    Build();
}

CPropPage::~CPropPage() = default;

void CPropPage::Build()
{
    auto* grid = new QGridLayout(this);
    m_list = DialogBuilder::Make<CQMListBox>(*this, IDC_LIST);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->addWidget(m_list, 0, 0, 6, 1);

    auto* mode = new QGroupBox(QStringLiteral("Mode"), this);
    auto* modeLayout = new QVBoxLayout(mode);
    m_digitalButton = DialogBuilder::Make<QRadioButton>(*mode, IDC_DIGITAL);
    m_digitalButton->setText(QStringLiteral("&Digital"));
    m_analogButton = DialogBuilder::Make<QRadioButton>(*mode, IDC_ANALOG);
    m_analogButton->setText(QStringLiteral("&Analog"));
    modeLayout->addWidget(m_digitalButton);
    modeLayout->addWidget(m_analogButton);
    grid->addWidget(mode, 0, 1);
    auto* update = DialogBuilder::MakeButton(*this, IDC_UPDATE, "&Update");
    auto* clear = DialogBuilder::MakeButton(*this, IDC_CLEAR, "&Clear");
    grid->addWidget(update, 0, 2);
    grid->addWidget(clear, 0, 3);

    m_specialGroup = DialogBuilder::Make<QGroupBox>(*this, IDC_SPECIAL_GROUP);
    m_specialGroup->setTitle(QStringLiteral("Special &Property"));
    auto* specialLayout = new QHBoxLayout(m_specialGroup);
    m_specialEdit = DialogBuilder::Make<QLineEdit>(*m_specialGroup, IDC_SPECIAL_NAME);
    m_addButton = DialogBuilder::MakeButton(*m_specialGroup, IDC_ADD, "Add");
    specialLayout->addWidget(m_specialEdit);
    specialLayout->addWidget(m_addButton);
    grid->addWidget(m_specialGroup, 1, 1, 1, 3);

    m_signalControls = SignalControls::Create(
        *this, "&Signal:", {IDC_SIGNAL_LABEL, IDC_SIGNAL, IDC_BROWSE, 0, IDC_DATA_TYPE, IDC_SIGNAL_NAME}, true);
    grid->addWidget(m_signalControls.label, 2, 1);
    grid->addWidget(m_signalControls.address, 2, 2);
    grid->addWidget(m_signalControls.browse, 2, 3);
    grid->addWidget(m_signalControls.dataType, 3, 2);
    grid->addWidget(m_signalControls.name, 3, 3);

    const auto labelled = [&](QLabel*& label, int labelId, const char* caption, QLineEdit* edit, int row) {
        label = DialogBuilder::Make<QLabel>(*this, labelId);
        label->setText(QString::fromLatin1(caption));
        label->setBuddy(edit);
        grid->addWidget(label, row, 1);
        grid->addWidget(edit, row, 2, 1, 2);
    };
    // The texts the terminal shows for the two states: edits of OEM text.
    m_offEdit = DialogBuilder::Make<CZAVEditOem>(*this, IDC_OFF);
    m_onEdit = DialogBuilder::Make<CZAVEditOem>(*this, IDC_ON);
    m_lengthEdit = DialogBuilder::Make<QLineEdit>(*this, IDC_LENGTH);
    labelled(m_offLabel, IDC_OFF_LABEL, "&OFF value:", m_offEdit, 4);
    labelled(m_onLabel, IDC_ON_LABEL, "O&N value:", m_onEdit, 5);
    labelled(m_lengthLabel, IDC_LENGTH_LABEL, "&Length", m_lengthEdit, 6);
    m_lengthLabel->hide();
    m_lengthEdit->hide();
    m_description = DialogBuilder::Make<QPlainTextEdit>(*this, IDC_DESCRIPTION);
    m_description->setReadOnly(true);
    m_description->setTabChangesFocus(true);
    grid->addWidget(m_description, 7, 0, 1, 4);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { SelectEntry(nullptr); });
    connect(update, &QPushButton::clicked, this, &CPropPage::OnUpdate);
    connect(clear, &QPushButton::clicked, this, &CPropPage::OnClear);
    connect(m_addButton, &QPushButton::clicked, this, &CPropPage::OnAdd);
    connect(m_digitalButton, &QRadioButton::clicked, this, &CPropPage::ModeClicked);
    connect(m_analogButton, &QRadioButton::clicked, this, &CPropPage::ModeClicked);
    // activated is sent for the user's choice only, not for a type set by the program. The new
    // type decides whether a length can be entered.
    connect(m_signalControls.dataType, &QComboBox::activated, this, [this] {
        m_binder.UpdateData(true);
        UpdateControls();
    });
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_signalControls.address), m_offEdit, m_onEdit, m_lengthEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { MarkEdited(); });
}

void CPropPage::OnInitDialog()
{
    Fill();
}

void CPropPage::Detach()
{
    m_object = nullptr;
    m_container = nullptr;
}

// Creates the container on first need and refreshes m_container too, which callers rely on when
// they use that member right afterwards. m_object must not be null.
DFuncContainer& CPropPage::Container()
{
    if (!m_object->GetFuncContainer())
        m_object->SetFuncContainer(std::make_unique<DFuncContainer>());
    m_container = m_object->GetFuncContainer();
    return *m_container;
}

void CPropPage::AppendItem(const QString& text, std::uint32_t stringId)
{
    // Passing the list as parent appends the item and gives the list ownership of it. The new row
    // has no property object yet.
    auto* item = new QListWidgetItem(text, m_list);
    item->setData(kStringIdRole, stringId);
}

int CPropPage::FindRow(const QString& text) const
{
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->text() == text)
            return row;
    return -1;
}

DProp* CPropPage::GetEntryObject(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    // Row -1 has no item, and an item never given an object has no stored value; both give null.
    return item ? reinterpret_cast<DProp*>(item->data(kObjectRole).value<quintptr>()) : nullptr;
}

bool CPropPage::IsMarked(int row) const
{
    return m_list->IsMarked(row);
}

// Attaching an object marks the item; null detaches and unmarks it.
void CPropPage::SetItemObject(int row, DProp* object)
{
    QListWidgetItem* item = m_list->item(row);
    if (!item)
        return;
    item->setData(kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    m_list->SetMarked(row, object != nullptr);
}

std::string CPropPage::GetDescription() const
{
    return FromQt(m_description->toPlainText());
}

void CPropPage::Fill()
{
    if (!m_object)
        return;
    m_container = m_object->GetFuncContainer();
    const int selected = m_list->currentRow();
    {
        // Clearing can change the current row, and the signal would run SelectEntry in the middle
        // of the refill.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
    }
    const std::uint32_t type = m_object->GetType();
    if (m_object->SupportsDigitalDynamics() || m_object->SupportsAnalogDynamics()) {
        std::string text;
        for (int index = 0;; ++index) {
            // An id of 0 ends the table, while an empty text is only an entry to pass over.
            const std::uint32_t id = m_digital.GetPropertyEntry(text, type, index);
            if (id == 0)
                break;
            if (!text.empty())
                AppendItem(ToQt(text), id);
        }
    }
    if (m_container)
        for (const auto& child : m_container->Children()) {
            if (child->GetType() != kTypeDigitalProperty && child->GetType() != kTypeAnalogProperty)
                continue;
            auto* prop = static_cast<DProp*>(child.get());
            std::string display;
            // Rows are matched by display text: a property whose text equals a predefined entry is
            // attached to that row, any other gets a row of its own.
            prop->GetPropertyDisplayText(display, prop->GetPropertyName().GetText(), type);
            int row = FindRow(ToQt(display));
            if (row < 0) {
                AppendItem(ToQt(display), kStringNotPredefined);
                row = m_list->count() - 1;
            }
            SetItemObject(row, prop);
        }
    AttachBinder();
    UpdateControls();
    // The old row number is taken up again if it still exists: with row 7 chosen and only 5 rows
    // left, none is selected. As the signal is blocked nothing is loaded here; Reload does that
    // itself.
    const QSignalBlocker blocker(m_list);
    m_list->setCurrentRow(selected < m_list->count() ? selected : -1);
}

// Must follow a change of m_current, because the binder is given the address of that object's
// signal.
void CPropPage::AttachBinder()
{
    const SignalControls& io = m_signalControls;
    m_binder.Attach(io.label, io.address, io.browse, nullptr, io.dataType, io.name, &m_current->GetIO());
}

void CPropPage::UpdateControls()
{
    const bool analog = m_mode == kAnalog;
    m_lengthLabel->setVisible(analog);
    m_lengthEdit->setVisible(analog);
    m_signalControls.dataType->setEnabled(analog);
    for (QWidget* control : {static_cast<QWidget*>(m_offLabel), static_cast<QWidget*>(m_offEdit),
                             static_cast<QWidget*>(m_onLabel), static_cast<QWidget*>(m_onEdit)})
        control->setVisible(!analog);
    m_specialGroup->setVisible(m_specialMode);
    std::string address, name;
    std::uint16_t index = 0;
    std::uint32_t dataType = 0;
    // The type is taken from the controls and not from the working object, so the length edit
    // follows what the user sees.
    m_binder.ReadControls(address, index, dataType, name);
    const bool length = std::find(std::begin(kLengthTypes), std::end(kLengthTypes), dataType) != std::end(kLengthTypes);
    m_lengthLabel->setEnabled(length);
    m_lengthEdit->setEnabled(length);
    if (!length) {
        // Member and edit are reset together, so that a length from an earlier type is not stored
        // with a type that has none.
        m_length = 0;
        m_lengthEdit->setText(QStringLiteral("0"));
    }
}

// Makes m_current follow m_mode, which must be set beforehand. The controller is carried over, so
// it survives a switch between digital and analog; with the mode unchanged it is merely set to
// itself.
void CPropPage::SwitchMode()
{
    DProp* next = m_mode == kAnalog ? static_cast<DProp*>(&m_analog) : &m_digital;
    next->GetIO().SetController(m_current->GetIO().GetController());
    m_current = next;
    AttachBinder();
}

void CPropPage::ModeClicked()
{
    // Brings the clicked button into m_mode, which SwitchMode goes by.
    UpdateData(true);
    SwitchMode();
    UpdateControls();
}

// The length has to lie in 1 to 65535 only while its edit is shown and enabled; otherwise the 0
// that UpdateControls writes would be refused. isVisibleTo asks about the edit relative to this
// page, so the answer does not change while the page itself is hidden.
void CPropPage::DoDataExchange(DataExchange& dx)
{
    dx.Radio({m_digitalButton, m_analogButton}, m_mode);
    // A negative mode means that no button is checked; digital is the default.
    if (m_mode < 0)
        m_mode = kDigital;
    dx.Text(m_offEdit, m_off);
    dx.Text(m_onEdit, m_on);
    dx.Text(m_specialEdit, m_special);
    // The length is a number of characters only where it counts.
    if (m_lengthEdit->isVisibleTo(this) && m_lengthEdit->isEnabled())
        ExchangeRange(dx, m_lengthEdit, m_length, 1, 65535);
    else
        dx.Text(m_lengthEdit, m_length);
}

// Empties the signal controls at once through the binder, but the texts and the length only as
// members. LoadSelected and OnClear follow with UpdateData(false) to show them.
void CPropPage::ClearWorking()
{
    m_current->GetIO().SetText("");
    m_current->GetIO().SetController(0);
    m_binder.UpdateData(false);
    m_off.clear();
    m_on.clear();
    m_length = 0;
}

void CPropPage::LoadSelected()
{
    const int row = m_list->currentRow();
    // 0 stands for no row; such a row keeps the default description.
    const std::uint32_t id = row >= 0 ? m_list->item(row)->data(kStringIdRole).toUInt() : 0;
    std::string description = LoadResString(kStringNoDescription);
    if (id == kStringNotPredefined) {
        description = LoadResString(kStringNotPredefined);
    } else if (id != 0) {
        const std::string text = LoadResString(id);
        // The description follows the first line break of the resource text: "Name\nWhat it does"
        // shows "What it does". Without a line break the default text stays.
        if (const auto lineBreak = text.find('\n'); lineBreak != std::string::npos)
            description = text.substr(lineBreak + 1);
    }
    m_description->setPlainText(ToQt(description));
    if (DProp* prop = GetEntryObject(row)) {
        m_special = FromQt(m_list->item(row)->text());
        std::string display;
        prop->GetPropertyDisplayText(display, prop->GetPropertyName().GetText(), m_object->GetType());
        m_list->item(row)->setText(ToQt(display));
        m_current->GetIO().Assign(prop->GetIO());
        m_binder.UpdateData(false);
        // The property keeps its texts in the OEM set; StoreInto converts them back with
        // ControlTextToOem.
        m_off = OemToControlText(m_offEdit, prop->GetOffValue().GetText());
        m_on = OemToControlText(m_onEdit, prop->GetOnValue().GetText());
        m_length = prop->GetLength().GetValue();
        m_mode = prop->GetType() == kTypeAnalogProperty ? kAnalog : kDigital;
    } else {
        ClearWorking();
    }
    UpdateData(false);
    // Comes after the loading, because m_mode has only now been taken from the property. m_current
    // then matches the mode, and StoreEntry later reads the signal controls into that object.
    SwitchMode();
    UpdateControls();
}

bool CPropPage::SelectEntry(PageValidationResult* result)
{
    if (!m_object)
        return true;
    // m_editing is still the row being left, while the list already stands on the new one. If the
    // old row's input is refused the selection goes back to it, with signals blocked, or this
    // method would run again.
    if (m_editing >= 0 && !StoreEntry(result)) {
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentRow(m_editing);
        return false;
    }
    m_editing = m_list->currentRow();
    if (m_editing >= 0)
        LoadSelected();
    SetModified(true);
    return true;
}

bool CPropPage::StoreEntry(PageValidationResult* result)
{
    // Within the sheet's check a refused number is reported by the sheet.
    if (!(result ? SaveForCheck() : UpdateData(true)) || m_editing < 0 || !m_list->item(m_editing))
        return false;
    // The signal must be read from the controls before the test below. An empty signal means that
    // the row has no property, so an attached object is removed from the container.
    m_binder.UpdateData(true);
    if (m_current->GetIO().IsEmpty()) {
        if (DProp* prop = GetEntryObject(m_editing)) {
            // Detached first, so the row does not keep a pointer to a deleted object. The call of
            // Container() then also sets m_container for the deletion.
            Unattach(m_editing);
            DContainer::Position at = Container().Find(prop);
            m_container->DeleteAt(at);
            SetModified(true);
        }
        UpdateControls();
        return true;
    }
    return StoreInto(m_editing, result);
}

void CPropPage::Unattach(int row)
{
    SetItemObject(row, nullptr);
}

// Fills the working object, checks it and only then changes the container, so refused input leaves
// the stored property as it was. The row must exist.
bool CPropPage::StoreInto(int row, PageValidationResult* result)
{
    m_binder.Validate();
    m_binder.UpdateData(true);
    const std::string text = FromQt(m_list->item(row)->text());
    std::string name;
    // A known display text gives its property name; a name the user added is used as it stands.
    if (!m_current->FindPropertyName(text, name, m_object->GetType()))
        name = text;
    m_current->GetPropertyName().SetText(name);
    m_current->GetOnValue().SetText(ControlTextToOem(m_onEdit, m_on));
    m_current->GetOffValue().SetText(ControlTextToOem(m_offEdit, m_off));
    m_current->GetLength().SetValue(m_length);
    if (!CheckCurrent(result))
        return false;
    DFuncContainer& container = Container();
    // The old object is replaced and not updated, because digital and analog properties are
    // different classes and the mode may have changed. The new one goes to the end of the
    // container.
    if (DProp* old = GetEntryObject(row)) {
        DContainer::Position at = container.Find(old);
        container.DeleteAt(at);
    }
    std::unique_ptr<DBase> made = m_mode == kAnalog ? std::unique_ptr<DBase>(std::make_unique<DAnaProp>())
                                                    : std::unique_ptr<DBase>(std::make_unique<DDigProp>());
    auto* prop = static_cast<DProp*>(made.get());
    // The address stays valid after the move below, which passes on ownership without moving the
    // object itself.
    SetItemObject(row, prop);
    container.AddTail(std::move(made));
    prop->GetPropertyName().SetText(m_current->GetPropertyName().GetText());
    prop->GetIO().Assign(m_current->GetIO());
    prop->GetLength().SetValue(m_current->GetLength().GetValue());
    prop->GetOffValue().SetText(m_current->GetOffValue().GetText());
    prop->GetOnValue().SetText(m_current->GetOnValue().GetText());
    SetModified(true);
    return true;
}

// Fields are matched by their address within m_current. The property name is not in the table and
// gives null.
QWidget* CPropPage::ControlOfField(const DDataField* field) const
{
    const std::pair<const DDataField*, QWidget*> bindings[] = {{&m_current->GetIO(), m_signalControls.address},
                                                               {&m_current->GetOffValue(), m_offEdit},
                                                               {&m_current->GetOnValue(), m_onEdit},
                                                               {&m_current->GetLength(), m_lengthEdit}};
    for (const auto& [bound, control] : bindings)
        if (bound == field)
            return control;
    return nullptr;
}

// A non-null result means that the sheet is checking: it is told which control to go to, and the
// message is left to it. Otherwise this page sets the focus and shows the message itself.
bool CPropPage::CheckCurrent(PageValidationResult* result)
{
    const DDataField* bad = nullptr;
    if (GetValidationText(m_current->Check(bad)))
        return true;
    QWidget* control = ControlOfField(bad);
    if (result) {
        if (control)
            result->control = control;
        return false;
    }
    if (control)
        control->setFocus();
    ShowPendingMessage();
    return false;
}

void CPropPage::OnUpdate()
{
    if (!m_object || !UpdateData(true))
        return;
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // This row now counts as the one being edited, so a later change of selection stores it
    // through StoreEntry.
    m_editing = row;
    StoreInto(row, nullptr);
}

void CPropPage::OnClear()
{
    if (!m_object)
        return;
    const int row = m_list->currentRow();
    if (DProp* prop = GetEntryObject(row)) {
        // Detach, find and delete in the same order as in StoreEntry. The row itself stays in the
        // list, unmarked.
        Unattach(row);
        DContainer::Position at = Container().Find(prop);
        m_container->DeleteAt(at);
        ClearWorking();
    }
    if (row >= 0) {
        // Shows the texts and the length that ClearWorking emptied only as members.
        UpdateData(false);
        SwitchMode();
        SetModified(true);
    }
    UpdateControls();
}

void CPropPage::OnAdd()
{
    if (!UpdateData(true))
        return;
    // A name already in the list is not added twice. The new row gets a property object only when
    // its input is stored.
    if (!m_special.empty() && FindRow(ToQt(m_special)) < 0)
        AppendItem(ToQt(m_special), kStringNotPredefined);
}

void CPropPage::Reload()
{
    const int row = m_list->currentRow();
    // No row counts as being edited from here on, so old input cannot be stored over the data
    // about to be read.
    m_editing = -1;
    Fill();
    if (row >= 0 && row < m_list->count()) {
        const QSignalBlocker blocker(m_list);
        // With the signal blocked SelectEntry does not run, so m_editing and the controls are set
        // by hand, in the order it uses.
        m_list->setCurrentRow(row);
        m_editing = row;
        LoadSelected();
    }
}
