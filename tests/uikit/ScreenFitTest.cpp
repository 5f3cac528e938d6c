/*
 * Builds small forms, lists and windows in memory and checks that the helpers make them fit the
 * room and the texts they have. Each test creates its own widgets, calls one or more helpers on
 * them and reads back the geometry, buddies or captions, so the tests share no state. Positions
 * are compared exactly where the input fixes them; widths that hang on the font are only bounded
 * by font metrics or size hints. Where a result needs a laid-out window, the test shows it or lets
 * pending events run before measuring.
 */
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ScreenFit.h"
#include "uikit/ValidationReport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>

namespace {

// Measures the raw text in the label's own font. An ampersand would be counted as a character, so
// the labels measured with it carry no mnemonic mark.
int TextWidth(const QLabel& label)
{
    return label.fontMetrics().horizontalAdvance(label.text());
}

TEST(ScreenFit, KeptInsideMovesThenShrinksToTheArea)
{
    const QRect area(0, 0, 1600, 1000);
    struct Case
    {
        const char* name;
        QRect rect;
        QRect expected;
    };
    // The rectangle from x 1464 with width 400 would end at 1864, so it goes back to 1600 - 400 =
    // 1200 and keeps its y of 10. Only the last row loses size: 2000 x 1200 is cut to 1600 x 1000
    // and then has to start at 0, 0.
    const Case cases[] = {
        {"inside stays", QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
        {"past the right edge moves left", QRect(1464, 10, 400, 300), QRect(1200, 10, 400, 300)},
        {"above the top moves down", QRect(10, -50, 400, 300), QRect(10, 0, 400, 300)},
        {"larger than the area shrinks", QRect(-10, 20, 2000, 1200), QRect(0, 0, 1600, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeptInside(c.rect, area), c.expected);
    }
}

// A floating window over buttons moves the shortest way beside the whole row of them, inside the
// work area; one over nothing, or with no clear place left, stays where it is.
TEST(ScreenFit, AWindowOverButtonsMovesBesideThem)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last pixel inside, so one more gives the edge that widths can be
    // subtracted from.
    const int right = area.right() + 1;
    const int top = area.top();
    // Three buttons 30 pixels apart, ending 20 pixels before the right edge: too little room for
    // the window to pass on that side.
    const std::vector<QRect> column = {QRect(right - 110, top + 220, 90, 24), QRect(right - 110, top + 250, 90, 24),
                                       QRect(right - 110, top + 280, 90, 24)};
    struct Case
    {
        const char* name;
        QPoint at;
        std::vector<QRect> kept;
        QPoint expected;
    };
    // The window is 190 x 180 and keeps 5 pixels of distance. Over the column, going left costs
    // 105 pixels (from right - 200 to right - 305), while going below the last button would cost
    // 109 (from top + 200 to top + 309). Over the row, going below costs 49 pixels and going right
    // of both buttons 205; above and left lie outside the area.
    const Case cases[] = {
        {"over nothing stays", {area.left() + 10, top + 10}, column, {area.left() + 10, top + 10}},
        {"over a column at the right edge goes left of it", {right - 200, top + 200}, column,
         {right - 110 - 5 - 190, top + 200}},
        {"over a row at the left edge goes below it, the shortest way",
         {area.left(), top + 100},
         {QRect(area.left() + 10, top + 120, 90, 24), QRect(area.left() + 110, top + 120, 90, 24)},
         {area.left(), top + 120 + 24 + 5}},
        {"with the whole area covered stays", {area.left() + 50, top + 50}, {area}, {area.left() + 50, top + 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a frame the geometry set here and the frameGeometry() compared below are the
        // same rectangle.
        QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window.setGeometry(QRect(c.at, QSize(190, 180)));
        window.show();
        QCoreApplication::processEvents();
        MoveClearOf(window, c.kept);
        EXPECT_EQ(window.frameGeometry().topLeft(), c.expected);
    }
}

// A form placed by position, as its template designed it for a narrower font: a label too narrow
// for its text, an edit right of it and a group reaching over both; a group of a radio button and a
// check box too narrow for theirs.
TEST(ScreenFit, CutLabelsWidenAndMoveWhatIsRightOfThem)
{
    QWidget form;
    form.resize(300, 170);
    // The label ends at x 48 and its edit starts at 50, so any real widening has to push the edit.
    auto* label = new QLabel(QStringLiteral("Acknowledge notify:"), &form);
    label->setGeometry(8, 10, 40, 20);
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(50, 8, 100, 22);
    auto* below = new QLabel(QStringLiteral("Ok"), &form);
    below->setGeometry(8, 40, 40, 20);
    auto* group = new QGroupBox(&form);
    group->setGeometry(4, 70, 200, 40);
    auto* inner = new QLabel(QStringLiteral("Remote acknowledge:"), group);
    inner->setGeometry(4, 14, 30, 20);
    auto* innerEdit = new QLineEdit(group);
    innerEdit->setGeometry(40, 12, 100, 22);

    auto* options = new QGroupBox(&form);
    options->setGeometry(4, 115, 200, 50);
    auto* radio = new QRadioButton(QStringLiteral("Decrement analog object with"), options);
    radio->setGeometry(4, 4, 60, 20);
    auto* value = new QLineEdit(options);
    value->setGeometry(70, 4, 60, 20);
    auto* check = new QCheckBox(QStringLiteral("\u00DCberwachung"), options);
    check->setGeometry(4, 26, 20, 20);

    WidenCutLabels(form);

    EXPECT_GE(label->width(), TextWidth(*label));
    EXPECT_GT(edit->x(), label->geometry().right());
    EXPECT_EQ(edit->width(), 100);
    EXPECT_EQ(below->geometry(), QRect(8, 40, 40, 20));  // it fitted and is left of the cut
    EXPECT_GE(inner->width(), TextWidth(*inner));
    EXPECT_GT(innerEdit->x(), inner->geometry().right());
    // The inner edit's geometry is relative to the group, so the group's x is added to compare
    // both in the form's coordinates.
    EXPECT_GE(group->geometry().right(), group->x() + innerEdit->geometry().right());
    EXPECT_GT(form.width(), 300);
    // The size hint is used rather than the text width because a button also needs room for its
    // indicator.
    for (const QAbstractButton* button : {static_cast<QAbstractButton*>(radio), static_cast<QAbstractButton*>(check)})
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    EXPECT_GT(value->x(), radio->geometry().right());
    // A child's right() counts from 0 inside the group, so the width must be at least one more.
    EXPECT_GE(options->width(), value->geometry().right() + 1);

    GrowToContents(form);
    EXPECT_GE(form.width(), form.childrenRect().right() + 1);
    EXPECT_GE(form.height(), form.childrenRect().bottom() + 1);
}

TEST(ScreenFit, MnemonicLabelsGetTheNextControlOrLoseTheMark)
{
    QWidget window;
    // The order of creation matters: the edit follows this label and becomes its buddy, while the
    // last label has no control after it. The doubled ampersand is Qt's way to show a plain one
    // and marks no mnemonic, so that text must stay as it is.
    auto* mail = new QLabel(QStringLiteral("&Mail to address:"), &window);
    auto* edit = new QLineEdit(&window);
    auto* plain = new QLabel(QStringLiteral("Salt && pepper"), &window);
    auto* last = new QLabel(QStringLiteral("&Version"), &window);

    ApplyLabelMnemonics(window);

    EXPECT_EQ(mail->buddy(), edit);
    EXPECT_EQ(mail->text(), QStringLiteral("&Mail to address:"));
    EXPECT_EQ(plain->buddy(), nullptr);
    EXPECT_EQ(plain->text(), QStringLiteral("Salt && pepper"));
    EXPECT_EQ(last->buddy(), nullptr);
    EXPECT_EQ(last->text(), QStringLiteral("Version"));
}

TEST(ScreenFit, CascadeKeepsTheWindowsAtAUsableSizeInsideTheArea)
{
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    std::vector<QMdiSubWindow*> windows;
    for (int i = 0; i < 4; ++i) {
        QMdiSubWindow* window = area.addSubWindow(new QWidget);
        window->resize(150, 100);
        window->show();
        windows.push_back(window);
    }
    // The second window is made active, not the one created last, so the checks below can tell the
    // active window from the newest.
    area.setActiveSubWindow(windows[1]);

    CascadeChildFrames(area);

    const QRect viewport = area.viewport()->rect();
    for (QMdiSubWindow* window : windows) {
        EXPECT_TRUE(viewport.contains(window->geometry())) << window->geometry().x();
        // Two thirds of the viewport is the least usable size; the 1 allows for rounding. The
        // windows start at 150 x 100, so they have to be enlarged.
        EXPECT_GE(window->width(), viewport.width() * 2 / 3 - 1);
        EXPECT_GE(window->height(), viewport.height() * 2 / 3 - 1);
    }
    EXPECT_EQ(area.activeSubWindow(), windows[1]);
    // The active window comes last: furthest down the cascade.
    for (QMdiSubWindow* window : windows)
        EXPECT_LE(window->y(), windows[1]->y());
}

TEST(ScreenFit, ListColumnsWidenToTheirTextsAndGridsShareTheWidth)
{
    CQMListCtrl list;
    list.resize(800, 200);
    list.InsertColumn(0, "No", 20);
    list.InsertColumn(1, "Text", 30);
    list.InsertItem(0, "1");
    // The literal is split because a hex escape takes in every hex digit after it, and the b and e
    // that follow would be read as part of it.
    list.SetItemText(0, 1, "Pumpe mit \xDC" "berdruckventil");
    QCoreApplication::processEvents();
    const QFontMetrics metrics(list.font());
    EXPECT_GE(list.GetColumnWidth(1), metrics.horizontalAdvance(QStringLiteral("Pumpe mit Überdruckventil")));
    EXPECT_GE(list.GetColumnWidth(0), metrics.horizontalAdvance(QStringLiteral("No")));
    const int fitted = list.GetColumnWidth(1);

    // A column the user made wider keeps its width.
    list.SetColumnWidth(1, fitted + 50);
    list.SetItemText(0, 1, "x");
    QCoreApplication::processEvents();
    EXPECT_EQ(list.GetColumnWidth(1), fitted + 50);

    list.show();
    // The number column must keep this width, as only column 1 is to take up the free room.
    const int numberWidth = list.GetColumnWidth(0);
    list.SetColumnsShareWidth(1);
    EXPECT_EQ(list.GetColumnWidth(0), numberWidth);
    const int total = list.GetColumnWidth(0) + list.GetColumnWidth(1);
    EXPECT_GE(total, list.viewport()->width() - 2);
    EXPECT_LE(total, list.viewport()->width());
    // Made narrower, the shared column gives its spare width back but keeps its text's.
    list.resize(200, 200);
    // The cell now holds just "x", yet the lower bound is still the width fitted to the longer
    // text.
    EXPECT_EQ(list.GetColumnWidth(1), fitted);
}

// A tall dialog laid out in two columns, a unit beside its number.
TEST(ScreenFit, ABuilderPlacesColumnsSideBySideAndUnitsBesideTheirFields)
{
    QWidget window;
    DialogBuilder builder(window);
    QLineEdit* timeout = builder.Edit(600, "Login timeout:");
    QLabel* minutes = builder.Suffix("minutes");
    builder.NextColumn();
    QLineEdit* right = builder.Edit(601, "Hour:");
    builder.OkCancel();
    window.show();
    // Centres are compared, not tops, since a label and an edit may differ in height.
    EXPECT_EQ(minutes->geometry().center().y(), timeout->geometry().center().y());
    EXPECT_GT(minutes->x(), timeout->geometry().right());
    EXPECT_GT(right->x(), minutes->geometry().right());
    // The same y shows that the new column starts again at the top.
    EXPECT_EQ(right->y(), timeout->y());
}

TEST(ScreenFit, AFailureNamesTheFieldAndTheFormItWants)
{
    QWidget window;
    DialogBuilder builder(window);
    QLineEdit* time = builder.Edit(600, "Time &on:");
    QLineEdit* plain = builder.Edit(601);
    SetFormatHint(*time, "hh:mm as 2200");

    // The caption comes from the label the builder made, without its ampersand and colon; the
    // format hint follows in brackets. A field without a label leaves the message unchanged.
    EXPECT_EQ(DescribeFailure("Entry is not valid", time), "Entry is not valid: Time on (hh:mm as 2200)");
    EXPECT_EQ(DescribeFailure("Entry is not valid", plain), "Entry is not valid");

    // A control without buddy is named by the label over its column.
    QWidget form;
    // The header shares its x of 200 with the edit and ends above it, which is what ties the two
    // together.
    auto* header = new QLabel(QStringLiteral("From Time"), &form);
    header->setGeometry(200, 10, 60, 18);
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(200, 40, 60, 22);
    EXPECT_EQ(ControlCaption(*edit), "From Time");
}

} // namespace
