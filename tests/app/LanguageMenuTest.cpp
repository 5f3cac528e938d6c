#include "tests/app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "drivers/DriverSelection.h"
#include "model/items/DTextLibrary.h"
#include "model/setup/DSetup.h"
#include "model/setup/DSetupCountry.h"
#include "model/setup/DSetupMultiLanguage.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <QAction>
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

class LanguageMenu : public AppTest
{
protected:
    CMainFrame& NewProjectOfModel(std::uint32_t model)
    {
        StartApp();
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        m_app->SetNewProjectDialog([model, driver] {
            return GetMain()->NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model));
        });
        m_app->OnFileNew();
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

} // namespace
