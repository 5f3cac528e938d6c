/*
 * Takes DProject through its life: creation, model changes, text form and archive round trips, and
 * the syncing of older settings. The usual path builds a project through the fixture's DMain,
 * exports it, edits the text where a test needs a fault, reads it into a separate project with
 * Import, and compares fields or whole files. m_user records what the user is told or asked, and
 * TextFormLoadReport what a load kept, changed or left out. The free accessors answer for the
 * current project, so tests put a loaded project under ScopedCurrentProject before asking them
 * about it.
 */
#include "core/Archive.h"
#include "core/DContainer.h"
#include "core/TextFormFile.h"
#include "drivers/ConfigStringList.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DTxStaticText.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DDriverConfig.h"
#include "model/DLED.h"
#include "model/DLEDContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupClock.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupModem.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/IONamingDrvInt.h"
#include "model/ProjectAccessors.h"
#include "platform/Exceptions.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DataClasses.h"
#include "project/GrowthConfirmations.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ700_100.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Binary mode passes CR, NUL and bytes above 0x7F through unchanged, which the byte comparisons
// depend on. The stream is a temporary, so the file is closed and complete when the function
// returns.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh profile with the shipped drivers registered, an application DMain and a folder for files.
class DProjectTest : public testing::Test
{
protected:
    // The test framework constructs the fixture before it calls SetUp, so m_main already exists
    // here. What must be in place before a project is made can still be set up in this method,
    // because no project exists until a test asks for one.
    void SetUp() override
    {
        UseShippedDrivers();
        m_folder = TestSettingsDir() / "projects";
        fs::create_directories(m_folder);
    }

    // A new project as File/New makes it: current, with its sub-objects.
    DProject& NewProject()
    {
        EXPECT_TRUE(m_main.NewProject());
        return *m_main.GetCurrentProject();
    }

    // Reads the file into a project that m_main does not own. The project is current only during
    // the read: the guard ends with this function, so a caller that needs it current must set a
    // guard of its own. The parts are created before the import, which fills them. A false result
    // is checked against expected and the project is handed back even then, while a FileError
    // passes through to the caller.
    std::unique_ptr<DProject> Import(const fs::path& path, bool expected = true, TextFormLoadReport* report = nullptr)
    {
        auto project = std::make_unique<DProject>();
        ScopedCurrentProject current(project.get());
        EXPECT_TRUE(project->CreateSubObjects(false));
        EXPECT_EQ(project->ImportTextForm(path.string(), report), expected);
        return project;
    }

    // A TARVIK 30 V4.00 project with a graphic block, an alarm and an LED, as the program saves it.
    std::string SavedGraphicProject()
    {
        // This is a model id. Other tests use the same constant name for id 92, a model without a
        // multi-language setup, so check the number and not the name before moving code between
        // tests.
        constexpr std::uint32_t kTarvik30 = 111;
        DriverSelectionTexts driver = CreateTerminal(kTarvik30)->GetDefaultDriver();
        EXPECT_TRUE(m_main.NewProjectFor(kTarvik30, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        DProject& project = *m_main.GetCurrentProject();
        // Later tests depend on these contents: they look for block number 12 and LED number 3 in
        // the saved text, and expect exactly one alarm after a load. Changing a number here means
        // changing those searches too.
        EXPECT_NE(project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(12, true), nullptr);
        auto alarm = std::make_unique<DAlarm>();
        alarm->m_text.SetText("Pump overheated");
        // An alarm carries its text in two places, the m_text field and a static string child, so
        // both get the same words. The list takes ownership of the alarm below, and the local
        // pointer is empty from then on.
        alarm->AddTail(std::make_unique<DTxStaticString>("Pump overheated", 0, 0));
        alarm->m_groupName.SetText("DEFAULT");
        project.Get<DAlarmContainer>(DProject::kAlarms)->AddTail(std::move(alarm));
        project.Get<DLEDContainer>(DProject::kLeds)->AddLED(3);
        const fs::path path = m_folder / "graphic.tva";
        project.ExportTextForm(path.string());
        return ReadFile(path);
    }

    // Members are destroyed in reverse order. With m_user declared before m_main it is there
    // before the DMain is built and still there while the DMain and its projects are torn down, so
    // a message at either end has somewhere to go.
    RecordingUserInteraction m_user;
    DMain m_main;
    fs::path m_folder;
};

TEST_F(DProjectTest, NewProjectTakesTheFirstCatalogueModelAndItsDefaultDriver)
{
    DProject& project = NewProject();
    // The fresh profile names no model, so the choice falls to entry 0 of the catalogue. The entry
    // is optional, hence the assertion before its id is read.
    std::optional<CatalogueEntry> first = GetTerminalCatalogueEntry(0);
    ASSERT_TRUE(first);
    ASSERT_NE(project.GetTerminal(), nullptr);
    EXPECT_EQ(project.GetTerminal()->GetModelId(), first->modelId);
    DriverDll* driver = project.GetSlotDriver(1);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetName(), project.GetTerminal()->GetDefaultDriver().driverId);
    EXPECT_EQ(GetCurrentTerminal(), project.GetTerminal());

    // The table holds pointers to the live fields and compares their text, so numeric fields are
    // given as strings too: the font size is "7", not 7. An empty string means that the field
    // starts out blank.
    const std::pair<DDataField*, const char*> defaults[] = {
        {&project.m_supportsLoadable, "TRUE"}, {&project.m_font, "Standard,8x8"},
        {&project.m_textBlockFontSize, "7"},   {&project.m_graphBlockZoom, "2"},
        {&project.m_defaultObjectFgColor, "15"}, {&project.m_useAlarmStack, "TRUE"},
        {&project.m_uid, ""},                  {&project.m_tcpipTransferPort, "0"},
    };
    for (auto [field, text] : defaults) {
        SCOPED_TRACE(field->GetKeyName());
        EXPECT_EQ(field->GetText(), text);
    }
}

TEST_F(DProjectTest, ProfileModelThatIsUnknownFallsBackToTheCatalogue)
{
    // The profile must be written before the project is made, since that is when the model is
    // chosen. A name that no model has does not make NewProject fail; it leads to the same entry 0
    // as a profile without a name.
    Profile::WriteString("General", "Terminal", "NO_SUCH_MODEL");
    DProject& project = NewProject();
    EXPECT_EQ(project.GetTerminal()->GetModelId(), GetTerminalCatalogueEntry(0)->modelId);
}

TEST_F(DProjectTest, ExportWritesTheHeaderAndTheProjectSection)
{
    DProject& project = NewProject();
    const fs::path path = m_folder / "new.tva";
    EXPECT_EQ(project.ExportTextForm(path.string()), DProject::ExportResult::Saved);
    const std::string text = ReadFile(path);
    // rfind with position 0 can match only at the very start, so this is a prefix test: it gives 0
    // when the file begins with the text and npos otherwise, without searching the rest.
    EXPECT_EQ(text.rfind("; TARVIK DIVA import/export file\n\n[Project]\n", 0), 0u) << text.substr(0, 200);
    // The leading line break ties each key to the start of a line, so "Uid=" cannot be found
    // inside a longer key. Terminal and PLCDriver have no closing line break here because their
    // values depend on the chosen model and driver; the terminal's full line is checked below.
    for (const char* line : {"\nSupportsLoadable=TRUE\n", "\nTCPIPAdress=\n", "\nUid=\n", "\nPwd=\n",
                             "\nTerminal=" , "\nPLCDriver=", "\nReUseIndex=FALSE\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("\nTerminal=" + project.GetTerminal()->GetModelName() + "\n"), std::string::npos);
}

TEST_F(DProjectTest, TextFormRoundTripIsByteIdentical)
{
    // A model with alarms and LEDs: TARVIK 30 V4.00.
    constexpr std::uint32_t kTarvik30 = 111;
    DriverSelectionTexts driver = CreateTerminal(kTarvik30)->GetDefaultDriver();
    ASSERT_TRUE(m_main.NewProjectFor(kTarvik30, DriverSelection(driver.driverId, driver.protocol, driver.model)));
    DProject& project = *m_main.GetCurrentProject();
    project.m_tcpipAddress.SetText("192.168.0.7");
    project.m_colorScheme.SetText("Night");
    project.m_reverse.SetValue(1);
    ASSERT_NE(project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(12, false), nullptr);
    auto alarm = std::make_unique<DAlarm>();
    // Byte C4 followed by a space is not valid UTF-8. It has to travel through the file as that
    // single byte, so a conversion on either side would show up in the text comparison after the
    // import.
    alarm->m_text.SetText("Pump \xC4 overheated");
    alarm->AddTail(std::make_unique<DTxStaticString>("Pump \xC4 overheated", 0, 0));
    alarm->m_toPrinter.SetValue(1);
    alarm->m_blockNo.SetValue(12);
    alarm->m_groupName.SetText("DEFAULT");
    project.Get<DAlarmContainer>(DProject::kAlarms)->AddTail(std::move(alarm));
    project.Get<DLEDContainer>(DProject::kLeds)->AddLED(3);
    const fs::path first = m_folder / "first.tva";
    const fs::path second = m_folder / "second.tva";
    project.ExportTextForm(first.string());

    // Import gives a project independent of the one m_main holds, so both exist side by side and
    // the original can still supply the expected model id.
    std::unique_ptr<DProject> back = Import(first);
    EXPECT_EQ(back->m_tcpipAddress.GetText(), "192.168.0.7");
    EXPECT_NE(back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12), nullptr);
    ASSERT_EQ(back->Get<DAlarmContainer>(DProject::kAlarms)->GetCount(), 1u);
    const auto& alarmBack = static_cast<const DAlarm&>(*back->Get<DAlarmContainer>(DProject::kAlarms)->Children().front());
    EXPECT_EQ(alarmBack.m_text.GetText(), "Pump \xC4 overheated");
    EXPECT_EQ(alarmBack.m_toPrinter.GetValue(), 1);
    EXPECT_EQ(alarmBack.m_blockNo.GetValue(), 12u);
    EXPECT_NE(back->Get<DLEDContainer>(DProject::kLeds)->FindLED(3), nullptr);
    EXPECT_EQ(back->GetTerminal()->GetModelId(), project.GetTerminal()->GetModelId());
    ASSERT_NE(back->GetSlotDriver(1), nullptr);
    back->ExportTextForm(second.string());
    // Comparing the two exports finds a value that was written but lost or altered on reading,
    // whichever field it belongs to. It cannot find a value that is missing from both files, which
    // is why the fields above are checked one by one.
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

TEST_F(DProjectTest, ArchiveRoundTripIsByteIdentical)
{
    DProject& project = NewProject();
    project.m_uid.SetText("operator");
    Archive out;
    out.WriteObject(&project);
    const std::vector<std::uint8_t> bytes = out.GetBytes();

    // The archive reader builds the project itself, so neither CreateSubObjects nor Import is used
    // here. The loop below makes sure that each part from 0 to kPartCount - 1 is nevertheless
    // present.
    Archive in(bytes);
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    auto* back = dynamic_cast<DProject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_uid.GetText(), "operator");
    for (int part = 0; part < DProject::kPartCount; ++part)
        EXPECT_NE(back->GetPart(DProject::Part(part)), nullptr) << part;
    Archive again;
    again.WriteObject(back);
    EXPECT_EQ(again.GetBytes(), bytes);
}

// An archive that names its controller the legacy way gets slot 1's driver from the legacy table
// with both switches off, whatever "PLCProtocol" holds: the A-series CPU driver, not the computer
// link one that the C24 switch would choose. Slot 2 is not selected on that road.
TEST_F(DProjectTest, AnArchiveNamingItsControllerTheLegacyWayLooksItUpWithBothSwitchesOff)
{
    constexpr std::uint32_t kTarvik30 = 111;
    ASSERT_TRUE(m_main.NewProjectFor(kTarvik30, DriverSelection("ACPU32", "Orlan A CPU", "OrlanA")));
    DProject& project = *m_main.GetCurrentProject();
    // Slot 1 is emptied before the write, so the driver found there after the read has to come
    // from the controller fields set below. Slot 2 gets a real driver, which makes its absence
    // after the read a result and not a leftover of the setup.
    project.SetControllerDriver(nullptr, true, 1);
    project.SelectDriver(DriverSelection("DEMO32", "DEMO", "DEMO"), 2);
    ASSERT_NE(project.GetSlotDriver(2), nullptr);
    project.m_ctrlUnit.SetText("A2S");
    project.m_plcProtocol.SetText("Orlan A C24");
    Archive out;
    out.WriteObject(&project);
    const std::vector<std::uint8_t> bytes = out.GetBytes();
    // The archive is a temporary that ends with this statement, so the loaded project must not
    // refer back to it.
    std::unique_ptr<DBase> loaded = Archive(bytes).ReadObject(&DProject::kRuntimeClass);
    auto* back = dynamic_cast<DProject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_plcProtocol.GetText(), "Orlan A C24");
    DriverDll* driver = back->GetSlotDriver(1);
    ASSERT_NE(driver, nullptr);
    // The unit "A2S" comes back as driver ACPU32 with protocol "Orlan A CPU" and model "OrlanA2S".
    // The m_plcProtocol field still reads "Orlan A C24": it is kept as text but has no say in the
    // choice.
    std::string protocol, model;
    driver->GetSelectedPLCModel(protocol, model);
    EXPECT_EQ(driver->GetName(), "ACPU32");
    EXPECT_EQ(protocol, "Orlan A CPU");
    EXPECT_EQ(model, "OrlanA2S");
    // The name of the second driver survives as text although no driver is opened for it, so a
    // filled m_plcDriver2 does not imply a filled slot 2.
    EXPECT_EQ(back->m_plcDriver2.GetText(), "DEMO32");
    EXPECT_EQ(back->GetSlotDriver(2), nullptr);
}

// A new project of that model with the model's own default driver, made as the settings dialog does.
DProject& NewProjectOf(DMain& main, std::uint32_t modelId)
{
    // The terminal made here serves only to name its default driver. The reference returned
    // belongs to main, and a further call makes another project current, so a caller must not take
    // an earlier reference for the current project.
    DriverSelectionTexts driver = CreateTerminal(modelId)->GetDefaultDriver();
    EXPECT_TRUE(main.NewProjectFor(modelId, DriverSelection(driver.driverId, driver.protocol, driver.model)));
    return *main.GetCurrentProject();
}

TEST_F(DProjectTest, DriverConfigurationAndDoublesOfEveryDigitSurviveBothFileForms)
{
    constexpr std::uint32_t kTarvik30 = 111;
    ASSERT_TRUE(m_main.NewProjectFor(kTarvik30, DriverSelection("DEMO32", "DEMO", "DEMO")));
    DProject& project = *m_main.GetCurrentProject();
    ConfigStringList settings;
    for (auto [name, value] : {std::pair{"CycleTime", "250"}, {"Simulation", "Random"}, {"NoTrans_Note", "hall 2"}})
        settings.Add(CConfigString(name, value));
    // The settings go to the driver first and the project's part then reads them back from it. The
    // part therefore holds what the driver reports, in the driver's order, and that is the list
    // the round trips are measured against.
    ASSERT_TRUE(settings.ApplyToDriver(project.GetSlotDriver(1)));
    auto* config = project.Get<DDriverConfig>(DProject::kDriverConfig1);
    ASSERT_TRUE(config->ReadFromDriver(project.GetSlotDriver(1)));
    const std::vector<CConfigString> strings = config->GetStrings().Strings();
    // Without this count, a driver that reported nothing would leave an empty list, and the later
    // comparisons would hold for empty against empty.
    ASSERT_EQ(strings.size(), 3u);
    DSetupClock& clock = project.Get<DSetup>(DProject::kSetup)->GetClock();
    // Neither value is exact in binary. The sum 0.1 + 0.2 is the double 0.30000000000000004, which
    // needs 17 significant digits in text; written with 15 it would read back as 0.3, a different
    // double, and the exact comparisons would fail.
    clock.m_startAdjust.SetValue(1.0 / 3.0);
    clock.m_endAdjust.SetValue(0.1 + 0.2);
    // The setup's terminal memory follows its values: sized again, as an edit in its dialog does.
    project.RecalcSize();

    // The strings come back into the configuration and into the driver; the doubles exactly.
    const auto expectKept = [&](DProject& back) {
        // The strings are checked in two places because the loaded project keeps them twice, in
        // its configuration part and in the opened driver. A load that filled the part but did not
        // pass the strings on would fail only at the second check.
        EXPECT_EQ(back.Get<DDriverConfig>(DProject::kDriverConfig1)->GetStrings().Strings(), strings);
        ConfigStringList applied;
        EXPECT_TRUE(applied.ReadFromDriver(back.GetSlotDriver(1)));
        EXPECT_EQ(applied.Strings(), strings);
        const DSetupClock& backClock = back.Get<DSetup>(DProject::kSetup)->GetClock();
        EXPECT_EQ(backClock.m_startAdjust.GetValue(), 1.0 / 3.0);
        EXPECT_EQ(backClock.m_endAdjust.GetValue(), 0.1 + 0.2);
    };

    Archive out;
    out.WriteObject(&project);
    const std::vector<std::uint8_t> bytes = out.GetBytes();
    Archive in(bytes);
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    auto* fromArchive = dynamic_cast<DProject*>(loaded.get());
    ASSERT_NE(fromArchive, nullptr);
    expectKept(*fromArchive);
    Archive again;
    again.WriteObject(fromArchive);
    EXPECT_EQ(again.GetBytes(), bytes);

    const fs::path first = m_folder / "config.tva";
    const fs::path second = m_folder / "config-again.tva";
    project.ExportTextForm(first.string());
    // Four spaces are the indent of entries in a section one level below the project. The search
    // thus confirms that the setting was written inside a nested section and not among the
    // project's own entries.
    EXPECT_NE(ReadFile(first).find("    CycleTime=250\n"), std::string::npos);
    std::unique_ptr<DProject> fromText = Import(first);
    expectKept(*fromText);
    fromText->ExportTextForm(second.string());
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

TEST_F(DProjectTest, ModelChangeBringsColoursIntoTheModelsPalette)
{
    // The colour models are not built yet: the J700 root model (16 colours) stands in for one.
    constexpr std::uint32_t kColourModel = 98;
    // The creator has to be registered under the class name of model 98 before ChangeTerminal asks
    // for that model, and the guard stays in scope until the end of the test.
    ScopedCreator<TerminalCreator> colourModel(TerminalModelClasses(), GetTerminalClassName(kColourModel),
                                               &CreateModel<ZAVJ700_100>);
    DProject& project = NewProject();
    // This pointer, like the reference to the alarm group below, is used again after the model
    // change. ChangeTerminal and PurgeUnsupported therefore have to adjust the existing objects in
    // place and must not replace them.
    DBlock* block = project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(5, true);
    ASSERT_NE(block, nullptr);
    block->GetBgColorField().SetValue(160);
    block->GetFgColorField().SetValue(12);
    auto* groups = project.Get<DAlarmGroupContainer>(DProject::kAlarmGroups);
    // The group may or may not exist in a new project. One added here gets no name from the test
    // and is looked up as "DEFAULT" right after, so a freshly built DAlarmGroup has to carry that
    // name already.
    if (!groups->FindGroupByName("DEFAULT"))
        groups->AddTail(std::make_unique<DAlarmGroup>());
    DAlarmGroup& defaultGroup = *groups->FindGroupByName("DEFAULT");
    defaultGroup.m_colors[0].SetValue(200);
    defaultGroup.m_colors[1].SetValue(DAlarmGroup::kNoColor);

    DriverSelection driver;
    std::uint32_t modelId = 0;
    // Fetches the driver selection of slot 1 so that the model changes while the driver stays the
    // same. The empty selection passed to ChangeTerminal leaves the second slot without one.
    ASSERT_TRUE(project.GetModelAndDriverInfo(modelId, driver, 1));
    ASSERT_TRUE(project.ChangeTerminal(kColourModel, driver, DriverSelection()));
    ASSERT_EQ(project.GetTerminal()->GetMaxColorIndex(), 15);
    // A highest index of 15 allows colours 0 to 15. The 160 and the 200 lie outside and are
    // reduced to 1 and 8, the 12 fits and stays as it is, and kNoColor has to be passed over
    // because it marks the lack of a colour.
    project.PurgeUnsupported(true);

    EXPECT_EQ(block->GetBgColorField().GetValue(), 1u);  // the reduction table's entry for 160
    EXPECT_EQ(block->GetFgColorField().GetValue(), 12u);
    EXPECT_EQ(defaultGroup.m_colors[0].GetValue(), 8u);
    EXPECT_EQ(defaultGroup.m_colors[1].GetValue(), DAlarmGroup::kNoColor);  // no palette index
}

TEST_F(DProjectTest, MemoryCardInTheFirstSlotCountsInProjectMemoryAndGrowthQuestions)
{
    constexpr std::uint32_t kTarvik30 = 92;  // 409600 bytes without a card
    DProject& project = NewProjectOf(m_main, kTarvik30);
    // The terminal works out its memory from the setup each time it is asked: the fields below are
    // changed directly, with no recalculation between a change and the check after it.
    const Terminal& terminal = *project.GetTerminal();
    DSetupExpansionPorts& cards = project.Get<DSetup>(DProject::kSetup)->GetExpansionPorts();
    EXPECT_EQ(terminal.GetProjectMemorySize(), 409600u);

    cards.m_card1Type.SetValue(6);  // "VRC-MEM"
    cards.m_memoryCard.m_use.SetValue(1);  // "MemExp"
    cards.m_memoryCard.m_size.SetValue(2);  // "8MB"
    EXPECT_EQ(terminal.GetProjectMemorySize(), 409600u + 8388608u);
    m_user.Clear();
    // With the card the memory is 409600 + 8388608 = 8798208 bytes, so 1000000 fits and no
    // question is asked. Once the card is set to another use only 409600 remain, and the same
    // figure brings up the question.
    EXPECT_TRUE(ConfirmProjectGrowth(project, 1000000));
    EXPECT_TRUE(m_user.Messages().empty());

    cards.m_memoryCard.m_use.SetValue(2);  // "Backup"
    EXPECT_EQ(terminal.GetProjectMemorySize(), 409600u);
    EXPECT_FALSE(ConfirmProjectGrowth(project, 1000000));  // asked, and No is the default
    EXPECT_EQ(m_user.Messages().size(), 1u);

    // Use and size are again those that counted before, and the memory card's type moves from the
    // first slot to the second. The slot is thus the only thing that can keep the 8388608 bytes
    // out of the sum.
    cards.m_memoryCard.m_use.SetValue(1);
    cards.m_card1Type.SetValue(1);
    cards.m_card2Type.SetValue(6);
    EXPECT_EQ(terminal.GetProjectMemorySize(), 409600u);  // only the first slot counts
}

TEST_F(DProjectTest, PortRulesAskTheProjectsDriverAndExpansionCards)
{
    constexpr std::uint32_t kTarvik30 = 92;  // one expansion slot; a parallel port on the VRC-PI card
    DProject& project = NewProjectOf(m_main, kTarvik30);
    const Terminal& terminal = *project.GetTerminal();
    // The project's driver runs transparent mode beside the controller, on the terminal's RS-232.
    EXPECT_EQ(terminal.GetPortCapabilities(kPortFnTranspMode, 0), 0x001);
    EXPECT_EQ(terminal.GetPortCapabilities(kPortFnTranspMode, kPortRS232), 0x101);

    DSetupExpansionPorts& cards = project.Get<DSetup>(DProject::kSetup)->GetExpansionPorts();
    EXPECT_FALSE(terminal.IsPortUsable(kPortVrcpiParallel));
    // The answer follows the setup field at once, with no call in between. The same card type is
    // then moved to the second slot, where it must not make the port usable.
    cards.m_card1Type.SetValue(8);  // "VRC-PI"
    EXPECT_TRUE(terminal.IsPortUsable(kPortVrcpiParallel));
    cards.m_card1Type.SetValue(1);
    cards.m_card2Type.SetValue(8);
    EXPECT_FALSE(terminal.IsPortUsable(kPortVrcpiParallel));  // the model has no second slot
}

TEST_F(DProjectTest, DriversThatRefuseTheModelsFamilyAreNeitherListedNorChosen)
{
    constexpr std::uint32_t kJ50 = 87;  // TARVIK 5, family "J50 v1.0", for which ACPU32 has no program
    // Gives the ids of the drivers offered for a model, cut from the paths of the scan. With 0 the
    // current project's model decides, if there is one. The same call listed(0) therefore contains
    // ACPU32 before the project is made and lacks it afterwards, so the order of the checks below
    // matters.
    const auto listed = [](int modelId) {
        std::vector<std::string> paths;
        ScanDriverDlls(paths, modelId);
        std::vector<std::string> ids;
        for (const std::string& path : paths)
            ids.push_back(DriverIdOfPath(path));
        return ids;
    };
    const auto contains = [](const std::vector<std::string>& ids, const char* id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    EXPECT_TRUE(contains(listed(0), "ACPU32"));  // no model and no project: no filter
    EXPECT_FALSE(contains(listed(int(kJ50)), "ACPU32"));
    EXPECT_TRUE(contains(listed(int(kJ50)), "DEMO32"));

    // An unopenable driver is replaced by the first one made for the model's family.
    ASSERT_TRUE(m_main.NewProjectFor(kJ50, DriverSelection("NoSuchDriver", "P", "M")));
    DProject& project = *m_main.GetCurrentProject();
    ASSERT_NE(project.GetSlotDriver(1), nullptr);
    EXPECT_EQ(project.GetSlotDriver(1)->GetName(), "DEMO32");
    EXPECT_FALSE(contains(listed(0), "ACPU32"));  // the current project's model filters
}

TEST_F(DProjectTest, LibraryModeNeedsAUserLanguageTheModelsLanguageSetupAndEnable)
{
    constexpr std::uint32_t kTarvik30 = 111;   // with a multi-language setup
    constexpr std::uint32_t kTarvik30V2 = 92;  // without one
    for (std::uint32_t modelId : {kTarvik30, kTarvik30V2}) {
        SCOPED_TRACE(modelId);
        DProject& project = NewProjectOf(m_main, modelId);
        // A user language is the first of the three conditions and is given to both models. What
        // differs between the two passes is only whether the model has a multi-language setup.
        DTextLibraryTable language(true);
        language.SetNumber(DTextLibraryTable::kFirstUserLanguage);
        ASSERT_NE(project.Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(language), nullptr);
        const fs::path path = m_folder / "languages.tva";
        project.ExportTextForm(path.string());

        // The loaded project is asked, not the one that was built, so the mode has to follow from
        // what the file holds. Import has already ended its own guard, hence the new one below.
        std::unique_ptr<DProject> back = Import(path);
        ScopedCurrentProject current(back.get());
        // True for 111 and false for 92, though both files contain a user language. Switching the
        // enable field off then turns the answer for 111 to false as well, which shows that no
        // single condition is enough.
        EXPECT_EQ(back->UsesTextLibrary(), modelId == kTarvik30);
        back->Get<DSetup>(DProject::kSetup)->GetMultiLanguage().m_enable.SetValue(false);
        EXPECT_FALSE(back->UsesTextLibrary());
    }
}

TEST_F(DProjectTest, ReuseIndexCommandTogglesTheCurrentProjectsSetting)
{
    DProject& project = NewProject();
    const bool before = project.IsReUseIndexOn();
    // The command is static and is given no project, so it finds its target through the current
    // one. Comparing with the earlier value keeps the test independent of the default.
    DProject::ToggleReUseIndex();
    EXPECT_EQ(project.IsReUseIndexOn(), !before);
    EXPECT_TRUE(project.IsModified());
}

TEST_F(DProjectTest, ArchiveNamingAnUnknownModelOpensWithTheProfileModelAndSaysSo)
{
    DProject& project = NewProject();
    Archive out;
    out.WriteObject(&project);
    std::vector<std::uint8_t> bytes = out.GetBytes();
    // The model name is stored as a length-prefixed string: rename it in place, same length.
    const std::string name = project.GetTerminal()->GetModelName();
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    // The model name has to be found before the fill: starting at the end iterator would write
    // past the buffer. Because the length stays the same, the string's prefix and the position of
    // what follows remain right.
    ASSERT_NE(at, bytes.end());
    std::fill(at, at + std::ptrdiff_t(name.size()), std::uint8_t('Q'));

    // Drops whatever was recorded while the project was made, so that the first message below
    // belongs to the load. The expected model is that of the original project because both were
    // chosen under the same profile.
    m_user.Clear();
    Archive in(bytes);
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    auto* back = dynamic_cast<DProject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTerminal()->GetModelId(), project.GetTerminal()->GetModelId());
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_NE(m_user.Messages().front().text.find("It is opened with the model " + name + "."), std::string::npos);
}

TEST_F(DProjectTest, UnknownModelInTheFileIsRefusedWithAMessage)
{
    const fs::path path = m_folder / "unknown.tva";
    WriteFile(path, "; header\n\n[Project]\nTerminal=NO_SUCH_MODEL\n");
    // An unknown model is refused through a false result and a message to the user. That differs
    // from a file that is no project at all, for which ImportTextForm throws a FileError.
    Import(path, false);
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Project contains unknown terminal");
}

// A file without a project section is refused with why, once, as is a file that is not there.
TEST_F(DProjectTest, FileWithoutProjectSectionIsRefusedWithWhy)
{
    struct Row
    {
        const char* name;
        std::optional<std::string> text;  // none: no file
        const char* reason;
    };
    // The offset in the binary row counts from 0: "; header" fills bytes 0 to 7, CR and LF are 8
    // and 9, the tab is 10, the A is 11 and the NUL is 12. CR, LF and tab thus do not count as
    // binary data. The NUL is appended separately because a literal converted to a string would
    // end there.
    const Row rows[] = {
        {"another section", "; header\n\n[Setup]\n", "not a project file (no [Project] section)"},
        {"empty", "", "the file is empty"},
        {"binary data", std::string("; header\r\n\tA") + '\0' + "\x01[Project]\n",
         "not a project file (binary data at byte 12)"},
        {"missing", std::nullopt, "file not found (No such file or directory)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = m_folder / "refused.tva";
        // The rows share one path, so the file of the previous row has to go first; otherwise the
        // "missing" row would find the one before it. Removing a file that does not exist is no
        // error.
        fs::remove(path);
        if (row.text)
            WriteFile(path, *row.text);
        auto project = std::make_unique<DProject>();
        ScopedCurrentProject current(project.get());
        ASSERT_TRUE(project->CreateSubObjects(false));
        try {
            project->ImportTextForm(path.string());
            // Reached only if the import returns instead of throwing. Without it, a file that was
            // accepted would run past the catch block and the row would pass.
            ADD_FAILURE() << "read";
        } catch (const FileError& failure) {
            // Reason() is the bare cause, while what() puts the path and a colon before it. A
            // caller that shows what() must therefore not add the path again.
            EXPECT_EQ(failure.Reason(), row.reason);
            EXPECT_EQ(failure.what(), path.string() + ": " + row.reason);
        }
    }
}

TEST_F(DProjectTest, MissingDriverIsReplacedByOneThatSupportsTheModel)
{
    DProject& project = NewProject();
    const fs::path path = m_folder / "driver.tva";
    project.ExportTextForm(path.string());
    std::string text = ReadFile(path);
    const std::string driverLine = "\nPLCDriver=" + project.GetSlotDriver(1)->GetName() + "\n";
    // The line breaks at both ends make the match cover one whole line. If the line were not in
    // the file, find would give npos and replace would throw std::out_of_range, so the test cannot
    // go on with an unedited file.
    text.replace(text.find(driverLine), driverLine.size(), "\nPLCDriver=NoSuchDriver\n");
    WriteFile(path, text);

    m_user.Clear();
    std::unique_ptr<DProject> back = Import(path);
    ASSERT_NE(back->GetSlotDriver(1), nullptr);
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().front().text.rfind("The driver NoSuchDriver -", 0), 0u);
    EXPECT_NE(m_user.Messages().front().text.find("could not be instansiated. Selecting another one."),
              std::string::npos);
}

TEST_F(DProjectTest, DriverInstalledAfterAnOpenIsTakenByTheNextOpen)
{
    DProject& project = NewProject();
    const std::string driverId = project.GetSlotDriver(1)->GetName();
    const fs::path path = m_folder / "installed.tva";
    project.ExportTextForm(path.string());

    // A driver folder holding every shipped driver but the project's own.
    const fs::path drivers = m_folder / "drivers";
    fs::create_directories(drivers);
    // A driver's id is its file name without ".so", so comparing the stem leaves out exactly the
    // project's own driver. The rest are copied because the open needs some other driver to fall
    // back on.
    for (const fs::directory_entry& entry : fs::directory_iterator(HMI_DRIVER_DIR))
        if (entry.path().extension() == ".so" && entry.path().stem() != driverId)
            fs::copy_file(entry.path(), drivers / entry.path().filename());
    Profile::WriteSharedString("HMI Drivers", "Dir", drivers.string());
    Profile::Flush();

    m_user.Clear();
    // The imported project is a temporary and is gone at the end of the statement, so none of
    // these opens can lean on a project left by the one before.
    EXPECT_NE(Import(path)->GetSlotDriver(1)->GetName(), driverId);
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().front().text.rfind("The driver " + driverId + " -", 0), 0u);

    // The failed search above must not be remembered: once the file is in the folder, the next
    // open has to find it without a message. Removing it again below checks the reverse, that an
    // earlier success is not remembered either.
    fs::copy_file(fs::path(HMI_DRIVER_DIR) / (driverId + ".so"), drivers / (driverId + ".so"));
    m_user.Clear();
    EXPECT_EQ(Import(path)->GetSlotDriver(1)->GetName(), driverId);
    EXPECT_TRUE(m_user.Messages().empty());

    fs::remove(drivers / (driverId + ".so"));
    EXPECT_NE(Import(path)->GetSlotDriver(1)->GetName(), driverId);
}

// A part that fails while the project is being written, as a full disk or a bug would.
class DFailingLoggers : public DContainer
{
public:
    // Reporting the logger container's type lets this class take that part's place in a project.
    // The export then reaches it in the ordinary course of writing, after the file has been begun.
    std::uint32_t GetType() const override { return kTypeLoggerContainer; }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DFailingLoggers>(); }
    bool WriteText(TextFormFile& file) override
    {
        throw FileError(file.Path(), FileError::Cause::DiskFull);
    }
};

TEST_F(DProjectTest, FailedSaveLeavesTheOldFileIntact)
{
    const fs::path path = m_folder / "keep.tva";
    WriteFile(path, "the old project\n");
    // Has to be registered before NewProject, since the project's parts are created there.
    // Registered later, the project would hold an ordinary logger part and the export would
    // succeed.
    ScopedTypeCreator failing(kTypeLoggerContainer, &DFailingLoggers::Create);
    DProject& project = NewProject();
    EXPECT_THROW(project.ExportTextForm(path.string()), FileError);
    EXPECT_EQ(ReadFile(path), "the old project\n");
    // The folder must hold keep.tva and nothing else, so an export that fails midway also has to
    // clear away any file it wrote to on the side.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(DProjectTest, DecliningTheVersionQuestionWritesNothing)
{
    DProject& project = NewProject();
    project.m_productVersion.SetText("0.9");
    const fs::path path = m_folder / "old.tva";
    // The answer is queued before the export, because the question comes up in the middle of that
    // call. It is raised by the version 0.9 set above, and declining is an ordinary result and not
    // an exception.
    m_user.QueueAnswer(MessageResult::No);
    EXPECT_EQ(project.ExportTextForm(path.string()), DProject::ExportResult::Declined);
    EXPECT_FALSE(fs::exists(path));
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text.rfind("File was created with 0.9.\nFile will be saved as a ", 0), 0u);
}

TEST_F(DProjectTest, AccessorsAnswerForTheCurrentProject)
{
    EXPECT_EQ(GetControllerDriver(1), nullptr);
    DProject& project = NewProject();
    EXPECT_EQ(GetProjectServices(), &project);
    EXPECT_EQ(GetControllerDriver(1), project.GetSlotDriver(1));
    EXPECT_EQ(GetControllerDriver(2), nullptr);
    // Controller 2 has no driver of its own in a new project. While the project is receiving, the
    // query for controller 2 is answered with the driver of slot 1, and the flag is cleared again
    // so that the state does not linger.
    project.SetReceiving(true);
    EXPECT_EQ(GetControllerDriver(2), project.GetSlotDriver(1));
    project.SetReceiving(false);
    EXPECT_EQ(GetDefaultController(), 1u);
}

TEST_F(DProjectTest, LegacySettingsCarryTheNoProtocolSignalAndThePortsBothWays)
{
    DProject& project = NewProject();
    DSetup& setup = *project.Get<DSetup>(DProject::kSetup);
    setup.GetSystemSignals().m_commands.SetText("AB NP12 CD");
    // With true, the number is taken from the NP entry among the commands: "AB NP12 CD" gives
    // "12". With false the value travels the other way into the commands, where it must notice the
    // NP12 already present and leave AB and CD in place.
    project.SyncLegacySettings(true);
    EXPECT_EQ(setup.GetNoProt().m_noProtOn.GetText(), "12");
    project.SyncLegacySettings(false);
    EXPECT_EQ(setup.GetSystemSignals().m_commands.GetText(), "AB NP12 CD");  // not appended twice

    // The controller port on no port keeps its serial values and station.
    setup.GetPLCPort().m_baudrate.SetValue(19200);
    setup.GetPLCPort().m_station.SetValue(7);
    // Role 3 governs the controller port here. Value 1 is no port and arrives as m_port 1, with
    // 19200 baud and station 7 untouched; value 2 is RS-232 and arrives as 2, and the baud rate
    // becomes the 38400 set in the RS-232 configuration.
    setup.GetPortSel().m_roles[3].SetValue(1);
    project.SyncLegacySettings(false);
    EXPECT_EQ(setup.GetPLCPort().m_port.GetValue(), 1u);
    EXPECT_EQ(setup.GetPLCPort().m_baudrate.GetValue(), 19200u);
    EXPECT_EQ(setup.GetPLCPort().m_station.GetValue(), 7u);

    // On RS-232 the port takes the RS-232 configuration's values.
    setup.GetRS232Config().m_baudrate.SetValue(38400);
    setup.GetPortSel().m_roles[3].SetValue(2);
    project.SyncLegacySettings(false);
    EXPECT_EQ(setup.GetPLCPort().m_port.GetValue(), 2u);
    EXPECT_EQ(setup.GetPLCPort().m_baudrate.GetValue(), 38400u);
}

// Carried to the drivers (as after an upload of an older-style project), the name fields attach
// the name sources of controllers 1 and 2 again.
TEST_F(DProjectTest, LegacySettingsToTheDriversReconnectTheNameSourcesByName)
{
    DProject& project = NewProject();
    // The literal is split because a hex escape takes in as many hex digits as follow it: written
    // in one piece, the d would become part of the escape. The same goes for the f in the next
    // name.
    project.m_ioNaming.SetText("Halle S\xFC" "d");
    project.m_ioNaming2.SetText("Pr\xFC" "fstand");
    // Setting the name fields connects nothing by itself; the sync below does that. The naming
    // object of slot 2 is there although a new project has no driver for controller 2.
    ASSERT_EQ(project.GetSlotNaming(1)->GetNameServerConfig(), "");
    project.SyncLegacySettings(true);
    EXPECT_EQ(project.GetSlotNaming(1)->GetNameServerConfig(), "Halle S\xFC" "d");
    EXPECT_EQ(project.GetSlotNaming(2)->GetNameServerConfig(), "Pr\xFC" "fstand");
}

TEST_F(DProjectTest, PartAccessorsAnswerNullWithoutAProject)
{
    EXPECT_EQ(GetProjectSetup(), nullptr);
    EXPECT_EQ(GetSetupClock(), nullptr);
    EXPECT_EQ(GetBlockContainer(), nullptr);
    EXPECT_EQ(GetDriverConfig(1), nullptr);
    EXPECT_EQ(GetDisplayPixelWidth(), 1);

    DProject& project = NewProject();
    ASSERT_NE(GetProjectSetup(), nullptr);
    EXPECT_EQ(GetSetupClock(), &GetProjectSetup()->GetClock());
    EXPECT_EQ(static_cast<DBase*>(GetBlockContainer()), project.GetPart(DProject::kBlockList));
    // A configuration is looked up by its driver index and not by its position: 8 exists and
    // reports index 8, while the lower 3 gives null. Callers have to check the result even for
    // small indexes.
    ASSERT_NE(GetDriverConfig(8), nullptr);
    EXPECT_EQ(GetDriverConfig(8)->m_driverIndex.GetValue(), 8);
    EXPECT_EQ(GetDriverConfig(3), nullptr);
    EXPECT_EQ(GetDisplayPixelWidth(), project.GetTerminal()->GetDisplay()->GetPixelWidth());
}

// Sections the reader cannot build, each added to a file the program saved with the blank line
// that goes before every nested section: the open names their kind and the save writes them back
// byte for byte.
TEST_F(DProjectTest, SectionsTheReaderCannotBuildComeBackByteForByte)
{
    // The position found is the empty line's own line break. A section inserted there brings its
    // own leading empty line, and the old one stays in front of the section that follows, so the
    // spacing remains what the program itself writes.
    const std::string saved = SavedGraphicProject();
    // The blank line before the section on line, and the one after the fields of that section.
    const auto before = [&saved](const std::string& line) { return saved.find("\n" + line + "\n"); };
    const auto inside = [&saved](const std::string& line) { return saved.find("\n\n", saved.find(line)) + 1; };
    struct Row
    {
        const char* name;
        std::size_t at;
        std::string section;
        const char* kind;
    };
    const Row rows[] = {
        {"a name no kind has, in the project", before("    [[AlarmContainer]]"),
         "\n    [[NetServiceFuture]]\n    Port=80\n\n        [[[NetConn]]]\n        Peer=1\n", "NetServiceFuture"},
        {"a kind the project holds no part of", before("    [[AlarmContainer]]"), "\n    [[Alarm]]\n    Text=stray\n",
         "Alarm"},
        {"a kind without a class, in a block", before("            [[[[KeyContainer]]]]"),
         "\n            [[[[NetServicePOP]]]]\n            Left=1\n\n                [[[[[SizeFunc]]]]]\n", "NetServicePOP"},
        {"a kind the alarm list does not take", before("        [[[Alarm]]]"), "\n        [[[LED]]]\n        No=9\n",
         "LED"},
        {"a section inside an object that reads none", inside("        [[[LED]]]"),
         "\n            [[[[LEDFuture]]]]\n            Blink=1\n", "LEDFuture"},
        {"a kind the setup has no part for", before("        [[[SetupClock]]]"),
         "\n        [[[SetupFuture]]]\n        Mode=2\n", "SetupFuture"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_LT(row.at, saved.size());
        // The positions in the rows were measured in the saved text, so each row starts from a
        // fresh copy. Adding to the text of the previous row would shift them.
        std::string text = saved;
        text.insert(row.at, row.section);
        const fs::path path = m_folder / "kept.tva";
        const fs::path again = m_folder / "again.tva";
        WriteFile(path, text);
        TextFormLoadReport report;
        std::unique_ptr<DProject> back = Import(path, true, &report);
        // Only the outermost unknown section is named: NetConn inside NetServiceFuture and
        // SizeFunc inside NetServicePOP are kept along with it but not listed. A section that is
        // kept does not count as dropped data.
        EXPECT_EQ(report.keptKinds, std::vector<std::string>{row.kind});
        EXPECT_FALSE(report.DroppedData());
        EXPECT_EQ(back->Get<DAlarmContainer>(DProject::kAlarms)->GetCount(), 1u);
        back->ExportTextForm(again.string());
        // Compared inside EXPECT_TRUE so that a failure prints just the file that was written, and
        // not both long texts.
        EXPECT_TRUE(ReadFile(again) == text) << ReadFile(again);
    }
}

// What cannot be read is left out, and the report says what and on which line; the rest of the
// project is read as it stands.
TEST_F(DProjectTest, LoadsThatLeaveOutPartsSaySoWithTheLine)
{
    const std::string saved = SavedGraphicProject();
    const auto lineOf = [](const std::string& text, std::size_t at) {
        return std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
    };
    struct Row
    {
        const char* name;
        std::function<std::string()> text;
        TextFormLoadReport::Skip reason;
        std::function<std::size_t(const std::string&)> line;
    };
    const std::string damaged = "\n        [[[Alarm\n        Text=cut\n";
    // Points at the line break of the empty line before the alarm. The damaged text goes in at
    // alarm + 1 and opens with a line break of its own, so its unclosed section line starts at
    // alarm + 2, the position used for the expected line.
    const std::size_t alarm = saved.find("\n        [[[Alarm]]]\n");
    const Row rows[] = {
        {"a damaged section line", [&] { return std::string(saved).insert(alarm + 1, damaged); },
         TextFormLoadReport::Skip::DamagedName, [&](const std::string& text) { return lineOf(text, alarm + 2); }},
        {"a section outside the project", [&] { return saved + "[Stray]\nA=1\n"; },
         TextFormLoadReport::Skip::WrongLevel, [&](const std::string&) { return lineOf(saved, saved.size()); }},
        {"a file that ends inside a section", [&] { return saved.substr(0, saved.size() - 3); },
         TextFormLoadReport::Skip::EndsInsideSection,
         [&](const std::string& text) { return lineOf(text, text.size()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = row.text();
        const fs::path path = m_folder / "lossy.tva";
        WriteFile(path, text);
        TextFormLoadReport report;
        std::unique_ptr<DProject> back = Import(path, true, &report);
        EXPECT_TRUE(report.DroppedData());
        // One entry is expected for each fault, so what stands under a bad section line, such as
        // Text=cut or A=1, is not reported separately. The real alarm after the damaged one still
        // has to be read, with its own text and not "cut".
        ASSERT_EQ(report.skipped.size(), 1u);
        EXPECT_EQ(report.skipped[0].reason, row.reason);
        EXPECT_EQ(report.skipped[0].line, row.line(text));
        EXPECT_NE(report.Describe().find(std::to_string(row.line(text)) + ": "), std::string::npos);
        ASSERT_EQ(back->Get<DAlarmContainer>(DProject::kAlarms)->GetCount(), 1u);
        EXPECT_EQ(static_cast<const DAlarm&>(*back->Get<DAlarmContainer>(DProject::kAlarms)->Children().front())
                      .m_text.GetText(),
                  "Pump overheated");
        EXPECT_NE(back->Get<DLEDContainer>(DProject::kLeds)->FindLED(3), nullptr);
    }
}

// The open reads every alarm, so that the report names what the file gets wrong in one, on a model
// without alarms too, which keeps none; alarms added after the open stay on either model.
TEST_F(DProjectTest, AlarmsAreReadForTheReportAndKeptWhereTheModelHasAlarms)
{
    // Copied as a string before SavedGraphicProject makes another project current. The assertion
    // below confirms that this first model really has no alarms, which the second row relies on.
    const std::string modelWithoutAlarms = NewProject().GetTerminal()->GetModelName();
    ASSERT_EQ(m_main.GetCurrentProject()->GetTerminal()->GetAdapter(AdapterKind::Alarm), nullptr);
    std::string saved = SavedGraphicProject();
    const std::string header = "\n        [[[Alarm]]]\n";
    const std::size_t body = saved.find(header) + header.size();
    // Catches a failed search: npos is the largest value of its type, so adding the header's
    // length wraps round to one less than that length, and the comparison fails.
    ASSERT_GT(body, header.size());
    saved.insert(body, "        TagID=many\n");
    const std::size_t badLine = std::size_t(std::count(saved.begin(), saved.begin() + std::ptrdiff_t(body), '\n')) + 1;
    // The 10 is the length of "\nTerminal=", so the position is the first character of the model
    // name. Replacing the name up to the line end changes the length of the text but not its line
    // breaks, and badLine holds for both versions.
    const std::size_t model = saved.find("\nTerminal=") + 10;
    std::string withoutAlarms = saved;
    withoutAlarms.replace(model, saved.find('\n', model) - model, modelWithoutAlarms);

    struct Row
    {
        const char* name;
        const std::string& text;
        std::size_t alarms;
    };
    const Row rows[] = {{"a model with alarms", saved, 1}, {"a model without alarms", withoutAlarms, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = m_folder / "alarms.tva";
        WriteFile(path, row.text);
        TextFormLoadReport report;
        std::unique_ptr<DProject> project = Import(path, true, &report);
        // Searched for by line instead of taken from the front, because the load may report other
        // changes before this one. The number field TagID was given the word "many", which is
        // reported as a replaced value even where the alarm itself is not kept.
        const auto bad = std::find_if(report.changed.begin(), report.changed.end(),
                                      [&](const auto& change) { return change.line == badLine; });
        ASSERT_NE(bad, report.changed.end()) << report.Describe();
        EXPECT_EQ(bad->reason, TextFormLoadReport::Change::ValueReplaced);
        auto* alarms = project->Get<DAlarmContainer>(DProject::kAlarms);
        EXPECT_EQ(alarms->GetCount(), row.alarms);
        ScopedCurrentProject current(project.get());
        alarms->AddTail(std::make_unique<DAlarm>());
        EXPECT_EQ(alarms->GetCount(), row.alarms + 1);
    }
}

TEST_F(DProjectTest, AFileNestedDeeperThanAnyProjectIsRefusedWithItsLine)
{
    // 1.6 MB of dynamics sections, each inside the one before.
    std::string text = "; header\n\n[Project]\nTerminal=TARVIK30_400\n";
    for (int i = 0; i < 100000; ++i)
        text += "[FuncContainer]\n";
    const fs::path path = m_folder / "deep.tva";
    WriteFile(path, text);
    auto project = std::make_unique<DProject>();
    ScopedCurrentProject current(project.get());
    project->CreateSubObjects(false);
    try {
        project->ImportTextForm(path.string());
        // Reached only if the import returns. The reader has to stop at a depth limit of its own
        // and throw: descending one call per section through 100000 levels could use up the stack,
        // which no catch block can handle.
        FAIL() << "read without error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("nested too deeply at line "), std::string::npos) << error.what();
    }
}

// The hostile files of the data folder: for each, what the open says it read otherwise than the
// file has it, by line, and whether a save over the file must ask first. None of them crashes.
TEST_F(DProjectTest, HostileFilesSayWhatTheReaderChangedLineByLine)
{
    using Change = TextFormLoadReport::Change;
    struct Row
    {
        const char* file;
        std::vector<std::pair<Change, std::size_t>> changes;  // the first ones, in file order
        std::vector<std::string> keptKeys;
        bool asks;
    };
    const Row rows[] = {
        {"coordinates.tva",
         {{Change::NotSaved, 17}, {Change::ValueReplaced, 23}, {Change::NotSaved, 24}, {Change::NotSaved, 25},
          {Change::NotSaved, 26}},
         {},
         true},
        {"numbers.tva",
         {{Change::ValueReplaced, 18}, {Change::ValueReplaced, 21}, {Change::NotSaved, 25},
          {Change::ValueReplaced, 26}},
         {},
         true},
        {"repeated.tva",
         {{Change::NotSaved, 17}, {Change::RepeatedKey, 19}, {Change::NotSaved, 26}, {Change::RepeatedSection, 28}},
         {},
         true},
        {"terminal.tva",
         {{Change::NotSaved, 12}, {Change::NotSaved, 13}, {Change::NotSaved, 14}, {Change::NotSaved, 16}},
         {},
         true},
        {"unknown-keys.tva", {}, {"Owner", "Glow", "Future", "Blink"}, false},
        // A key of 79 characters in three objects: named once, cut short as the report shows keys.
        {"long-key.tva", {}, {"AnnotationOfTheCommissioningEngineerForTheRetrofitOfTheHallB... (79 bytes)"}, false},
        // A NUL in a key: the line is told and left out, the other unknown keys are kept.
        {"nul-key.tva", {{Change::NulInKey, 15}}, {"Glow", "Future", "Blink"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        TextFormLoadReport report;
        std::unique_ptr<DProject> project = Import(fs::path(HMI_TEST_DATA_DIR) / "hostile" / row.file, true, &report);
        // A save must ask first only where the load changed something. Unknown keys that are kept
        // do not count, which is why unknown-keys.tva and long-key.tva expect false although they
        // list keys.
        EXPECT_EQ(report.SaveChangesFile(), row.asks) << report.Describe();
        EXPECT_FALSE(report.DroppedData());
        // The rows give only the first changes, so the report may hold more, but not fewer, since
        // the loop below indexes by row. For files where nothing is asked, the list has to be
        // empty.
        ASSERT_GE(report.changed.size(), row.changes.size()) << report.Describe();
        if (!row.asks) {
            EXPECT_TRUE(report.changed.empty()) << report.Describe();
        }
        for (std::size_t i = 0; i < row.changes.size(); ++i) {
            EXPECT_EQ(report.changed[i].reason, row.changes[i].first) << i;
            EXPECT_EQ(report.changed[i].line, row.changes[i].second) << i;
        }
        EXPECT_EQ(report.keptKeys, row.keptKeys);
        EXPECT_TRUE(report.keptKinds.empty()) << report.Describe();  // nothing here is saved as it stands
        const std::string described = report.Describe();
        std::size_t previous = 0;  // where the line before it was described: the report is in file order
        for (const auto& [reason, line] : row.changes) {
            // The line break and the four spaces tie the number to the start of an entry, so a
            // search for 7 would not stop at 17. Each search begins at the top and two changes may
            // share a line, which is why equal positions are allowed in the order check.
            const std::size_t at = described.find("\n    " + std::to_string(line) + ": ");
            ASSERT_NE(at, std::string::npos) << line;
            EXPECT_GE(at, previous) << line << "\n" << described;
            previous = at;
        }
    }
    // A file of a model this program does not know is not read at all.
    TextFormLoadReport report;
    // Stands outside the table because this file is refused instead of being read with changes:
    // Import is told to expect false, and the reason arrives as a message to the user.
    Import(fs::path(HMI_TEST_DATA_DIR) / "hostile" / "unreadable.tva", false, &report);
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Project contains unknown terminal");
}

// Entries no field of a known section has come back byte for byte, and the open names them.
TEST_F(DProjectTest, EntriesOfKnownSectionsNoFieldHasComeBackByteForByte)
{
    std::string text = SavedGraphicProject();
    for (const auto& [after, entry] : {std::pair<std::string, std::string>{"\nTerminal=", "Vendor=ACME\n"},
                                       {"\n        [[[LED]]]\n", "        Shadow=2\n"},
                                       {"\n        No=3\n", "        Colour=amber\n"}}) {
        // The match begins with the line break before the wanted line, so the search for that
        // line's end starts one character later. The entry goes in directly after that line, and
        // since each search runs on the text as edited so far, earlier insertions do no harm.
        const std::size_t at = text.find(after);
        ASSERT_NE(at, std::string::npos) << after;
        text.insert(text.find('\n', at + 1) + 1, entry);
    }
    const fs::path path = m_folder / "unknown.tva";
    const fs::path again = m_folder / "unknown-again.tva";
    WriteFile(path, text);
    TextFormLoadReport report;
    std::unique_ptr<DProject> back = Import(path, true, &report);
    // The keys are listed in file order, from the project down to the LED. Each has to be written
    // back at its old place among the known fields, or the byte comparison at the end would fail.
    EXPECT_EQ(report.keptKeys, (std::vector<std::string>{"Vendor", "Shadow", "Colour"}));
    EXPECT_FALSE(report.SaveChangesFile()) << report.Describe();
    back->ExportTextForm(again.string());
    EXPECT_TRUE(ReadFile(again) == text) << ReadFile(again);
}

// A block whose number a block before it has is told by the line of its number and kept as its
// section stands: the list holds the first, and the save writes the file back byte for byte.
TEST_F(DProjectTest, ABlockNumberGivenAgainIsToldAndItsBlockKeptAsItStands)
{
    std::string text = SavedGraphicProject();
    const std::size_t number = text.find("\n        No=12\n");
    ASSERT_NE(number, std::string::npos);
    // Steps back to the empty line before the block's section. The end is the nearer of the next
    // section on the same level and the next one a level up, in case the block is the last in its
    // list; the block's own deeper sections are indented further and match neither.
    const std::size_t start = text.rfind("\n\n        [[[", number) + 1;
    const std::size_t end = std::min(text.find("\n\n        [[[", number), text.find("\n\n    [[", number)) + 1;
    std::string again = text.substr(start, end - start);
    // The copy gets a different start to its name, so the test can tell which of the two blocks
    // numbered 12 the list holds. It is inserted after the original, which therefore has to win.
    again.replace(again.find("Name="), 5, "Name=Zweite \xc4nderung ");
    text.insert(end, again);
    // The line breaks before the insertion point, plus those inside the copy up to its number,
    // plus one: the report has to point at the second No=12 and not at the first.
    const std::size_t line = std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(end), '\n')) +
                             std::size_t(std::count(again.begin(), again.begin() + std::ptrdiff_t(again.find("No=12")), '\n')) + 1;
    const fs::path path = m_folder / "twice.tva";
    const fs::path saved = m_folder / "twice-saved.tva";
    WriteFile(path, text);

    TextFormLoadReport report;
    std::unique_ptr<DProject> project = Import(path, true, &report);
    ASSERT_EQ(report.changedCount, 1u) << report.Describe();
    EXPECT_EQ(report.changed[0].reason, TextFormLoadReport::Change::RepeatedBlockNumber);
    EXPECT_EQ(report.changed[0].line, line);
    EXPECT_EQ(report.changed[0].text, "No=12");
    const auto& blocks = project->Get<DBlockContainer>(DProject::kBlockList)->Children();
    EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(),
                            [](const auto& block) { return static_cast<const DBlock&>(*block).GetNumber() == 12; }),
              1);
    // The block found must be the first one, whose name does not contain the added word. The
    // second block is absent from the list yet must still be written, since the saved file has to
    // match the text with both.
    EXPECT_EQ(project->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12)->GetNameField().GetText().find("Zweite"),
              std::string::npos);
    project->ExportTextForm(saved.string());
    EXPECT_TRUE(ReadFile(saved) == text) << FirstDifference(text, ReadFile(saved));
}

// Port roles a file puts on one port they may not share are moved apart on the open, which says
// so by the line; the saved file reads back as it stands.
TEST_F(DProjectTest, PortRolesInConflictAreMovedApartOnTheOpenAndTold)
{
    std::string text = ReadFile(fs::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva");
    const std::size_t section = text.find("[[[PortSel]]]");
    ASSERT_NE(section, std::string::npos);
    const std::string_view printerNone = "PrinterPort=None\n";
    // Searched from the port section onwards, so that an equal entry earlier in the file is not
    // the one that gets changed.
    const std::size_t printer = text.find(printerNone, section);
    ASSERT_NE(printer, std::string::npos);
    text.replace(printer, printerNone.size(), "PrinterPort=RS422\n");  // the port controller 1 has
    // Only the text before the entry is counted, so the replacement, one character longer, does
    // not affect the result.
    const std::size_t printerLine = std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(printer), '\n')) + 1;
    const fs::path path = m_folder / "conflict.tva";
    const fs::path again = m_folder / "conflict-again.tva";
    WriteFile(path, text);

    TextFormLoadReport report;
    std::unique_ptr<DProject> project = Import(path, true, &report);
    ScopedCurrentProject current(project.get());
    const DPortSel& ports = project->Get<DSetup>(DProject::kSetup)->GetPortSel();
    // Controller 1 keeps the port it had and the printer is the one moved. The test does not fix
    // the printer's new port, only that it is not RS422 and is free of conflict, so the choice
    // among the remaining ports can change.
    EXPECT_EQ(ports.GetRolePort(DPortSel::kRoleController1), DPortSel::kPortRS422);
    EXPECT_NE(ports.GetRolePort(DPortSel::kRolePrinter), DPortSel::kPortRS422);
    EXPECT_FALSE(ports.IsInConflict(*ports.GetFieldByRole(DPortSel::kRolePrinter)));
    ASSERT_FALSE(report.changed.empty()) << report.Describe();
    EXPECT_EQ(report.changed[0].line, printerLine) << report.Describe();

    // Saved over the file with the conflict and opened again. The second load must have nothing
    // left to change, which shows that the ports chosen at the first open are themselves allowed,
    // and a further save must give the same bytes.
    ASSERT_EQ(project->ExportTextForm(path.string()), DProject::ExportResult::Saved);
    TextFormLoadReport second;
    std::unique_ptr<DProject> back = Import(path, true, &second);
    EXPECT_FALSE(second.ChangedData()) << second.Describe();
    ASSERT_EQ(back->ExportTextForm(again.string()), DProject::ExportResult::Saved);
    EXPECT_EQ(ReadFile(again), ReadFile(path));
}

// Opening and saving is no edit: a project with symbols, last changed on another day, comes back
// with every time stamp as it was, and the open has nothing to say.
TEST_F(DProjectTest, OpeningAndSavingStampsNoModificationTime)
{
    constexpr std::uint32_t kTarvik30 = 111;
    DriverSelectionTexts driver = CreateTerminal(kTarvik30)->GetDefaultDriver();
    ASSERT_TRUE(m_main.NewProjectFor(kTarvik30, DriverSelection(driver.driverId, driver.protocol, driver.model)));
    DProject& project = *m_main.GetCurrentProject();
    auto* symbols = project.Get<DSymbolContainer>(DProject::kSymbols);
    std::unique_ptr<DSymbol> symbol = symbols->CreateSymbol();
    symbol->m_name.SetText("PUMP");
    // CreateSymbol only hands the symbol to the caller; it belongs to the project once AddTail has
    // taken it. The name is set before that, because the local pointer is empty afterwards.
    symbols->AddTail(std::move(symbol));
    const fs::path path = m_folder / "dated.tva";
    project.ExportTextForm(path.string());
    std::string text = ReadFile(path);
    for (const char* key : {"CreateTime=", "ModTime="})
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            // Replaces the value from behind the key up to the line end, wherever the key occurs.
            // The next search starts one past the current key, so a change in the value's length
            // cannot make the loop miss or repeat an entry.
            const std::size_t value = at + std::strlen(key);
            text.replace(value, text.find('\n', value) - value, "20200101");
        }
    WriteFile(path, text);
    TextFormLoadReport report;
    std::unique_ptr<DProject> back = Import(path, true, &report);
    // With the stamps set to a fixed past day, a time written during the load or the save would
    // differ from the file. The load must also report nothing and leave the project unmodified, so
    // that merely opening it gives no cause to save.
    EXPECT_TRUE(report.Empty()) << report.Describe();
    EXPECT_FALSE(back->IsModified());
    back->ExportTextForm(path.string());
    EXPECT_TRUE(ReadFile(path) == text) << ReadFile(path);
}

} // namespace
