/*
 * Checks how one table of rows turns into the controls of a page and back into values. The first
 * two tests let the rows build the page themselves, and the last one makes the controls by hand
 * and attaches the rows to them by id. Values go through a DataExchange whose flag gives the
 * direction: false fills the controls, true reads them back. Load before touching a control, then
 * save.
 */
#include "dialogs/objects/PageRows.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using K = PageRowKind;

constexpr int kGroup = 900;
constexpr int kRadioGroup = 910;
constexpr int kCalc = 920;
constexpr int kPattern = 930;
constexpr int kPatternLabel = 931;
constexpr int kOffset = 940;

// The order counts: rows between Group and EndGroup go into the frame, and the tests address
// Pattern as row 0 and the radios by kRadiosRow.
const PageRow kRows[] = {
    {K::Pattern, "Pattern", 0, kPattern, "&Pattern:", kPatternLabel},
    {K::Group, nullptr, 0, kGroup, "Scaling"},
    {K::Real, "Offset", 0, kOffset, "&Offset:", 941},
    {K::Button, nullptr, 0, kCalc, "Calc..."},
    {K::EndGroup, nullptr, 0, 0, nullptr},
    {K::Radios, "Frame", 0, kRadioGroup, "&Border style", 0, nullptr, 0, &RadioIsValue, &RadioIsValue,
     {911, 912, 913}, {"&None", "&Raised", "&Sunken"}, true},
};
constexpr std::size_t kRadiosRow = 5;

struct BuiltPage
{
    QWidget page;
    // The grid is a child of page, which deletes it, so page has to be declared first.
    QGridLayout* grid = new QGridLayout(&page);
    PageRows rows{kRows};

    BuiltPage() { rows.BuildAll(page, *grid); }
    void Exchange(bool saving)
    {
        DataExchange dx(saving);
        rows.Exchange(dx);
    }
};

TEST(PageRowsTest, BuildAllPutsTheRowsOfAGroupIntoItsFrame)
{
    BuiltPage built;
    QWidget* group = FindControl(built.page, kGroup);
    ASSERT_TRUE(qobject_cast<QGroupBox*>(group));
    for (int id : {kOffset, 941, kCalc})
        EXPECT_EQ(FindControl(built.page, id)->parentWidget(), group) << id;
    for (int id : {kPattern, kPatternLabel, kRadioGroup})
        EXPECT_EQ(FindControl(built.page, id)->parentWidget(), &built.page) << id;
    // The radios sit in their own frame, which itself lies directly on the page because EndGroup
    // came before it.
    EXPECT_EQ(FindControl(built.page, 912)->parentWidget(), FindControl(built.page, kRadioGroup));
    EXPECT_EQ(Control<QLabel>(built.page, kPatternLabel)->buddy(), FindControl(built.page, kPattern));
    EXPECT_TRUE(qobject_cast<QPushButton*>(built.rows.Control(built.rows.RowOf(kCalc))));
    EXPECT_EQ(built.rows.Label(built.rows.RowOf(kRadioGroup)), FindControl(built.page, kRadioGroup));
}

// A value that has no radio shows none checked and is kept while none is checked; a checked radio
// gives its index.
TEST(PageRowsTest, RadiosKeepAValueWithoutARadioUntilOneIsChecked)
{
    struct Case
    {
        int value;
        int click;  // radio id, 0: none
        int stored;
    };
    // Neither 7 nor -1 has a radio, so without a click they come back unchanged. With 7 and a
    // click on 913 the stored index is 913 - 911 = 2.
    const Case cases[] = {{7, 0, 7}, {-1, 0, -1}, {1, 0, 1}, {7, 913, 2}, {2, 911, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " click " << c.click);
        BuiltPage built;
        built.rows.Integer(kRadiosRow) = c.value;
        built.Exchange(false);
        // For value 1 just 912 satisfies 912 - 911 == 1; for 7 or -1 all three must be unchecked.
        for (int id : {911, 912, 913})
            EXPECT_EQ(Control<QRadioButton>(built.page, id)->isChecked(), id - 911 == c.value) << id;
        if (c.click)
            Control<QRadioButton>(built.page, c.click)->click();
        built.Exchange(true);
        EXPECT_EQ(built.rows.Integer(kRadiosRow), c.stored);
    }
}

// A page that made its controls itself hands them to the rows by id.
TEST(PageRowsTest, AttachTakesThePagesOwnControlsById)
{
    QWidget page;
    DialogBuilder builder(page);
    QComboBox* list = builder.Combo(kPattern, "&Pattern:");
    TagLabelOf(page, list, kPatternLabel);
    builder.Group("&Border style", kRadioGroup);
    builder.Radio(911, "&None");
    builder.Radio(912, "&Raised");
    builder.Radio(913, "&Sunken");
    builder.EndGroup();
    PageRows rows(kRows);
    rows.Attach(page);
    EXPECT_EQ(rows.Control(0), list);
    EXPECT_EQ(rows.Label(0), FindControl(page, kPatternLabel));
    EXPECT_EQ(rows.Control(kRadiosRow), FindControl(page, 911));
    EXPECT_EQ(rows.Label(kRadiosRow), FindControl(page, kRadioGroup));
    // The page made no control with this id, so the row stays without one and the later exchange
    // has to cope with that.
    EXPECT_EQ(rows.Control(rows.RowOf(kOffset)), nullptr);

    rows.Integer(kRadiosRow) = 1;
    DataExchange load(false);
    rows.Exchange(load);
    EXPECT_TRUE(Control<QRadioButton>(page, 912)->isChecked());
}

} // namespace
