#pragma once

#include "core/CharClasses.h"
#include "core/DFColor.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/ControlBinding.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CColorSelectButton;
class CIOEdit;
class DBoolean;
class DEnumerated;
class DIOValue;
class DSetupObject;
class DialogBuilder;
class IOFieldBinder;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The controls of one controller address: label, address edit, browse button, the index-register
// combo (only where the model indexes register addresses) and the read-only name edit.
struct AddressRow
{
    QLabel* label = nullptr;
    CIOEdit* edit = nullptr;
    QPushButton* button = nullptr;
    QComboBox* indexCombo = nullptr;
    QLineEdit* name = nullptr;
    DIOValue* field = nullptr;
    std::unique_ptr<IOFieldBinder> binder;
    bool attached = true;  // a row left unattached is neither filled, checked nor stored
};

// Control ids of an address row: label, edit, browse button, name edit and index combo (0: none).
struct AddressRowIds
{
    int label;
    int edit;
    int button;
    int name;
    int indexCombo = 0;
};

// A settings dialog built from a table of bindings: each row makes its controls, ties them to one
// field through a member variable, and the framework loads, enables, limits, checks and stores the
// rows. Address rows each get an I/O field binder. Derived dialogs add rows in their constructor
// and override the hooks only for what their table does not say.
class BindingTableDialog : public CDiaGeneral
{
public:
    ~BindingTableDialog() override;

    bool GetBinding(int index, ControlBinding& binding) override;

protected:
    explicit BindingTableDialog(QWidget* parent = nullptr);

    // One bound control and its member.
    struct Row
    {
        QWidget* control = nullptr;
        std::vector<QAbstractButton*> radios;  // a choice group: the control is the first radio
        DDataField* field = nullptr;
        int fieldKind = -1;  // a SetField kind; -1 lets the field's class choose
        int variableKind = kVarText;
        std::string text;
        std::int32_t number = 0;
        std::uint32_t unsignedNumber = 0;
        DFColor color;
        ControlBinding::ValueMap toValue = nullptr;
        ControlBinding::ValueMap toIndex = nullptr;
        std::vector<QWidget*> group;
        std::vector<int> choiceIds;
        int textLimit = 0;
        CharClass filter = nullptr;
        std::pair<std::uint32_t, std::uint32_t> range{0, 0};  // the data exchange's range; none when equal
        bool fillChoices = false;  // a combo filled with the field's choices
    };

    DialogBuilder& Builder() { return *m_builder; }

    // The labelled controls take the label's id; the label is enabled with its control.
    // A text edit or editable combo bound through the field's text.
    QLineEdit* AddTextEdit(int id, std::string_view label, int labelId, DDataField& field, int textLimit = 0);
    QComboBox* AddTextCombo(int id, std::string_view label, int labelId, DDataField& field, int textLimit = 0);
    // A number edit bound to an unsigned or integer field.
    QLineEdit* AddNumberEdit(int id, std::string_view label, int labelId, DDataField& field, int textLimit = 0);
    QCheckBox* AddCheck(int id, std::string_view caption, DBoolean& field);
    // A drop-down list of the field's choices, bound through the choice text.
    QComboBox* AddChoiceCombo(int id, std::string_view label, int labelId, DEnumerated& field);
    // A framed choice group; the map turns the radio index into the field's value and back. With
    // choices, each radio is enabled only when the field accepts its value.
    void AddRadioGroup(std::string_view caption, int groupId, std::initializer_list<std::pair<int, const char*>> radios,
                       DDataField& field, ControlBinding::ValueMap toValue, ControlBinding::ValueMap toIndex,
                       bool choices = true);
    CColorSelectButton* AddColor(int id, std::string_view caption, DFColor& field);
    // An address row in the dialog's address grid; the index combo only when the current model
    // indexes register addresses. The binder is attached in OnPostInit.
    AddressRow& AddAddress(const char* caption, const AddressRowIds& ids, DIOValue& field);

    // Binds a control the dialog made itself.
    Row& Bind(QWidget* control, DDataField& field, int variableKind);
    Row& LastRow() { return *m_rows.back(); }
    Row* RowOf(const DDataField& field) const;
    std::vector<std::unique_ptr<AddressRow>>& Addresses() { return m_addresses; }

    void DoDataExchange(DataExchange& dx) override;
    void PreInitDialog() override;
    // The framework's enabling and limits, the choice lists, then the address binders.
    void OnPostInit() override;
    // The bindings, then each address with reporting, in row order.
    bool Validate() override;
    // The bindings, then each address.
    void StoreData() override;

    // Each address binder's controls into its field.
    void StoreAddresses();
    // The addresses with reporting, in the order given (row indexes); false at the first refusal.
    bool ValidateAddresses(std::initializer_list<int> order);
    bool ValidateAllAddresses();
    // The copy's own checks; a refusal puts the focus on the control of the failing field.
    bool VerifyCopy(DSetupObject& copy);
    // Ends the constructor's layout with the OK and Cancel buttons.
    void FinishLayout();

private:
    QGridLayout& AddressGrid();

    std::unique_ptr<DialogBuilder> m_builder;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<std::unique_ptr<AddressRow>> m_addresses;
    QGridLayout* m_addressGrid = nullptr;
    std::size_t m_rowsBeforeAddressGrid = 0;  // the bound rows made before the current address grid
};
