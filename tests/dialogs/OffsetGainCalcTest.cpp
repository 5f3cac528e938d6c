/*
 * Tests the calculator that derives offset and gain from a panel range and a controller range,
 * first its arithmetic and number reading, then the dialog on top of them. The dialog opens with
 * the caller's values, works out the controller range by inverting the scaling and updates the
 * outputs as the user types. OK writes the results back to the caller's edits or number variables
 * and marks the page as modified; Cancel writes nothing. The dialog steps build on each other, so
 * their order matters.
 */
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "dialogs/objects/OffsetGainMath.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CPropertySheetGeneral.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A panel value is the controller value times the gain plus the offset. The gain is therefore the
// panel span divided by the controller span: 100 / 400 = 0.25. With a controller range starting at
// 0, the offset is simply the low end of the panel range.
TEST(OffsetGainMathTest, SolvesTheScalingOfTwoRanges)
{
    struct Case
    {
        double panelLow, panelHigh, controllerLow, controllerHigh;
        bool solved;
        const char* gain;
        const char* offset;
    };
    // The last two rows have an empty range on one side. Equal controller ends would mean a
    // division by zero, and equal panel ends a gain of 0, which cannot be inverted; both give no
    // result.
    const Case cases[] = {
        {0, 100, 0, 400, true, "0.25", "0"},
        {-50, 50, 0, 1000, true, "0.1", "-50"},
        {0, 1, 0, 3, true, "0.3333333333333333", "0"},  // double precision, not single
        {5, 5, 0, 400, false, "", ""},
        {0, 100, 7, 7, false, "", ""},
    };
    for (const Case& c : cases) {
        const auto scaling = OffsetGainMath::Solve(c.panelLow, c.panelHigh, c.controllerLow, c.controllerHigh);
        ASSERT_EQ(scaling.has_value(), c.solved) << c.panelLow << " " << c.controllerHigh;
        if (scaling) {
            EXPECT_EQ(OffsetGainMath::Format(scaling->gain), c.gain);
            EXPECT_EQ(OffsetGainMath::Format(scaling->offset), c.offset);
        }
    }
    // The inverse, (100 - 0) / 0.5 = 200. With a gain of 0 every controller value gives the same
    // panel value, so there is no answer.
    EXPECT_EQ(OffsetGainMath::ControllerValue(100, {0.5, 0}), 200.0);
    EXPECT_FALSE(OffsetGainMath::ControllerValue(100, {0.0, 3}).has_value());
}

TEST(OffsetGainMathTest, ReadsTheNumberATextBeginsWith)
{
    EXPECT_EQ(OffsetGainMath::ReadNumber(" 12.5"), 12.5);
    EXPECT_EQ(OffsetGainMath::ReadNumber("0.1234567"), 0.1234567);
    EXPECT_FALSE(OffsetGainMath::ReadNumber("abc").has_value());
    EXPECT_FALSE(OffsetGainMath::ReadNumber("").has_value());
    // The fraction is cut off, not rounded to 13. A number beyond 32 bits gives no value instead
    // of a clipped one.
    EXPECT_EQ(OffsetGainMath::ReadInteger("12.7"), 12);
    EXPECT_FALSE(OffsetGainMath::ReadInteger("x1").has_value());
    EXPECT_FALSE(OffsetGainMath::ReadInteger("99999999999").has_value());
}

// The calling page with its offset, gain and range edits, in a sheet.
class CalculatorTest : public testing::Test
{
protected:
    CalculatorTest() : sheet(0, nullptr), page(new CPropertyPageGeneral(QStringLiteral("General")))
    {
        sheet.AddPage(page);
        for (QLineEdit* edit : {&offset, &gain, &low, &high})
            edit->setParent(page);
        // These values describe the scaling the dialog opens with: panel 0 to 100 at gain 0.5
        // stands for controller 0 to 200.
        offset.setText(QStringLiteral("0"));
        gain.setText(QStringLiteral("0.5"));
        low.setText(QStringLiteral("0"));
        high.setText(QStringLiteral("100"));
    }
    // The edit is emptied and filled key by key, so the dialog also passes through the texts in
    // between, such as 4 and 40 on the way to 400.
    void Type(CDiaOffsetGainCalc& dialog, int id, const char* text)
    {
        dialog.Edit(id)->clear();
        QTest::keyClicks(dialog.Edit(id), QString::fromLatin1(text));
    }
    std::string Text(CDiaOffsetGainCalc& dialog, int id) { return dialog.Edit(id)->text().toStdString(); }

    RecordingHost host;
    CPropertySheetGeneral sheet;
    CPropertyPageGeneral* page;
    // Members and at the same time children of the page. Being declared after the sheet they are
    // destroyed first and detach themselves, so the page never tries to delete them.
    QLineEdit offset, gain, low, high;
};

TEST_F(CalculatorTest, OpensOnTheCallersScalingAndComputesFromTheTypedRanges)
{
    CDiaOffsetGainCalc dialog(&low, &high, &offset, &gain, page);
    dialog.show();
    EXPECT_EQ(Text(dialog, CDiaOffsetGainCalc::kControllerLow), "0");
    // Worked out from the caller's values: (100 - 0) / 0.5 = 200.
    EXPECT_EQ(Text(dialog, CDiaOffsetGainCalc::kControllerHigh), "200");
    // Typing steps, each with the outputs after it.
    struct Step
    {
        int id;
        const char* text;
        const char* offset;
        const char* gain;
    };
    using C = CDiaOffsetGainCalc;
    // Each step changes one edit and keeps the rest. After the second the panel range is -50 to
    // 100 against 0 to 400, so the gain is 150 / 400 = 0.375; after the third it is 100 / 400 =
    // 0.25, and after the fourth 100 / 1000 = 0.1.
    const Step steps[] = {
        {C::kControllerHigh, "400", "0", "0.25"},
        {C::kPanelLow, "-50", "-50", "0.375"},
        {C::kPanelHigh, "50", "-50", "0.25"},
        {C::kControllerHigh, "1000", "-50", "0.1"},
        {C::kControllerHigh, "0", "-50", "0.1"},  // an empty controller range keeps the outputs
        {C::kControllerHigh, "1000", "-50", "0.1"},
        {C::kControllerLow, "x", "-50", "0.1"},  // so does a text that is no number
        {C::kControllerLow, "0", "-50", "0.1"},
    };
    for (const Step& step : steps) {
        Type(dialog, step.id, step.text);
        EXPECT_EQ(Text(dialog, C::kOffset), step.offset) << step.id << " " << step.text;
        EXPECT_EQ(Text(dialog, C::kGain), step.gain) << step.id << " " << step.text;
    }
    // OK copies the results and the panel range into the caller's edits; the controller range
    // serves only for the calculation.
    dialog.accept();
    EXPECT_EQ(offset.text().toStdString(), "-50");
    EXPECT_EQ(gain.text().toStdString(), "0.1");
    EXPECT_EQ(low.text().toStdString(), "-50");
    EXPECT_EQ(high.text().toStdString(), "50");
    // The page and its sheet hold the change; the document hears of it with the sheet's OK.
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(sheet.IsModified());
    EXPECT_EQ(host.modifiedCalls, 0);
}

TEST_F(CalculatorTest, AGainOfZeroLeavesTheControllerRangeEmpty)
{
    // The controller range cannot be worked back from a gain of 0, so it stays empty for the user
    // to fill in, while the panel range is shown as usual.
    gain.setText(QStringLiteral("0"));
    CDiaOffsetGainCalc dialog(&low, &high, &offset, &gain, page);
    dialog.show();
    EXPECT_EQ(Text(dialog, CDiaOffsetGainCalc::kControllerLow), "");
    EXPECT_EQ(Text(dialog, CDiaOffsetGainCalc::kControllerHigh), "");
    EXPECT_EQ(Text(dialog, CDiaOffsetGainCalc::kPanelHigh), "100");
}

TEST_F(CalculatorTest, NumberEndsComeBackOnlyWhenTheUserChangedThem)
{
    double lowReal = 0.1234567, highReal = 1e-9;
    std::int32_t lowInteger = 0, highInteger = 100;
    {
        // Here the panel ends come from variables instead of edits, so the first two pointers are
        // null. Only the high end is typed into, which is what makes the low one keep its exact
        // value.
        CDiaOffsetGainCalc dialog(nullptr, nullptr, &offset, &gain, page, &lowReal, &highReal);
        dialog.show();
        Type(dialog, CDiaOffsetGainCalc::kPanelHigh, "2.5");
        dialog.accept();
    }
    EXPECT_EQ(lowReal, 0.1234567);  // untouched: not rounded through its text
    EXPECT_EQ(highReal, 2.5);
    {
        // The same with integer variables: "12.7" is stored as 12, and "y" leaves the 100 alone.
        CDiaOffsetGainCalc dialog(nullptr, nullptr, &offset, &gain, page, nullptr, nullptr, &lowInteger,
                                  &highInteger);
        dialog.show();
        Type(dialog, CDiaOffsetGainCalc::kPanelLow, "12.7");
        Type(dialog, CDiaOffsetGainCalc::kPanelHigh, "y");
        dialog.accept();
    }
    EXPECT_EQ(lowInteger, 12);
    EXPECT_EQ(highInteger, 100);  // a text that is no number stores nothing
    {
        CDiaOffsetGainCalc dialog(nullptr, nullptr, &offset, &gain, page, &lowReal, &highReal);
        dialog.show();
        Type(dialog, CDiaOffsetGainCalc::kPanelLow, "-4");
        // Cancel discards a valid typed number as well.
        dialog.reject();
    }
    EXPECT_EQ(lowReal, 0.1234567);
}

} // namespace
