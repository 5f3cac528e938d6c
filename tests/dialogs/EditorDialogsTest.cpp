/*
 * Tests two dialogs of the editor by driving their Qt controls directly. The series dialog is
 * checked for its opening state, for labels that follow the choice of rows or columns, and for
 * refusing a count that is not an unsigned number. The selection dialog gets objects that supply
 * their own list text, so sorting and the way back from a list row to its object can be checked.
 * Accepting a dialog is what fills the results read afterwards.
 */
#include "dialogs/editor/CDiaCreateSeries.h"
#include "dialogs/editor/CDiaSelectObject.h"
#include "model/DGrObject.h"
#include "platform/RecordingUserInteraction.h"
#include "uikit/DialogBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string TextOf(const CDiaCreateSeries& dialog, int id)
{
    // Tries the id as a label first and falls back to a radio button, so id has to name one of
    // these two kinds of control.
    if (auto* label = Control<QLabel>(dialog, id))
        return label->text().toStdString();
    return Control<QRadioButton>(dialog, id)->text().toStdString();
}

TEST(CreateSeriesDialog, OpensOnRowsDownwardsWithAnEmptyCount)
{
    CDiaCreateSeries dialog;
    EXPECT_TRUE(Control<QRadioButton>(dialog, CDiaCreateSeries::IDC_ROWS)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, CDiaCreateSeries::IDC_DOWN_RIGHT)->isChecked());
    EXPECT_EQ(TextOf(dialog, CDiaCreateSeries::IDC_DOWN_RIGHT), "Down");
    EXPECT_EQ(TextOf(dialog, CDiaCreateSeries::IDC_UP_LEFT), "Up");
    EXPECT_EQ(TextOf(dialog, CDiaCreateSeries::IDC_COUNT_LABEL), "Number of new rows:");
    EXPECT_TRUE(Control<QLineEdit>(dialog, CDiaCreateSeries::IDC_COUNT)->text().isEmpty());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Create series");
}

TEST(CreateSeriesDialog, ColumnsAndRowsRelabelTheChoices)
{
    CDiaCreateSeries dialog;
    // click() acts as a user's click and emits clicked, which setChecked() would not do.
    Control<QRadioButton>(dialog, CDiaCreateSeries::IDC_COLUMNS)->click();
    EXPECT_EQ(TextOf(dialog, CDiaCreateSeries::IDC_DOWN_RIGHT), "Right");
    EXPECT_EQ(TextOf(dialog, CDiaCreateSeries::IDC_UP_LEFT), "Left");
    EXPECT_EQ(TextOf(dialog, CDiaCreateSeries::IDC_COUNT_LABEL), "Number of new columns:");
    // Going back to rows shows that the texts are switched both ways and not just replaced once.
    Control<QRadioButton>(dialog, CDiaCreateSeries::IDC_ROWS)->click();
    EXPECT_EQ(TextOf(dialog, CDiaCreateSeries::IDC_DOWN_RIGHT), "Down");
    EXPECT_EQ(TextOf(dialog, CDiaCreateSeries::IDC_COUNT_LABEL), "Number of new rows:");
}

TEST(CreateSeriesDialog, OkTakesOnlyAnUnsignedCount)
{
    RecordingUserInteraction user;
    CDiaCreateSeries dialog;
    dialog.show();
    // Covers an empty text, a text without digits and a negative number. A refused accept() leaves
    // the result unaccepted and the dialog usable, so the same dialog takes "4" further down.
    for (const char* text : {"", "abc", "-3"}) {
        Control<QLineEdit>(dialog, CDiaCreateSeries::IDC_COUNT)->setText(QString::fromLatin1(text));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << text;
    }
    // One message for each of the three refused texts.
    EXPECT_EQ(user.Messages().size(), 3u);
    Control<QRadioButton>(dialog, CDiaCreateSeries::IDC_COLUMNS)->click();
    Control<QRadioButton>(dialog, CDiaCreateSeries::IDC_UP_LEFT)->click();
    Control<QLineEdit>(dialog, CDiaCreateSeries::IDC_COUNT)->setText(QStringLiteral("4"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Columns are stored as kind 1, and up or left as direction 1.
    EXPECT_EQ(dialog.m_seriesKind, 1);
    EXPECT_EQ(dialog.m_direction, 1);
    EXPECT_EQ(dialog.m_count, 4u);
}

// An object that names itself as the list shows it.
class NamedObject final : public DGrObject
{
public:
    explicit NamedObject(std::string name) : m_name(std::move(name)) {}
    std::string GetTypeDisplayName() const override { return m_name; }
    // The name is passed on because the class has no default constructor.
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<NamedObject>(m_name); }

private:
    std::string m_name;
};

TEST(SelectObjectDialog, ListsSortedAndReturnsTheChosenObject)
{
    // The objects are declared before the dialog, so they outlive the pointers it is given.
    NamedObject zeta("Block 1: Zeta, [0,0]"), alpha("Block 1: Alpha, [5,5]"), mid("Block 1: Mid, [9,9]");
    // Passed as Zeta, Alpha, Mid and listed as Alpha, Mid, Zeta, so a row number in the list is
    // not an index into what was passed.
    CDiaSelectObject dialog({&zeta, &alpha, &mid});
    auto* list = Control<QListWidget>(dialog, CDiaSelectObject::IDC_OBJECT_LIST);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text().toStdString(), "Block 1: Alpha, [5,5]");
    EXPECT_EQ(list->currentRow(), 0) << "the first text after sorting is selected";
    EXPECT_TRUE(Control<QPushButton>(dialog, IDOK)->isEnabled());

    // Emitting the signal does not itself move the current row, which is still 0. Row 2 holds
    // Zeta, the first object passed, so the choice has to follow the item and not the row number.
    Q_EMIT list->itemDoubleClicked(list->item(2));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChosen(), &zeta);
}

TEST(SelectObjectDialog, WithoutSelectionOkDoesNothingAndCancelChoosesNone)
{
    NamedObject one("Block 2: One, [1,1]");
    CDiaSelectObject dialog({&one});
    auto* list = Control<QListWidget>(dialog, CDiaSelectObject::IDC_OBJECT_LIST);
    // clearSelection() leaves the current row where it is, so OK has to depend on the selection
    // and not on the current row.
    list->clearSelection();
    EXPECT_FALSE(Control<QPushButton>(dialog, IDOK)->isEnabled());
    // Calling accept() goes past the disabled button, so the dialog has to check the selection
    // here as well.
    dialog.accept();
    EXPECT_EQ(dialog.GetChosen(), nullptr);
    dialog.reject();
    EXPECT_EQ(dialog.GetChosen(), nullptr);
}

} // namespace
