#include "tests/app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "drivers/DriverSelection.h"
#include "model/CLangTool.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DSetup.h"
#include "model/DSetupCountry.h"
#include "model/DSetupMultiLanguage.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/NextModalDialog.h"
#include "uikit/COstToolBar.h"
#include "uikit/CommandIds.h"

#include <QAction>
#include <QDialog>
#include <QTimer>
#include <QMenu>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup and Unicode language tables.
constexpr std::uint32_t kMultiLanguageModel = 117;

// A popup's items as "text" with "*" for a check mark, "-" for a separator and ">" for a popup.
std::vector<std::string> Items(const QMenu& menu)
{
    std::vector<std::string> items;
    for (const QAction* action : menu.actions()) {
        std::string item = action->isSeparator() ? "-" : action->menu() ? ">" : "";
        if (!action->isSeparator())
            item.append(action->text().toStdString()).append(action->isChecked() ? "*" : "");
        items.push_back(std::move(item));
    }
    return items;
}

const QMenu* SubPopup(const QMenu& menu, const char* title)
{
    for (const QAction* action : menu.actions())
        if (action->menu() && action->text() == QLatin1String(title))
            return action->menu();
    return nullptr;
}

// The command of the item of that text in a popup or its sub-popups; 0 when there is none.
int CommandOf(const QMenu& menu, const std::string& text)
{
    for (const QAction* action : menu.actions()) {
        if (const QMenu* sub = action->menu(); sub && CommandOf(*sub, text))
            return CommandOf(*sub, text);
        if (action->text().toStdString() == text)
            return action->property("commandId").toInt();
    }
    return 0;
}

// Whether the item of that text is ticked.
bool IsTicked(const QMenu& menu, const std::string& text)
{
    for (const QAction* action : menu.actions()) {
        if (const QMenu* sub = action->menu(); sub && IsTicked(*sub, text))
            return true;
        if (action->text().toStdString() == text && action->isChecked())
            return true;
    }
    return false;
}

class LanguageMenu : public AppTest
{
protected:
    CMainFrame& NewProjectOfModel(std::uint32_t model)
    {
        StartApp();
        NewProjectOf(model);
        return *m_app->GetMainFrame();
    }

    // Adds user language index to the current project's text library.
    static void AddLanguage(int index, bool unicode)
    {
        DTextLibraryTable language(true);
        language.SetNumber(DTextLibraryTable::kFirstUserLanguage + std::uint32_t(index));
        language.m_uniCode.SetValue(unicode);
        GetProject()->Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(language);
        GetProject()->BuiltTextIndex().Invalidate();
    }

    static DSetupMultiLanguage& MultiLanguage()
    {
        return GetProject()->Get<DSetup>(DProject::kSetup)->GetMultiLanguage();
    }
    static DSetupCountry& Country() { return GetProject()->Get<DSetup>(DProject::kSetup)->GetCountry(); }

    // Runs the country settings item of that text as the user picks it; the command, 0 when absent.
    int Choose(const std::string& text)
    {
        Frame().UpdateCommandUI();
        const int command = CommandOf(*Frame().GetCountrySettingsPopup(), text);
        if (command)
            Run(command);
        return command;
    }
};

// Without languages the country setup's character set and system language are marked.
TEST_F(LanguageMenu, OfAProjectWithoutLanguagesShowsTheCountrySettings)
{
    CMainFrame& frame = NewProjectOfModel(kMultiLanguageModel);
    m_app->OnIdle();
    const QMenu* country = frame.GetCountrySettingsPopup();
    ASSERT_NE(country, nullptr);
    EXPECT_TRUE(country->isEnabled());
    EXPECT_EQ(Items(*country), (std::vector<std::string>{">Character set", ">System language"}));

    const QMenu* charSets = SubPopup(*country, "Character set");
    ASSERT_NE(charSets, nullptr);
    const std::vector<std::string> sets = Items(*charSets);
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front(), "Swedish*");
    EXPECT_EQ(sets.back(), ">Unicode");  // the model's language tables take 16-bit texts
    const QMenu* subsets = SubPopup(*charSets, "Unicode");
    ASSERT_NE(subsets, nullptr);
    ASSERT_EQ(subsets->actions().size(), 13);
    EXPECT_EQ(subsets->actions()[8]->text(), QStringLiteral("Unicode Western European (Latin)"));
    EXPECT_EQ(subsets->actions()[8]->property("commandId").toInt(), 30256 + 8);

    const QMenu* languages = SubPopup(*country, "System language");
    ASSERT_NE(languages, nullptr);
    const std::vector<std::string> names = Items(*languages);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "British English*");
    EXPECT_EQ(std::count(names.begin(), names.end(), "-"), 0);
}

// A Unicode language of its own: the built-in system languages, "User defined" and the font sizes.
TEST_F(LanguageMenu, OfAUnicodeLanguageOffersItsSystemLanguagesAndFonts)
{
    CMainFrame& frame = NewProjectOfModel(kMultiLanguageModel);
    AddLanguage(0, true);
    DSetupMultiLanguage& setup = GetProject()->Get<DSetup>(DProject::kSetup)->GetMultiLanguage();
    setup.m_charSets[0].SetValue(13);
    setup.m_unicodeLangs[0].SetValue(2);
    setup.m_fonts[0].SetText("8x16");
    frame.RebuildLanguageMenu();

    const QMenu* country = frame.GetCountrySettingsPopup();
    const QMenu* subsets = SubPopup(*SubPopup(*country, "Character set"), "Unicode");
    ASSERT_NE(subsets, nullptr);
    EXPECT_TRUE(subsets->actions()[2]->isChecked());  // Chinese
    EXPECT_FALSE(subsets->actions()[3]->isChecked());

    const QMenu* languages = SubPopup(*country, "System language");
    const std::vector<std::string> names = Items(*languages);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names.front(), "British English*");  // built-in system language 0
    EXPECT_EQ(names[names.size() - 3], "-");
    EXPECT_EQ(names[names.size() - 2], "User defined");
    EXPECT_EQ(names.back(), ">Font size");
    const QMenu* fonts = SubPopup(*languages, "Font size");
    ASSERT_NE(fonts, nullptr);
    const std::vector<std::string> sizes = Items(*fonts);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), "8x16*"), sizes.end());
}

TEST_F(LanguageMenu, IsGreyedWhileTheProjectHasTwoLanguages)
{
    CMainFrame& frame = NewProjectOfModel(kMultiLanguageModel);
    m_app->OnIdle();
    AddLanguage(0, false);
    AddLanguage(1, false);
    frame.RebuildLanguageMenu();
    const QMenu* country = frame.GetCountrySettingsPopup();
    EXPECT_FALSE(country->isEnabled());
    EXPECT_EQ(Items(*country).size(), 2u);  // left as it was
}

// The Language bar's country settings button is offered exactly where the country settings menu
// is: it opens the country settings without languages, and in a project of two languages it is
// off and a click on it leaves the project's character set alone.
TEST_F(LanguageMenu, TheCountrySettingsButtonFollowsTheMenu)
{
    for (const bool twoLanguages : {false, true}) {
        SCOPED_TRACE(twoLanguages ? "two languages" : "no languages");
        CMainFrame& frame = NewProjectOfModel(kMultiLanguageModel);
        if (twoLanguages) {
            AddLanguage(0, false);
            AddLanguage(1, false);
        }
        m_app->OnIdle();
        Frame().UpdateCommandUI();
        QWidget* button = frame.GetToolBar(kBarLanguage)->widgetForAction(frame.Action(30001));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(frame.GetCountrySettingsPopup()->isEnabled(), !twoLanguages);
        EXPECT_EQ(button->isEnabled(), !twoLanguages);
        // Every other button of the top bars shows what its command's update says as well.
        for (int bar : {kBarStandard, kBarController, kBarLanguage})
            for (QAction* action : frame.GetToolBar(bar)->actions())
                if (const int id = action->property("commandId").toInt()) {
                    QWidget* shown = frame.GetToolBar(bar)->widgetForAction(action);
                    EXPECT_EQ(shown && shown->isEnabled(), frame.IsCommandEnabled(id)) << id;
                }

        const std::string charSet = Country().m_characterSet.GetText();
        std::string caption;
        const auto note = [&caption](QDialog& dialog) { caption = dialog.windowTitle().toStdString(); };
        if (twoLanguages) {
            // Nothing is expected to come up: a dialog that does is noted and closed.
            QTimer::singleShot(0, [note] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    note(*dialog);
                    dialog->reject();
                }
            });
        } else {
            OnNextDialog(note);
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(caption.empty(), twoLanguages) << caption;
        EXPECT_EQ(Country().m_characterSet.GetText(), charSet);
        m_app->ExitInstance();
        m_app.reset();
    }
}

// The character-set and system-language items store the country setup's choice when the project
// has no user language; the menu then ticks the new choice.
TEST_F(LanguageMenu, ItemsOfAProjectWithoutLanguagesSetTheCountrySetup)
{
    struct Case { const char* item; std::function<std::string()> stored; };
    const Case cases[] = {
        {"German", [] { return Country().m_characterSet.GetText(); }},
        {"French", [] { return Country().m_characterSet.GetText(); }},
        {"British English", [] { return Country().m_language.GetText(); }},
    };
    NewProjectOfModel(kMultiLanguageModel);
    m_app->OnIdle();
    for (const Case& c : cases) {
        SetActiveDocumentModified(false);
        ASSERT_NE(Choose(c.item), 0) << c.item;
        EXPECT_EQ(c.stored(), c.item);
        EXPECT_TRUE(GetActiveDocument()->IsModified()) << c.item;
        Frame().UpdateCommandUI();
        EXPECT_TRUE(IsTicked(*Frame().GetCountrySettingsPopup(), c.item)) << c.item;
    }
}

// A Unicode subset on a project without languages asks first; Cancel changes nothing, OK makes
// "Language 1" with 16-bit texts and takes away the text blocks and the alarm mail.
TEST_F(LanguageMenu, AUnicodeSubsetConvertsTheProjectOnlyWhenConfirmed)
{
    NewProjectOfModel(kMultiLanguageModel);
    m_app->OnIdle();
    ASSERT_NE(GetBlockContainer()->CreateBlock(7, false), nullptr);
    ASSERT_TRUE(GetBlockContainer()->FindBlock(7)->IsTextBlock());
    auto mailing = std::make_unique<DAlarm>();
    mailing->m_mailTo.SetText("1,2");
    DAlarm& alarm = *mailing;
    GetProject()->Get<DAlarmContainer>(DProject::kAlarms)->AddTail(std::move(mailing));
    const std::string charSet = Country().m_characterSet.GetText();

    m_user.QueueAnswer(MessageResult::Cancel);
    ASSERT_NE(Choose("Unicode Western European (Latin)"), 0);
    EXPECT_TRUE(WasShown("Current language will be converted to Unicode.\nText blocks are not supported"));
    EXPECT_EQ(GetProject()->BuiltTextIndex().GetTextTableCount(), 0);
    EXPECT_NE(GetBlockContainer()->FindBlock(7), nullptr);
    EXPECT_EQ(alarm.m_mailTo.GetText(), "1,2");
    EXPECT_EQ(Country().m_characterSet.GetText(), charSet);

    m_user.QueueAnswer(MessageResult::Ok);
    Choose("Unicode Western European (Latin)");
    std::string name;
    const DTextLibraryTable* language = GetProject()->GetTextTableName(0, name);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(name, "Language 1");
    EXPECT_TRUE(language->IsUniCode());
    EXPECT_EQ(MultiLanguage().m_charSets[0].GetText(), "Unicode");
    EXPECT_EQ(MultiLanguage().m_unicodeLangs[0].GetValue(), 8u);
    EXPECT_EQ(GetBlockContainer()->FindBlock(7), nullptr);
    EXPECT_EQ(alarm.m_mailTo.GetText(), "");
    Frame().UpdateCommandUI();
    EXPECT_TRUE(IsTicked(*Frame().GetCountrySettingsPopup(), "Unicode Western European (Latin)"));

    // Back to a character set of 8-bit texts: asked first, then the language goes and the choice
    // becomes the country setup's.
    for (MessageResult answer : {MessageResult::Cancel, MessageResult::Ok}) {
        m_user.Clear();
        m_user.QueueAnswer(answer);
        ASSERT_NE(Choose("German"), 0);
        EXPECT_TRUE(WasShown("Current language will be converted from  Unicode."));
        const bool kept = answer == MessageResult::Cancel;
        EXPECT_EQ(GetProject()->BuiltTextIndex().GetTextTableCount(), kept ? 1 : 0);
        EXPECT_EQ(Country().m_characterSet.GetText(), kept ? charSet : "German");
    }
}

TEST_F(LanguageMenu, HebrewCancelledAtTheHardwareQuestionKeepsTheCharacterSet)
{
    NewProjectOfModel(kMultiLanguageModel);
    m_app->OnIdle();
    const std::string charSet = Country().m_characterSet.GetText();
    m_user.QueueAnswer(MessageResult::Cancel);
    EXPECT_FALSE(GetProject()->GetLangTool()->SetCharSet("Hebrew", nullptr));
    EXPECT_TRUE(WasShown("This choice requires special hardware"));
    EXPECT_EQ(Country().m_characterSet.GetText(), charSet);
}

// A Unicode language's own items: a font size, a built-in system language, and "User defined",
// which asks for the system language to be made and stores nothing when that is cancelled.
TEST_F(LanguageMenu, ItemsOfAUnicodeLanguageSetItsEntries)
{
    NewProjectOfModel(kMultiLanguageModel);
    AddLanguage(0, true);
    MultiLanguage().m_charSets[0].SetValue(13);
    Frame().RebuildLanguageMenu();
    ASSERT_NE(Choose("8x8"), 0);
    EXPECT_EQ(MultiLanguage().m_fonts[0].GetText(), "8x8");

    const std::uint32_t before = MultiLanguage().m_sysLangs[0].GetValue();
    m_user.QueueDialogAnswer(MessageResult::Cancel);
    ASSERT_EQ(Choose("User defined"), CLangTool::kCmdUserDefined);
    ASSERT_EQ(m_user.Dialogs().size(), 1u);
    EXPECT_EQ(m_user.Dialogs()[0].userLanguage, 0);
    EXPECT_EQ(MultiLanguage().m_sysLangs[0].GetValue(), before);

    const int second = CommandOf(*Frame().GetCountrySettingsPopup(), "British English") + 1;
    Run(second);
    EXPECT_EQ(MultiLanguage().m_sysLangs[0].GetValue(), std::uint32_t(second - CLangTool::kCmdSystemLanguage));
}

// What a project offers: the font sizes and "User defined" need a user language; without a project
// nothing is offered.
TEST_F(LanguageMenu, ItemsAreOfferedByTheToolsRules)
{
    NewProjectOfModel(kMultiLanguageModel);
    m_app->OnIdle();
    const auto enabled = [this](int id) {
        QAction* action = Frame().Action(id);
        Frame().UpdateCommandUI(action);
        return action->isEnabled();
    };
    EXPECT_TRUE(enabled(CLangTool::kCmdCharSet));
    EXPECT_TRUE(enabled(CLangTool::kCmdSystemLanguage));
    EXPECT_TRUE(enabled(CLangTool::kCmdUnicodeSubset + 12));
    EXPECT_FALSE(enabled(CLangTool::kCmdUserDefined));
    EXPECT_FALSE(enabled(CLangTool::kCmdFont));
    GetActiveDocument()->OnCloseDocument();
    QCoreApplication::processEvents();
    EXPECT_FALSE(enabled(CLangTool::kCmdCharSet));
}

} // namespace
