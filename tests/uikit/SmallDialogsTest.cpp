/*
 * Drives four small dialogs through their own controls: the column and separator choice for name
 * files, the file dialog with an encoding list, the question answered by yes, all or no, and the
 * choice between system and user texts. Controls are looked up by id and operated as a user would,
 * then the answer is read from the dialog's getters or the result of exec(). The last dialog also
 * works on the language tool of the current project, so its tests run in a fixture that opens a
 * project first and detaches it afterwards.
 */
#include "core/StringTable.h"
#include "model/CLangTool.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/ScopedTempFolder.h"
#include "uikit/CDiaNamefileSeparator.h"
#include "uikit/CFileDialogEncoding.h"
#include "uikit/CUserSystem.h"
#include "uikit/CYesAllNoDlg.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// One choice in one of the three column lists. Columns count from 1 but list entries from 0, so
// index 1 picks column 2; in the answers 0 stands for an absent column.
struct ColumnCase
{
    const char* name;
    std::array<int, 3> before;  // 1-based columns as SetColumns takes them
    int changed;                // the column the user sets: 0 name, 1 I/O, 2 comment
    int index;                  // the entry chosen, 0-based ("10" is 9, "-" is 10)
    std::array<int, 3> after;   // the getters' answers
};

TEST(NamefileSeparator, ColumnsStayDistinctAndTenOrDashMeansAbsent)
{
    // A column that is pushed off its place goes to the next one and may push another in turn.
    // From 1, 2, 3 the name set to 2 sends I/O to 3, which sends the comment to 4. After 10 comes
    // 1: with I/O at 10 and the name set there, I/O goes to 1 and the name reads 0.
    const ColumnCase cases[] = {
        {"defaults untouched", {1, 2, 3}, 0, 0, {1, 2, 3}},
        {"name onto I/O moves I/O on", {1, 2, 3}, 0, 1, {2, 3, 4}},
        {"name onto I/O at 10 wraps I/O to 1", {1, 10, 3}, 0, 9, {0, 1, 3}},
        {"I/O onto name moves name on", {1, 2, 3}, 1, 0, {2, 1, 3}},
        {"I/O onto comment moves comment on", {1, 2, 3}, 1, 2, {1, 3, 4}},
        {"comment onto name moves name past I/O", {1, 2, 3}, 2, 0, {2, 3, 1}},
        {"comment onto I/O", {1, 2, 3}, 2, 1, {1, 3, 2}},
        {"10 for the name: absent", {1, 2, 3}, 0, 9, {0, 2, 3}},
        {"dash for the comment: absent", {1, 2, 3}, 2, 10, {1, 2, 0}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDiaNamefileSeparator dialog;
        dialog.SetColumns(c.before[0], c.before[1], c.before[2]);
        const int ids[] = {CDiaNamefileSeparator::IDC_NAME_COLUMN, CDiaNamefileSeparator::IDC_ADDRESS_COLUMN,
                           CDiaNamefileSeparator::IDC_COMMENT_COLUMN};
        auto* box = Control<QComboBox>(dialog, ids[c.changed]);
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(c.index);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the test sends it itself.
        Q_EMIT box->activated(c.index);
        EXPECT_EQ((std::array<int, 3>{dialog.GetNameColumn(), dialog.GetAddressColumn(), dialog.GetCommentColumn()}),
                  c.after);
    }
}

TEST(NamefileSeparator, ListsAndSeparatorsAsOffered)
{
    CDiaNamefileSeparator dialog;
    auto* separator = Control<QComboBox>(dialog, CDiaNamefileSeparator::IDC_SEPARATOR);
    ASSERT_EQ(separator->count(), 4);
    EXPECT_EQ(separator->itemText(3), QStringLiteral("Space"));
    // The name list ends at 10, while the comment list has an eleventh entry, the dash at index
    // 10.
    EXPECT_EQ(Control<QComboBox>(dialog, CDiaNamefileSeparator::IDC_NAME_COLUMN)->count(), 10);
    EXPECT_EQ(Control<QComboBox>(dialog, CDiaNamefileSeparator::IDC_COMMENT_COLUMN)->itemText(10), QStringLiteral("-"));
    EXPECT_TRUE(dialog.IsAnsi());
    EXPECT_EQ(dialog.GetSeparator(), '\t');

    dialog.SetSeparator('|');  // not one of the four: ignored
    EXPECT_EQ(dialog.GetSeparator(), '\t');
    dialog.SetSeparator(';');
    EXPECT_EQ(separator->currentText(), QStringLiteral("Semicolon"));
    // Each value is judged on its own: 0 and 11 leave the name at 1 and I/O at 2, while the 4 is
    // still taken for the comment.
    dialog.SetColumns(0, 11, 4);  // only values 1 to 10 are taken
    EXPECT_EQ(dialog.GetNameColumn(), 1);
    EXPECT_EQ(dialog.GetAddressColumn(), 2);
    EXPECT_EQ(dialog.GetCommentColumn(), 4);

    // The order matters: "|" comes after "Space", so the expected tab shows that an unknown text
    // falls back to the tab instead of keeping the separator accepted before.
    const std::pair<const char*, char> typed[] = {{"Comma", ','}, {"Space", ' '}, {"|", '\t'}, {"", '\t'}};
    for (auto [text, expected] : typed) {
        SCOPED_TRACE(text);
        separator->setEditText(QString::fromLatin1(text));
        dialog.accept();
        EXPECT_EQ(dialog.GetSeparator(), expected);
    }
}

TEST(NamefileSeparator, SeparatorOnlyModeHidesTheColumns)
{
    CDiaNamefileSeparator full;
    CDiaNamefileSeparator separatorOnly(nullptr, CDiaNamefileSeparator::kSeparatorOnly);
    // Both dialogs have to be shown, since isVisible() is false for a child of a hidden window and
    // the comparison would prove nothing.
    full.show();
    separatorOnly.show();
    for (int id : {CDiaNamefileSeparator::IDC_NAME_COLUMN, CDiaNamefileSeparator::IDC_ADDRESS_COLUMN,
                   CDiaNamefileSeparator::IDC_COMMENT_COLUMN, CDiaNamefileSeparator::IDC_ANSI}) {
        EXPECT_TRUE(FindControl(full, id)->isVisible());
        EXPECT_FALSE(FindControl(separatorOnly, id)->isVisible());
    }
    EXPECT_TRUE(FindControl(separatorOnly, CDiaNamefileSeparator::IDC_SEPARATOR)->isVisible());
    // The smaller height shows that the hidden rows leave no gap in the layout.
    EXPECT_LT(separatorOnly.sizeHint().height(), full.sizeHint().height());
}

TEST(FileDialogEncoding, AlwaysOpensOnAnsiAndFollowsTheChoice)
{
    CFileDialogEncoding dialog(false, QStringLiteral("txt"));
    auto* box = Control<QComboBox>(dialog, CFileDialogEncoding::IDC_ENCODING);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 3);
    // Unicode is chosen before the dialog is shown to prove that showing it sets the list back to
    // ANSI; a choice made afterwards holds.
    box->setCurrentIndex(CFileDialogEncoding::kUnicode);
    EXPECT_EQ(dialog.GetEncoding(), CFileDialogEncoding::kUnicode);
    dialog.show();
    EXPECT_EQ(box->currentText(), QStringLiteral("ANSI"));
    EXPECT_EQ(dialog.GetEncoding(), CFileDialogEncoding::kAnsi);
    box->setCurrentIndex(CFileDialogEncoding::kOem);
    EXPECT_EQ(dialog.GetEncoding(), CFileDialogEncoding::kOem);
    dialog.hide();
}

// An open dialog offers the encoding of the file chosen: Unicode for a file with a byte-order mark
// (UTF-16 either way round, UTF-8), ANSI for any other; an encoding the user picked stays.
TEST(FileDialogEncoding, AnOpenDialogOffersTheEncodingTheFileStartsWith)
{
    struct FileCase
    {
        const char* name;
        std::string bytes;
        int picked;    // by the user before OK, -1 for none
        int expected;
    };
    // The UTF-16 rows give their length of 4 because they contain a zero byte, at which a plain
    // literal would end. The last row has the same bytes as the first, so only the user's pick can
    // account for its different result.
    const FileCase cases[] = {
        {"le.txt", std::string("\xFF\xFE" "I\0", 4), -1, CFileDialogEncoding::kUnicode},
        {"be.txt", std::string("\xFE\xFF\0I", 4), -1, CFileDialogEncoding::kUnicode},
        {"utf8.txt", "\xEF\xBB\xBF" "Index", -1, CFileDialogEncoding::kUnicode},
        {"ansi.txt", "\"Index\"\t\"\xC4\"", -1, CFileDialogEncoding::kAnsi},
        {"empty.txt", "", -1, CFileDialogEncoding::kAnsi},
        {"picked.txt", std::string("\xFF\xFE" "I\0", 4), CFileDialogEncoding::kOem, CFileDialogEncoding::kOem},
    };
    ScopedTempFolder folder("encoding-dialog");
    for (const FileCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path = (folder.Path() / row.name).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the dialog looks at the file.
        std::ofstream(path, std::ios::binary) << row.bytes;
        CFileDialogEncoding dialog(true, QStringLiteral("txt"));
        dialog.show();
        auto* box = Control<QComboBox>(dialog, CFileDialogEncoding::IDC_ENCODING);
        EXPECT_EQ(box->currentIndex(), CFileDialogEncoding::kAnsi);
        if (row.picked >= 0)
            box->setCurrentIndex(row.picked);
        // Naming the file and ending the dialog with Accepted takes the place of a user choosing a
        // file and pressing OK. A pick has to be made before this.
        dialog.SetFileName(QString::fromStdString(path));
        dialog.done(QDialog::Accepted);
        EXPECT_EQ(dialog.GetEncoding(), row.expected);
        EXPECT_EQ(box->currentIndex(), row.expected);
    }
    // A save dialog keeps its choice whatever the file it overwrites.
    CFileDialogEncoding save(false, QStringLiteral("txt"));
    save.show();
    // The first row above left this file with a UTF-16 mark, for which an open dialog offers
    // Unicode.
    save.SetFileName(QString::fromStdString((folder.Path() / "le.txt").string()));
    save.done(QDialog::Accepted);
    EXPECT_EQ(save.GetEncoding(), CFileDialogEncoding::kAnsi);
}

TEST(YesAllNoDialog, AnswersSixThirtyAndSeven)
{
    // The results are written as numbers so that a changed constant is noticed.
    const std::pair<int, int> answers[] = {{CYesAllNoDlg::IDYES, 6}, {CYesAllNoDlg::IDALL, 30}, {CYesAllNoDlg::IDNO, 7}};
    for (auto [button, expected] : answers) {
        CYesAllNoDlg dialog("Overwrite", "The file exists.");
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Overwrite"));
        // exec() blocks, so the click is queued first and runs once the dialog's event loop has
        // started. The button is captured under a new name binding because C++17 does not allow a
        // structured binding to be captured directly.
        QTimer::singleShot(0, &dialog, [&dialog, button = button] { Control<QPushButton>(dialog, button)->click(); });
        EXPECT_EQ(dialog.exec(), expected);
    }
    CYesAllNoDlg closed("Overwrite", "The file exists.");
    // Closing without a button must count as no; QDialog's own result for a rejected dialog would
    // be 0.
    QTimer::singleShot(0, &closed, [&closed] { closed.reject(); });
    EXPECT_EQ(closed.exec(), CYesAllNoDlg::IDNO);
}

// Gives each test a new project with the shipped drivers. The drivers are set up before
// NewProject() is called.
class UserSystemDialog : public testing::Test
{
protected:
    UserSystemDialog()
    {
        UseShippedDrivers();
        EXPECT_TRUE(m_main.NewProject());
    }
    // This body runs before the members are destroyed, so the project is detached while m_main
    // still exists.
    ~UserSystemDialog() override
    {
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    // Dereferences the current project and its tool without a check, so it may be called only
    // while a project is open.
    static CLangTool& Tool() { return *GetProject()->GetLangTool(); }

    // Declared before m_main and therefore destroyed after it.
    RecordingUserInteraction m_user;
    DMain m_main;
};

TEST_F(UserSystemDialog, WithoutSystemTextsOnlyUserTextsCanBeChosen)
{
    // Starts on system texts, so the tool's later answer shows that the dialog's constructor
    // switched it over.
    Tool().SetUserTexts(false);
    CUserSystem dialog(21311);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose for Tab"));
    EXPECT_FALSE(Control<QRadioButton>(dialog, CUserSystem::IDC_SYSTEM_TEXTS)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(dialog, CUserSystem::IDC_USER_TEXTS)->isChecked());
    EXPECT_TRUE(Tool().IsUserTexts());
    EXPECT_EQ(dialog.GetChoice(), CUserSystem::kUserTexts);
}

TEST_F(UserSystemDialog, ChoosingSwitchesTheLanguageToolAtOnce)
{
    DTextLibraryTable language(true);
    language.SetNumber(DTextLibraryTable::kFirstSystemLanguage);
    language.m_lang.SetValue(true);
    GetProject()->Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(language);
    // The index is told to build itself anew, and the count of 1 is asserted next because the
    // system choice is enabled only if such a table is found.
    GetProject()->BuiltTextIndex().Invalidate();
    ASSERT_EQ(GetProject()->BuiltTextIndex().GetLanguageTableCount(), 1);

    Tool().SetUserTexts(true);
    CUserSystem dialog(21311);
    auto* system = Control<QRadioButton>(dialog, CUserSystem::IDC_SYSTEM_TEXTS);
    ASSERT_TRUE(system->isEnabled());
    // The tool is read right after the click; the dialog is neither shown nor accepted, so the
    // switch does not wait for OK.
    system->click();
    EXPECT_FALSE(Tool().IsUserTexts());
    EXPECT_EQ(dialog.GetChoice(), CUserSystem::kSystemTexts);
    Control<QRadioButton>(dialog, CUserSystem::IDC_USER_TEXTS)->click();
    EXPECT_TRUE(Tool().IsUserTexts());
}

} // namespace
