#include "tests/app/AppTestSupport.h"
#include "tests/app/ProjectTextsTestSupport.h"

#include "drivers/DriverSelection.h"
#include "model/CLangTool.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CQMListCtrlUniCell.h"
#include "uikit/SearchCriteria.h"
#include "views/CViewTextLanguageLibrary.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup.
constexpr std::uint32_t kModel = 117;

class LanguagesGrid : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ChooseUnicodeFont();
        StartApp();
        NewProjectOf(kModel);
    }

    // Languages 0 and 2 (1 made and deleted), with the texts "Pump"/"Pumpe" and "Valve"/"Ventil".
    DProject& TwoLanguages()
    {
        DProject& project = *GetProject();
        EXPECT_EQ(project.AddTextTable(nullptr, "English"), 0);
        EXPECT_EQ(project.AddTextTable(nullptr, "Svenska"), 1);
        EXPECT_EQ(project.AddTextTable(nullptr, "Deutsch"), 2);
        EXPECT_TRUE(project.RemoveTextTable(1));
        m_pump = project.AddTextToAllTables("Pump", false);
        m_valve = project.AddTextToAllTables("Valve", false);
        ProjectTextIndex::StoreText(*project.FindTextTable(2), m_pump, "Pumpe");
        ProjectTextIndex::StoreText(*project.FindTextTable(2), m_valve, "Ventil");
        return project;
    }

    CViewTextLanguageLibrary& Open()
    {
        Run(30211);
        auto* view = dynamic_cast<CViewTextLanguageLibrary*>(GetActiveView());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    static std::vector<std::string> Headers(CQMListCtrl& grid)
    {
        std::vector<std::string> headers;
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            headers.push_back(grid.model()->headerData(column, Qt::Horizontal).toString().toStdString());
        return headers;
    }

    static int RowOf(CQMListCtrl& grid, std::uint32_t number)
    {
        for (int row = 0; row < grid.GetItemCount(); ++row)
            if (grid.GetItemData(row) == number)
                return row;
        return -1;
    }

    std::uint32_t m_pump = 0;
    std::uint32_t m_valve = 0;
};

// Languages 0 and 2 give two columns under their names; user text 0 is never a row; the size line
// follows the current column; the frame title never shows " *".
TEST_F(LanguagesGrid, AColumnPerLanguageAndARowPerUserText)
{
    TwoLanguages();
    CViewTextLanguageLibrary& view = Open();
    CQMListCtrlUniCell& grid = view.Grid();
    EXPECT_EQ(Headers(grid), (std::vector<std::string>{"@", "English", "Deutsch"}));
    EXPECT_EQ(RowOf(grid, 0), -1);
    const int pump = RowOf(grid, m_pump);
    ASSERT_GE(pump, 0);
    EXPECT_EQ(grid.GetItemText(pump, 1), "Pump");
    EXPECT_EQ(grid.GetItemText(pump, 2), "Pumpe");
    EXPECT_EQ(grid.GetColumnLanguage(2), 2);
    EXPECT_EQ(Control<QLabel>(view, CViewTextLanguageLibrary::IDC_SIZE)->text().toStdString().rfind("Size ", 0), 0u);
    EXPECT_EQ(view.parentWidget()->windowTitle().indexOf(QStringLiteral(" *")), -1);
}

// The system texts show their own languages, with text 0; switching back rebuilds the user grid,
// and choosing the kind already shown changes nothing.
TEST_F(LanguagesGrid, SwitchingBetweenUserAndSystemTextsRebuilds)
{
    DProject& project = TwoLanguages();
    ASSERT_GE(project.AddLanguage(project.FindTextTable(0), "English"), 0);
    CViewTextLanguageLibrary& view = Open();
    CQMListCtrlUniCell& grid = view.Grid();
    const int userRows = grid.GetItemCount();

    Control<QRadioButton>(view, CViewTextLanguageLibrary::IDC_SYSTEM_TEXTS)->click();
    EXPECT_FALSE(project.GetLangTool()->IsUserTexts());
    EXPECT_EQ(Headers(grid), (std::vector<std::string>{"@", "English"}));
    EXPECT_GE(RowOf(grid, 0), 0);

    Control<QRadioButton>(view, CViewTextLanguageLibrary::IDC_USER_TEXTS)->click();
    EXPECT_TRUE(project.GetLangTool()->IsUserTexts());
    EXPECT_EQ(Headers(grid), (std::vector<std::string>{"@", "English", "Deutsch"}));
    EXPECT_EQ(grid.GetItemCount(), userRows);
    grid.SetItemText(0, 1, "untouched");
    view.ShowTexts(true);
    EXPECT_EQ(grid.GetItemText(0, 1), "untouched");
}

// Enter edits the current cell; the edit is stored in that language and the views hear 4, 13, 15.
TEST_F(LanguagesGrid, EnterEditsTheCellAndStoresIntoTheLanguage)
{
    DProject& project = TwoLanguages();
    CViewTextLanguageLibrary& view = Open();
    CQMListCtrlUniCell& grid = view.Grid();
    HintRecorder recorder;
    GetActiveDocument()->AddView(&recorder);
    const int row = RowOf(grid, m_valve);
    grid.SelectCell(row, 2);
    grid.setFocus();
    recorder.hints.clear();
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_NE(grid.GetEditor(), nullptr);
    grid.GetEditor()->selectAll();
    QTest::keyClicks(grid.GetEditor(), QStringLiteral("Klappe"));
    QTest::keyClick(grid.GetEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    std::string text;
    std::u16string wide;
    ProjectTextIndex::GetEntryText(*project.FindTextTable(2), m_valve, text, wide);
    EXPECT_EQ(text, "Klappe");
    EXPECT_EQ(grid.GetItemText(row, 2), "Klappe");
    EXPECT_TRUE(GetActiveDocument()->IsModified());
    EXPECT_EQ(recorder.hints, (std::vector<int>{kHintProjectChanged, kHintAlarmGroupsChanged, kHintMultiLanguageSaved}));

    // Find looks at the edited text, not at the one the grid was filled with.
    SearchCriteria criteria;
    criteria.textWide = u"klappe";
    criteria.textOem = "klappe";
    grid.SelectCell(0, 1);
    EXPECT_TRUE(view.FindNext(criteria));
    EXPECT_EQ(grid.GetFocusedItem(), row);
    EXPECT_EQ(grid.GetCurrentColumn(), 2);

    // Right arrow moves the current column; Left moves it back.
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.GetCurrentColumn(), 1);
}

// Leaving the grid for another window puts the current language's texts into the blocks and
// alarms again and tells the views: hints 4, 13 and 15, once.
TEST_F(LanguagesGrid, LeavingTheGridTellsTheViewsTheTextsChanged)
{
    TwoLanguages();
    QMdiSubWindow* first = Frame().MdiArea().activeSubWindow();
    ASSERT_NE(first, nullptr);
    Open();
    QMdiSubWindow* grid = Frame().MdiArea().activeSubWindow();
    ASSERT_NE(grid, first);
    HintRecorder recorder;
    GetActiveDocument()->AddView(&recorder);

    Frame().MdiArea().setActiveSubWindow(first);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.hints, (std::vector<int>{kHintProjectChanged, kHintAlarmGroupsChanged, kHintMultiLanguageSaved}));

    // Coming back to the grid tells nothing.
    recorder.hints.clear();
    Frame().MdiArea().setActiveSubWindow(grid);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.hints.empty());
}

// Find searches every language from the cell after the focused one; with "current language only"
// it stays in the current column.
TEST_F(LanguagesGrid, FindSearchesTheLanguagesOrOnlyTheCurrentOne)
{
    TwoLanguages();
    CViewTextLanguageLibrary& view = Open();
    CQMListCtrlUniCell& grid = view.Grid();
    ASSERT_TRUE(view.CanFind());
    grid.SelectCell(0, 1);
    SearchCriteria criteria;
    // As the Find window hands them over: the text in both forms.
    criteria.textWide = u"Ventil";
    criteria.textOem = "Ventil";
    ASSERT_TRUE(view.PrepareFind(criteria));
    EXPECT_EQ(criteria.textWide, u"Ventil");
    EXPECT_TRUE(view.FindNext(criteria));
    EXPECT_EQ(grid.GetCurrentColumn(), 2);
    EXPECT_EQ(grid.GetFocusedItem(), RowOf(grid, m_valve));

    grid.SelectCell(0, 1);
    grid.SetCurrentColumn(1);
    criteria.currentLanguageOnly = 1;
    EXPECT_FALSE(view.FindNext(criteria));
    criteria.textWide = u"Valve";
    criteria.textOem = "Valve";
    EXPECT_TRUE(view.FindNext(criteria));
    EXPECT_EQ(grid.GetCurrentColumn(), 1);
}

// English and German in 8 bits, Russian in 16: the cells show the German letters in ANSI, a box
// character ANSI lacks as "?", the Russian text as such, and nothing where a language lacks the
// text. Find meets each text in its own form, and a 16-bit text as it was edited.
TEST_F(LanguagesGrid, EightAndSixteenBitCellsShowAndAreFoundAsStored)
{
    DProject& project = *GetProject();
    ASSERT_TRUE(AddLanguages(project, {{"English", false}, {"Deutsch", false}, {"Russian", true}}));
    const std::uint32_t pump = project.AddTextToAllTables("Pump", false);
    const std::uint32_t cafe = project.AddTextToAllTables("Cafe", false);
    const std::uint32_t line = project.AddTextToAllTables("Line", false);
    ProjectTextIndex::StoreText(*project.FindTextTable(1), pump, "Pumpe \x8E\x99\x9A\xE1");  // OEM "ÄÖÜß"
    ProjectTextIndex::StoreWideText(*project.FindTextTable(2), pump, u"\u041D\u0430\u0441\u043E\u0441");
    ProjectTextIndex::StoreText(*project.FindTextTable(1), cafe, "Caf\x82");  // OEM "é"
    ASSERT_TRUE(project.FindTextTable(2)->RemoveText(cafe));
    ProjectTextIndex::StoreText(*project.FindTextTable(0), line, "Line \xB3");  // OEM box line

    CViewTextLanguageLibrary& view = Open();
    CQMListCtrlUniCell& grid = view.Grid();
    ASSERT_TRUE(grid.IsUnicodeColumn(3));
    struct Cell
    {
        std::uint32_t number;
        int column;
        std::string shown;  // ANSI
        std::u16string wide;  // of a 16-bit cell
    };
    const Cell cells[] = {
        {pump, 1, "Pump", u""},
        {pump, 2, "Pumpe \xC4\xD6\xDC\xDF", u""},
        {pump, 3, "WWWWW", u"\u041D\u0430\u0441\u043E\u0441"},
        {cafe, 2, "Caf\xE9", u""},
        {cafe, 3, "", u""},
        {line, 1, "Line ?", u""},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.shown);
        const int row = RowOf(grid, cell.number);
        ASSERT_GE(row, 0);
        EXPECT_EQ(grid.GetItemText(row, cell.column), cell.shown);
        if (grid.IsUnicodeColumn(cell.column)) {
            EXPECT_EQ(grid.GetCellUnicodeText(row, cell.column), cell.wide);
        }
    }

    struct Search
    {
        std::u16string text;
        std::uint32_t number;
        int column;
    };
    const Search searches[] = {
        {u"\u00E4\u00F6\u00FC\u00DF", pump, 2},
        {u"\u00C9", cafe, 2},
        {u"\u043D\u0430\u0441\u043E\u0441", pump, 3},
        {u"\u2502", line, 1},
    };
    for (const Search& search : searches) {
        SCOPED_TRACE(QString::fromStdU16String(search.text).toStdString());
        SearchCriteria criteria;
        criteria.textWide = search.text;
        criteria.textOem = Utf16ToOem(search.text);
        grid.SelectCell(0, 1);
        EXPECT_TRUE(view.FindNext(criteria));
        EXPECT_EQ(grid.GetFocusedItem(), RowOf(grid, search.number));
        EXPECT_EQ(grid.GetCurrentColumn(), search.column);
    }

    // The Russian text edited in place: Find meets the new text and no longer the old one.
    grid.SelectCell(RowOf(grid, pump), 3);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_NE(grid.GetEditor(), nullptr);
    grid.GetEditor()->selectAll();
    TypeKeys(*grid.GetEditor(), u"\u041A\u043B\u0430\u043F\u0430\u043D");
    QTest::keyClick(grid.GetEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    SearchCriteria criteria;
    criteria.textWide = u"\u043A\u043B\u0430\u043F\u0430\u043D";
    grid.SelectCell(0, 1);
    EXPECT_TRUE(view.FindNext(criteria));
    EXPECT_EQ(grid.GetFocusedItem(), RowOf(grid, pump));
    EXPECT_EQ(grid.GetCurrentColumn(), 3);
    criteria.textWide = u"\u043D\u0430\u0441\u043E\u0441";
    EXPECT_FALSE(view.FindNext(criteria));
}

} // namespace
