/*
 * Tests the list of message tables and the view of one table's texts against the project's text
 * library. The tests usually put tables straight into the library, open the list view, and reach a
 * table view through its Edit button. From there they type, click and run clipboard commands, then
 * compare the rows shown with what the library holds. Selections made by code are followed by
 * LoadSelection where the edits and buttons matter, and clipboard commands by a list that has the
 * focus.
 */
#include "tests/app/AppTestSupport.h"

#include "drivers/DriverSelection.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/CommandIds.h"
#include "uikit/ProjectClipboard.h"
#include "views/CViewTextLibrary.h"
#include "views/CViewTextLibraryTable.h"

#include <QLineEdit>
#include <QTest>

namespace {

// TARVIK 30 V4.10: a model with a message library and the multi-language setup.
constexpr std::uint32_t kModel = 117;

// Tables are looked up in the library by number each time they are checked, so a deleted one shows
// as null instead of leaving a test with an old pointer.
class MessageLibraryViews : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ChooseUnicodeFont();
        // The block list as the first view: the block manager's floating palette would take the
        // activation from the main window, and with it the keyboard focus the clipboard tests set.
        Profile::WriteInt("General", "BlockListAsDefault", 1);
        // The font and the profile entry come before this, because the entry decides which view
        // the new project opens first.
        StartApp();
        NewProjectOf(kModel);
    }

    static DTextLibrary& Library() { return *GetTextLibrary(); }

    // Returns the library's own table, not the local one, so texts added through the reference end
    // up in the project. Each number listed gets a text made from it: 7 becomes "T7".
    static DTextLibraryTable& AddTable(std::uint32_t number, const std::string& name,
                                       std::initializer_list<std::uint32_t> texts = {})
    {
        DTextLibraryTable table;
        table.SetNumber(number);
        table.m_descr.SetText(name);
        DTextLibraryTable& added = *Library().AddTable(table);
        for (std::uint32_t text : texts)
            AddText(added, text, "T" + std::to_string(text));
        return added;
    }

    // Works on a library table as well as on one that belongs to a test. A failed ASSERT ends this
    // helper alone; the caller goes on.
    static void AddText(DTextLibraryTable& table, std::uint32_t number, const std::string& text)
    {
        DTextLibraryText entry;
        entry.SetNumber(number);
        entry.m_text.SetTextEx(text, false);
        ASSERT_NE(table.AddText(entry), nullptr);
    }

    // Null when the number is not in the library, which the tests use to prove that a table was
    // deleted or never added.
    static DTextLibraryTable* Table(std::uint32_t number)
    {
        const int index = Library().FindTableIndex(number);
        return index >= 0 ? Library().GetTableAt(std::size_t(index)) : nullptr;
    }

    // Opens the view by its menu command. Tables a test expects in the list are added before this
    // call.
    CViewTextLibrary& OpenLibrary()
    {
        Run(30094);
        auto* view = dynamic_cast<CViewTextLibrary*>(GetActiveView());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // The row is a position in the list, not a table number: with table 3 as the sole table, it is
    // row 0. LoadSelection brings the edits and buttons in line with the row before Edit is
    // clicked, and the event turn lets the new view become active. The result is null if some
    // other view is active, so callers check it.
    CViewTextLibraryTable* OpenTable(CViewTextLibrary& library, int row)
    {
        library.GetListCtrl()->SelectItem(row);
        library.LoadSelection();
        Control<QPushButton>(library, CViewTextLibrary::IDC_EDIT)->click();
        QCoreApplication::processEvents();
        return dynamic_cast<CViewTextLibraryTable*>(GetActiveView());
    }

    // Reads from the top row down, so comparing the result checks the order and number of rows as
    // well as their texts.
    static std::vector<std::string> Column(CTextLibraryListView& view, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < view.GetListCtrl()->GetItemCount(); ++row)
            texts.push_back(view.GetListCtrl()->GetItemText(row, column));
        return texts;
    }

    static bool Enabled(QWidget& view, int id) { return Control<QPushButton>(view, id)->isEnabled(); }
    static bool IsDefault(QWidget& view, int id) { return Control<QPushButton>(view, id)->isDefault(); }

    // Clicks a row as the user does, so the view is asked before the selection changes.
    static void ClickRow(CTextLibraryListView& view, int row)
    {
        CQMListCtrl& list = *view.GetListCtrl();
        // The rectangle is in viewport coordinates, so the click has to go to the viewport and not
        // to the list widget. The row must be scrolled into sight.
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QCoreApplication::processEvents();
    }

    // Selecting all first makes the keys replace the old text. Key events are used because Qt
    // sends textEdited for them but not for setText. An empty text sends no keys and so leaves the
    // edit unchanged.
    static void Type(QLineEdit* edit, const std::string& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
};

// Only message tables are listed; the buttons follow the number typed and the selection.
TEST_F(MessageLibraryViews, ListAndButtonsFollowTheTypedNumberAndTheSelection)
{
    AddTable(1, "One");
    AddTable(5, "Five");
    // 1200 lies above 999, the highest number of a message table, so this one must not get a row.
    AddTable(1200, "System");
    CViewTextLibrary& view = OpenLibrary();
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"1", "5"}));
    EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"One", "Five"}));
    EXPECT_EQ(view.NumberEdit()->text().toStdString(), "1");
    EXPECT_EQ(view.TextEdit()->text().toStdString(), "One");

    // Number 1 is taken, so typing it offers Update; 7 is free, so typing it offers Add. The
    // default button changes along with them.
    Type(view.NumberEdit(), "1");
    EXPECT_TRUE(Enabled(view, CViewTextLibrary::IDC_UPDATE));
    EXPECT_FALSE(Enabled(view, CViewTextLibrary::IDC_ADD));
    EXPECT_TRUE(IsDefault(view, CViewTextLibrary::IDC_UPDATE));
    Type(view.NumberEdit(), "7");
    EXPECT_TRUE(Enabled(view, CViewTextLibrary::IDC_ADD));
    EXPECT_FALSE(Enabled(view, CViewTextLibrary::IDC_UPDATE));
    EXPECT_TRUE(IsDefault(view, CViewTextLibrary::IDC_ADD));

    view.GetListCtrl()->SetItemSelected(-1, true);
    view.LoadSelection();
    EXPECT_FALSE(view.NumberEdit()->isEnabled());
    EXPECT_FALSE(view.TextEdit()->isEnabled());
    EXPECT_FALSE(Enabled(view, CViewTextLibrary::IDC_UPDATE));
    EXPECT_FALSE(Enabled(view, CViewTextLibrary::IDC_EDIT));
}

// Add makes an empty table of the typed number and name, also over a table with texts; numbers of
// the language tables are refused with the range message and add nothing.
TEST_F(MessageLibraryViews, AddMakesAnEmptyMessageTableOnly)
{
    AddTable(1, "One", {1, 2});
    CViewTextLibrary& view = OpenLibrary();
    Type(view.NumberEdit(), "3");
    Type(view.TextEdit(), "Three");
    Control<QPushButton>(view, CViewTextLibrary::IDC_ADD)->click();
    ASSERT_NE(Table(3), nullptr);
    EXPECT_EQ(Table(3)->m_descr.GetText(), "Three");
    // Table 1 with its two texts was the selected one when Add was clicked; a count of 0 shows
    // that its texts were not taken over.
    EXPECT_EQ(Table(3)->GetCount(), 0u);
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(view.GetListCtrl()->GetSingleSelection(), 1);
    EXPECT_TRUE(GetActiveDocument()->IsModified());

    Type(view.NumberEdit(), "1000");
    // Called directly, so the range check is reached whatever state the button is in. 1000 is the
    // first number past the range.
    view.OnAdd();
    EXPECT_EQ(Table(1000), nullptr);
    EXPECT_TRUE(WasShown("Enter an integer between 0 and 999: "));
}

// Update renames the selected table and keeps its texts, also those added in its own view since;
// updating the last table leaves nothing selected and empty edits.
TEST_F(MessageLibraryViews, UpdateRenamesAndKeepsTexts)
{
    AddTable(1, "One", {1});
    CViewTextLibrary& view = OpenLibrary();
    // Added behind the open list view. The count of 2 further down shows that Update changes the
    // name in the library's table and does not write back an older copy.
    AddText(*Table(1), 9, "added meanwhile");
    Type(view.TextEdit(), "Renamed");
    ASSERT_TRUE(Enabled(view, CViewTextLibrary::IDC_UPDATE));
    Control<QPushButton>(view, CViewTextLibrary::IDC_UPDATE)->click();
    EXPECT_EQ(Table(1)->m_descr.GetText(), "Renamed");
    EXPECT_EQ(Table(1)->GetCount(), 2u);
    EXPECT_EQ(view.GetListCtrl()->GetItemText(0, 1), "Renamed");
    // There is no row after the updated one, so the selection ends up empty and does not go back
    // to the first row.
    EXPECT_EQ(view.GetListCtrl()->GetSelectedCount(), 0);
    EXPECT_EQ(view.TextEdit()->text().toStdString(), "");
}

// Changing the selection after typing asks; No keeps the typed name and the previous selection.
TEST_F(MessageLibraryViews, NoToTheDiscardQuestionKeepsTheEdits)
{
    AddTable(1, "One");
    AddTable(2, "Two");
    CViewTextLibrary& view = OpenLibrary();
    Type(view.TextEdit(), "Typed");
    ASSERT_TRUE(view.IsViewModified());
    // The answer has to be queued before the click, because the question comes up while the click
    // is being handled.
    m_user.QueueAnswer(MessageResult::No);
    ClickRow(view, 1);
    EXPECT_TRUE(WasShown("Changes have been made. These will be discarded. Proceed?"));
    EXPECT_EQ(view.GetListCtrl()->GetSingleSelection(), 0);
    EXPECT_EQ(view.TextEdit()->text().toStdString(), "Typed");

    m_user.QueueAnswer(MessageResult::Yes);
    ClickRow(view, 1);
    EXPECT_EQ(view.GetListCtrl()->GetSingleSelection(), 1);
    EXPECT_EQ(view.TextEdit()->text().toStdString(), "Two");
    // Yes throws the typed name away: it reaches neither table 1 nor the edit, which now shows
    // table 2.
    EXPECT_EQ(Table(1)->m_descr.GetText(), "One");
}

// Copy puts the selected tables on the clipboard; Cut deletes just those; Paste brings them back.
TEST_F(MessageLibraryViews, ClipboardWorksOnWholeTables)
{
    AddTable(1, "One");
    AddTable(5, "Five", {3});
    CViewTextLibrary& view = OpenLibrary();
    // The clipboard commands depend on the focus, so it goes to the list before they run.
    view.GetListCtrl()->setFocus();
    view.GetListCtrl()->SelectItem(1);
    view.LoadSelection();
    view.OnCommand(ID_EDIT_COPY);
    auto copied = PasteObjectFromClipboard(kTypeTextLibrary);
    // This pointer leads into the object that copied owns and is valid just as long as that lives.
    auto* library = dynamic_cast<DTextLibrary*>(copied.get());
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->GetCount(), 1u);
    EXPECT_EQ(library->GetTableAt(0)->GetNumber(), 5u);

    view.OnCommand(ID_EDIT_CUT);
    EXPECT_EQ(Table(5), nullptr);
    ASSERT_NE(Table(1), nullptr);
    view.GetListCtrl()->setFocus();
    view.OnCommand(ID_EDIT_PASTE);
    ASSERT_NE(Table(5), nullptr);
    // The one text of table 5 came back with it, so the clipboard carries whole tables and not
    // just their numbers and names.
    EXPECT_EQ(Table(5)->GetCount(), 1u);
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"1", "5"}));
}

// Deleting the table of an open table view closes that view; No to the question deletes nothing.
TEST_F(MessageLibraryViews, DeletingATableClosesItsView)
{
    AddTable(1, "One", {2});
    AddTable(2, "Two");
    CViewTextLibrary& view = OpenLibrary();
    CViewTextLibraryTable* tableView = OpenTable(view, 0);
    ASSERT_NE(tableView, nullptr);
    EXPECT_EQ(tableView->GetTitleText(), "Message library 1 (One)");
    // Opening the table made its view the active one. The list view is still open behind it and is
    // brought back before a row is selected there.
    ASSERT_TRUE(ActivateViewOfKind(kViewTextLibrary, 0, true));
    QCoreApplication::processEvents();
    view.GetListCtrl()->SelectItem(0);
    view.LoadSelection();
    m_user.QueueAnswer(MessageResult::No);
    view.OnDelete();
    ASSERT_NE(Table(1), nullptr);
    m_user.QueueAnswer(MessageResult::Yes);
    view.OnDelete();
    QCoreApplication::processEvents();
    // Closing a view leaves its deletion to a deferred event, which processEvents does not deliver
    // here; this call does. After it tableView may point to a deleted view and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Table(1), nullptr);
    EXPECT_EQ(FindViewOfKind(kViewTextLibraryTable, 1), nullptr);
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"2"}));
}

// The table view lists texts by number, adds in order, and Copy and Cut take exactly the selection.
TEST_F(MessageLibraryViews, TableViewAddsInOrderAndCutsTheSelection)
{
    AddTable(3, "Three", {2, 7, 9});
    CViewTextLibrary& library = OpenLibrary();
    CViewTextLibraryTable* view = OpenTable(library, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Column(*view, 0), (std::vector<std::string>{"2", "7", "9"}));
    EXPECT_EQ(Column(*view, 1), (std::vector<std::string>{"T2", "T7", "T9"}));

    Type(view->NumberEdit(), "4");
    Type(view->TextEdit(), "Four");
    Control<QPushButton>(*view, CViewTextLibraryTable::IDC_ADD)->click();
    // Number 4 goes between 2 and 7, not to the end, and pushes 7 and 9 one row down.
    EXPECT_EQ(Column(*view, 1), (std::vector<std::string>{"T2", "Four", "T7", "T9"}));

    // After the insertion, rows 2 and 3 hold the texts 7 and 9.
    const int rows[] = {2, 3};
    // Clears the selection left by Add first, so that the two rows selected next are all that Cut
    // takes.
    view->GetListCtrl()->SelectItem(-1);
    view->GetListCtrl()->SelectItems(rows);
    view->GetListCtrl()->setFocus();
    view->OnCommand(ID_EDIT_CUT);
    auto copied = PasteObjectFromClipboard(kTypeTextLibraryTable);
    auto* table = dynamic_cast<DTextLibraryTable*>(copied.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCount(), 2u);
    EXPECT_NE(table->GetText(7), nullptr);
    EXPECT_NE(table->GetText(9), nullptr);
    EXPECT_EQ(Column(*view, 0), (std::vector<std::string>{"2", "4"}));
    // Four texts less the two that were cut: the library's table changed, not just the rows on
    // view.
    EXPECT_EQ(Table(3)->GetCount(), 2u);
}

// Once the table holds as many texts as the terminal allows, Add is off and Paste adds nothing.
TEST_F(MessageLibraryViews, TheTerminalsTextLimitHolds)
{
    DTextLibraryTable& full = AddTable(1, "Full");
    const std::uint32_t limit = full.GetMaxTextCount();
    ASSERT_GT(limit, 0u);
    // Leaves exactly one place free: a limit of 10 would give the numbers 0 to 8, nine texts. The
    // Add below then takes the last place.
    for (std::uint32_t number = 0; number + 1 < limit; ++number)
        AddText(full, number, "x");
    CViewTextLibrary& library = OpenLibrary();
    CViewTextLibraryTable* view = OpenTable(library, 0);
    ASSERT_NE(view, nullptr);
    // A number beyond those filled in, so it is still unused and Add is judged by the count alone.
    Type(view->NumberEdit(), std::to_string(limit + 5));
    EXPECT_TRUE(Enabled(*view, CViewTextLibraryTable::IDC_ADD));
    Control<QPushButton>(*view, CViewTextLibraryTable::IDC_ADD)->click();
    EXPECT_EQ(Table(1)->GetCount(), limit);
    // Unused as well, so Add can be off here just because the table is full.
    Type(view->NumberEdit(), std::to_string(limit + 6));
    EXPECT_FALSE(Enabled(*view, CViewTextLibraryTable::IDC_ADD));

    // Holds one text with a new number and one whose number the full table already has. The new
    // one would exceed the limit and is left out; text 0 is replaced, which does not change the
    // count.
    DTextLibraryTable pasted;
    AddText(pasted, limit + 7, "over");
    AddText(pasted, 0, "replaced");
    ASSERT_TRUE(CopyObjectToClipboardFor(pasted, true));
    view->GetListCtrl()->setFocus();
    view->OnCommand(ID_EDIT_PASTE);
    EXPECT_EQ(Table(1)->GetCount(), limit);
    EXPECT_EQ(Table(1)->GetText(limit + 7), nullptr);
    // Rows go by number, so text 0 is in row 0.
    EXPECT_EQ(view->GetListCtrl()->GetItemText(0, 1), "replaced");
}

// With multi-language on 16-bit texts the text column and edit show the 16-bit texts.
TEST_F(MessageLibraryViews, SixteenBitTextsShowAsUnicode)
{
    DProject& project = *GetProject();
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    project.FindTextTable(0)->SetUniCode(true);
    GetMain()->showIndex = false;
    // Stops the test here if the settings above did not switch multi-language on, since the checks
    // below would then say nothing about 16-bit texts.
    ASSERT_TRUE(project.IsMultiLanguageActive());
    DTextLibraryTable& table = AddTable(1, "One");
    DTextLibraryText entry;
    entry.SetNumber(1);
    // The first character, 0x416, does not fit into 8 bits, so it would be lost if the text passed
    // through an 8-bit string on its way to the list or the edit. The escape takes exactly four
    // digits; "ar" is ordinary text.
    entry.m_text.SetWideTextEx(u"\u0416ar", false);
    table.AddText(entry);

    CViewTextLibrary& library = OpenLibrary();
    CViewTextLibraryTable* view = OpenTable(library, 0);
    ASSERT_NE(view, nullptr);
    // The casts here and below are unchecked: they rely on the table view using these two classes
    // for its list and its text edit.
    auto* list = static_cast<CQMListCtrlUni*>(view->GetListCtrl());
    EXPECT_TRUE(list->IsUnicodeColumn(1));
    EXPECT_EQ(list->GetCellUnicodeText(0, 1), u"\u0416ar");
    auto* edit = static_cast<CUniCodeEdit*>(view->TextEdit());
    EXPECT_TRUE(edit->IsUnicodeEnabled());
    EXPECT_EQ(edit->GetUnicodeText(), u"\u0416ar");
}

} // namespace
