/*
 * Binds a field object and a plain variable through ControlBinding and checks how one is judged,
 * copied and compared against the other. The table test makes a fresh Bench for each row, lets the
 * row bind one pair, asks IsValid, then runs Transfer(true) and inspects the field. The later
 * tests go the other way with UpdateVariable, or attach Qt widgets and call EnableGroup to see
 * which of them stay enabled and what an edit accepts. A binding works on the caller's own field
 * and variable, so both must stay alive while it is used.
 */
#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DFFont.h"
#include "core/DMultiLangString.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/DWString.h"
#include "platform/TextConversion.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/ControlBinding.h"
#include "uikit/DialogBuilder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// The values start at 1 while control indexes start at 0. That gap is why some tests hand the
// binding PlusOne as a value map.
constexpr EnumEntry kChoices[] = {{1, "One", 0}, {2, "Two", 0}, {3, "Three", 0}};

// Offers every choice but 3.
class LimitedEnum final : public DEnumerated
{
public:
    // Starts on value 1, so a row that stores 2 shows a real change.
    LimitedEnum() : DEnumerated("Choice", kChoices, 1) {}
    std::uint32_t GetUnavailableChoice() const override { return 3; }
};

// Reports itself unavailable whatever it holds. A binding to it must count as valid even for a
// value outside 0 to 10, and its controls must be disabled.
class UnavailableUnsigned final : public DUnsigned
{
public:
    UnavailableUnsigned() : DUnsigned("Off", 0, 10, 4) {}
    bool IsAvailable() const override { return false; }
};

// The fields and variables one binding case works on.
struct Bench
{
    // The start value 5 also serves as a witness: rows where nothing may be stored expect to find
    // 5 again afterwards.
    DUnsigned unsignedField{"U", 0, 100, 5};
    DUnsignedLong longField{"L", 0, 100000, 5};
    // The only number field here with a negative minimum, so -10 and 11 probe its two ends: the
    // first is just inside, the second just outside.
    DInteger integerField{"I", -10, 10, 0};
    DDouble doubleField{"D", 0.0, 10.0, 1.0};
    DBoolean booleanField{"B"};
    // At most 5 characters: "abcdef" with its six is refused.
    DString stringField{"S", 5};
    LimitedEnum enumField;
    // Starts at 1, so the unsupported int row can prove that its 7 never arrived.
    DFColor colorField{"C", 1};
    UnavailableUnsigned unavailable;
    DWString wideField{"W", 4};
    // At most 6 characters. The row with "1234567" goes one over.
    DMultiLangString multiField{"M", 6};
    DFFont fontField{"Font"};

    std::string text;
    std::u16string wide;
    // Bound through SetVariable3 in some rows and SetVariable5 in another, just as uint32 goes
    // through SetVariable4 or SetVariable6. The setter picks the kind of variable, so one C++ type
    // can be reached by two of them.
    std::int32_t int32 = 0;
    std::uint32_t uint32 = 0;
    float real32 = 0;
    double real64 = 0;
    DFColor colorVariable{"CV", 0};
};

// One row of the table: how to bind, and what the binding must answer. Validity and transfer are
// separate expectations, because a value that fails the check can still be copied into the field.
struct BindingCase
{
    const char* name;
    // Fills the variable first and then makes the binding. Rows that leave out the variable test a
    // half-made binding.
    std::function<void(Bench&, ControlBinding&)> bind;
    bool valid;
    // What Transfer(true) returns: 1 when the pair of kinds is supported, 0 when it is not or when
    // no variable is set.
    int transferred;
    std::function<bool(Bench&)> stored;  // the field after Transfer
};

// Turns a control's index, counted from 0, into a choice value, counted from 1: index 1 gives
// value 2, "Two".
int PlusOne(int index) { return index + 1; }

// Three outcomes recur. A supported pair with a good value gives true and 1. A supported pair with
// a bad value gives false and 1: "101" against a maximum of 100 is refused by IsValid, yet
// Transfer still leaves the text "101" in the field. An unsupported pair gives false and 0 and the
// field keeps its start value. Two rows stand apart: the unavailable field accepts -99, and 8-bit
// text bound to a 16-bit text counts as transferred although the field stays empty.
const BindingCase kCases[] = {
    {"text into unsigned", [](Bench& b, ControlBinding& c) { b.text = "42"; c.SetField3(b.unsignedField); c.SetVariable1(b.text); },
     true, 1, [](Bench& b) { return b.unsignedField.GetValue() == 42; }},
    {"text beyond the maximum", [](Bench& b, ControlBinding& c) { b.text = "101"; c.SetField3(b.unsignedField); c.SetVariable1(b.text); },
     false, 1, [](Bench& b) { return b.unsignedField.GetText() == "101"; }},
    {"double 7.9 into unsigned truncates", [](Bench& b, ControlBinding& c) { b.real64 = 7.9; c.SetField3(b.unsignedField); c.SetVariable8(b.real64); },
     true, 1, [](Bench& b) { return b.unsignedField.GetValue() == 7; }},
    {"negative int into unsigned", [](Bench& b, ControlBinding& c) { b.int32 = -1; c.SetField3(b.unsignedField); c.SetVariable3(b.int32); },
     false, 1, [](Bench&) { return true; }},
    {"unsigned into unsigned long", [](Bench& b, ControlBinding& c) { b.uint32 = 100000; c.SetField5(b.longField); c.SetVariable6(b.uint32); },
     true, 1, [](Bench& b) { return b.longField.GetValue() == 100000; }},
    {"int at the integer minimum", [](Bench& b, ControlBinding& c) { b.int32 = -10; c.SetField2(b.integerField); c.SetVariable5(b.int32); },
     true, 1, [](Bench& b) { return b.integerField.GetValue() == -10; }},
    {"int beyond the integer maximum", [](Bench& b, ControlBinding& c) { b.int32 = 11; c.SetField2(b.integerField); c.SetVariable3(b.int32); },
     false, 1, [](Bench&) { return true; }},
    {"float into double", [](Bench& b, ControlBinding& c) { b.real32 = 2.5f; c.SetField8(b.doubleField); c.SetVariable7(b.real32); },
     true, 1, [](Bench& b) { return b.doubleField.GetValue() == 2.5; }},
    {"unsigned into double keeps its sign", [](Bench& b, ControlBinding& c) { b.uint32 = 0xFFFFFFFF; c.SetField8(b.doubleField); c.SetVariable4(b.uint32); },
     false, 1, [](Bench& b) { return b.doubleField.GetValue() == 4294967295.0; }},
    {"int into boolean", [](Bench& b, ControlBinding& c) { b.int32 = 5; c.SetField4(b.booleanField); c.SetVariable3(b.int32); },
     true, 1, [](Bench& b) { return b.booleanField.GetValue(); }},
    {"text into boolean is unsupported", [](Bench& b, ControlBinding& c) { b.text = "TRUE"; c.SetField4(b.booleanField); c.SetVariable1(b.text); },
     false, 0, [](Bench& b) { return !b.booleanField.GetValue(); }},
    {"choice index mapped to a value", [](Bench& b, ControlBinding& c) { b.int32 = 1; c.SetField1(b.enumField); c.SetVariable3(b.int32); c.SetValueMap(&PlusOne); },
     true, 1, [](Bench& b) { return b.enumField.GetValue() == 2; }},
    {"choice the terminal does not offer", [](Bench& b, ControlBinding& c) { b.int32 = 3; c.SetField1(b.enumField); c.SetVariable3(b.int32); },
     false, 1, [](Bench&) { return true; }},
    {"colour object into colour", [](Bench& b, ControlBinding& c) { b.colorVariable.SetValue(7); c.SetField9(b.colorField); c.SetVariable9(b.colorVariable); },
     true, 1, [](Bench& b) { return b.colorField.GetValue() == 7; }},
    {"int into colour is unsupported", [](Bench& b, ControlBinding& c) { b.int32 = 7; c.SetField9(b.colorField); c.SetVariable3(b.int32); },
     false, 0, [](Bench& b) { return b.colorField.GetValue() == 1; }},
    {"ANSI text stored as OEM", [](Bench& b, ControlBinding& c) { b.text = "\xE9t\xE9"; c.SetField6(b.stringField); c.SetVariable1(b.text); },
     true, 1, [](Bench& b) { return b.stringField.GetString() == AnsiToOem("\xE9t\xE9"); }},
    {"text longer than the string limit", [](Bench& b, ControlBinding& c) { b.text = "abcdef"; c.SetField6(b.stringField); c.SetVariable1(b.text); },
     false, 1, [](Bench&) { return true; }},
    {"wide text into unsigned is unsupported", [](Bench& b, ControlBinding& c) { b.wide.assign(1, u'4'); c.SetField3(b.unsignedField); c.SetVariable2(b.wide); },
     false, 0, [](Bench& b) { return b.unsignedField.GetValue() == 5; }},
    {"wide text into 16-bit text", [](Bench& b, ControlBinding& c) { b.wide.assign(2, u'\u03A9'); c.SetField10(b.wideField); c.SetVariable2(b.wide); },
     true, 1, [](Bench& b) { return b.wideField.GetWideText() == std::u16string(2, u'\u03A9'); }},
    {"8-bit text leaves a 16-bit text alone", [](Bench& b, ControlBinding& c) { b.text = "abc"; c.SetField10(b.wideField); c.SetVariable1(b.text); },
     true, 1, [](Bench& b) { return b.wideField.GetWideText().empty(); }},
    {"ANSI text into a multi-language text", [](Bench& b, ControlBinding& c) { b.text.assign(1, '\xE9'); c.SetField11(b.multiField); c.SetVariable1(b.text); },
     true, 1, [](Bench& b) { return b.multiField.GetText() == AnsiToOem("\xE9"); }},
    {"multi-language text too long", [](Bench& b, ControlBinding& c) { b.text = "1234567"; c.SetField11(b.multiField); c.SetVariable1(b.text); },
     false, 1, [](Bench&) { return true; }},
    {"wide text into a multi-language text", [](Bench& b, ControlBinding& c) { b.wide.assign(1, u'Z'); c.SetField11(b.multiField); c.SetVariable2(b.wide); },
     true, 1, [](Bench& b) { return b.multiField.GetWideText() == std::u16string(1, u'Z'); }},
    {"font through its text", [](Bench& b, ControlBinding& c) { b.text = "Standard,8x16"; c.SetField7(b.fontField); c.SetVariable1(b.text); },
     true, 1, [](Bench& b) { return b.fontField.GetHeight() == 16; }},
    {"unavailable field is valid whatever it holds", [](Bench& b, ControlBinding& c) { b.int32 = -99; c.SetField3(b.unavailable); c.SetVariable3(b.int32); },
     true, 1, [](Bench&) { return true; }},
    {"no variable", [](Bench& b, ControlBinding& c) { c.SetField3(b.unsignedField); },
     false, 0, [](Bench& b) { return b.unsignedField.GetValue() == 5; }},
};

// IsValid is asked before Transfer, so it must judge what the variable holds. The field still has
// its own valid start value at that moment, and a check of the field alone would pass the "101"
// row.
TEST(ControlBinding, ValidatesAndStoresEveryPairOfKinds)
{
    for (const BindingCase& row : kCases) {
        SCOPED_TRACE(row.name);
        // A new bench for each row keeps one row's stored value from satisfying the next. It is
        // declared ahead of the binding, so it is destroyed after it.
        Bench bench;
        ControlBinding binding;
        row.bind(bench, binding);
        EXPECT_EQ(binding.IsValid(), row.valid);
        EXPECT_EQ(binding.Transfer(true), row.transferred);
        EXPECT_TRUE(row.stored(bench));
    }
}

// The argument chooses the direction of work: false loads the field into the variable, true only
// compares the two and returns 1 when they differ. The variable must survive a comparison, since
// at that point it holds what the user entered.
TEST(ControlBinding, UpdateVariableComparesAndLoads)
{
    Bench bench;
    ControlBinding binding;
    binding.SetField3(bench.unsignedField);
    binding.SetVariable4(bench.uint32);
    // The variable starts at 0 and the field at 5, so the load is visible.
    EXPECT_EQ(binding.UpdateVariable(false), 1);
    EXPECT_EQ(bench.uint32, 5u);
    EXPECT_EQ(binding.UpdateVariable(true), 0);
    bench.uint32 = 9;  // what the data exchange brought from the control
    EXPECT_EQ(binding.UpdateVariable(true), 1);
    // Still 9 and not the field's 5: comparing must not overwrite the new entry.
    EXPECT_EQ(bench.uint32, 9u);

    // A double that a float cannot hold always counts as changed.
    bench.doubleField.SetValue(0.1);
    ControlBinding toFloat;
    toFloat.SetField8(bench.doubleField);
    toFloat.SetVariable7(bench.real32);
    EXPECT_EQ(toFloat.UpdateVariable(false), 1);
    // Compared right after loading and still different: 0.1 rounded to a float and widened again
    // is about 0.1000000015, which is not the double 0.1. A caller cannot take 1 as proof that the
    // user edited such a value.
    EXPECT_EQ(toFloat.UpdateVariable(true), 1);

    // A 16-bit text shows as an empty 8-bit text.
    bench.wideField.SetWideText(u"xy");
    // A non-empty start text, so that the empty result below proves the variable was written and
    // not merely left alone.
    bench.text = "old";
    ControlBinding wideAsText;
    wideAsText.SetField10(bench.wideField);
    wideAsText.SetVariable1(bench.text);
    EXPECT_EQ(wideAsText.UpdateVariable(false), 1);
    EXPECT_EQ(bench.text, "");

    // OEM field text reaches an ANSI control's variable as ANSI; enumerations are not converted.
    bench.stringField.SetText(AnsiToOem("\xE9"));
    ControlBinding toText;
    toText.SetField6(bench.stringField);
    toText.SetVariable1(bench.text);
    EXPECT_EQ(toText.UpdateVariable(false), 1);
    EXPECT_EQ(bench.text, "\xE9");
    ControlBinding enumText;
    enumText.SetField1(bench.enumField);
    enumText.SetVariable1(bench.text);
    EXPECT_EQ(enumText.UpdateVariable(false), 1);
    // Compared with GetText directly, without AnsiToOem or its reverse, because the choice's text
    // has to arrive unchanged.
    EXPECT_EQ(bench.text, bench.enumField.GetText());
}

// One unavailable field must switch off three kinds of attached widget: the main control, a group
// partner and a choice control known only by its id.
TEST(ControlBinding, UnavailableFieldDisablesItsControls)
{
    QWidget dialog;
    DialogBuilder builder(dialog);
    QLineEdit* edit = builder.Edit(100, "Value:");
    QLineEdit* partner = builder.Edit(101, "Partner:");
    QRadioButton* first = builder.Radio(102, "First");
    Bench bench;
    ControlBinding binding;
    // AddChoiceControlId gets a bare number, so the binding needs the dialog to find the radio
    // button behind id 102. The edit and its partner are passed as pointers.
    binding.SetDialog(&dialog);
    binding.SetField3(bench.unavailable);
    binding.SetVariable4(bench.uint32);
    binding.SetControl(edit);
    binding.AddGroupControl(partner);
    binding.AddChoiceControlId(102);
    binding.EnableGroup();
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(partner->isEnabled());
    EXPECT_FALSE(first->isEnabled());
}

// The order in which ids are added gives each choice control its index. With PlusOne the indexes
// 0, 1 and 2 become the values 1, 2 and 3, and value 3 is the one LimitedEnum does not offer, so
// just the third button goes grey.
TEST(ControlBinding, ChoiceControlsFollowTheOfferedChoices)
{
    QWidget dialog;
    DialogBuilder builder(dialog);
    QRadioButton* radios[] = {builder.Radio(201, "One"), builder.Radio(202, "Two"), builder.Radio(203, "Three")};
    Bench bench;
    std::int32_t index = 0;
    ControlBinding binding;
    binding.SetDialog(&dialog);
    binding.SetField1(bench.enumField);
    binding.SetVariable3(index);
    for (int id : {201, 202, 203})
        binding.AddChoiceControlId(id);

    binding.SetValueMap(&PlusOne);
    binding.EnableGroup();
    EXPECT_TRUE(radios[0]->isEnabled());
    EXPECT_TRUE(radios[1]->isEnabled());
    EXPECT_FALSE(radios[2]->isEnabled());  // choice 3 is not offered

    binding.SetValueMap(nullptr);  // without a map every choice follows the field's availability
    binding.EnableGroup();
    // The same button comes back, so EnableGroup must also enable controls that an earlier call
    // disabled, not only switch them off.
    EXPECT_TRUE(radios[2]->isEnabled());
}

// Covers both ways into an edit bound to a signed number. Typing drops the refused key. Pasting
// drops refused characters one by one and keeps the rest, so "12a3" arrives as "123" and is not
// rejected as a whole.
TEST(ControlBinding, NumberEditsRefuseLettersTypedOrPasted)
{
    QWidget dialog;
    DialogBuilder builder(dialog);
    QLineEdit* edit = builder.Edit(300, "Value:");
    Bench bench;
    ControlBinding binding;
    binding.SetField2(bench.integerField);
    binding.SetVariable3(bench.int32);
    binding.SetControl(edit);
    binding.EnableGroup();
    // The range -10 to 10 would need only three characters, so this limit is not worked out from
    // the minimum and maximum.
    EXPECT_EQ(edit->maxLength(), 6);  // the integer field's own limit

    QTest::keyClicks(edit, QStringLiteral("-1x"));
    EXPECT_EQ(edit->text(), QStringLiteral("-1"));
    edit->clear();
    QApplication::clipboard()->setText(QStringLiteral("12a3"));
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
}

// Eleven entries are offered to each list. The tenth widget, at index 9, must be disabled with the
// others, while the eleventh is silently left out and keeps Qt's enabled default. No dialog is set
// here, so EnableGroup also has to cope with choice ids that lead to no widget.
TEST(ControlBinding, GroupAndChoiceListsStopAtTen)
{
    ControlBinding binding;
    QWidget widgets[11];
    for (QWidget& widget : widgets)
        binding.AddGroupControl(&widget);
    for (int id = 1; id <= 11; ++id)
        binding.AddChoiceControlId(id);
    Bench bench;
    binding.SetField3(bench.unavailable);
    binding.EnableGroup();
    EXPECT_FALSE(widgets[9].isEnabled());
    EXPECT_TRUE(widgets[10].isEnabled());
}

} // namespace
