/*
 * Tests that take a project through changes of its terminal model and check what is removed,
 * reset, kept or rolled back. The fixture builds a graphic project with block 12 and LEDs 1 to 16;
 * the tests then call ChangeTerminal, ChangeModel or the query pass PurgeUnsupported(false) and
 * compare the project with its earlier state. A query about a different model needs the current
 * and previous terminals set through scoped guards first, while ChangeModel is called without
 * them. Where nothing may change, the exported text and the addresses of the terminal and driver
 * objects are the evidence.
 */
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DLEDContainer.h"
#include "model/DSetup.h"
#include "model/DSetupClock.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ700_100.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kGraphicModel = 130;   // TARVIK 60 V4.20, with the internal third controller
constexpr std::uint32_t kTextLineModel = 110;  // TARVIK 20 V4.00, a character display

// The terminal exists just for this one query and is destroyed at the end of the statement, so its
// answer is held in a local before the selection is built. The id must be one that CreateTerminal
// can build.
DriverSelection DefaultDriverOf(std::uint32_t modelId)
{
    DriverSelectionTexts driver = CreateTerminal(modelId)->GetDefaultDriver();
    return DriverSelection(driver.driverId, driver.protocol, driver.model);
}

class ModelChangeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kGraphicModel, DefaultDriverOf(kGraphicModel)));
        m_project = m_main.GetCurrentProject();
        // The tests look for block 12 after a change: it must be gone on the text-line model and
        // still there after a cancelled change.
        ASSERT_NE(m_project->Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(12, true), nullptr);
        auto* leds = m_project->Get<DLEDContainer>(DProject::kLeds);
        // Sixteen LEDs are more than the text-line model offers, so at least one of them has to go
        // in that change.
        for (std::uint32_t n = 1; n <= 16; ++n)
            leds->AddLED(n);
    }

    // Exports the project to a file and returns its bytes, so that two calls can be compared for
    // equality. The stream is closed before the file is removed, because some platforms refuse to
    // delete an open file.
    std::string TextForm()
    {
        const fs::path path = TestSettingsDir() / "model-change.tva";
        m_project->ExportTextForm(path.string());
        std::ifstream in(path, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        in.close();
        fs::remove(path);
        return text;
    }

    // Declared first, so it is constructed before m_main and destroyed after it. m_project is a
    // plain pointer that SetUp fills from m_main.
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

// Controller 1's clock that controller 1's driver cannot give becomes the terminal's clock when the
// project's model or drivers are set again; a driver with the clock function keeps the controller's
// clock, and the terminal's clock stays on either driver.
TEST_F(ModelChangeTest, TheClockSetupFollowsController1sDriver)
{
    DProject& project = *m_project;
    // The reference is used across the ChangeTerminal calls below, so the test relies on the setup
    // object staying in place while the terminal is replaced.
    DSetupClock::UseTermClockField& use = project.Get<DSetup>(DProject::kSetup)->GetClock().m_useTermClock;
    ScopedCurrentProject current(&project);
    ASSERT_TRUE(use.IsAvailable());
    use.SetValue(1);
    // The model stays the same, which leaves the driver as the deciding factor: the stored 1 must
    // come through.
    ASSERT_TRUE(project.ChangeTerminal(kGraphicModel, DefaultDriverOf(kGraphicModel), DriverSelection()));
    EXPECT_EQ(use.GetValue(), 1u);  // the default driver gives the clock

    // A driver without the clock function (the test plug-in offers none).
    project.SetControllerDriver(std::make_unique<DriverDll>(HMI_TEST_PLUGIN_DIR "/TestNodes.so"), true, 1);
    // Secures the premise of the loop below: the driver now in slot 1 answers 0 for function 4.
    ASSERT_EQ(project.GetSlotDriver(1)->IsFunctionSupported(4), 0);
    std::uint32_t model = 0;
    DriverSelection slot1;
    // Reads the selection back from slot 1, so that ChangeTerminal is handed the driver just set
    // and not the model's default one.
    ASSERT_TRUE(project.GetModelAndDriverInfo(model, slot1, 1));
    // A stored 1 must fall to 0, and a stored 0 must stay 0 and not be toggled.
    for (const std::uint32_t stored : {1u, 0u}) {
        use.SetValue(stored);
        ASSERT_TRUE(project.ChangeTerminal(kGraphicModel, slot1, DriverSelection()));
        EXPECT_EQ(use.GetValue(), 0u) << stored;
    }
}

TEST_F(ModelChangeTest, AGraphicProjectMovedToATextLineModelLosesWhatTheModelLacks)
{
    DProject& project = *m_project;
    {
        // The query pass with the text-line model current and the graphic one previous: it answers
        // that blocks would go, and changes and shows nothing.
        const std::string before = TextForm();
        // Both terminals are declared before the guards that refer to them, so the guards are
        // undone while the terminals still exist.
        std::unique_ptr<Terminal> previous = CreateTerminal(kGraphicModel);
        std::unique_ptr<Terminal> textLine = CreateTerminal(kTextLineModel);
        ScopedPreviousTerminal previousModel(previous.get());
        ScopedCurrentTerminal currentModel(textLine.get());
        m_user.Clear();
        EXPECT_TRUE(project.PurgeUnsupported(false));
        EXPECT_TRUE(m_user.ProgressWindows().empty());
        EXPECT_TRUE(m_user.Messages().empty());
        // The text to compare with was taken with the project's own terminal current, so that
        // terminal is put back before the second export.
        ScopedCurrentTerminal back(project.GetTerminal());
        EXPECT_EQ(TextForm(), before);
    }

    const bool had8 = project.GetSlotDriver(8) != nullptr;
    ASSERT_EQ(project.ChangeModel(kTextLineModel, DefaultDriverOf(kTextLineModel), DriverSelection()),
              DProject::ModelChange::Changed);
    const Terminal& now = *project.GetTerminal();
    EXPECT_EQ(now.GetModelId(), kTextLineModel);
    // The previous terminal serves the change itself; once that is done, none may remain set.
    EXPECT_EQ(GetPreviousTerminal(), nullptr);
    EXPECT_EQ(project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12), nullptr);
    // A model without LEDs returns null here and counts as 0. With a count of 4, LED 5 must be
    // gone and LED 4 still there; with 0, LED 1 must be gone and the check of the last LED is
    // skipped.
    const int ledCount = now.GetLeds() ? now.GetLeds()->GetCount() : 0;
    ASSERT_LT(ledCount, 16);
    auto* leds = project.Get<DLEDContainer>(DProject::kLeds);
    EXPECT_EQ(leds->FindLED(std::uint32_t(ledCount) + 1), nullptr);
    if (ledCount > 0) {
        EXPECT_NE(leds->FindLED(std::uint32_t(ledCount)), nullptr);
    }
    EXPECT_EQ(project.GetSlotDriver(8) != nullptr, now.SupportsThirdController());
    // Without this difference the slot 8 checks would pass even if the change never touched the
    // slot.
    EXPECT_NE(now.SupportsThirdController(), had8) << "the two models should differ in slot 8";

    // And back: slot 8 follows the model again.
    ASSERT_EQ(project.ChangeModel(kGraphicModel, DefaultDriverOf(kGraphicModel), DriverSelection()),
              DProject::ModelChange::Changed);
    EXPECT_EQ(project.GetSlotDriver(8) != nullptr, had8);
}

TEST_F(ModelChangeTest, TheSameModelMakesANewTerminalAndReopensNoDriver)
{
    DProject& project = *m_project;
    const Terminal* terminal = project.GetTerminal();
    const DriverDll* driver = project.GetSlotDriver(1);
    DriverSelection present;
    std::uint32_t modelId = 0;
    // The selection comes from slot 1 itself, so ChangeModel is asked for exactly the driver that
    // is already there.
    ASSERT_TRUE(project.GetModelAndDriverInfo(modelId, present, 1));
    ASSERT_EQ(project.ChangeModel(modelId, present, DriverSelection()), DProject::ModelChange::Changed);
    // The old pointer is only compared, not dereferenced, since the change may have destroyed that
    // terminal.
    EXPECT_NE(project.GetTerminal(), terminal);
    EXPECT_EQ(project.GetSlotDriver(1), driver);
}

TEST_F(ModelChangeTest, CancellingTheAdaptationLeavesTheProjectAsItWas)
{
    DProject& project = *m_project;
    const std::string before = TextForm();
    const Terminal* terminal = project.GetTerminal();
    const DriverDll* driver = project.GetSlotDriver(1);
    m_user.CancelProgressAt(75);  // after the blocks have gone
    EXPECT_EQ(project.ChangeModel(kTextLineModel, DefaultDriverOf(kTextLineModel), DriverSelection()),
              DProject::ModelChange::Cancelled);
    m_user.CancelProgressAt(-1);
    // Equal addresses show that the original terminal and driver objects were kept, not rebuilt
    // from the same selection. The text comparison below covers the rest of the exported content,
    // beyond block 12.
    EXPECT_EQ(project.GetTerminal(), terminal);
    EXPECT_EQ(project.GetSlotDriver(1), driver);
    EXPECT_NE(project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12), nullptr);
    EXPECT_EQ(TextForm(), before);
}

TEST_F(ModelChangeTest, ColoursAboveTheModelsPaletteAreReducedByTheTable)
{
    // The colour models are not built yet: the J700 root model (16 colours) stands in for one.
    constexpr std::uint32_t kColourModel = 98;
    // Registers a creator under the class name of model 98 while this object lives, so it must
    // come before the first change to that model.
    ScopedCreator<TerminalCreator> colourModel(TerminalModelClasses(), GetTerminalClassName(kColourModel),
                                               &CreateModel<ZAVJ700_100>);
    DProject& project = *m_project;
    DriverSelection present;
    std::uint32_t modelId = 0;
    ASSERT_TRUE(project.GetModelAndDriverInfo(modelId, present, 1));
    // From two colours to more, blocks take new blocks' colours; the palette step follows.
    ASSERT_EQ(project.ChangeModel(kColourModel, present, DriverSelection()), DProject::ModelChange::Changed);
    DBlock* block = project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(block, nullptr);
    // 160, and 200 further down, lie above the 16 colours and must be reduced, while 12 fits and
    // must survive. They are set after the first change, which gives the blocks new colours and
    // would overwrite them.
    block->GetBgColorField().SetValue(160);
    block->GetFgColorField().SetValue(12);
    auto* groups = project.Get<DAlarmGroupContainer>(DProject::kAlarmGroups);
    // The group is looked up by name straight after being added, so the code relies on a new
    // DAlarmGroup being called DEFAULT.
    if (!groups->FindGroupByName("DEFAULT"))
        groups->AddTail(std::make_unique<DAlarmGroup>());
    groups->FindGroupByName("DEFAULT")->m_colors[0].SetValue(200);

    // The colours alone make the query answer true; the model is already the colour one.
    EXPECT_TRUE(project.PurgeUnsupported(false));
    ASSERT_EQ(project.ChangeModel(kColourModel, present, DriverSelection()), DProject::ModelChange::Changed);
    // The block is looked up again after the change, not reached through the earlier pointer.
    block = project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetBgColorField().GetValue(), 1u);  // the table's entry for 160
    EXPECT_EQ(block->GetFgColorField().GetValue(), 12u);
    EXPECT_EQ(groups->FindGroupByName("DEFAULT")->m_colors[0].GetValue(), 8u);
    EXPECT_FALSE(project.PurgeUnsupported(false));  // nothing is left to adapt
}

TEST_F(ModelChangeTest, AnUnknownModelChangesNothing)
{
    const Terminal* terminal = m_project->GetTerminal();
    // Id 1 names no model. The result is distinct from Cancelled, and the terminal object stays
    // the same.
    EXPECT_EQ(m_project->ChangeModel(1, DriverSelection(), DriverSelection()), DProject::ModelChange::UnknownModel);
    EXPECT_EQ(m_project->GetTerminal(), terminal);
}

} // namespace
