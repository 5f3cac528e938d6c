/*
 * Drives the sheets of analog objects, drawing primitives and clocks through their control ids and
 * checks what reaches the working copy, the object and the project. A test opens a terminal model,
 * adds objects and opens a sheet on each; the helpers then act on the sheet's active page. Changes
 * pass from the controls to the copy when a page is left, and from the copy to the object on
 * accept, while reject drops them. Two wrapper classes narrow the current model, so that a page
 * can be seen with a choice or field the terminal does not offer.
 */
#include "core/DDataField.h"
#include "core/DEnumerated.h"
#include "core/DNumericFields.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "dialogs/objects/DiaInput.h"
#include "dialogs/objects/PageRows.h"
#include "model/DGrArc.h"
#include "model/DGrEllipse.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrValueKinds.h"
#include "model/TGrValueRules.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Also the model without patterns in the pattern test, so a replacement must lack them too.
constexpr const char* kModel = "TARVIK70_410";

// The current model's bar graph and digital clock adapters, narrowed: the bar refuses the direction
// "Left" and the clock has no AM/PM; everything else is answered by the model's own adapter.
class NarrowedAdapter final : public ObjectAdapter, public TGrValueRules
{
public:
    // Holds references only, so the wrapped adapter and rules must outlive this object. Of is
    // dereferenced at once: the type must be one that has value rules.
    NarrowedAdapter(ObjectAdapter& real, std::uint32_t type) : m_real(real), m_rules(*TGrValueRules::Of(type)) {}

    int WriteObject(TransferMessage& message, DBase& object) override { return m_real.WriteObject(message, object); }
    int ReadObject(TransferMessage& message, DBase& object) override { return m_real.ReadObject(message, object); }
    // This one-argument overload does not narrow; "Left" is filtered out only in the overload that
    // takes a kind.
    int ValidateField(DDataField& field) override { return m_real.ValidateField(field); }
    bool IsFieldUsed(const DDataField& field) override { return m_real.IsFieldUsed(field); }
    std::uint32_t GetMemorySize(const DBase& object) override { return m_real.GetMemorySize(object); }

    // The test goes by field key and not by kind, so the same class serves bar and clock: "AMPM"
    // is refused outright, and other fields get the real answer.
    bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const override
    {
        return field.GetKeyView() != "AMPM" && m_rules.IsFieldOffered(kind, field);
    }
    // The candidate carries the value being tried. "Left" in a Direction field ends here with
    // kErrNotValid; "Right" goes on to the real rules.
    int ValidateField(std::uint32_t kind, const DDataField& candidate) const override
    {
        if (candidate.GetKeyView() == "Direction" && candidate.GetText() == "Left")
            return kErrNotValid;
        return m_rules.ValidateField(kind, candidate);
    }

private:
    ObjectAdapter& m_real;
    const TGrValueRules& m_rules;
};

// Stands in for the current model and forwards its queries, except that the bar and the digital
// clock get the narrowed adapters. The real model must have both kinds, since the constructor
// dereferences their adapters, and must outlive this object.
class NarrowedModel final : public ModelQueries
{
public:
    explicit NarrowedModel(ModelQueries& real)
        : m_real(real), m_bar(*real.FindAdapter(kTypeGrAnaBar), kTypeGrAnaBar),
          m_clock(*real.FindAdapter(kTypeGrClockDigital), kTypeGrClockDigital)
    {
    }

    // The narrowed adapters are members, so the pointers handed out are valid as long as this
    // model lives.
    ObjectAdapter* FindAdapter(std::uint32_t type) override
    {
        return type == kTypeGrAnaBar ? &m_bar : type == kTypeGrClockDigital ? &m_clock : m_real.FindAdapter(type);
    }
    bool HasObjectKind(std::uint32_t type) override { return m_real.HasObjectKind(type); }
    bool HasScalableFonts() const override { return m_real.HasScalableFonts(); }
    int ValidateFontSize(const FontSize& font) const override { return m_real.ValidateFontSize(font); }
    int ValidateFixedFontSize(const FontSize& font) const override { return m_real.ValidateFixedFontSize(font); }
    bool IsIODataTypeAllowed(std::uint32_t type) const override { return m_real.IsIODataTypeAllowed(type); }
    bool HasColors() const override { return m_real.HasColors(); }
    int GetMaxColorIndex() const override { return m_real.GetMaxColorIndex(); }
    bool GetDisplayModelFlag() const override { return m_real.GetDisplayModelFlag(); }
    bool SupportsDriverDownload() const override { return m_real.SupportsDriverDownload(); }

private:
    ModelQueries& m_real;
    NarrowedAdapter m_bar;
    NarrowedAdapter m_clock;
};

// The sheets of the analog objects, the drawing primitives and the clocks, driven as a user would.
class AnalogShapePagesTest : public ObjectSheetFixture
{
protected:
    // The sheet on the object, shown on its General page.
    GraphicSheetPage& Open(DGrObject& object, bool isNew = false)
    {
        // Any earlier sheet is destroyed here, so pages and widgets taken from it must not be used
        // after another Open.
        sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(object.GetType()), object);
        sheet->SetNewObject(isNew);
        sheet->show();
        return *static_cast<GraphicSheetPage*>(sheet->GetPage(0));
    }

    using ObjectSheetFixture::Open;

    // Searches the active page only; an id from another page needs SetActivePage first.
    QWidget* At(int id) const { return FindControl(*sheet->GetActivePage(), id); }
    // The id must belong to a line edit, as the cast is not checked. setText emits textChanged but
    // not textEdited, unlike real typing.
    void Type(int id, const char* text) const { static_cast<QLineEdit*>(At(id))->setText(QString::fromLatin1(text)); }
    // click does nothing on a disabled button, so the control has to be open for the call to have
    // an effect.
    void Click(int id) const { static_cast<QAbstractButton*>(At(id))->click(); }
    // The key must exist on the object, since the lookup result is dereferenced.
    static std::string Text(const DBase& object, const char* key) { return FindFieldOfKey(object, key)->GetText(); }
    static std::uint32_t Choice(const DBase& object, const char* key)
    {
        return dynamic_cast<const DEnumerated&>(*FindFieldOfKey(object, key)).GetValue();
    }
    // Gives the caller an independent copy, so a later change to the object shows up as a
    // difference.
    static std::unique_ptr<DBase> Snapshot(const DBase& object)
    {
        std::unique_ptr<DBase> copy = object.CreateNew();
        copy->CopyFrom(object);
        return copy;
    }
    bool SheetStaysOpen() const { return sheet->isVisible() && sheet->result() != QDialog::Accepted; }

    // Starts empty for each test, as gtest builds a new fixture, but keeps its messages through
    // the loops inside one unless Clear is called.
    RecordingUserInteraction user;
};


// Each kind's sheet on a new and an existing object: OK stores a change and marks the project
// modified, Cancel leaves object and project as they were.
TEST_F(AnalogShapePagesTest, EachSheetStoresOnOkAndCancelLeavesObjectAndProject)
{
    ASSERT_TRUE(Open(ModelNamed(kModel)));
    struct Row
    {
        const char* name;
        std::function<DGrObject&()> add;
        int control;
        const char* typed;  // null: the control is clicked
        const char* key;
    };
    const Row rows[] = {
        {"bar graph", [this]() -> DGrObject& { return Add<DGrAnaBar>(); }, 228, "25", "ScaleDiv"},
        {"analog fill", [this]() -> DGrObject& { return Add<DGrAnaFill>(); }, 338, "D12", "IO"},
        {"slider", [this]() -> DGrObject& { return Add<DGrAnaSlide>(); }, 229, "7", "ScaleTic"},
        {"speedometer", [this]() -> DGrObject& { return Add<DGrAnaSMeter>(); }, 234, "180", "Angle"},
        {"VU meter", [this]() -> DGrObject& { return Add<DGrAnaVU>(); }, 226, "2.5", "Offset"},
        {"arc", [this]() -> DGrObject& { return Add<DGrArc>(); }, 223, "90", "StartAngle"},
        {"ellipse", [this]() -> DGrObject& { return Add<DGrEllipse>(); }, 222, "3", "LineWidth"},
        {"line", [this]() -> DGrObject& { return Add<DGrLine>(); }, 222, "2", "LineWidth"},
        {"rectangle", [this]() -> DGrObject& { return Add<DGrRectangle>(); }, 395, nullptr, "Filled"},
        {"analog clock", [this]() -> DGrObject& { return Add<DGrClockAnalog>(); }, 396, nullptr, "Seconds"},
        {"digital clock", [this]() -> DGrObject& { return Add<DGrClockDigital>(); }, 345, nullptr, "Weekday"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DGrObject& object = row.add();
        const std::string before = Text(object, row.key);
        const auto change = [&] {
            if (row.typed)
                Type(row.control, row.typed);
            else
                Click(row.control);
        };

        // A new object: the sheet opens marked modified with Apply open; Cancel leaves it as made.
        std::unique_ptr<DBase> made = Snapshot(object);
        // Cleared after adding the object, so a flag seen later can only come from the sheet.
        Project().SetModified(false);
        Open(object, true);
        EXPECT_TRUE(sheet->windowTitle().endsWith(QStringLiteral(" *")));
        EXPECT_TRUE(sheet->GetApplyButton()->isEnabled());
        change();
        sheet->reject();
        // Compares the whole object and not only the changed field, so side effects of the page
        // would show as well.
        EXPECT_TRUE(object.IsEquivalent(*made));
        EXPECT_FALSE(Project().IsModified());

        // An existing object: Cancel drops the change, OK stores it.
        Open(object);
        change();
        sheet->reject();
        EXPECT_EQ(Text(object, row.key), before);
        EXPECT_FALSE(Project().IsModified());
        Open(object);
        change();
        sheet->accept();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        if (row.typed) {
            // rfind with position 0 tests for a prefix: for typed "2.5" a stored "2.50" passes and
            // "12.5" does not.
            EXPECT_EQ(Text(object, row.key).rfind(row.typed, 0), 0u) << Text(object, row.key);
        } else {
            EXPECT_NE(Text(object, row.key), before);
        }
        // The flag was still false after the cancelled round, so it is this accept that set it.
        EXPECT_TRUE(Project().IsModified());
        // The messages are not cleared between rows, so one shown in any earlier step fails here.
        EXPECT_TRUE(user.Messages().empty()) << user.Messages().front().text;
    }
}

// A value the object refuses is told and keeps the sheet open with nothing stored.
TEST_F(AnalogShapePagesTest, ARefusedValueIsToldAndTheSheetStaysOpen)
{
    ASSERT_TRUE(Open(ModelNamed(kModel)));
    struct Row
    {
        const char* name;
        std::function<DGrObject&()> add;
        int control;
        const char* typed;
        const char* key;
    };
    const Row rows[] = {
        {"bar graph maximum below minimum", [this]() -> DGrObject& { return Add<DGrAnaBar>(); }, 225, "-5",
         "MaxValue"},
        {"rectangle line too wide", [this]() -> DGrObject& { return Add<DGrRectangle>(); }, 222, "11", "LineWidth"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DGrObject& object = row.add();
        const std::string before = Text(object, row.key);
        // Without this the second row would also count the first row's message.
        user.Clear();
        Open(object);
        Type(row.control, row.typed);
        sheet->accept();
        ASSERT_EQ(user.Messages().size(), 1u);
        EXPECT_NE(user.Messages().front().text, "Undefined validation error.");
        EXPECT_EQ(user.Messages().front().caption, "Entry is not valid");
        EXPECT_TRUE(SheetStaysOpen());
        EXPECT_EQ(Text(object, row.key), before);
        sheet->reject();
    }
}

// Leaving the page turns the rectangle once when the direction changes orientation (the slider on
// every change); leaving again, or a change along the same axis, turns nothing.
TEST_F(AnalogShapePagesTest, TheDirectionTurnsTheRectangleOnceWhenItsOrientationChanges)
{
    ASSERT_TRUE(Open(ModelNamed(kModel)));
    struct Row
    {
        const char* name;
        bool slider;
        // The stored Direction number, whose meaning depends on the kind: Right is 3 on the bar
        // and 2 on the slider.
        std::uint32_t from;
        int radio;
        bool turns;
    };
    const Row rows[] = {
        {"bar Up to Right", false, 1, 354, true},   {"bar Up to Down", false, 1, 414, false},
        {"bar Right to Left", false, 3, 355, false}, {"bar Left to Up", false, 4, 413, true},
        {"slider Up to Right", true, 1, 354, true}, {"slider Right to Up", true, 2, 413, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The cast gives both branches the type DGrObject&; the slider and bar types alone have no
        // common type for the conditional.
        DGrObject& object = row.slider ? static_cast<DGrObject&>(Add<DGrAnaSlide>()) : Add<DGrAnaBar>();
        dynamic_cast<DEnumerated&>(*FindFieldOfKey(object, "Direction")).SetValue(row.from);
        object.SetWidth(30);
        object.SetHeight(90);
        // Read back in case the object adjusts the requested 30 by 90. Equal sides would make a
        // turn invisible, hence the assertion.
        const std::int32_t width = object.GetWidth();
        const std::int32_t height = object.GetHeight();
        ASSERT_NE(width, height);
        GraphicSheetPage& page = Open(object);
        DGrObject& copy = sheet->GetWorkingCopy();
        Click(row.radio);
        ASSERT_TRUE(page.OnKillActive());
        // With 30 by 90, bar Up to Right gives 90 by 30, while Up to Down leaves 30 by 90.
        EXPECT_EQ(copy.GetWidth(), row.turns ? height : width);
        EXPECT_EQ(copy.GetHeight(), row.turns ? width : height);
        ASSERT_TRUE(page.OnKillActive());
        EXPECT_EQ(copy.GetWidth(), row.turns ? height : width) << "leaving again turns nothing";
        sheet->accept();
        EXPECT_EQ(object.GetWidth(), row.turns ? height : width);
    }
}

// A choice the terminal refuses closes exactly its own radio button; a time format the terminal
// does not have closes both of its buttons, so the stored one cannot change.
TEST_F(AnalogShapePagesTest, WhatTheTerminalDoesNotOfferIsClosed)
{
    ASSERT_TRUE(Open(ModelNamed(kModel)));
    DGrObject& bar = Add<DGrAnaBar>();
    DGrObject& clock = Add<DGrClockDigital>();
    Open(clock);
    // Taken on the full model first, so the closed button later can be put down to the narrowing.
    EXPECT_TRUE(At(555)->isEnabled()) << "the model has the AM/PM format";
    sheet->reject();
    // The order of these two matters: scope is destroyed before narrowed, so the current model is
    // switched back while the narrowed one still exists.
    NarrowedModel narrowed(*GetCurrentModel());
    ScopedCurrentModel scope(&narrowed);

    Open(bar);
    for (int id : {413, 414, 354})
        EXPECT_TRUE(At(id)->isEnabled()) << id;
    EXPECT_FALSE(At(355)->isEnabled());
    sheet->reject();

    Open(clock);
    EXPECT_FALSE(At(555)->isEnabled());
    EXPECT_FALSE(At(197)->isEnabled());
    EXPECT_TRUE(At(572)->isEnabled()) << "the colours stay";
    sheet->reject();
}

// The speedometer's arc settings are open exactly while its bar is shown.
TEST_F(AnalogShapePagesTest, TheSpeedometerBarOpensItsIndicatorAndArcSettings)
{
    ASSERT_TRUE(Open(ModelNamed(kModel)));
    DGrObject& meter = Add<DGrAnaSMeter>();
    // Starts with the bar off, so the first click on 1500 switches it on and the second off again.
    dynamic_cast<DBoolean&>(*FindFieldOfKey(meter, "ShowBar")).SetValue(0);
    Open(meter);
    // Ids count only within a page: 197 is a bar setting here and a time format button on the
    // digital clock's page.
    const int barControls[] = {197, 548, 549, 159, 160, 230, 231, 577, 578, 579};
    for (int id : barControls)
        EXPECT_FALSE(At(id)->isEnabled()) << id;
    Click(1500);
    for (int id : barControls)
        EXPECT_TRUE(At(id)->isEnabled()) << id;
    EXPECT_TRUE(At(228)->isEnabled()) << "the scale is not part of the bar";
    Click(1500);
    for (int id : barControls)
        EXPECT_FALSE(At(id)->isEnabled()) << id;
}

// "Calc..." hands the page's range, offset and gain to the calculator, which writes offset and gain
// back into the page's edits; OK stores them.
TEST_F(AnalogShapePagesTest, TheCalculatorWritesOffsetAndGain)
{
    ASSERT_TRUE(Open(ModelNamed(kModel)));
    DGrObject& bar = Add<DGrAnaBar>();
    Open(bar);
    Type(224, "0");
    Type(225, "100");
    Type(226, "0");
    Type(227, "0.5");
    std::string shownLow, shownController;
    // The click on 341 runs the calculator modally and returns only when it closes, so the steps
    // inside are queued beforehand and run in its event loop. The captured strings outlive that
    // call.
    QTimer::singleShot(0, [&] {
        auto* calc = qobject_cast<CDiaOffsetGainCalc*>(QApplication::activeModalWidget());
        ASSERT_NE(calc, nullptr);
        shownLow = calc->Edit(CDiaOffsetGainCalc::kPanelHigh)->text().toStdString();
        shownController = calc->Edit(CDiaOffsetGainCalc::kControllerHigh)->text().toStdString();
        calc->Edit(CDiaOffsetGainCalc::kOffset)->setText(QStringLiteral("-50"));
        calc->Edit(CDiaOffsetGainCalc::kGain)->setText(QStringLiteral("0.1"));
        calc->accept();
    });
    Click(341);
    EXPECT_EQ(shownLow, "100");
    // Controller value from panel value: with offset 0 and gain 0.5, 100 / 0.5 = 200.
    EXPECT_EQ(shownController, "200");
    EXPECT_EQ(static_cast<QLineEdit*>(At(226))->text().toStdString(), "-50");
    EXPECT_EQ(static_cast<QLineEdit*>(At(227))->text().toStdString(), "0.1");
    sheet->accept();
    EXPECT_EQ(Text(bar, "Offset"), "-50");
    EXPECT_EQ(Text(bar, "Gain"), "0.1");
}

// The page checks the arc's angles itself: 360 passes, 361 is refused with the range message
// before the sheet checks anything.
TEST_F(AnalogShapePagesTest, TheArcPageAcceptsAnglesUpTo360)
{
    ASSERT_TRUE(Open(ModelNamed(kModel)));
    DGrObject& arc = Add<DGrArc>();
    GraphicSheetPage& page = Open(arc);
    Type(223, "360");
    // Gives EndAngle a known 0 in the copy, against which the refused 361 is checked below.
    Type(224, "0");
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(Text(sheet->GetWorkingCopy(), "StartAngle"), "360");
    Type(224, "361");
    EXPECT_FALSE(page.OnKillActive());
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "Enter an integer between 0 and 360.");
    EXPECT_EQ(Text(sheet->GetWorkingCopy(), "EndAngle"), "0") << "nothing of the page was stored";
    const std::string stored = Text(arc, "EndAngle");
    // accept runs into the same refused angle on the active page, so the sheet cannot close.
    sheet->accept();
    EXPECT_TRUE(SheetStaysOpen());
    EXPECT_EQ(Text(arc, "EndAngle"), stored);
}

// The pattern list holds the field's choice texts with the object's pattern selected; where the
// terminal does not offer the pattern, the list and its label are closed.
TEST_F(AnalogShapePagesTest, ThePatternListShowsTheFieldsChoicesWhereTheTerminalOffersIt)
{
    struct Row
    {
        const char* model;
        bool offered;
    };
    for (const Row row : {Row{"TARVIK30_410", true}, Row{kModel, false}}) {
        SCOPED_TRACE(row.model);
        ASSERT_TRUE(Open(ModelNamed(row.model)));
        // Made inside the loop, since each pass opens another model. The arc's page has its own
        // list id, 425 with label 424; the others use 415 with label 157.
        const std::pair<DGrObject*, int> objects[] = {{&Add<DGrArc>(), 425}, {&Add<DGrRectangle>(), 415},
                                                      {&Add<DGrAnaBar>(), 415}};
        for (const auto& [object, id] : objects) {
            DDataField& pattern = *FindFieldOfKey(*object, "Pattern");
            ASSERT_EQ(pattern.IsAvailable(), row.offered);
            pattern.SetText("Dashed");
            Open(*object);
            auto* list = qobject_cast<QComboBox*>(At(id));
            ASSERT_NE(list, nullptr);
            auto* label = qobject_cast<QLabel*>(At(id == 425 ? 424 : 157));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->buddy(), list);
            EXPECT_EQ(list->isEnabled(), row.offered);
            EXPECT_EQ(label->isEnabled(), row.offered);
            if (row.offered) {
                std::vector<std::string> expected;
                // The expected texts come from the field itself, so the list has to match it in
                // content and in order.
                CollectValidChoices(pattern, expected);
                std::vector<std::string> shown;
                for (int i = 0; i < list->count(); ++i)
                    shown.push_back(list->itemText(i).toStdString());
                EXPECT_EQ(shown, expected);
                EXPECT_EQ(list->currentText().toStdString(), "Dashed");
            }
            sheet->reject();
        }
    }
}

// A digital clock that shows neither date nor time cannot be an operator input: entering its
// Access page clears and closes the switch, and OK stores it off.
TEST_F(AnalogShapePagesTest, ADigitalClockWithoutDateAndTimeHasNoOperatorInput)
{
    ASSERT_TRUE(Open(ModelNamed(kModel)));
    DGrObject& clock = Add<DGrClockDigital>();
    if (!FindFieldOfKey(clock, "Man")->IsAvailable())
        GTEST_SKIP() << "the model offers the clock no operator input";
    // Weekday is on as well, yet it does not keep the operator input once date and time are off.
    for (const char* key : {"Man", "Date", "Weekday"})
        dynamic_cast<DBoolean&>(*FindFieldOfKey(clock, key)).SetValue(1);
    dynamic_cast<DBoolean&>(*FindFieldOfKey(clock, "Time")).SetValue(0);
    Open(clock);
    auto* access = dynamic_cast<DiaInput*>(sheet->FindPage("DiaInputMini"));
    ASSERT_NE(access, nullptr);
    sheet->SetActivePage(access);
    EXPECT_TRUE(access->GetInputCheck()->isChecked()) << "the date is shown";
    EXPECT_TRUE(access->GetInputCheck()->isEnabled());
    // Click looks on the active page, so the first page must be in front to switch off the date.
    // Leaving it passes the change to the copy, which the Access page goes by when entered.
    sheet->SetActivePage(sheet->GetPage(0));
    Click(347);
    sheet->SetActivePage(access);
    EXPECT_FALSE(access->GetInputCheck()->isChecked());
    EXPECT_FALSE(access->GetInputCheck()->isEnabled());
    sheet->accept();
    EXPECT_FALSE(dynamic_cast<DBoolean&>(*FindFieldOfKey(clock, "Man")).GetValue());
    EXPECT_FALSE(dynamic_cast<DBoolean&>(*FindFieldOfKey(clock, "Date")).GetValue());
}

} // namespace
