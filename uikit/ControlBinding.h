#pragma once

#include "core/CharClasses.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DBoolean;
class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DFFont;
class DInteger;
class DMultiLangString;
class DString;
class DUnsigned;
class DUnsignedLong;
class DWString;
class QWidget;

// How the bound field is handled.
enum BindingFieldKind : int {
    kFieldAnyText = 0,  // any field, through its text
    kFieldEnumerated = 1,
    kFieldInteger = 2,
    kFieldUnsigned = 3,
    kFieldBoolean = 4,
    kFieldUnsignedLong = 5,
    kFieldString = 6,  // OEM text
    kFieldFont = 7,    // through its text
    kFieldDouble = 8,
    kFieldColor = 9,
    kFieldWString = 10,
    kFieldMultiLang = 11,
};

// The type of the bound member variable.
enum BindingVariableKind : int {
    kVarNone = 0,
    kVarText = 1,      // std::string, ANSI (or OEM for an OEM control)
    kVarWideText = 2,  // std::u16string
    kVarInt = 3,       // std::int32_t, limit 6
    kVarUInt = 4,      // std::uint32_t, limit 5
    kVarLong = 5,      // std::int32_t, limit 10
    kVarULong = 6,     // std::uint32_t, limit 11
    kVarFloat = 7,
    kVarDouble = 8,
    kVarColor = 9,     // a DFColor whose colour value is bound
};

// A control that shows OEM text itself while the main frame's OEM font mode is on.
class OemTextControl
{
public:
    virtual ~OemTextControl() = default;
};

// Whether a control shows ANSI text (its text is converted to OEM before it reaches a text field).
bool IsAnsiTextControl(const QWidget* control);
// An OEM text in the form the control holds it: ANSI, or the OEM bytes themselves in a control
// that shows OEM text; and back. Text that a control holds as OEM is never converted twice.
std::string OemToControlText(const QWidget* control, std::string_view oem);
std::string ControlTextToOem(const QWidget* control, std::string_view text);

// Ties one member variable of a window to one data field and to the control that shows it.
// Windows keep no table of bindings: they fill a fresh one on request, by index.
class ControlBinding
{
public:
    // Maps a variable value or a choice index to a field value, or back.
    using ValueMap = int (*)(int);
    static constexpr int kMaxGroupControls = 10;

    ControlBinding() = default;

    void SetField0(DDataField& field);
    // Binds the field through the setter of its own class; other fields go through their text.
    void SetFieldOfClass(DDataField& field);
    void SetField1(DEnumerated& field);
    void SetField2(DInteger& field);
    void SetField3(DUnsigned& field);
    void SetField4(DBoolean& field);
    void SetField5(DUnsignedLong& field);
    void SetField6(DString& field);
    void SetField7(DFFont& field);
    void SetField8(DDouble& field);
    void SetField9(DFColor& field);
    void SetField10(DWString& field);
    void SetField11(DMultiLangString& field);

    void SetVariable1(std::string& variable);
    void SetVariable2(std::u16string& variable);
    void SetVariable3(std::int32_t& variable);
    void SetVariable4(std::uint32_t& variable);
    void SetVariable5(std::int32_t& variable);
    void SetVariable6(std::uint32_t& variable);
    void SetVariable7(float& variable);
    void SetVariable8(double& variable);
    void SetVariable9(DFColor& variable);

    void SetControl(QWidget* control) { m_control = control; }
    void SetDialog(QWidget* dialog) { m_dialog = dialog; }
    void SetValueMap(ValueMap map) { m_valueMap = map; }
    void SetExtraCallback(ValueMap reverseMap) { m_reverseMap = reverseMap; }
    void SetInputFilter(CharClass filter) { m_inputFilter = filter; }
    void SetTextLimit(int limit) { m_textLimit = limit; }
    // Stored in the first free entry; ignored when all ten are used.
    void AddGroupControl(QWidget* control);
    void AddChoiceControlId(int id);

    DDataField* GetField() const { return m_field; }
    void* GetVariable() const { return m_variable; }
    QWidget* GetControl() const { return m_control; }
    QWidget* GetDialog() const { return m_dialog; }
    int GetFieldKind() const { return m_fieldKind; }
    int GetVariableKind() const { return m_variableKind; }
    int GetTextLimit() const { return m_textLimit; }
    bool BelongsTo(const QWidget* window) const { return m_dialog == window; }

    // The limit that the window's text-limit step puts on an edit bound to a variable kind; 0: none.
    static int VariableTextLimit(int variableKind);

    // Enables the control, its group and its choice controls as the current terminal supports the
    // field; installs the input filter and the text limit on an edit or combo box.
    void EnableGroup() const;
    // Whether the variable's value is acceptable to the field; an unavailable field always is.
    bool IsValid() const;
    // A number refused because it lies outside its field's range: whether below it, and the range
    // as a user reads it ("0 to 255"). Only for a field whose own check keeps exactly that range.
    struct RefusedRange
    {
        bool below;
        std::string range;  // ANSI
    };
    std::optional<RefusedRange> FindRefusedRange() const;
    // Stores the variable into the field; 1 when the pair of kinds is supported, else 0.
    int Transfer(bool keepSharedText) const;
    // 1 when the field differs from the variable (which then takes the field's value unless
    // compareOnly); 0 when equal or the pair of kinds is not supported.
    int UpdateVariable(bool compareOnly) const;

private:
    // A number variable read both ways: truncated toward zero and exactly.
    struct Number
    {
        std::int64_t integer;
        double real;
    };

    void SetFieldOfKind(DDataField& field, int kind, int presetLimit = 0);
    void SetVariableOfKind(void* variable, int kind);
    bool IsNumberVariable() const { return m_variableKind >= kVarInt && m_variableKind <= kVarDouble; }
    Number ReadNumber() const;
    int MapValue(std::int64_t value) const;
    // The field's value as a number source for a number variable; false for kinds without one.
    bool FieldNumber(Number& number) const;
    bool IsNumberValid(const Number& number) const;
    // The number the variable holds (a text variable: when its text is one number); none otherwise.
    std::optional<double> VariableNumber() const;
    int TransferNumber(const Number& number) const;
    int UpdateNumber(bool compareOnly) const;
    bool IsTextValid() const;
    int TransferText(bool keepSharedText) const;
    int UpdateText(bool compareOnly) const;
    bool IsWideTextValid() const;
    int TransferWideText(bool keepSharedText) const;
    int UpdateWideText(bool compareOnly) const;
    int UpdateColor(bool compareOnly) const;
    void EnableChoiceControls(bool available) const;
    void InstallFilterAndLimit() const;

    int m_fieldKind = kFieldAnyText;
    int m_variableKind = kVarNone;
    QWidget* m_dialog = nullptr;
    DDataField* m_field = nullptr;    // not owned
    void* m_variable = nullptr;       // not owned
    QWidget* m_control = nullptr;     // not owned
    ValueMap m_valueMap = nullptr;
    ValueMap m_reverseMap = nullptr;
    CharClass m_inputFilter = nullptr;
    int m_textLimit = 0;
    std::array<QWidget*, kMaxGroupControls> m_groupControls{};
    std::array<int, kMaxGroupControls> m_choiceIds{};
};
