/*
 * Runs the recipe directory dialog and the driver data exchange dialog on a project that is built
 * for the test and made current. The fixture picks a terminal model by the adapter it has or
 * lacks, so no model number is fixed here. The dialogs get no project argument, which is why a
 * test opens the project before it constructs a dialog. Dialogs are shown without a modal loop and
 * driven through widgets, key events or direct handler calls; then both the widgets and the
 * project's own objects are checked. Messages to the user end up in a recorder, which tests clear
 * before they count again.
 */
#include "dialogs/items/CDiaRecipe.h"
#include "dialogs/items/CDriverDataExchange.h"

#include "drivers/DriverSelection.h"
#include "model/DDDXContainer.h"
#include "model/DSetupOnline.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// Walks the model table in its order and returns the id of the first model whose terminal
// satisfies the predicate. Rows for which no terminal can be created are passed over. The answer 0
// means that no model fits, and Open turns it into a test failure.
std::uint32_t ModelWhere(const std::function<bool(Terminal&)>& wanted)
{
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id); terminal && wanted(*terminal))
            return row.id;
    return 0;
}

// A new project of a model, made current.
class ItemDialogsTest : public testing::Test
{
protected:
    // The constructor runs before SetUp of the derived fixtures, so the drivers are in place when
    // Open looks for a model and its default driver.
    ItemDialogsTest() { UseShippedDrivers(); }
    ~ItemDialogsTest() override
    {
        // Lets go of the project while m_main and m_user still exist; members are destroyed after
        // this body. The dialogs are locals of the test bodies and are already gone here.
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    // Makes a new project for the first model that has the adapter kind, or with false as second
    // argument for the first model that lacks it. Project() can be used only after this has
    // succeeded.
    void Open(AdapterKind kind, bool with = true)
    {
        const std::uint32_t model = ModelWhere([&](Terminal& t) { return t.HasAdapterKind(kind) == with; });
        ASSERT_NE(model, 0u);
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        // The model's default driver is tried first. The second call, with an empty driver
        // selection, runs only when the first one returns false.
        ASSERT_TRUE(m_main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)) ||
                    m_main.NewProjectFor(model, {}));
    }

    // Dereferences the current project, so a test must have called Open before.
    DProject& Project() const { return *m_main.GetCurrentProject(); }

    DMain m_main;
    RecordingUserInteraction m_user;
};

// The recipe dialog with its name prompt answered by the test.
class RecipeDialog : public CDiaRecipe
{
public:
    // Replies for the name prompt, used up from the front, one for each prompt. An empty list acts
    // like a prompt that the user cancels.
    std::vector<std::string> answers;

    QTreeWidget& Tree() const { return *Control<QTreeWidget>(*this, IDC_TREE); }
    // The directories are the children of this one top item, so helpers that count or search names
    // go through it.
    QTreeWidgetItem& Root() const { return *Tree().topLevelItem(0); }
    // Compares names exactly, including letter case, and makes the first match current. A name
    // that is missing is reported as a failure, but the test goes on with the old selection.
    void Select(const char* name)
    {
        for (int i = 0; i < Root().childCount(); ++i)
            if (Root().child(i)->text(0) == QString::fromLatin1(name)) {
                Tree().setCurrentItem(Root().child(i));
                return;
            }
        ADD_FAILURE() << "no directory " << name;
    }
    // Gives the names in tree order without gaps. ShownDirectories is different: it has 32 slots
    // addressed by directory index, so a free index shows there as a slot of its own.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < Root().childCount(); ++i)
            names.push_back(Root().child(i)->text(0).toStdString());
        return names;
    }

protected:
    // Replaces the prompt so that OnAdd and OnEdit run through without a nested dialog. On false
    // the name is left as it was passed in.
    bool AskName(std::string& name) override
    {
        if (answers.empty())
            return false;
        name = answers.front();
        answers.erase(answers.begin());
        return true;
    }
};

// Starts with two directories switched on: MAIN at index 0 and Extra at index 1. The counts and
// indexes expected in the tests build on these two.
class RecipeDialogTest : public ItemDialogsTest
{
protected:
    void SetUp() override
    {
        Open(AdapterKind::SetupRecipeSignals);
        m_recipes = Project().Get<DSetupRecipeSignals>(DProject::kRecipeSignals);
        ASSERT_NE(m_recipes, nullptr);
        // A limit above 2 leaves index 2 free for the tests that add a third directory.
        ASSERT_GT(m_recipes->GetDirectoryLimit(), 2);
        m_recipes->m_enableDirectories.SetValue(true);
        m_recipes->m_directories[0].SetText("MAIN");
        m_recipes->m_directories[1].SetText("Extra");
    }
    // The clipboard is shared by the whole application, so text left there would reach the tests
    // that follow.
    void TearDown() override { QApplication::clipboard()->clear(); }

    DSetupRecipeSignals* m_recipes = nullptr;
};

// Adding a name that another directory has in other letter case is refused; a new directory takes
// the smallest free index from 1 on.
TEST_F(RecipeDialogTest, AddRefusesANameThatDiffersOnlyInCase)
{
    RecipeDialog dialog;
    dialog.show();
    dialog.answers = {"EXTRA"};
    dialog.OnAdd();
    // ASSERT rather than EXPECT, because the next line reads element 0.
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Directory already exist!");
    EXPECT_EQ(dialog.Names().size(), 2u);

    dialog.answers = {"Third"};
    dialog.OnAdd();
    // MAIN and Extra hold indexes 0 and 1, so the smallest free one is 2.
    EXPECT_EQ(dialog.ShownDirectories()[2], "Third");

    // Renaming onto another directory's name is refused too.
    m_user.Clear();
    dialog.Select("Third");
    dialog.answers = {"main"};
    dialog.OnEdit();
    EXPECT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(dialog.ShownDirectories()[2], "Third");
    dialog.reject();
}

// Directory 0 cannot be deleted, nor the last directory there is.
TEST_F(RecipeDialogTest, TheFirstAndTheLastDirectoryStay)
{
    RecipeDialog dialog;
    dialog.show();
    auto* remove = Control<QPushButton>(dialog, CDiaRecipe::IDC_DELETE);
    dialog.Select("MAIN");
    EXPECT_FALSE(remove->isEnabled());
    // The key does not go through the disabled button, so the refusal must hold on this way too.
    QTest::keyClick(&dialog.Tree(), Qt::Key_Delete);
    EXPECT_EQ(dialog.Names().size(), 2u);
    dialog.Select("Extra");
    EXPECT_TRUE(remove->isEnabled());
    dialog.OnDelete();
    EXPECT_EQ(dialog.Names(), std::vector<std::string>{"MAIN"});
    dialog.reject();
}

// A paste takes the leading name characters, at most 8; the same text again gets a number; a text
// without leading name characters adds nothing.
TEST_F(RecipeDialogTest, PasteTakesTheLeadingNameAndNumbersATakenOne)
{
    RecipeDialog dialog;
    dialog.show();
    dialog.Tree().setFocus();
    // The leading name characters are "Longrecipename", up to the blank; cut to 8 they give
    // "Longreci". For the second paste that name is taken, so the number replaces the last
    // character and "Longrec1" still has 8.
    QApplication::clipboard()->setText(QStringLiteral("Longrecipename and more"));
    QTest::keyClick(&dialog.Tree(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&dialog.Tree(), Qt::Key_V, Qt::ControlModifier);
    // The text begins with a blank, so there are no leading name characters, although a valid name
    // follows later.
    QApplication::clipboard()->setText(QStringLiteral(" .leading"));
    QTest::keyClick(&dialog.Tree(), Qt::Key_V, Qt::ControlModifier);
    const std::array<std::string, 32> names = dialog.ShownDirectories();
    EXPECT_EQ(names[2], "Longreci");
    EXPECT_EQ(names[3], "Longrec1");
    EXPECT_EQ(dialog.Names().size(), 4u);

    dialog.Select("Longrec1");
    // Cutting puts the name on the clipboard and removes the directory, which brings the count
    // from 4 to 3.
    QTest::keyClick(&dialog.Tree(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Longrec1"));
    EXPECT_EQ(dialog.Names().size(), 3u);
    dialog.reject();
}

// The name edit drops blanks, dots and hyphens and takes at most 8 characters.
TEST_F(RecipeDialogTest, TheNameEditTakesOnlyNameCharacters)
{
    CDiaRecipeDirectory prompt;
    prompt.show();
    auto* edit = Control<QLineEdit>(prompt, CDiaRecipeDirectory::IDC_NAME);
    auto* ok = Control<QPushButton>(prompt, IDOK);
    EXPECT_FALSE(ok->isEnabled());
    // The blank, the dot and the hyphen are dropped and the underscore stays, which leaves
    // "abcd_e1234567"; the first 8 characters of that are "abcd_e12".
    QTest::keyClicks(edit, QStringLiteral("a b.c-d_e1234567"));
    EXPECT_EQ(prompt.GetName(), "abcd_e12");
    EXPECT_TRUE(ok->isEnabled());
}

// With the directories switched off the third register and the list are disabled, but OK still
// stores the names as they stand.
TEST_F(RecipeDialogTest, DisabledDirectoriesAreStillStored)
{
    RecipeDialog dialog;
    dialog.show();
    // "Added" gets index 2 because Extra still holds index 1 at this time. Deleting Extra
    // afterwards leaves a gap.
    dialog.answers = {"Added"};
    dialog.OnAdd();
    dialog.Select("Extra");
    dialog.OnDelete();
    auto* enable = Control<QCheckBox>(dialog, CDiaRecipe::IDC_ENABLE);
    // Switching off comes after the edits, so accept has changed names to store while the list is
    // disabled.
    enable->click();
    EXPECT_FALSE(enable->isChecked());
    EXPECT_FALSE(dialog.Tree().isEnabled());
    EXPECT_FALSE(FindControl(dialog, CDiaRecipe::IDC_DIR)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, CDiaRecipe::IDC_ADD)->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(m_recipes->m_enableDirectories.GetValue());
    EXPECT_EQ(m_recipes->m_directories[0].GetText(), "MAIN");
    // The gap at index 1 is stored as an empty name and "Added" stays at index 2; later
    // directories do not move up.
    EXPECT_EQ(m_recipes->m_directories[1].GetText(), "");
    EXPECT_EQ(m_recipes->m_directories[2].GetText(), "Added");
}

// A model without a recipe adapter allows no directory: Add is off and a paste adds nothing.
TEST_F(ItemDialogsTest, WithoutARecipeAdapterNoDirectoryIsAdded)
{
    Open(AdapterKind::SetupRecipeSignals, false);
    RecipeDialog dialog;
    dialog.show();
    EXPECT_FALSE(Control<QPushButton>(dialog, CDiaRecipe::IDC_ADD)->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("Name"));
    // The handler is called directly, so the limit has to be kept by the paste itself and not just
    // by a disabled control.
    dialog.OnPaste();
    EXPECT_EQ(dialog.Root().childCount(), 0);
    // This fixture has no TearDown that empties the clipboard, so the test does it.
    QApplication::clipboard()->clear();
    dialog.reject();
}

// Opens a project with a DDX adapter and keeps a pointer to its container. The tests compare this
// container with the dialog's list, since Add, Update and Delete write to the project without
// waiting for OK.
class DataExchangeTest : public ItemDialogsTest
{
protected:
    void SetUp() override
    {
        Open(AdapterKind::DDX);
        m_container = Project().Get<DDDXContainer>(DProject::kDataExchange);
        ASSERT_NE(m_container, nullptr);
    }

    static CQMListCtrl& List(const CDriverDataExchange& dialog)
    {
        return *Control<CQMListCtrl>(dialog, CDriverDataExchange::IDC_LIST);
    }
    static QPushButton& Button(const CDriverDataExchange& dialog, int id) { return *Control<QPushButton>(dialog, id); }
    // QLineEdit does not validate text set by setText, so numbers out of range can be put into the
    // field and reach OnAdd.
    static void SetText(const CDriverDataExchange& dialog, int id, const char* text)
    {
        Control<QLineEdit>(dialog, id)->setText(QString::fromLatin1(text));
    }
    // A register area in each controller and a trigger: an entry the model accepts.
    static void SetAreas(const CDriverDataExchange& dialog)
    {
        SetText(dialog, CDriverDataExchange::IDC_AREA1, "D1");
        SetText(dialog, CDriverDataExchange::IDC_AREA2, "D2");
        SetText(dialog, CDriverDataExchange::IDC_TRIGG12, "M9");
    }

    DDDXContainer* m_container = nullptr;
};

// Opening with none shows the start values; each Add goes into the project at once, up to 8.
TEST_F(DataExchangeTest, AddStopsAtEightAndDeleteEnablesItAgain)
{
    CDriverDataExchange dialog;
    dialog.show();
    EXPECT_EQ(Control<QLineEdit>(dialog, CDriverDataExchange::IDC_SIZE)->text(), QStringLiteral("1"));
    EXPECT_EQ(Control<QLineEdit>(dialog, CDriverDataExchange::IDC_INTERVAL12)->text(), QStringLiteral("0"));
    EXPECT_TRUE(Control<QRadioButton>(dialog, CDriverDataExchange::IDC_ANALOG)->isChecked());
    // The area fields are still empty, so the entry is refused with one message and the focus goes
    // to the first area.
    dialog.OnAdd();
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_TRUE(m_container->Children().empty());
    EXPECT_EQ(dialog.focusWidget(), FindControl(dialog, CDriverDataExchange::IDC_AREA1));
    // Drops the expected message, so that the check after the loop sees just those of the eight
    // additions.
    m_user.Clear();
    SetAreas(dialog);
    for (int i = 0; i < CDriverDataExchange::kMaxRows; ++i) {
        EXPECT_TRUE(Button(dialog, CDriverDataExchange::IDC_ADD).isEnabled()) << i;
        // A different size per entry makes the rows distinguishable: row 0 has size 1 and row 7
        // has size 8, shown in column 3.
        SetText(dialog, CDriverDataExchange::IDC_SIZE, std::to_string(i + 1).c_str());
        dialog.OnAdd();
    }
    ASSERT_TRUE(m_user.Messages().empty()) << m_user.Messages()[0].text;
    EXPECT_EQ(m_container->Children().size(), 8u);
    EXPECT_EQ(List(dialog).GetItemCount(), 8);
    EXPECT_EQ(List(dialog).GetItemText(7, 3), "8");
    EXPECT_EQ(List(dialog).GetItemText(0, 0), "Analog");
    EXPECT_FALSE(Button(dialog, CDriverDataExchange::IDC_ADD).isEnabled());
    EXPECT_TRUE(Project().IsModified());

    // Two rows selected: Update is off, Delete removes both.
    CQMListCtrl& list = List(dialog);
    // The plain click selects row 2 alone; the click with Ctrl adds row 5 to it.
    for (auto [row, modifier] : {std::pair{2, Qt::NoModifier}, std::pair{5, Qt::ControlModifier}})
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifier,
                          list.visualRect(list.model()->index(row, 0)).center());
    ASSERT_EQ(list.GetSelectedCount(), 2);
    EXPECT_FALSE(Button(dialog, CDriverDataExchange::IDC_UPDATE).isEnabled());
    EXPECT_TRUE(Button(dialog, CDriverDataExchange::IDC_DELETE).isEnabled());
    dialog.OnDelete();
    EXPECT_EQ(m_container->Children().size(), 6u);
    // Rows 2 and 5 held the sizes 3 and 6. What remains is 1, 2, 4, 5, 7, 8, so row 2 now shows 4.
    EXPECT_EQ(List(dialog).GetItemText(2, 3), "4");
    EXPECT_TRUE(Button(dialog, CDriverDataExchange::IDC_ADD).isEnabled());
    dialog.reject();
}

// Sizes of 0 or 256 and an interval of 70000 are refused before an entry is made.
TEST_F(DataExchangeTest, NumbersOutOfRangeAreRefused)
{
    CDriverDataExchange dialog;
    dialog.show();
    SetAreas(dialog);
    struct Case
    {
        int id;
        const char* text;
    };
    for (const Case& row : {Case{CDriverDataExchange::IDC_SIZE, "0"}, Case{CDriverDataExchange::IDC_SIZE, "256"},
                            Case{CDriverDataExchange::IDC_INTERVAL21, "70000"}}) {
        SCOPED_TRACE(row.text);
        // Both numbers go back to accepted values first, so one field alone is out of range in
        // each round.
        SetText(dialog, CDriverDataExchange::IDC_SIZE, "1");
        SetText(dialog, CDriverDataExchange::IDC_INTERVAL21, "0");
        SetText(dialog, row.id, row.text);
        // Cleared per round, so that the count of 1 belongs to the current case.
        m_user.Clear();
        dialog.OnAdd();
        EXPECT_EQ(m_user.Messages().size(), 1u);
        EXPECT_TRUE(m_container->Children().empty());
    }
    dialog.reject();
}

// Update changes the selected entry in the project.
TEST_F(DataExchangeTest, UpdateChangesTheSelectedEntry)
{
    DDriverDataExchange entry;
    entry.m_size.SetValue(4);
    entry.m_area1.SetText("D1");
    entry.m_area2.SetText("D2");
    entry.m_trigg1_2.SetText("M9");
    // Appended before the dialog is constructed, so that the dialog finds the entry on opening and
    // shows its size without a click.
    ASSERT_NE(m_container->AppendCopy(entry), nullptr);
    CDriverDataExchange dialog;
    dialog.show();
    EXPECT_EQ(Control<QLineEdit>(dialog, CDriverDataExchange::IDC_SIZE)->text(), QStringLiteral("4"));
    SetText(dialog, CDriverDataExchange::IDC_SIZE, "9");
    dialog.OnUpdate();
    // Read from the container, since the local entry was only the source of the copy.
    const DDriverDataExchange* stored = m_container->GetAt(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_size.GetValue(), 9u);
    EXPECT_EQ(List(dialog).GetItemText(0, 3), "9");
    dialog.reject();
}

} // namespace
