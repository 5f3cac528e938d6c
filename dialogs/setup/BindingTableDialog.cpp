/*
 * Runs setup dialogs from a table of rows, each tying a control to a model field and to a member
 * that holds the value in between. The Add methods create the controls and fill the table;
 * GetBinding, DoDataExchange and OnPostInit then work from the rows alone. I/O addresses are kept
 * in a second list, where a binder for each address does the checking and storing. The controls
 * must therefore be added before the dialog is initialised, and StoreData handles the rows before
 * the addresses.
 */
#include "dialogs/setup/BindingTableDialog.h"

#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DString.h"
#include "core/DNumericFields.h"
#include "model/DSetupObject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/BindingSource.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/FillHelpers.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

BindingTableDialog::BindingTableDialog(QWidget* parent)
    : CDiaGeneral(parent), m_builder(std::make_unique<DialogBuilder>(*this))
{
}

// Defined here because deleting the builder through its owning pointer needs the complete
// DialogBuilder type.
BindingTableDialog::~BindingTableDialog() = default;

// The row points to the control and the field without owning them, so the field must live as long
// as the dialog uses it. Rows are allocated one by one; the returned reference therefore stays
// valid when later rows make the vector grow.
BindingTableDialog::Row& BindingTableDialog::Bind(QWidget* control, DDataField& field, int variableKind)
{
    auto row = std::make_unique<Row>();
    row->control = control;
    row->field = &field;
    row->variableKind = variableKind;
    m_rows.push_back(std::move(row));
    return *m_rows.back();
}

// The row keeps its default field kind, so GetBinding decides by the field's class whether the
// text goes through the DString binding. A textLimit of 0 sets no limit.
QLineEdit* BindingTableDialog::AddTextEdit(int id, std::string_view label, int labelId, DDataField& field,
                                           int textLimit)
{
    QLineEdit* edit = m_builder->Edit(id, label);
    Row& row = Bind(edit, field, kVarText);
    row.textLimit = textLimit;
    // The caption joins the row's group, which GetBinding hands over along with the control.
    if (QLabel* caption = TagLabelOf(*this, edit, labelId))
        row.group.push_back(caption);
    return edit;
}

QComboBox* BindingTableDialog::AddTextCombo(int id, std::string_view label, int labelId, DDataField& field,
                                            int textLimit)
{
    QComboBox* combo = m_builder->Combo(id, label, true);
    Row& row = Bind(combo, field, kVarText);
    row.textLimit = textLimit;
    if (QLabel* caption = TagLabelOf(*this, combo, labelId))
        row.group.push_back(caption);
    return combo;
}

QLineEdit* BindingTableDialog::AddNumberEdit(int id, std::string_view label, int labelId, DDataField& field,
                                             int textLimit)
{
    QLineEdit* edit = m_builder->Edit(id, label);
    // The field's class picks both kinds together: an unsigned field uses the unsigned member, any
    // other the signed one. GetBinding casts by fieldKind without a check, so a field that is not
    // unsigned must be a DInteger.
    const bool whole = dynamic_cast<DUnsigned*>(&field) != nullptr;
    Row& row = Bind(edit, field, whole ? kVarUInt : kVarInt);
    row.fieldKind = whole ? kFieldUnsigned : kFieldInteger;
    row.textLimit = textLimit;
    if (QLabel* caption = TagLabelOf(*this, edit, labelId))
        row.group.push_back(caption);
    return edit;
}

QCheckBox* BindingTableDialog::AddCheck(int id, std::string_view caption, DBoolean& field)
{
    QCheckBox* check = m_builder->Check(id, caption);
    // The check shares the integer member with number edits; DoDataExchange tells them apart by
    // the control's class.
    Bind(check, field, kVarInt).fieldKind = kFieldBoolean;
    return check;
}

QComboBox* BindingTableDialog::AddChoiceCombo(int id, std::string_view label, int labelId, DEnumerated& field)
{
    QComboBox* combo = m_builder->Combo(id, label);
    Row& row = Bind(combo, field, kVarText);
    // Sends the field to the plain text binding at once, without the DString test of the default
    // case.
    row.fieldKind = kFieldAnyText;
    // The list is not filled here but in OnPostInit, and only if the field is available then.
    row.fillChoices = true;
    if (QLabel* caption = TagLabelOf(*this, combo, labelId))
        row.group.push_back(caption);
    return combo;
}

void BindingTableDialog::AddRadioGroup(std::string_view caption, int groupId,
                                       std::initializer_list<std::pair<int, const char*>> radios, DDataField& field,
                                       ControlBinding::ValueMap toValue, ControlBinding::ValueMap toIndex, bool choices)
{
    QGroupBox* box = m_builder->Group(caption, groupId);
    std::vector<QAbstractButton*> buttons;
    for (const auto& [id, text] : radios)
        buttons.push_back(m_builder->Radio(id, text));
    m_builder->EndGroup();
    // The first radio stands for the whole group, so there must be at least one. It is read here,
    // before the next lines move the button list into the row.
    Row& row = Bind(buttons.front(), field, kVarInt);
    // A field that is not enumerated is later cast to DUnsigned, so no other class may be passed.
    row.fieldKind = dynamic_cast<DEnumerated*>(&field) ? kFieldEnumerated : kFieldUnsigned;
    row.radios = std::move(buttons);
    row.toValue = toValue;
    row.toIndex = toIndex;
    row.group.push_back(box);
    // Starts at 1 because radio 0 is already the row's control. With three radios the group holds
    // the box, radio 1 and radio 2.
    for (std::size_t i = 1; i < row.radios.size(); ++i)
        row.group.push_back(row.radios[i]);
    if (choices)
        for (const auto& radio : radios)
            row.choiceIds.push_back(radio.first);
}

CColorSelectButton* BindingTableDialog::AddColor(int id, std::string_view caption, DFColor& field)
{
    // The builder did not make this button, so it gets its control id here and is then placed by
    // hand.
    auto* button = new CColorSelectButton(ToQt(caption), this);
    SetControlId(button, id);
    m_builder->Place(button);
    Bind(button, field, kVarColor).fieldKind = kFieldColor;
    return button;
}

// Address rows that follow each other share one grid, placed where the first of them comes.
QGridLayout& BindingTableDialog::AddressGrid()
{
    // A row bound since the grid was made means that another control lies between the addresses.
    // With two addresses, a check box and a third address, the row count is 0, 0 and then 1: the
    // first two share a grid and the third starts a new one.
    if (!m_addressGrid || m_rowsBeforeAddressGrid != m_rows.size()) {
        auto* area = new QWidget(this);
        m_addressGrid = new QGridLayout(area);
        m_addressGrid->setContentsMargins(0, 0, 0, 0);
        m_builder->Place(area);
        m_rowsBeforeAddressGrid = m_rows.size();
    }
    return *m_addressGrid;
}

// Creates the controls and an idle binder. The binder gets its controls only in OnPostInit, and
// only if the returned row has been marked as attached by then.
AddressRow& BindingTableDialog::AddAddress(const char* caption, const AddressRowIds& ids, DIOValue& field)
{
    auto row = std::make_unique<AddressRow>();
    QGridLayout& grid = AddressGrid();
    row->label = DialogBuilder::Make<QLabel>(*this, ids.label);
    row->label->setText(ToQt(caption));
    row->edit = DialogBuilder::Make<CIOEdit>(*this, ids.edit);
    row->label->setBuddy(row->edit);
    row->button = DialogBuilder::Make<CIOButton>(*this, ids.button);
    row->button->setText(QStringLiteral("I/O"));  // sizes the button; it paints its own face
    const Terminal* terminal = GetCurrentTerminal();
    // The index combo needs an id other than 0 and a current terminal with indexed register
    // addresses; otherwise the pointer stays null and is passed to the binder as null.
    if (ids.indexCombo && terminal && terminal->HasIndexedRegisterAddresses())
        row->indexCombo = DialogBuilder::Make<QComboBox>(*this, ids.indexCombo);
    row->name = DialogBuilder::Make<QLineEdit>(*this, ids.name);
    row->name->setReadOnly(true);
    row->field = &field;
    row->binder = std::make_unique<IOFieldBinder>();
    const int at = grid.rowCount();
    grid.addWidget(row->label, at, 0);
    grid.addWidget(row->edit, at, 1);
    grid.addWidget(row->button, at, 2);
    if (row->indexCombo)
        grid.addWidget(row->indexCombo, at, 3);
    // The name keeps column 4 even without an index combo, so the names line up in a shared grid.
    grid.addWidget(row->name, at, 4);
    m_addresses.push_back(std::move(row));
    return *m_addresses.back();
}

// Compares addresses, not contents: the very field object given to an Add method is needed. The
// result is the first row bound to it, or null.
BindingTableDialog::Row* BindingTableDialog::RowOf(const DDataField& field) const
{
    for (const auto& row : m_rows)
        if (row->field == &field)
            return row.get();
    return nullptr;
}

void BindingTableDialog::FinishLayout()
{
    m_builder->OkCancel();
}

// Translates one table row into a binding. False for an index outside the table leaves the binding
// untouched.
bool BindingTableDialog::GetBinding(int index, ControlBinding& binding)
{
    if (index < 0 || index >= int(m_rows.size()))
        return false;
    Row& row = *m_rows[std::size_t(index)];
    binding.SetDialog(this);
    binding.SetControl(row.control);
    // The casts are unchecked and rely on the kind the Add method chose. Whoever changes a row's
    // fieldKind must make sure the field is of that class.
    switch (row.fieldKind) {
    case kFieldUnsigned: binding.SetField3(static_cast<DUnsigned&>(*row.field)); break;
    case kFieldInteger: binding.SetField2(static_cast<DInteger&>(*row.field)); break;
    case kFieldBoolean: binding.SetField4(static_cast<DBoolean&>(*row.field)); break;
    case kFieldEnumerated: binding.SetField1(static_cast<DEnumerated&>(*row.field)); break;
    case kFieldColor: binding.SetField9(static_cast<DFColor&>(*row.field)); break;
    case kFieldAnyText: binding.SetField0(*row.field); break;
    default:
        // Terminal texts are held in the OEM set; other fields go through their text.
        if (auto* text = dynamic_cast<DString*>(row.field))
            binding.SetField6(*text);
        else
            binding.SetField0(*row.field);
    }
    // This choice must match the member DoDataExchange uses for the same kind, or the binding and
    // the exchange would work on different values.
    switch (row.variableKind) {
    case kVarUInt: binding.SetVariable4(row.unsignedNumber); break;
    case kVarInt: binding.SetVariable3(row.number); break;
    case kVarColor: binding.SetVariable9(row.color); break;
    default: binding.SetVariable1(row.text);
    }
    // Both maps come from AddRadioGroup; the other Add methods do not set them.
    binding.SetValueMap(row.toValue);
    binding.SetExtraCallback(row.toIndex);
    for (QWidget* control : row.group)
        binding.AddGroupControl(control);
    for (int id : row.choiceIds)
        binding.AddChoiceControlId(id);
    // A limit of 0 means none was asked for, so the setter is not called.
    if (row.textLimit)
        binding.SetTextLimit(row.textLimit);
    if (row.filter)
        binding.SetInputFilter(row.filter);
    return true;
}

// Moves values between the controls and the row members only; the model fields are not written
// here.
void BindingTableDialog::DoDataExchange(DataExchange& dx)
{
    for (const auto& row : m_rows) {
        // A field the model does not use keeps its value: its member is neither shown nor read back,
        // so a choice group of it shows no choice.
        if (!row->field->IsAvailable())
            continue;
        if (!row->radios.empty()) {
            // The exchange takes a fixed list; groups here have two to four radios.
            switch (row->radios.size()) {
            case 2: dx.Radio({row->radios[0], row->radios[1]}, row->number); break;
            case 3: dx.Radio({row->radios[0], row->radios[1], row->radios[2]}, row->number); break;
            default: dx.Radio({row->radios[0], row->radios[1], row->radios[2], row->radios[3]}, row->number);
            }
            // The radios are done; without this the first button would also be exchanged as an
            // ordinary control below.
            continue;
        }
        switch (row->variableKind) {
        case kVarUInt:
            // Two equal ends mean no range: 0 and 0 exchanges the number unbounded, while 1 and 8
            // passes both limits on.
            if (row->range.first != row->range.second)
                dx.Text(row->control, row->unsignedNumber, row->range.first, row->range.second);
            else
                dx.Text(row->control, row->unsignedNumber);
            break;
        case kVarInt:
            if (auto* check = qobject_cast<QCheckBox*>(row->control))
                dx.Check(check, row->number);
            else
                dx.Text(row->control, row->number);
            break;
        case kVarColor: DDX_ColorSelectButton(dx, static_cast<CColorSelectButton*>(row->control), row->color); break;
        default: dx.Text(row->control, row->text);
        }
    }
}

// The base class prepares first, then the values go to the controls.
void BindingTableDialog::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    DataToControls();
}

void BindingTableDialog::OnPostInit()
{
    LimitTexts();
    // The framework filters combo boxes only by the name classes; other classes go on the edit part.
    for (const auto& row : m_rows)
        if (auto* combo = qobject_cast<QComboBox*>(row->control); combo && combo->lineEdit() && row->filter)
            InstallEditFilter(*combo->lineEdit(), row->filter);
    // Only combos made by AddChoiceCombo carry this flag. A field the model does not use gets no
    // list, in line with DoDataExchange, which skips it.
    for (const auto& row : m_rows)
        if (row->fillChoices && row->field->IsAvailable()) {
            auto* combo = static_cast<QComboBox*>(row->control);
            // Keeps the combo from signalling while its list is filled and its entry selected, so
            // handlers do not take this for a choice by the user.
            const QSignalBlocker block(combo);
            FillChoiceListAndSelect(*row->field, *combo);
        }
    // Rows not attached are passed over here and in every later address step, so a binder without
    // controls is not asked to check or store.
    for (const auto& address : m_addresses)
        if (address->attached)
            address->binder->Init(address->label, address->edit, address->button, address->indexCombo, nullptr,
                              address->name, address->field);
}

// The addresses are checked only when all bindings pass, so a failing binding ends the check
// before any address is looked at.
bool BindingTableDialog::Validate()
{
    return ValidateBindings() && ValidateAllAddresses();
}

void BindingTableDialog::StoreData()
{
    // The rows go first and the addresses after them. Neither step checks its input, so Validate
    // should have succeeded before.
    ControlsToData();
    StoreAddresses();
}

void BindingTableDialog::StoreAddresses()
{
    for (const auto& address : m_addresses)
        if (address->attached)
            address->binder->UpdateData(true);
}

// The numbers are positions in the order of the AddAddress calls, counted from 0, and must exist,
// as they are not tested. The order 2, 0 checks the third address and then the first, and stops at
// the first failure.
bool BindingTableDialog::ValidateAddresses(std::initializer_list<int> order)
{
    for (int index : order)
        if (m_addresses[std::size_t(index)]->attached && !m_addresses[std::size_t(index)]->binder->ValidateEx(true))
            return false;
    return true;
}

// Takes the addresses in the order they were added and stops at the first that fails.
bool BindingTableDialog::ValidateAllAddresses()
{
    for (const auto& address : m_addresses)
        if (address->attached && !address->binder->ValidateEx(true))
            return false;
    return true;
}

// Lets the object check itself as a whole. On failure the field it reports leads to the control
// bound to it, which gets the focus, and the result is false.
bool BindingTableDialog::VerifyCopy(DSetupObject& copy)
{
    DDataField* failing = nullptr;
    if (copy.Verify(0, failing))
        return true;
    FocusBoundControl(*this, failing);
    return false;
}
