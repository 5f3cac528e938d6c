/*
 * Tests which models offer the multi-language setup, how text tables select its entries, how fonts
 * map to names and commands, and what a model change does to user-defined system languages. The
 * first tests use a bare DSetupMultiLanguage with loose tables, the later ones the setup inside a
 * project with four text tables. A table's number picks the entry, so table 1003 uses entry 3, and
 * an entry value from 10 to 19 refers to a system language that must exist in the project. Answers
 * to dialogs and messages are queued before the call that asks, and what was shown is read back
 * afterwards.
 */
#include "adapters/setup/TOSetupMultiLanguage.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kTarvik30_300 = 102;  // firmware 3: no multi-language setup
constexpr std::uint32_t kTarvik30_400 = 111;
constexpr std::uint32_t kTarvik60_400 = 112;
constexpr unsigned kFontCommand8x8 = 30276;

DriverSelection DefaultDriverOf(std::uint32_t modelId)
{
    const DriverSelectionTexts driver = CreateTerminal(modelId)->GetDefaultDriver();
    return DriverSelection(driver.driverId, driver.protocol, driver.model);
}

// The table belongs to no project. The caller owns it, so a raw pointer taken from a temporary
// result is good only until the end of that statement.
std::unique_ptr<DTextLibraryTable> Table(std::uint32_t number)
{
    auto table = std::make_unique<DTextLibraryTable>(true);
    table->SetNumber(number);
    return table;
}

TEST(MultiLanguageSetupModels, OnlyFirmwareFourModelsHaveTheSetup)
{
    for (const auto& [model, supported] : {std::pair{kTarvik30_300, false}, std::pair{kTarvik30_400, true}}) {
        SCOPED_TRACE(model);
        const std::unique_ptr<Terminal> terminal = CreateTerminal(model);
        // The model is made current before the setup is built and queried, because the expected
        // answers depend on it: the font reads 8x16 where the setup is supported and is empty
        // where it is not.
        ScopedCurrentTerminal current(terminal.get());
        DSetupMultiLanguage setup;
        EXPECT_EQ(setup.IsSupportedByTerminal(), supported);
        EXPECT_EQ(setup.m_enable.IsAvailable(), supported);
        EXPECT_FALSE(setup.m_enable.GetValue());
        for (const auto& font : setup.m_fonts)
            EXPECT_EQ(font.GetText(), supported ? "8x16" : "");
        EXPECT_EQ(DSetupMultiLanguage::IsValidFontName("8x16"), supported);
    }
}

TEST(MultiLanguageSetupModels, EntriesBelongToTheUserLanguageTables)
{
    DSetupMultiLanguage setup;
    struct IndexCase
    {
        std::uint32_t table;
        int index;
    };
    // 1005, 1105 and 1205 share entry 5. 1010 and 1110 give -1 because an offset of 10 is past the
    // last entry, and a plain 5 is outside the number ranges used here.
    for (const IndexCase c : {IndexCase{1005, 5}, {1105, 5}, {1205, 5}, {1010, -1}, {1110, -1}, {5, -1}}) {
        EXPECT_EQ(DSetupMultiLanguage::GetLanguageIndex(Table(c.table).get()), c.index) << c.table;
    }
    EXPECT_EQ(DSetupMultiLanguage::GetLanguageIndex(nullptr), -1);

    // The system language: 0 to 9 built in, 10 to 19 user-defined.
    const auto fourTable = Table(1004);
    // Table 1204 is a system language's own table, so it has no system language to choose: reading
    // gives -1 and setting is refused.
    const auto systemTable = Table(1204);
    const DTextLibraryTable* four = fourTable.get();
    const DTextLibraryTable* system = systemTable.get();
    bool builtIn = false;
    // The result comes without the offset of 10: 14 gives 4 with builtIn false, while 3 gives 3
    // with builtIn true. The flag is needed to tell user-defined language 4 from built-in language
    // 4.
    setup.m_sysLangs[4].SetValue(14);
    EXPECT_EQ(setup.GetSystemLanguage(four, builtIn), 4);
    EXPECT_FALSE(builtIn);
    setup.m_sysLangs[4].SetValue(3);
    EXPECT_EQ(setup.GetSystemLanguage(four, builtIn), 3);
    EXPECT_TRUE(builtIn);
    EXPECT_EQ(setup.GetSystemLanguage(system, builtIn), -1);

    EXPECT_TRUE(setup.SetSysLangValue(four, 17));
    EXPECT_EQ(setup.m_sysLangs[4].GetValue(), 17u);
    EXPECT_FALSE(setup.SetSysLangValue(system, 1));
    EXPECT_FALSE(setup.SetSysLangValue(nullptr, 1));

    // The text of choice 11 is read back below as character set 12, so the position in the choice
    // list and the stored value differ by one. A missing choice becomes an empty text and stops
    // the test at the assertion.
    const std::string greek = setup.m_charSets[4].GetChoiceText(11).value_or("");
    ASSERT_FALSE(greek.empty());
    EXPECT_EQ(setup.SetCharSetText(four, greek), 4);
    EXPECT_EQ(setup.GetCharSet(four), 12);
    EXPECT_EQ(setup.GetLanguageName(four), greek);
    // The methods answer differently when there is no entry: setting a text gives -1 for the
    // system table and 0 for null, while reading the character set gives 0 and -1.
    EXPECT_EQ(setup.SetCharSetText(system, greek), -1);
    EXPECT_EQ(setup.SetCharSetText(nullptr, greek), 0);
    EXPECT_EQ(setup.GetCharSet(system), 0);
    EXPECT_EQ(setup.GetCharSet(nullptr), -1);
    EXPECT_EQ(setup.GetLanguageName(system), "");
    EXPECT_EQ(setup.GetFontField(four), &setup.m_fonts[4]);
    EXPECT_EQ(setup.GetFontField(system), nullptr);
}

TEST(MultiLanguageSetupModels, FontsByNameAndCommand)
{
    DSetupMultiLanguage::FontField font("SystenLangFont");
    const char* const names[] = {"8x8", "8x16", "12x16", "16x8", "16x16"};
    // The commands are consecutive in the order of this array: 30276 is 8x8 and 30280 is 16x16.
    // Each pass converts a command to a name and back, so an entry moved in one direction only
    // would fail.
    for (unsigned i = 0; i < std::size(names); ++i) {
        DSetupMultiLanguage::FontNameOfCommand(font, kFontCommand8x8 + i);
        EXPECT_EQ(font.GetText(), names[i]);
        EXPECT_EQ(DSetupMultiLanguage::CommandOfFontName(font), kFontCommand8x8 + i);
    }
    // 30281 is one past the last command and falls back to 8x16. The unknown name 6x8 falls back
    // the same way, to 30277, which is the command of 8x16.
    DSetupMultiLanguage::FontNameOfCommand(font, 30281);
    EXPECT_EQ(font.GetText(), "8x16");
    font.SetText("6x8");
    EXPECT_EQ(DSetupMultiLanguage::CommandOfFontName(font), 30277u);

    // Validation has no fallback: 6x8, which the conversion above turns into a command, is refused
    // here, and so is an empty name.
    for (const auto& [name, code] : {std::pair{"12x16", kValid}, std::pair{"12x12", kErrNotValid},
                                    std::pair{"6x8", kErrNotValid}, std::pair{"", kErrNotValid}})
        EXPECT_EQ(DSetupMultiLanguage::ValidateFontName(name), code) << name;
}

// Provides a project on model 111 with text tables L0 to L3. A failed assertion in SetUp keeps the
// test body from running on a half-built project.
class MultiLanguageSetupProject : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kTarvik30_400, DefaultDriverOf(kTarvik30_400)));
        m_project = m_main.GetCurrentProject();
        // The returned index must equal i, because the tests find the tables by the numbers 0 to
        // 3.
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(m_project->AddTextTable(nullptr, "L" + std::to_string(i)), i);
    }
    // Looks the setup up on each call, so a test that changes the model does not hold on to an
    // earlier reference.
    DSetupMultiLanguage& MultiLanguage() { return m_project->Get<DSetup>(DProject::kSetup)->GetMultiLanguage(); }

    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

TEST_F(MultiLanguageSetupProject, ObjectCheckNamesTheFailingField)
{
    DSetupMultiLanguage& setup = MultiLanguage();
    DDataField* failing = nullptr;
    EXPECT_TRUE(setup.Verify(0, failing));
    // A supported font other than the default must pass, so that the later failure comes from the
    // name 12x12 and not from the mere change.
    setup.m_fonts[0].SetText("12x16");
    EXPECT_TRUE(setup.Verify(0, failing));
    setup.m_fonts[6].SetText("12x12");
    EXPECT_FALSE(setup.Verify(0, failing));
    EXPECT_EQ(failing, &setup.m_fonts[6]);
    EXPECT_EQ(GetLastValidationCode(), kErrNotValid);
    EXPECT_FALSE(setup.m_fonts[6].IsValidText("12x12"));

    // The language register must be a word; a bit fails before any font.
    setup.m_io.SetText("M100");
    // Font 6 still holds 12x12, so two fields are wrong at once and the order of the checks
    // decides which one is reported.
    EXPECT_FALSE(setup.Verify(0, failing));
    EXPECT_EQ(failing, &setup.m_io);
    EXPECT_EQ(GetLastValidationCode(), kErrIONotWord);
    setup.m_io.SetText("D100");
    // With both bad values replaced, Verify must also set the pointer back to null, since it still
    // refers to m_io from the failed call.
    setup.m_fonts[6].SetText("16x16");
    EXPECT_TRUE(setup.Verify(0, failing));
    EXPECT_EQ(failing, nullptr);

    // The terminal's font code of a font names the same font again.
    DSetupMultiLanguage::FontField& font = setup.m_fonts[2];
    for (const char* name : {"8x8", "8x16", "16x16"}) {
        font.SetText(name);
        DSetupMultiLanguage::SetFontFromTerminal(font, DSetupMultiLanguage::IsFontSupported(font));
        EXPECT_EQ(font.GetText(), name);
    }

    // The listing names every field with its value.
    PrintSelection selection;
    selection.printAll = 1;
    TextPrintDevice device;
    PrintDocument(device, setup, selection, 240, 64);
    EXPECT_NE(device.GetText().find("SystenLangFont[6] : 16x16"), std::string::npos) << device.GetText();
}

TEST_F(MultiLanguageSetupProject, AUserDefinedSystemLanguageIsAskedForWhenMissing)
{
    DSetupMultiLanguage& setup = MultiLanguage();
    DTextLibraryTable* three = m_project->FindTextTable(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetNumber(), 1003u);

    // Cancel leaves the entry as it was.
    m_user.QueueDialogAnswer(MessageResult::Cancel);
    // 12 means user-defined system language 2, which does not exist in the project yet, so the
    // dialog is opened. The request carries both numbers: user language 3 and system language 2.
    EXPECT_FALSE(setup.SetSystemLanguage(three, 12));
    ASSERT_EQ(m_user.Dialogs().size(), 1u);
    EXPECT_EQ(m_user.Dialogs()[0].kind, DialogKind::UserDefinedSystemLanguage);
    EXPECT_EQ(m_user.Dialogs()[0].userLanguage, 3);
    EXPECT_EQ(m_user.Dialogs()[0].systemLanguage, 2);
    EXPECT_EQ(setup.m_sysLangs[3].GetValue(), 0u);

    // OK: the dialog has made system language 2 and the entry takes the value.
    m_user.QueueDialogAnswer(MessageResult::Ok, [this](const DialogRequest& request) {
        ASSERT_EQ(m_project->AddLanguage(m_project->FindTextTable(request.systemLanguage), "L2"), 2);
    });
    EXPECT_TRUE(setup.SetSystemLanguage(three, 12));
    EXPECT_EQ(setup.m_sysLangs[3].GetValue(), 12u);

    // An existing system language is not asked for; a 16-bit user language makes it 16-bit.
    m_project->FindTextTable(1)->SetUniCode(true);
    // Shows that the language is not 16-bit beforehand, so the later true can come only from the
    // call in between.
    ASSERT_FALSE(m_project->FindLanguageTable(2)->IsUniCode());
    EXPECT_TRUE(setup.SetSystemLanguage(m_project->FindTextTable(1), 12));
    EXPECT_EQ(m_user.Dialogs().size(), 2u);
    EXPECT_TRUE(m_project->FindLanguageTable(2)->IsUniCode());

    // 20 lies beyond the range of 0 to 19 and is refused. 9 is built in and needs no language in
    // the project. Table 1201 is a system language's table and takes no value.
    EXPECT_FALSE(setup.SetSystemLanguage(three, 20));
    EXPECT_TRUE(setup.SetSystemLanguage(three, 9));
    EXPECT_FALSE(setup.SetSystemLanguage(Table(1201).get(), 1));
}

TEST_F(MultiLanguageSetupProject, AModelChangeAsksBeforeItRemovesUserDefinedSystemLanguages)
{
    // System language 1 is created first, so that setting 11 below finds it and needs no queued
    // dialog answer. Languages 1 and 3 then share it, while language 2 uses built-in language 4.
    ASSERT_EQ(m_project->AddLanguage(m_project->FindTextTable(1), "L1"), 1);
    DTextLibraryTable* one = m_project->FindTextTable(1);
    ASSERT_TRUE(MultiLanguage().SetSystemLanguage(one, 11));
    ASSERT_TRUE(MultiLanguage().SetSystemLanguage(m_project->FindTextTable(3), 11));
    ASSERT_TRUE(MultiLanguage().SetSystemLanguage(m_project->FindTextTable(2), 4));
    // The Unicode subsets are no system languages: the change leaves them alone.
    MultiLanguage().m_unicodeLangs[1].SetValue(8);
    // The same number as the system language that will be removed, so a purge that also went
    // through the subsets would show up at the end.
    MultiLanguage().m_unicodeLangs[3].SetValue(11);
    const DriverSelection driver = DefaultDriverOf(kTarvik30_400);

    {
        // The query pass answers that the languages would go, and shows and changes nothing.
        const std::unique_ptr<Terminal> previous = CreateTerminal(kTarvik30_400);
        const std::unique_ptr<Terminal> next = CreateTerminal(kTarvik60_400);
        ScopedPreviousTerminal previousModel(previous.get());
        ScopedCurrentTerminal currentModel(next.get());
        EXPECT_TRUE(MultiLanguage().PurgeUnsupported(false));
        EXPECT_TRUE(m_user.Messages().empty());
        EXPECT_NE(m_project->FindLanguageTable(1), nullptr);
        // A copy outside the project, as a paste holds one, removes nothing of the project.
        DSetupMultiLanguage detached;
        detached.CopyFrom(MultiLanguage());
        detached.PurgeUnsupported(true);
        EXPECT_NE(m_project->FindLanguageTable(1), nullptr);
    }

    // A change to the same model removes nothing and asks nothing.
    EXPECT_EQ(m_project->ChangeModel(kTarvik30_400, driver, DriverSelection()), DProject::ModelChange::Changed);
    // The empty list also gives the count of one message after the cancelled change its meaning.
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_NE(m_project->FindLanguageTable(1), nullptr);

    // Cancel keeps the model and the languages.
    m_user.QueueAnswer(MessageResult::Cancel);
    EXPECT_EQ(m_project->ChangeModel(kTarvik60_400, driver, DriverSelection()), DProject::ModelChange::Cancelled);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text,
              "All user defined system languages will be deleted. Select cancel to export them before continuing");
    EXPECT_EQ(m_user.Messages()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(m_project->GetTerminal()->GetModelId(), kTarvik30_400);
    EXPECT_NE(m_project->FindLanguageTable(1), nullptr);
    // The entry still holds 11, so the question must come before the entries are reset, or a
    // cancel must restore them.
    EXPECT_EQ(MultiLanguage().m_sysLangs[1].GetValue(), 11u);

    // OK applies: the system language goes and its user language falls back to system language 0.
    m_user.QueueAnswer(MessageResult::Ok);
    EXPECT_EQ(m_project->ChangeModel(kTarvik60_400, driver, DriverSelection()), DProject::ModelChange::Changed);
    EXPECT_EQ(m_project->GetTerminal()->GetModelId(), kTarvik60_400);
    // The system language's table is gone, but the user's text table 1 stays: the two lookups
    // reach different tables.
    EXPECT_EQ(m_project->FindLanguageTable(1), nullptr);
    EXPECT_NE(m_project->FindTextTable(1), nullptr);
    EXPECT_EQ(MultiLanguage().m_sysLangs[1].GetValue(), 0u);
    // Another language that used the removed one falls back too; a built-in choice stays.
    EXPECT_EQ(MultiLanguage().m_sysLangs[3].GetValue(), 0u);
    EXPECT_EQ(MultiLanguage().m_sysLangs[2].GetValue(), 4u);
    EXPECT_EQ(MultiLanguage().m_unicodeLangs[1].GetValue(), 8u);
    EXPECT_EQ(MultiLanguage().m_unicodeLangs[3].GetValue(), 11u);
}

} // namespace
