/*
 * Connects a dialog control, a dialog variable and a data field, and moves values between the last
 * two. The SetField and SetVariable methods store an address with a kind, and the later casts rely
 * on that kind, so field and variable must outlive the binding. IsValid, Transfer and
 * UpdateVariable choose a helper by the variable's kind, which then chooses by the field's kind.
 * IsValid stores nothing; Transfer writes to the field without judging the value, so validation
 * comes first; UpdateVariable goes the other way. FindRefusedRange gives the range to tell after a
 * refusal.
 */
#include "uikit/ControlBinding.h"

#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DFFont.h"
#include "core/DMultiLangString.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/DWString.h"
#include "core/StringTable.h"
#include "core/TextScan.h"
#include "core/Validation.h"
#include "platform/TextConversion.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UikitStrings.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// What the edit of a number variable accepts: the most characters and the characters allowed when
// the binding names no filter itself.
struct VariableKindRow
{
    int kind;
    int textLimit;
    CharClass defaultFilter;
};

constexpr VariableKindRow kNumberVariables[] = {
    {kVarInt, 6, &IsDigitBlankOrMinus}, {kVarUInt, 5, &IsDigitOrBlank},  {kVarLong, 10, &IsDigitBlankOrMinus},
    {kVarULong, 11, &IsDigitOrBlank},   {kVarFloat, 20, &IsNumberChar}, {kVarDouble, 25, &IsNumberChar},
};

// Null for text and colour variables, which have no row; callers take that as no default limit or
// filter.
const VariableKindRow* FindVariableKind(int kind)
{
    for (const VariableKindRow& row : kNumberVariables)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// Toward zero, held within the 64-bit range (NaN gives 0).
std::int64_t TruncateToInteger(double value)
{
    // This test must come first: clamp lets NaN through, and converting NaN to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    // Just below the 64-bit maximum of about 9.223e18, so the cast is always defined: 1e30 gives
    // 9200000000000000000, and -2.7 gives -2.
    constexpr double kLimit = 9.2e18;
    return std::int64_t(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

std::string RangeEnd(std::uint32_t n)
{
    return std::to_string(n);
}

std::string RangeEnd(std::int32_t n)
{
    return std::to_string(n);
}

std::string RangeEnd(double n)
{
    return FormatDoubleG(n);
}

// Describes the range a value falls outside of, or gives nothing when the value fits or is NaN.
// With a range of 0 to 20, a value of 25 gives false and the range text, and -3 gives true, as it
// lies below the minimum.
template <typename T>
std::optional<ControlBinding::RefusedRange> RefusedBy(const DRangedField<T>& field, double value)
{
    const T min = field.GetMin();
    const T max = field.GetMax();
    if (std::isnan(value) || (value >= double(min) && value <= double(max)))
        return std::nullopt;
    // A field judged by a model or adapter may keep a narrower range than its own ends; such a
    // range is not told. The probe leaves no message behind.
    const KeptValidationState kept;
    // If the field refuses one of its own ends, the real range is narrower than GetMin and GetMax
    // say, and telling those would mislead the user.
    if (!field.IsInRange(min) || !field.IsInRange(max))
        return std::nullopt;
    const QString range = ToQt(LoadResString(kStringNumberRange)).arg(ToQt(RangeEnd(min)), ToQt(RangeEnd(max)));
    return ControlBinding::RefusedRange{value < double(min), FromQt(range)};
}

// Returns 1 when the values differ, whether or not compareOnly holds back the store, and 0 when
// there is nothing to change.
template <typename T>
int StoreIfDifferent(T& variable, T value, bool compareOnly)
{
    if (variable == value)
        return 0;
    if (!compareOnly)
        variable = value;
    return 1;
}

} // namespace

// The mode is asked of the host at each call, not of the control. A null control, or one that is
// not an OemTextControl, counts as ANSI in both modes.
bool IsAnsiTextControl(const QWidget* control)
{
    return !(Host().UsesOemFont() && dynamic_cast<const OemTextControl*>(control));
}

// The inverse of ControlTextToOem. Both must be used under the same font mode, or a text is
// converted one way only.
std::string OemToControlText(const QWidget* control, std::string_view oem)
{
    return IsAnsiTextControl(control) ? OemToAnsi(oem) : std::string(oem);
}

std::string ControlTextToOem(const QWidget* control, std::string_view text)
{
    return IsAnsiTextControl(control) ? AnsiToOem(text) : std::string(text);
}

void ControlBinding::SetFieldOfKind(DDataField& field, int kind, int presetLimit)
{
    m_field = &field;
    m_fieldKind = kind;
    // A kind without a preset leaves an earlier limit standing: SetField2 sets 6, and a following
    // SetField6 keeps it.
    if (presetLimit != 0)
        m_textLimit = presetLimit;
}

// This kind takes text only: IsNumberValid and TransferNumber refuse it. FindRefusedRange still
// finds its range, because it asks the field for its class and not the binding for its kind.
void ControlBinding::SetField0(DDataField& field) { SetFieldOfKind(field, kFieldAnyText); }
void ControlBinding::SetField1(DEnumerated& field) { SetFieldOfKind(field, kFieldEnumerated); }
void ControlBinding::SetField2(DInteger& field) { SetFieldOfKind(field, kFieldInteger, 6); }
void ControlBinding::SetField3(DUnsigned& field) { SetFieldOfKind(field, kFieldUnsigned, 5); }
void ControlBinding::SetField4(DBoolean& field) { SetFieldOfKind(field, kFieldBoolean); }
void ControlBinding::SetField5(DUnsignedLong& field) { SetFieldOfKind(field, kFieldUnsignedLong, 11); }
void ControlBinding::SetField6(DString& field) { SetFieldOfKind(field, kFieldString); }
void ControlBinding::SetField7(DFFont& field) { SetFieldOfKind(field, kFieldFont); }
void ControlBinding::SetField8(DDouble& field) { SetFieldOfKind(field, kFieldDouble, 25); }
void ControlBinding::SetField9(DFColor& field) { SetFieldOfKind(field, kFieldColor); }
void ControlBinding::SetField10(DWString& field) { SetFieldOfKind(field, kFieldWString); }
void ControlBinding::SetField11(DMultiLangString& field) { SetFieldOfKind(field, kFieldMultiLang); }

// Picks the kind from the field's run-time class. A dynamic_cast also matches derived classes, so
// the first match wins and a derived class must be tested before its base. A class not tested here
// goes with a tested base if it has one, otherwise as any text.
void ControlBinding::SetFieldOfClass(DDataField& field)
{
    if (auto* colour = dynamic_cast<DFColor*>(&field))
        SetField9(*colour);
    else if (auto* boolean = dynamic_cast<DBoolean*>(&field))
        SetField4(*boolean);
    else if (auto* real = dynamic_cast<DDouble*>(&field))
        SetField8(*real);
    else if (auto* whole = dynamic_cast<DUnsigned*>(&field))
        SetField3(*whole);
    else if (auto* integer = dynamic_cast<DInteger*>(&field))
        SetField2(*integer);
    else if (auto* choice = dynamic_cast<DEnumerated*>(&field))
        SetField1(*choice);
    else if (auto* text = dynamic_cast<DString*>(&field))
        SetField6(*text);
    else
        SetField0(field);
}

// The type is lost here; the kind is the only record of it, and a wrong pair would make the later
// casts read the wrong type.
void ControlBinding::SetVariableOfKind(void* variable, int kind)
{
    m_variable = variable;
    m_variableKind = kind;
}

void ControlBinding::SetVariable1(std::string& variable) { SetVariableOfKind(&variable, kVarText); }
void ControlBinding::SetVariable2(std::u16string& variable) { SetVariableOfKind(&variable, kVarWideText); }
// SetVariable3 and SetVariable5 take the same C++ type and are read and stored alike; the kinds
// differ in the text limit, 6 against 10.
void ControlBinding::SetVariable3(std::int32_t& variable) { SetVariableOfKind(&variable, kVarInt); }
void ControlBinding::SetVariable4(std::uint32_t& variable) { SetVariableOfKind(&variable, kVarUInt); }
void ControlBinding::SetVariable5(std::int32_t& variable) { SetVariableOfKind(&variable, kVarLong); }
void ControlBinding::SetVariable6(std::uint32_t& variable) { SetVariableOfKind(&variable, kVarULong); }
void ControlBinding::SetVariable7(float& variable) { SetVariableOfKind(&variable, kVarFloat); }
void ControlBinding::SetVariable8(double& variable) { SetVariableOfKind(&variable, kVarDouble); }
void ControlBinding::SetVariable9(DFColor& variable) { SetVariableOfKind(&variable, kVarColor); }

// Fills the first free place, so the entries have no gaps and EnableGroup can stop at the first
// null. With all places taken, the control is not added.
void ControlBinding::AddGroupControl(QWidget* control)
{
    for (QWidget*& entry : m_groupControls)
        if (!entry) {
            entry = control;
            return;
        }
}

// The order of calls matters: an id's place is the number that EnableChoiceControls gives to
// m_valueMap. Zero marks a free place, so it cannot serve as an id.
void ControlBinding::AddChoiceControlId(int id)
{
    for (int& entry : m_choiceIds)
        if (entry == 0) {
            entry = id;
            return;
        }
}

// Zero means no limit, the same meaning that m_textLimit has.
int ControlBinding::VariableTextLimit(int variableKind)
{
    const VariableKindRow* row = FindVariableKind(variableKind);
    return row ? row->textLimit : 0;
}

// ---- enabling, filter and limit

void ControlBinding::EnableGroup() const
{
    // A binding without a field leaves its controls as they are, and this call puts no filter or
    // limit on them.
    if (!m_field)
        return;
    const bool available = m_field->IsAvailable();
    if (m_control)
        m_control->setEnabled(available);
    for (QWidget* control : m_groupControls) {
        if (!control)
            break;
        control->setEnabled(available);
    }
    // Choices are known by id only, so the dialog is needed to find their controls.
    if (m_dialog)
        EnableChoiceControls(available);
    if (m_control)
        InstallFilterAndLimit();
}

// Enables the choice controls one by one, so a single choice can be grey while the field itself is
// available. If m_valueMap turns place 2 into value 5, the third control is enabled only when the
// field accepts 5.
void ControlBinding::EnableChoiceControls(bool available) const
{
    for (int i = 0; i < kMaxGroupControls && m_choiceIds[i] != 0; ++i) {
        QWidget* control = FindControl(*m_dialog, m_choiceIds[i]);
        // An id with no control in this dialog is passed over, but keeps its place, so the later
        // ones still map to the right values.
        if (!control)
            continue;
        bool enable = available;
        // An unavailable field greys every choice found, without asking about single values.
        if (m_valueMap && available) {
            const int value = m_valueMap(i);
            if (m_fieldKind == kFieldEnumerated)
                enable = static_cast<DEnumerated*>(m_field)->IsChoiceAvailable(std::uint32_t(value));
            else if (m_fieldKind == kFieldBoolean)
                enable = static_cast<DBoolean*>(m_field)->IsValidValue(value);
            else
                continue;
        }
        control->setEnabled(enable);
    }
}

void ControlBinding::InstallFilterAndLimit() const
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_control)) {
        // The binding's own filter comes before the default of the variable's kind.
        CharClass filter = m_inputFilter;
        if (!filter)
            if (const VariableKindRow* row = FindVariableKind(m_variableKind))
                filter = row->defaultFilter;
        if (filter)
            InstallEditFilter(*edit, filter);
        // QLineEdit cuts a text that is already longer than the new limit.
        if (m_textLimit != 0)
            edit->setMaxLength(m_textLimit);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_control)) {
        // A combo gets only the binding's own filter, with no default from the variable's kind.
        if (m_inputFilter)
            InstallComboFilter(*combo, m_inputFilter);
        // Only an editable combo has a line edit to limit.
        if (m_textLimit != 0 && combo->lineEdit())
            combo->lineEdit()->setMaxLength(m_textLimit);
    }
}

// ---- numbers

ControlBinding::Number ControlBinding::ReadNumber() const
{
    // Gives the variable both as an integer and as a real, so the caller can use the form its
    // field needs. Call it only for number variables: the default case reads the memory as a
    // double.
    switch (m_variableKind) {
    case kVarInt:
    case kVarLong: {
        const std::int32_t value = *static_cast<std::int32_t*>(m_variable);
        return {value, double(value)};
    }
    case kVarUInt:
    case kVarULong: {
        // The integer is wider than 32 bits, so 4000000000 stays positive.
        const std::uint32_t value = *static_cast<std::uint32_t*>(m_variable);
        return {value, double(value)};
    }
    case kVarFloat: {
        const double value = *static_cast<float*>(m_variable);
        // A variable of 2.75 gives the integer 2 and the real 2.75.
        return {TruncateToInteger(value), value};
    }
    default: {
        const double value = *static_cast<double*>(m_variable);
        return {TruncateToInteger(value), value};
    }
    }
}

// Turns the control's number into the field's value; without a map they are the same.
int ControlBinding::MapValue(std::int64_t value) const
{
    return m_valueMap ? m_valueMap(int(value)) : int(value);
}

bool ControlBinding::IsNumberValid(const Number& number) const
{
    switch (m_fieldKind) {
    case kFieldEnumerated:
        // The mapped value is tested, since that is what TransferNumber stores.
        return static_cast<DEnumerated*>(m_field)->IsChoiceAvailable(std::uint32_t(MapValue(number.integer)));
    // Whole numbers pass the field's own range, then its text check: a field the model judges asks
    // the model's rule there (an analog numeric's positions on a 20-column display stop at 20).
    case kFieldInteger: {
        const auto n = std::int32_t(number.integer);
        return static_cast<DInteger*>(m_field)->IsInRange(n) && m_field->IsValidText(std::to_string(n));
    }
    case kFieldUnsigned:
    case kFieldUnsignedLong: {
        // The value is judged after the conversion: -1 from a signed variable is tested as
        // 4294967295.
        const auto n = std::uint32_t(number.integer);
        return static_cast<DRangedField<std::uint32_t>*>(m_field)->IsInRange(n) &&
               m_field->IsValidText(std::to_string(n));
    }
    case kFieldBoolean:
        // The number is tested as it stands, before TransferNumber would turn a non-zero value
        // into 1.
        return static_cast<DBoolean*>(m_field)->IsValidValue(int(number.integer));
    case kFieldDouble:
        return static_cast<DDouble*>(m_field)->IsInRange(number.real);
    default:
        // Text, font and colour fields cannot be bound to a number variable.
        return false;
    }
}

// The variable's value as a number, if it has one. It reads m_field unchecked, so the caller must
// have made sure there is a field.
std::optional<double> ControlBinding::VariableNumber() const
{
    if (IsNumberVariable()) {
        const Number number = ReadNumber();
        // Only a double field sees the fraction: a variable of 2.9 gives 2.9 there and 2 for other
        // fields, the value they would store.
        return m_fieldKind == kFieldDouble || m_field->IsKindOf(kKindDouble) ? number.real : double(number.integer);
    }
    if (m_variableKind != kVarText)
        return std::nullopt;
    // The view moves on past the number as it is scanned, while the variable keeps its text.
    std::string_view text = *static_cast<const std::string*>(m_variable);
    const std::optional<double> number = ScanDouble(text);
    // Only blanks may follow the number: "12 " gives 12, but "12x" gives nothing, as its trouble
    // is not the range.
    if (!number || text.find_first_not_of(" \t") != std::string_view::npos)
        return std::nullopt;
    return number;
}

// Gives nothing when the value is not a number, lies within the range or belongs to a field
// without one, so an empty result does not mean that the value is valid.
std::optional<ControlBinding::RefusedRange> ControlBinding::FindRefusedRange() const
{
    if (!m_field || !m_variable)
        return std::nullopt;
    const std::optional<double> value = VariableNumber();
    if (!value)
        return std::nullopt;
    if (m_field->IsKindOf(kKindDouble))
        return RefusedBy(static_cast<const DRangedField<double>&>(*m_field), *value);
    if (m_field->IsKindOf(kKindInteger))
        return RefusedBy(static_cast<const DRangedField<std::int32_t>&>(*m_field), *value);
    // Both unsigned classes share one base, so one cast serves them.
    if (m_field->IsKindOf(kKindUnsigned) || m_field->IsKindOf(kKindUnsignedLong))
        return RefusedBy(static_cast<const DRangedField<std::uint32_t>&>(*m_field), *value);
    return std::nullopt;
}

// Returns 1 when the field's kind takes a number, even if the value is unchanged, and 0 when it
// does not. Nothing is checked here.
int ControlBinding::TransferNumber(const Number& number) const
{
    switch (m_fieldKind) {
    case kFieldEnumerated:
        static_cast<DEnumerated*>(m_field)->SetValue(std::uint32_t(MapValue(number.integer)));
        return 1;
    case kFieldInteger:
        static_cast<DInteger*>(m_field)->SetValue(std::int32_t(number.integer));
        return 1;
    case kFieldUnsigned:
    case kFieldUnsignedLong:
        static_cast<DRangedField<std::uint32_t>*>(m_field)->SetValue(std::uint32_t(number.integer));
        return 1;
    case kFieldBoolean:
        static_cast<DBoolean*>(m_field)->SetValue(number.integer != 0 ? 1 : 0);
        return 1;
    case kFieldDouble:
        static_cast<DDouble*>(m_field)->SetValue(number.real);
        return 1;
    default:
        return 0;
    }
}

// The reverse of TransferNumber: reads the field in both number forms, and returns false, leaving
// number alone, for a kind that has none.
bool ControlBinding::FieldNumber(Number& number) const
{
    switch (m_fieldKind) {
    case kFieldEnumerated: {
        const int value = int(static_cast<DEnumerated*>(m_field)->GetValue());
        // The reverse map must undo m_valueMap: if that turns 1 into 4, this must turn 4 into 1,
        // or an update followed by a transfer would change the field.
        const int shown = m_reverseMap ? m_reverseMap(value) : value;
        number = {shown, double(shown)};
        return true;
    }
    case kFieldInteger: {
        const std::int32_t value = static_cast<DInteger*>(m_field)->GetValue();
        number = {value, double(value)};
        return true;
    }
    case kFieldUnsigned:
    case kFieldUnsignedLong: {
        const std::uint32_t value = static_cast<DRangedField<std::uint32_t>*>(m_field)->GetValue();
        number = {value, double(value)};
        return true;
    }
    case kFieldBoolean: {
        const int value = static_cast<DBoolean*>(m_field)->GetValue() ? 1 : 0;
        number = {value, double(value)};
        return true;
    }
    case kFieldDouble: {
        const double value = static_cast<DDouble*>(m_field)->GetValue();
        number = {TruncateToInteger(value), value};
        return true;
    }
    default:
        return false;
    }
}

// Compares in the variable's own type, so a double field of 2.9 equals an integer variable of 2
// and gives 0.
int ControlBinding::UpdateNumber(bool compareOnly) const
{
    Number source{};
    if (!FieldNumber(source))
        return 0;
    switch (m_variableKind) {
    case kVarInt:
    case kVarLong:
        return StoreIfDifferent(*static_cast<std::int32_t*>(m_variable), std::int32_t(source.integer), compareOnly);
    case kVarUInt:
    case kVarULong:
        return StoreIfDifferent(*static_cast<std::uint32_t*>(m_variable), std::uint32_t(source.integer), compareOnly);
    case kVarFloat: {
        // Compared at full precision: a double that a float cannot hold always differs.
        auto& variable = *static_cast<float*>(m_variable);
        // A field of 0.5 gives 0 once stored, while 0.1 gives 1 at each call, because the nearest
        // float is not the same number.
        if (double(variable) == source.real)
            return 0;
        if (!compareOnly)
            variable = float(source.real);
        return 1;
    }
    default:
        return StoreIfDifferent(*static_cast<double*>(m_variable), source.real, compareOnly);
    }
}

// ---- texts

bool ControlBinding::IsTextValid() const
{
    switch (m_fieldKind) {
    case kFieldWString:
        // Any text passes, because TransferText leaves such a field untouched.
        return true;
    case kFieldBoolean:
    case kFieldColor:
        return false;
    default: {
        const auto& text = *static_cast<std::string*>(m_variable);
        // A control in the terminal's font already holds OEM text, and a second conversion would
        // spoil its letters.
        const bool toOem = (m_fieldKind == kFieldString || m_fieldKind == kFieldMultiLang) && IsAnsiTextControl(m_control);
        return m_field->IsValidText(toOem ? AnsiToOem(text) : text);
    }
    }
}

int ControlBinding::TransferText(bool keepSharedText) const
{
    const auto& variable = *static_cast<std::string*>(m_variable);
    // An enumerated field's text passes unconverted here and in UpdateText, so the two directions
    // agree.
    const std::string text =
        m_fieldKind != kFieldEnumerated && IsAnsiTextControl(m_control) ? AnsiToOem(variable) : variable;
    switch (m_fieldKind) {
    case kFieldWString:
        return 1;  // a 16-bit text is not set from 8-bit text
    case kFieldMultiLang:
        // Only multi-language fields use keepSharedText; the other kinds ignore it.
        static_cast<DMultiLangString*>(m_field)->SetTextEx(text, keepSharedText);
        return 1;
    case kFieldBoolean:
    case kFieldColor:
        return 0;
    default:
        m_field->SetText(text);
        return 1;
    }
}

bool ControlBinding::IsWideTextValid() const
{
    // Other kinds are refused here, and TransferWideText returns 0 for the same ones.
    return m_fieldKind == kFieldWString || m_fieldKind == kFieldMultiLang;
}

// The 16-bit text goes to the field without passing through a code page, so this path has no
// question of ANSI or OEM.
int ControlBinding::TransferWideText(bool keepSharedText) const
{
    const auto& text = *static_cast<std::u16string*>(m_variable);
    if (m_fieldKind == kFieldWString) {
        static_cast<DWString*>(m_field)->SetWideText(text);
        return 1;
    }
    if (m_fieldKind == kFieldMultiLang) {
        static_cast<DMultiLangString*>(m_field)->SetWideTextEx(text, keepSharedText);
        return 1;
    }
    return 0;
}

int ControlBinding::UpdateWideText(bool compareOnly) const
{
    std::u16string text;
    if (m_fieldKind == kFieldWString)
        text = static_cast<DWString*>(m_field)->GetWideText();
    else if (m_fieldKind == kFieldMultiLang)
        text = static_cast<DMultiLangString*>(m_field)->GetWideText();
    else
        return 0;
    // An empty field text is stored like any other and clears the variable; only an unsuitable
    // kind leaves it alone.
    return StoreIfDifferent(*static_cast<std::u16string*>(m_variable), text, compareOnly);
}

int ControlBinding::UpdateText(bool compareOnly) const
{
    std::string text;
    switch (m_fieldKind) {
    case kFieldWString:
        break;  // shows as an empty text
    case kFieldBoolean:
    case kFieldColor:
        return 0;
    default:
        text = m_field->GetText();
    }
    // Converted before the comparison, because the variable holds the text in the control's form
    // and would otherwise seem changed.
    if (m_fieldKind != kFieldEnumerated && IsAnsiTextControl(m_control))
        text = OemToAnsi(text);
    return StoreIfDifferent(*static_cast<std::string*>(m_variable), text, compareOnly);
}

// The variable is itself a DFColor, so the two are compared and copied by their numeric values.
int ControlBinding::UpdateColor(bool compareOnly) const
{
    if (m_fieldKind != kFieldColor)
        return 0;
    auto& variable = *static_cast<DFColor*>(m_variable);
    const std::uint32_t value = static_cast<DFColor*>(m_field)->GetValue();
    if (variable.GetValue() == value)
        return 0;
    if (!compareOnly)
        variable.SetValue(value);
    return 1;
}

// ---- the three operations

bool ControlBinding::IsValid() const
{
    // An incomplete binding is not valid, whereas Transfer and UpdateVariable answer it with 0 and
    // do nothing.
    if (!m_field || !m_variable || m_variableKind == kVarNone)
        return false;
    // This comes before the kinds are compared, so an unavailable field passes whatever the
    // variable holds.
    if (!m_field->IsAvailable())
        return true;  // disabled fields are not tested
    if (m_variableKind == kVarText)
        return IsTextValid();
    if (m_variableKind == kVarWideText)
        return IsWideTextValid();
    if (IsNumberVariable())
        return IsNumberValid(ReadNumber());
    if (m_variableKind == kVarColor)
        return m_fieldKind == kFieldColor
            && static_cast<DFColor*>(m_field)->IsInRange(static_cast<DFColor*>(m_variable)->GetValue());
    return false;
}

// Returns 1 when the field's kind accepts the variable, not when the value changed. Availability
// is not asked here, so a caller that wants to spare unavailable fields must test that itself.
int ControlBinding::Transfer(bool keepSharedText) const
{
    if (!m_field || !m_variable || m_variableKind == kVarNone)
        return 0;
    if (m_variableKind == kVarText)
        return TransferText(keepSharedText);
    if (m_variableKind == kVarWideText)
        return TransferWideText(keepSharedText);
    if (IsNumberVariable())
        return TransferNumber(ReadNumber());
    if (m_variableKind == kVarColor && m_fieldKind == kFieldColor) {
        static_cast<DFColor*>(m_field)->SetValue(static_cast<DFColor*>(m_variable)->GetValue());
        return 1;
    }
    return 0;
}

// Returns 1 only when field and variable differ. With compareOnly the variable stays as it is, so
// a caller can ask whether there is a difference without losing what the user entered.
int ControlBinding::UpdateVariable(bool compareOnly) const
{
    if (!m_field || !m_variable || m_variableKind == kVarNone)
        return 0;
    if (m_variableKind == kVarText)
        return UpdateText(compareOnly);
    if (m_variableKind == kVarWideText)
        return UpdateWideText(compareOnly);
    if (IsNumberVariable())
        return UpdateNumber(compareOnly);
    if (m_variableKind == kVarColor)
        return UpdateColor(compareOnly);
    return 0;
}
