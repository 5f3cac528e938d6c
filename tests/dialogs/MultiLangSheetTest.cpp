/*
 * Walks the multi-language sheet through its buttons, both as a wizard that adds languages and as
 * a property form for the register. The wizard runs from an optional copy-from page to the count
 * page, one page for each new language, the register page and the information page. The tests
 * compare the project before and after: Finish creates the languages, while Cancel or a refused
 * name must leave the project's text form unchanged. A second fixture adds two languages that
 * differ in character set and system language, so that a copied value shows which one it came
 * from.
 */
#include "dialogs/setup/MultiLangPages.h"
#include "dialogs/setup/MultiLangSheet.h"

#include "drivers/DriverSelection.h"
#include "model/CLangTool.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectTextIndex.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"
#include "uikit/DialogBuilder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// TARVIK 30 V4.10: a model with the multi-language setup.
constexpr std::uint32_t kModel = 117;

// Holds a project for a model with the multi-language setup, and the helpers that press the
// sheet's buttons or read the project back. It starts without languages; tests that need some add
// them before they build the sheet, because the sheet's first page and its highest count depend on
// them.
class MultiLangSheetTest : public testing::Test
{
protected:
    MultiLangSheetTest()
    {
        UseShippedDrivers();
        const DriverSelectionTexts driver = CreateTerminal(kModel)->GetDefaultDriver();
        EXPECT_TRUE(m_main.NewProjectFor(kModel, DriverSelection(driver.driverId, driver.protocol, driver.model)));
    }
    ~MultiLangSheetTest() override
    {
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    DProject& Project() const { return *m_main.GetCurrentProject(); }
    CLangTool& Tool() const { return *Project().GetLangTool(); }

    // Indexes without a text table are skipped, so a name's place in the result equals its
    // language index only while there are no gaps before it.
    std::vector<std::string> LanguageNames() const
    {
        std::vector<std::string> names;
        for (int index = 0; index < MultiLangSheet::kMaxLanguages; ++index)
            if (std::string name; Project().GetTextTableName(index, name))
                names.push_back(name);
        return names;
    }

    // The project's text form, as saving writes it.
    std::string TextForm() const
    {
        // The same path is used for every call, and the file is removed after reading, so two
        // calls can be compared as plain strings.
        const fs::path path = TestSettingsDir() / "wizard.tva";
        Project().ExportTextForm(path.string());
        std::string text = ReadFile(path);
        fs::remove(path);
        return text;
    }

    // A built-in system language as "&Get" brings it from the terminal.
    void AddBuiltInLanguage(int index, const char* name)
    {
        DTextLibraryTable table(true);
        // The number is the base plus the index, so index 2 gives the third built-in language.
        table.SetNumber(DTextLibraryTable::kFirstBuiltInLanguage + std::uint32_t(index));
        table.m_descr.SetText(name);
        Project().Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(table);
        // The table is added to the library directly, so the index built over the project's texts
        // has to be dropped before lookups can be relied on to find it.
        Project().BuiltTextIndex().Invalidate();
    }

    // Goes through the real button, so its enabled state counts: Qt ignores click() on a disabled
    // button, and one test below relies on that.
    static void Click(MultiLangSheet& sheet, QWizard::WizardButton which) { sheet.button(which)->click(); }

    static void SetName(CNewLanguage& page, const char* name)
    {
        // The text is read as Latin-1, so a byte such as 0xE7 in a test name arrives as one
        // character.
        Control<QLineEdit>(page, CNewLanguage::IDC_NAME)->setText(QString::fromLatin1(name));
    }

    // Shows the sheet and goes past the count page with count new languages.
    static void PassCount(MultiLangSheet& sheet, int count)
    {
        // The count is set before the page is activated, and Next then applies it. Activating the
        // page explicitly lets a test call this again from a later page to change the number of
        // languages.
        Control<QSpinBox>(*sheet.GetCountPage(), CLangNumLanguages::IDC_COUNT)->setValue(count);
        sheet.SetActivePage(sheet.GetCountPage());
        Click(sheet, QWizard::NextButton);
    }

    DMain m_main;
    RecordingUserInteraction m_user;
};

// A project without languages starts at the count page; two new pages are numbered 1 and 2; Finish
// makes both, and the first becomes the project's reference language.
TEST_F(MultiLangSheetTest, WithoutLanguagesTheWizardStartsAtTheCountAndNumbersFromOne)
{
    // With true the sheet is the wizard; the property form is made with false.
    MultiLangSheet sheet(true);
    sheet.show();
    EXPECT_EQ(sheet.GetCopyFromPage(), nullptr);
    EXPECT_EQ(sheet.GetActivePage(), sheet.GetCountPage());
    // The highest count is 10 less the languages the project has: 10 here, and 7 in the next test
    // with three.
    EXPECT_EQ(Control<QSpinBox>(*sheet.GetCountPage(), CLangNumLanguages::IDC_COUNT)->maximum(), 10);
    PassCount(sheet, 2);
    ASSERT_EQ(sheet.GetLanguageCount(), 2);
    EXPECT_EQ(sheet.GetActivePage(), sheet.GetLanguagePage(0));
    EXPECT_EQ(sheet.GetLanguagePage(0)->GetTitle(), "Language 1");
    EXPECT_EQ(sheet.GetLanguagePage(1)->GetTitle(), "Language 2");
    EXPECT_EQ(sheet.windowTitle().toStdString(), "Multi language setup: Language 1");
    EXPECT_TRUE(sheet.button(QWizard::FinishButton)->isVisible());

    // Finish is pressed on the first language page, so "Language 2" is created from a page that
    // was never opened.
    Click(sheet, QWizard::FinishButton);
    EXPECT_EQ(sheet.result(), MultiLangSheet::kWizardFinish);
    EXPECT_EQ(LanguageNames(), (std::vector<std::string>{"Language 1", "Language 2"}));
    EXPECT_TRUE(Project().IsMultiLanguageEnabled());
    EXPECT_EQ(Project().FindTextTable(0)->GetNumber(), DTextLibraryTable::kFirstUserLanguage);
}

// With three languages the copy-from page comes first, the count stops at 7 and the new pages are
// numbered from 4.
TEST_F(MultiLangSheetTest, WithThreeLanguagesTheCopyFromPageComesFirstAndTheCountStopsAtSeven)
{
    // AddTextTable returns the index of the new language, so a negative value means that it was
    // not added.
    for (const char* name : {"English", "Svenska", "Deutsch"})
        ASSERT_GE(Project().AddTextTable(nullptr, name), 0);
    MultiLangSheet sheet(true);
    sheet.show();
    ASSERT_NE(sheet.GetCopyFromPage(), nullptr);
    EXPECT_EQ(sheet.GetActivePage(), sheet.GetCopyFromPage());
    auto* languages = Control<QComboBox>(*sheet.GetCopyFromPage(), CNewLangCopyFrom::IDC_LANGUAGE);
    EXPECT_EQ(languages->count(), 3);
    EXPECT_EQ(languages->currentText().toStdString(), "English");
    Click(sheet, QWizard::NextButton);
    EXPECT_EQ(Control<QSpinBox>(*sheet.GetCountPage(), CLangNumLanguages::IDC_COUNT)->maximum(), 7);
    PassCount(sheet, 2);
    // Default titles go on from the existing languages: three in the project, so position 0
    // becomes 4 and position 1 becomes 5.
    EXPECT_EQ(sheet.GetLanguagePage(0)->GetTitle(), "Language 4");
    EXPECT_EQ(sheet.GetLanguagePage(1)->GetTitle(), "Language 5");
}

// A count that is not a number from 1 to the maximum gets the range message and the page stays.
TEST_F(MultiLangSheetTest, ACountOutOfRangeKeepsTheCountPage)
{
    MultiLangSheet sheet(true);
    sheet.show();
    auto* number = Control<QSpinBox>(*sheet.GetCountPage(), CLangNumLanguages::IDC_COUNT);
    // QSpinBox::setValue would force a number into the range, so the inner line edit is emptied to
    // get an entry that is not valid.
    number->findChild<QLineEdit*>()->setText(QString());
    for (auto which : {QWizard::NextButton, QWizard::FinishButton}) {
        // Cleared for each button, so that the single message expected below belongs to this
        // click.
        m_user.Clear();
        Click(sheet, which);
        EXPECT_EQ(sheet.GetActivePage(), sheet.GetCountPage());
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages()[0].text, "Enter an integer between 1 and 10.");
    }
    EXPECT_EQ(sheet.GetLanguageCount(), 0);
    EXPECT_TRUE(LanguageNames().empty());
}

// Lowering the count keeps the page taken out with its entries; raising it again brings them back.
TEST_F(MultiLangSheetTest, APageTakenOutByTheCountComesBackWithItsEntries)
{
    MultiLangSheet sheet(true);
    sheet.show();
    PassCount(sheet, 3);
    // Moves from the first language page to the second, which is the one the lower count takes
    // out.
    Click(sheet, QWizard::NextButton);
    CNewLanguage* second = sheet.GetLanguagePage(1);
    ASSERT_EQ(sheet.GetActivePage(), second);
    SetName(*second, "Norsk");
    Click(sheet, QWizard::BackButton);
    PassCount(sheet, 1);
    EXPECT_EQ(sheet.GetLanguageCount(), 1);
    EXPECT_EQ(sheet.GetLanguagePage(1), nullptr);
    // The four pages are the count page, one language page, the register page and the information
    // page. There is no copy-from page, because the project has no languages.
    EXPECT_EQ(sheet.Pages().size(), 4u);
    PassCount(sheet, 2);
    // The very same page object has to return; a new page at this position would have lost the
    // name typed before.
    ASSERT_EQ(sheet.GetLanguagePage(1), second);
    sheet.SetActivePage(second);
    EXPECT_EQ(Control<QLineEdit>(*second, CNewLanguage::IDC_NAME)->text().toStdString(), "Norsk");
    EXPECT_EQ(second->GetName(), "Norsk");
}

// Starts from two languages, "English" at index 0 and "Svenska" at index 1, given the first and
// second entries of the character set and system language lists. The tests use those entries to
// tell which language a new one was copied from.
class MultiLangSourceTest : public MultiLangSheetTest
{
protected:
    // Two languages with different character sets and built-in system languages.
    void SetUp() override
    {
        ASSERT_EQ(Project().AddTextTable(nullptr, "English"), 0);
        ASSERT_EQ(Project().AddTextTable(nullptr, "Svenska"), 1);
        // The names come from the lists the model offers rather than being fixed here; at least
        // two entries are needed for the two languages to differ.
        const ChoiceList sets = Tool().FillCharSetCombo({});
        ASSERT_GE(sets.entries.size(), 2u);
        m_firstSet = sets.entries[0].text;
        m_secondSet = sets.entries[1].text;
        ASSERT_NE(m_secondSet, "Hebrew");
        ASSERT_TRUE(Tool().SetCharSet(m_firstSet, Project().FindTextTable(0)));
        ASSERT_TRUE(Tool().SetCharSet(m_secondSet, Project().FindTextTable(1)));
        const ChoiceList systems = Tool().FillBuiltInSystemLanguageCombo(0);
        ASSERT_GE(systems.entries.size(), 2u);
        m_firstSystem = systems.entries[0].text;
        m_secondSystem = systems.entries[1].text;
        // System language commands run on from kCmdSystemLanguage in list order: offset 0 picks
        // the first entry and offset 1 the second, matching m_firstSystem and m_secondSystem.
        ASSERT_TRUE(Tool().SetBuiltInSystemLanguage(CLangTool::kCmdSystemLanguage, Project().FindTextTable(0)));
        ASSERT_TRUE(Tool().SetBuiltInSystemLanguage(CLangTool::kCmdSystemLanguage + 1, Project().FindTextTable(1)));
    }

    std::string CharSetOf(int index) const { return Tool().GetCharSetName(Project().FindTextTable(index)); }
    // Returns the command rather than the name, so a test can compare it with the offset set up
    // for the source language. The built-in flag is an output of the call and is not used.
    int SystemCommandOf(int index) const
    {
        bool builtIn = false;
        return Tool().GetSystemLanguageCommand(Project().FindTextTable(index), builtIn);
    }

    std::string m_firstSet, m_secondSet, m_firstSystem, m_secondSystem;
};

// Choosing another language to copy gives every new page that language's character set and system
// language, also a page the user had already filled.
TEST_F(MultiLangSourceTest, ChangingTheCopySourceResetsEveryNewPage)
{
    MultiLangSheet sheet(true);
    sheet.show();
    Click(sheet, QWizard::NextButton);
    PassCount(sheet, 2);
    CNewLanguage* first = sheet.GetLanguagePage(0);
    EXPECT_EQ(Control<QComboBox>(*first, CNewLanguage::IDC_CHARSET)->currentText().toStdString(), m_firstSet);
    EXPECT_EQ(Control<QComboBox>(*first, CNewLanguage::IDC_SYSTEM_LANGUAGE)->currentText().toStdString(),
              m_firstSystem);
    // Changes the first page by hand and leaves it with Next, so the change of source below meets
    // one page already filled in and one only just shown.
    Control<QComboBox>(*first, CNewLanguage::IDC_SYSTEM_LANGUAGE)->setCurrentIndex(1);
    Click(sheet, QWizard::NextButton);

    sheet.SetActivePage(sheet.GetCopyFromPage());
    Control<QComboBox>(*sheet.GetCopyFromPage(), CNewLangCopyFrom::IDC_LANGUAGE)->setCurrentIndex(1);
    for (int position = 0; position < 2; ++position) {
        SCOPED_TRACE(position);
        CNewLanguage* page = sheet.GetLanguagePage(position);
        // The character set is checked before the page is activated as well as after, so the reset
        // has to reach pages that are not on show.
        EXPECT_EQ(page->GetCharSetText(), m_secondSet);
        sheet.SetActivePage(page);
        EXPECT_EQ(Control<QComboBox>(*page, CNewLanguage::IDC_CHARSET)->currentText().toStdString(), m_secondSet);
        EXPECT_EQ(Control<QComboBox>(*page, CNewLanguage::IDC_SYSTEM_LANGUAGE)->currentText().toStdString(),
                  m_secondSystem);
    }
}

// Finish on the count page makes the languages under their default names with the source's
// character set and system language.
TEST_F(MultiLangSourceTest, FinishOnTheCountPageTakesTheDefaults)
{
    MultiLangSheet sheet(true);
    sheet.show();
    Control<QComboBox>(*sheet.GetCopyFromPage(), CNewLangCopyFrom::IDC_LANGUAGE)->setCurrentIndex(1);
    Click(sheet, QWizard::NextButton);
    // The count is entered but Next is not pressed, so Finish itself has to turn the 2 into two
    // languages.
    Control<QSpinBox>(*sheet.GetCountPage(), CLangNumLanguages::IDC_COUNT)->setValue(2);
    Click(sheet, QWizard::FinishButton);
    EXPECT_EQ(sheet.result(), MultiLangSheet::kWizardFinish);
    EXPECT_EQ(LanguageNames(), (std::vector<std::string>{"English", "Svenska", "Language 3", "Language 4"}));
    // The project's own languages hold indexes 0 and 1, so the new ones are found at 2 and 3.
    for (int index : {2, 3}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(CharSetOf(index), m_secondSet);
        EXPECT_EQ(SystemCommandOf(index), CLangTool::kCmdSystemLanguage + 1);
    }
}

// Finish on the first page makes one language under its default name from the chosen source.
TEST_F(MultiLangSourceTest, FinishOnTheFirstPageMakesOneLanguage)
{
    MultiLangSheet sheet(true);
    sheet.show();
    ASSERT_EQ(sheet.GetActivePage(), sheet.GetCopyFromPage());
    Control<QComboBox>(*sheet.GetCopyFromPage(), CNewLangCopyFrom::IDC_LANGUAGE)->setCurrentIndex(1);
    // The count page has not been opened, so the number of languages is its default of one. The
    // new language gets index 2, after the two existing ones.
    Click(sheet, QWizard::FinishButton);
    EXPECT_EQ(sheet.result(), MultiLangSheet::kWizardFinish);
    EXPECT_EQ(LanguageNames(), (std::vector<std::string>{"English", "Svenska", "Language 3"}));
    EXPECT_EQ(CharSetOf(2), m_secondSet);
    EXPECT_EQ(SystemCommandOf(2), CLangTool::kCmdSystemLanguage + 1);
}

// The summary lists each new language; a user-defined system language reads "User defined copied
// from" its source.
TEST_F(MultiLangSourceTest, TheSummaryListsEachLanguage)
{
    // Gives the second page one system language to copy; without it the "User defined" choice
    // would have an empty list and stop the wizard.
    AddBuiltInLanguage(0, "Terminal English");
    MultiLangSheet sheet(true);
    sheet.show();
    Click(sheet, QWizard::NextButton);
    PassCount(sheet, 2);
    CNewLanguage* first = sheet.GetLanguagePage(0);
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "a" would become part of the escape.
    SetName(*first, "Fran\xe7" "ais");
    Click(sheet, QWizard::NextButton);
    CNewLanguage* second = sheet.GetLanguagePage(1);
    SetName(*second, "Dansk");
    // Choosing "User defined" changes what the list offers, from the built-in system languages to
    // those that can be copied, here only the one added above.
    Control<QRadioButton>(*second, CNewLanguage::IDC_USER_DEFINED)->click();
    auto* systems = Control<QComboBox>(*second, CNewLanguage::IDC_SYSTEM_LANGUAGE);
    ASSERT_EQ(systems->count(), 1);
    EXPECT_EQ(systems->currentText().toStdString(), "Built in Terminal English");
    // The first Next leaves the second language page for the register page, and the next one goes
    // on to the information page.
    Click(sheet, QWizard::NextButton);
    Click(sheet, QWizard::NextButton);
    ASSERT_EQ(sheet.GetActivePage(), sheet.GetInformationPage());
    // Both languages show m_firstSet, because the copy source was left at the first language. Each
    // line ends in two carriage returns and a line feed, and an empty line follows the heading and
    // each language.
    EXPECT_EQ(sheet.GetInformationPage()->GetSummary(),
              "2 Application languages\r\r\n\r\r\n"
              "Fran\xe7" "ais\r\r\nCharacter set: " + m_firstSet + "\r\r\nSystem language: " + m_firstSystem +
                  "\r\r\n\r\r\n"
                  "Dansk\r\r\nCharacter set: " + m_firstSet +
                  "\r\r\nSystem language: User defined copied from Built in Terminal English\r\r\n\r\r\n");

    Click(sheet, QWizard::FinishButton);
    EXPECT_EQ(LanguageNames(), (std::vector<std::string>{"English", "Svenska", "Fran\xe7" "ais", "Dansk"}));
    // Stored in the terminal's OEM characters (code page 850: c cedilla is 0x87).
    EXPECT_EQ(Project().FindTextTable(2)->m_descr.GetText(), "Fran\x87" "ais");
    // The first new language kept the system language copied from its source, so its command is
    // the one for the first list entry; the second is stored as user defined.
    EXPECT_EQ(SystemCommandOf(2), CLangTool::kCmdSystemLanguage);
    EXPECT_EQ(SystemCommandOf(3), CLangTool::kCmdUserDefined);
    // A user-defined system language has a table of its own in the project, found by the
    // language's index.
    EXPECT_NE(Project().FindLanguageTable(3), nullptr);
}

// "User defined" without a system language to copy: Back, Next and Finish are off until "Built in".
TEST_F(MultiLangSourceTest, AUserDefinedKindWithoutSourcesStopsTheWizard)
{
    // No built-in language has been added to the project here, so there is nothing that a
    // user-defined one could be copied from.
    MultiLangSheet sheet(true);
    sheet.show();
    Click(sheet, QWizard::NextButton);
    PassCount(sheet, 1);
    CNewLanguage* page = sheet.GetLanguagePage(0);
    Control<QRadioButton>(*page, CNewLanguage::IDC_USER_DEFINED)->click();
    EXPECT_EQ(Control<QComboBox>(*page, CNewLanguage::IDC_SYSTEM_LANGUAGE)->count(), 0);
    for (auto which : {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton})
        EXPECT_FALSE(sheet.button(which)->isEnabled()) << which;
    // Back is disabled, so the click has no effect and the same page stays active.
    Click(sheet, QWizard::BackButton);
    EXPECT_EQ(sheet.GetActivePage(), page);
    Control<QRadioButton>(*page, CNewLanguage::IDC_BUILT_IN)->click();
    for (auto which : {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton})
        EXPECT_TRUE(sheet.button(which)->isEnabled()) << which;
}

// Every new name is checked against the project and the other new names before any language is
// made: a refused name activates its page with its message, and the project is left as it was.
TEST_F(MultiLangSheetTest, ARefusedNameActivatesItsPageAndCreatesNothing)
{
    ASSERT_EQ(Project().AddTextTable(nullptr, "English"), 0);
    struct Case
    {
        const char* name;
        const char* first;
        const char* second;
        int failing;
        const char* message;
    };
    // The number is the position of the page that must be shown, counted from 0. Names are
    // compared without surrounding blanks, so " Norsk\t" clashes with "Norsk", and a name of
    // blanks only counts as empty. When both new names are the same, the later page is the one
    // refused.
    const Case cases[] = {
        {"a name the project has", "Norsk", "English", 1, "Name already used"},
        {"the same name twice", "Norsk", "Norsk", 1, "Name already used"},
        {"the same name with blanks", "Norsk", " Norsk\t", 1, "Name already used"},
        {"an empty name", "   ", "Norsk", 0, "Name cannot be empty."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The project is shared by all rows. Since a refused Finish creates nothing, every row
        // starts with "English" as the only language.
        const std::string before = TextForm();
        MultiLangSheet sheet(true);
        sheet.show();
        Click(sheet, QWizard::NextButton);
        PassCount(sheet, 2);
        SetName(*sheet.GetLanguagePage(0), row.first);
        sheet.SetActivePage(sheet.GetLanguagePage(1));
        SetName(*sheet.GetLanguagePage(1), row.second);
        // Finish is pressed from the count page, so the failing page can become active only
        // because the sheet goes there itself.
        sheet.SetActivePage(sheet.GetCountPage());
        m_user.Clear();
        Click(sheet, QWizard::FinishButton);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.GetActivePage(), sheet.GetLanguagePage(row.failing));
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages()[0].text, row.message);
        EXPECT_EQ(LanguageNames(), (std::vector<std::string>{"English"}));
        EXPECT_EQ(TextForm(), before);
        sheet.reject();
    }
}

// Next and Back keep a page with a refused name; Cancel leaves the project's file byte for byte.
TEST_F(MultiLangSheetTest, CancelLeavesTheProjectAsItWas)
{
    ASSERT_EQ(Project().AddTextTable(nullptr, "English"), 0);
    // Adding the language may have marked the project as modified; with the flag cleared, the
    // check after Cancel speaks for the wizard alone.
    Project().SetModified(false);
    const std::string before = TextForm();
    MultiLangSheet sheet(true);
    sheet.show();
    Click(sheet, QWizard::NextButton);
    PassCount(sheet, 1);
    CNewLanguage* page = sheet.GetLanguagePage(0);
    SetName(*page, "English");
    // "English" is taken, and both directions check the name, so neither button leaves the page.
    for (auto which : {QWizard::NextButton, QWizard::BackButton}) {
        Click(sheet, which);
        EXPECT_EQ(sheet.GetActivePage(), page);
    }
    // With a free name the wizard can move on. An address is then entered and the register page
    // left as well, so Cancel has both a new language and a register to discard.
    SetName(*page, "Norsk");
    Click(sheet, QWizard::NextButton);
    Control<QLineEdit>(*sheet.GetRegisterPage(), CLangChoiceRegPage::IDC_ADDRESS)->setText(QStringLiteral("D10"));
    Click(sheet, QWizard::NextButton);
    Click(sheet, QWizard::CancelButton);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(LanguageNames(), (std::vector<std::string>{"English"}));
    EXPECT_FALSE(Project().IsModified());
    EXPECT_EQ(TextForm(), before);
}

// The property form holds the register and information pages only; OK stores an accepted address, a
// refused one keeps the page with the pending message and stores nothing.
TEST_F(MultiLangSheetTest, ThePropertyFormEditsTheRegister)
{
    ASSERT_EQ(Project().AddTextTable(nullptr, "English"), 0);
    DSetupMultiLanguage& setup = GetProjectSetup()->GetMultiLanguage();
    {
        // The inner block destroys the sheet before the last check, so the address read there is
        // the one kept in the setup.
        MultiLangSheet sheet(false);
        sheet.show();
        EXPECT_EQ(sheet.windowTitle().toStdString(), "Multi language");
        EXPECT_EQ(sheet.Pages().size(), 2u);
        EXPECT_EQ(sheet.GetActivePage(), sheet.GetRegisterPage());
        // This entry is refused as an address, so Finish must leave the sheet open and the setup
        // empty; the valid one follows in the same sheet.
        Control<QLineEdit>(*sheet.GetRegisterPage(), CLangChoiceRegPage::IDC_ADDRESS)->setText(QStringLiteral("??"));
        Click(sheet, QWizard::FinishButton);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_FALSE(m_user.Messages().empty());
        EXPECT_TRUE(setup.m_io.IsEmpty());
        Control<QLineEdit>(*sheet.GetRegisterPage(), CLangChoiceRegPage::IDC_ADDRESS)->setText(QStringLiteral("D10"));
        Click(sheet, QWizard::NextButton);
        // The property form adds no languages, so its information page keeps the summary hidden.
        EXPECT_FALSE(Control<QWidget>(*sheet.GetInformationPage(), CLangInformationPage::IDC_SUMMARY)->isVisible());
        Click(sheet, QWizard::FinishButton);
        // The property form ends with the ordinary accepted result, whereas the wizard ends with
        // kWizardFinish.
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    EXPECT_EQ(setup.m_io.GetText(), "D10");
}

// The program's own registration gives "&Get"; without it the button stays off.
TEST_F(MultiLangSourceTest, GetFetchesTheBuiltInLanguagesThroughTheInstalledTransfer)
{
    int fetched = 0;
    MultiLangSheet::Shell shell;
    // Stands in for the transfer from the terminal: it counts the call and adds a language, which
    // the page must then offer without being reopened.
    shell.getBuiltInLanguages = [&](QWidget*) {
        ++fetched;
        AddBuiltInLanguage(2, "Terminal Deutsch");
    };
    // SetShell returns the shell it replaces. The new one refers to local variables of this test,
    // so it must be taken out again before they go.
    const MultiLangSheet::Shell previous = MultiLangSheet::SetShell(shell);
    {
        MultiLangSheet sheet(true);
        sheet.show();
        Click(sheet, QWizard::NextButton);
        PassCount(sheet, 1);
        CNewLanguage* page = sheet.GetLanguagePage(0);
        auto* get = Control<QAbstractButton>(*page, CNewLanguage::IDC_GET);
        // The transfer is installed, yet the button stays off as long as the page is set to a
        // built-in system language.
        EXPECT_FALSE(get->isEnabled());
        Control<QRadioButton>(*page, CNewLanguage::IDC_USER_DEFINED)->click();
        ASSERT_TRUE(get->isEnabled());
        get->click();
        EXPECT_EQ(fetched, 1);
        EXPECT_EQ(Control<QComboBox>(*page, CNewLanguage::IDC_SYSTEM_LANGUAGE)->currentText().toStdString(),
                  "Built in Terminal Deutsch");
        // Finish is available again because the fetched language gives the user-defined choice
        // something to copy.
        EXPECT_TRUE(sheet.button(QWizard::FinishButton)->isEnabled());
    }
    // From here the earlier registration is back in force, and a new sheet is built to see its
    // effect.
    MultiLangSheet::SetShell(previous);
    MultiLangSheet sheet(true);
    sheet.show();
    Click(sheet, QWizard::NextButton);
    PassCount(sheet, 1);
    CNewLanguage* page = sheet.GetLanguagePage(0);
    Control<QRadioButton>(*page, CNewLanguage::IDC_USER_DEFINED)->click();
    // Whether a transfer was registered before the test is left open: the button only has to agree
    // with CanGetBuiltInLanguages.
    EXPECT_EQ(Control<QAbstractButton>(*page, CNewLanguage::IDC_GET)->isEnabled(),
              MultiLangSheet::CanGetBuiltInLanguages());
}

} // namespace
