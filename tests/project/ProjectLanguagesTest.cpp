/*
 * Checks how a project keeps its two sets of languages: user languages, held in text tables, and
 * system languages, held in language tables. The fixture creates a project for a terminal model
 * that supports several languages, and the tests add, fill, purge and remove tables through
 * DProject, comparing returned indexes and negative codes with the message shown to the user.
 * Order matters: a system language needs a user language of the same name first, while adding the
 * first user language and removing the last one switch the project's fields between plain texts
 * and text numbers. A final test takes the languages over into a copied project.
 */
#include "drivers/DriverSelection.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DTextLibraryTable.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kModelWithLanguages = 111;  // TARVIK 30 V4.00 has a multi-language setup

class ProjectLanguagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        // The model's own default driver is used, so the selection passed on belongs to the
        // terminal being created.
        DriverSelectionTexts driver = CreateTerminal(kModelWithLanguages)->GetDefaultDriver();
        ASSERT_TRUE(m_main.NewProjectFor(kModelWithLanguages,
                                         DriverSelection(driver.driverId, driver.protocol, driver.model)));
        m_project = m_main.GetCurrentProject();
    }

    bool Enabled() const { return m_project->Get<DSetup>(DProject::kSetup)->GetMultiLanguage().m_enable.GetValue(); }
    // An empty string stands for "nothing reported", which also avoids calling back() on an empty
    // list.
    std::string LastMessage() const { return m_user.Messages().empty() ? "" : m_user.Messages().back().text; }

    // Declared before m_main, so it is constructed earlier and destroyed later than the
    // application object.
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

// Gives "L0" for 0 and "L9" for 9; both kinds of tables use these names, so they pair up.
std::string LanguageName(int index)
{
    std::string name = std::to_string(index);
    name.insert(name.begin(), 'L');
    return name;
}

TEST_F(ProjectLanguagesTest, LanguageOperationsKeepTheirLimitsAndNames)
{
    DProject& project = *m_project;
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(project.AddTextTable(nullptr, LanguageName(i)), i);
    // Has to follow the loop above, because a system language is refused unless a user language
    // already bears its name.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(project.AddLanguage(project.FindTextTable(i), LanguageName(i)), i);

    struct Case
    {
        const char* name;
        std::function<int()> operation;
        int code;
        const char* message;
    };
    // The codes also show which check comes first. With all ten places taken, a null source still
    // gives -4 and not -2, and the name "L0", although already used, gives -2 and not -1. A name
    // of blanks counts as empty.
    const Case cases[] = {
        {"an eleventh user language", [&] { return project.AddTextTable(nullptr, "Extra"); }, -2,
         "Maximum number of languages reached"},
        {"an eleventh system language", [&] { return project.AddLanguage(project.FindTextTable(0), "L0"); }, -2,
         "Maximum number of languages reached"},
        {"an empty name", [&] { return project.ValidateTextTableName("   "); }, -5, "Name cannot be empty."},
        {"a system language without source", [&] { return project.AddLanguage(nullptr, "L1"); }, -4,
         "No language to copy from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a case that reports nothing could pass on the message of the case before
        // it.
        m_user.Clear();
        EXPECT_EQ(c.operation(), c.code);
        EXPECT_EQ(LastMessage(), c.message);
    }
    // The refused operations must leave both sets as they were.
    EXPECT_EQ(project.GetTextTableCount(), 10);
    EXPECT_EQ(project.GetLanguageTableCount(), 10);
}

TEST_F(ProjectLanguagesTest, ASystemLanguageTakesTheIndexOfTheUserLanguageOfItsName)
{
    DProject& project = *m_project;
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 1);

    m_user.Clear();
    // The blanks around the name are ignored, so it collides with the existing "Deutsch". Unlike
    // the empty name, a duplicate is reported here by the code alone, without a message.
    EXPECT_EQ(project.ValidateTextTableName(" Deutsch "), -1);
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_EQ(project.AddLanguage(project.FindTextTable(0), "Svenska"), -3);
    EXPECT_EQ(LastMessage(), "Cannot create system language Svenska without corresponding user language.");
    // The name decides the index and the first argument only supplies the source table. The result
    // is 1 although no system language exists at index 0, so the indexes of system languages can
    // have gaps.
    EXPECT_EQ(project.AddLanguage(project.FindTextTable(0), "Deutsch"), 1);
    DTextLibraryTable* system = project.FindLanguageTable(1);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetNumber(), 1201u);
    EXPECT_EQ(project.GetCurrentLanguageTable(), system);
    EXPECT_EQ(project.AddLanguage(project.FindTextTable(0), "Deutsch"), -1);
    EXPECT_EQ(LastMessage(), "Name already used");

    // A system language's texts are its own.
    constexpr std::uint32_t kNumber = 900;
    EXPECT_TRUE(project.AddLanguageText(kNumber, "Hallo", 1));
    std::string text;
    std::u16string wide;
    // Starts as true so that the false expected below proves that the call wrote it.
    bool unicode = true;
    EXPECT_TRUE(project.GetLanguageText(kNumber, text, wide, unicode, 1));
    EXPECT_EQ(text, "Hallo");
    EXPECT_FALSE(unicode);
    // The user language at the same index does not know the number, so the two sets store their
    // texts separately.
    EXPECT_FALSE(project.GetTableText(kNumber, text, wide, unicode, 1));
    EXPECT_TRUE(project.RemoveLanguage(1));
    EXPECT_EQ(project.FindLanguageTable(1), nullptr);
}

TEST_F(ProjectLanguagesTest, TheFirstAndTheLastUserLanguageConvertTheProjectsTexts)
{
    DProject& project = *m_project;
    auto* groups = project.Get<DAlarmGroupContainer>(DProject::kAlarmGroups);
    auto group = std::make_unique<DAlarmGroup>();
    group->m_groupName.SetText("Pumps");
    // Taken before the pointer is moved into the container; the object itself stays where it is,
    // so the reference remains usable.
    DAlarmGroup& pumps = *group;
    groups->AddTail(std::move(group));
    ASSERT_FALSE(Enabled());

    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    EXPECT_TRUE(Enabled());
    EXPECT_TRUE(project.UsesTextLibrary());
    // With the first language the field gives up its plain text for a number, and "Pumps" is found
    // under that number in table 0.
    const std::uint32_t number = pumps.m_groupName.GetValue().GetTextNumber();
    ASSERT_NE(number, 0u);
    std::string text;
    std::u16string wide;
    bool unicode = false;
    ASSERT_TRUE(project.GetTableText(number, text, wide, unicode, 0));
    EXPECT_EQ(text, "Pumps");

    // A second language copies the first; both hold the text under the same number.
    ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 1);
    ASSERT_TRUE(project.AddTableTextTo(number, "Pumpen", 1));
    // The longest version counts: "Pumps" has 5 characters and "Pumpen" has 6.
    EXPECT_EQ(project.GetMaxTextLength(number), 6u);
    // With false a new number is given even if the text exists; with true the number of an equal
    // text is reused.
    const std::uint32_t extra = project.AddTextToAllTables("Valves", false);
    EXPECT_EQ(project.AddTextToAllTables("Valves", true), extra);
    EXPECT_NE(project.AddTextToAllTables("Valves", false), extra);
    project.RemoveTextFromAllTables(extra, false);
    EXPECT_FALSE(project.GetTableText(extra, text, wide, unicode, 1));

    // Texts no field refers to go.
    const std::uint32_t unused = project.AddTextToAllTables("Nobody", false);
    project.PurgeUnusedTexts();
    EXPECT_FALSE(project.GetTableText(unused, text, wide, unicode, 0));
    EXPECT_TRUE(project.GetTableText(number, text, wide, unicode, 0));

    // One language is left after this, so the switch stays on; removing that one turns it off and
    // puts "Pumps" back into the field, with text number 0.
    EXPECT_TRUE(project.RemoveTextTable(1));
    EXPECT_TRUE(Enabled());
    EXPECT_TRUE(project.RemoveTextTable(0));
    EXPECT_FALSE(Enabled());
    EXPECT_EQ(project.GetTextTableCount(), 0);
    EXPECT_EQ(pumps.m_groupName.GetValue().GetTextNumber(), 0u);
    EXPECT_EQ(pumps.m_groupName.GetText(), "Pumps");
    EXPECT_FALSE(project.RemoveTextTable(0));
}

} // namespace

namespace {

TEST_F(ProjectLanguagesTest, ACopyTakesTheLanguagesAndTheirSwitch)
{
    DProject& project = *m_project;
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    DProject copy(kModelWithLanguages, DriverSelection());
    ASSERT_TRUE(copy.CreateSubObjects(false));
    copy.CopyFrom(project);
    EXPECT_TRUE(copy.Get<DSetup>(DProject::kSetup)->GetMultiLanguage().m_enable.GetValue());
    EXPECT_EQ(copy.GetTextTableCount(), 1);
    EXPECT_TRUE(Enabled());
    // The comparison clears "Enable" on both sides while it runs, and their text indexes set it again.
    copy.IsEquivalent(project);
    // The answer of the comparison is not checked; what counts is that the switch is on again in
    // both projects.
    EXPECT_TRUE(Enabled());
    EXPECT_TRUE(copy.Get<DSetup>(DProject::kSetup)->GetMultiLanguage().m_enable.GetValue());
}

} // namespace
