#include "core/Archive.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrTerminalKinds.h"
#include "model/SystemScreens.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The graphic and touch models: the TARVIK 70, 90, 91 and 71 of each firmware generation and the
// TARVIK 67, 69 and 41 panels.
constexpr std::uint32_t kGraphicModelIds[] = {98,  104, 113, 123, 137, 100, 106, 115, 125, 139, 101, 107,
                                              116, 126, 140, 99,  105, 114, 124, 138, 94,  119, 131, 95,
                                              120, 132, 96,  121, 135, 97,  122, 136, 133, 134};

class GraphicModelProjects : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        Profile::WriteString("General", "TARVIK71", "Yes");  // the TARVIK 71 models are hidden without it
        GetTerminalModelRegistry().LoadSwitches();
        m_folder = TestSettingsDir() / "graphic-models";
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        ResetTestSettings();
        GetTerminalModelRegistry().Reset();
    }

    RecordingUserInteraction m_user;
    DMain m_main;
    fs::path m_folder;
};

} // namespace

TEST_F(GraphicModelProjects, ANewProjectOfEachModelIsSavedAndReopenedByteForByte)
{
    for (const std::uint32_t id : kGraphicModelIds) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(m_main.NewProjectFor(id, DefaultDriverOf(id)));
        DProject& project = *m_main.GetCurrentProject();
        const Terminal& terminal = *project.GetTerminal();
        ASSERT_EQ(terminal.GetModelId(), id);
        const auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
        for (int number = 990; number <= 999; ++number) {
            if (!terminal.IsSpecialBlockNumber(number))
                continue;
            const DBlock* block = blocks->FindBlock(std::uint32_t(number));
            ASSERT_NE(block, nullptr) << number;
            EXPECT_EQ(block->IsGraphicBlock(), terminal.IsGraphicSpecialBlock(number)) << number;
        }

        const fs::path first = m_folder / "first.tva";
        const fs::path second = m_folder / "second.tva";
        WriteTextFormOf(project, first.string());
        std::unique_ptr<DProject> back = ReadBackFromTextForm(first.string());
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->GetTerminal(), nullptr);
        EXPECT_EQ(back->GetTerminal()->GetModelId(), id);
        WriteTextFormOf(*back, second.string());
        EXPECT_EQ(ReadFile(second), ReadFile(first));

        Archive out;
        out.WriteObject(&project);
        std::unique_ptr<DProject> fromArchive = ReadBackFromArchive(project);
        ASSERT_NE(fromArchive, nullptr);
        Archive again;
        again.WriteObject(fromArchive.get());
        EXPECT_EQ(again.GetBytes(), out.GetBytes());
    }
}

namespace {

using S = SystemScreen;

// The screens a new project of each model puts into blocks 990 and 992.
struct ModelScreens
{
    std::uint32_t id;
    S alarm;
    S monitor;
};

constexpr ModelScreens kModelScreens[] = {
    // TARVIK 70: the J700 screens beside a key box.
    {98, S::J700Alarm, S::J700Monitor}, {104, S::J700Alarm, S::J700Monitor}, {113, S::J700Alarm, S::J700Monitor},
    {123, S::J700Alarm, S::J700Monitor}, {137, S::J700Alarm, S::J700Monitor},
    // TARVIK 90 and 91: the J900 key-box screens and the J910 touch screens.
    {100, S::J900Alarm, S::J900Monitor}, {106, S::J900Alarm, S::J900Monitor}, {115, S::J900Alarm, S::J900Monitor},
    {125, S::J900Alarm, S::J900Monitor}, {139, S::J900Alarm, S::J900Monitor},
    {101, S::J910Alarm, S::J910Monitor}, {107, S::J910Alarm, S::J910Monitor}, {116, S::J910Alarm, S::J910Monitor},
    {126, S::J910Alarm, S::J910Monitor}, {140, S::J910Alarm, S::J910Monitor},
    // TARVIK 71: the J710 touch screens.
    {99, S::J710Alarm, S::J710Monitor}, {105, S::J710Alarm, S::J710Monitor}, {114, S::J710Alarm, S::J710Monitor},
    {124, S::J710Alarm, S::J710Monitor}, {138, S::J710Alarm, S::J710Monitor},
    // TARVIK 67 and 69, landscape and portrait: the panel screens; TARVIK 41: the same in colour 15.
    {94, S::PanelAlarm, S::PanelMonitor}, {119, S::PanelAlarm, S::PanelMonitor}, {131, S::PanelAlarm, S::PanelMonitor},
    {95, S::PanelAlarm, S::PanelMonitor}, {120, S::PanelAlarm, S::PanelMonitor}, {132, S::PanelAlarm, S::PanelMonitor},
    {96, S::PanelAlarm, S::PanelMonitor}, {121, S::PanelAlarm, S::PanelMonitor}, {135, S::PanelAlarm, S::PanelMonitor},
    {97, S::PanelAlarm, S::PanelMonitor}, {122, S::PanelAlarm, S::PanelMonitor}, {136, S::PanelAlarm, S::PanelMonitor},
    {133, S::Panel15Alarm, S::Panel15Monitor}, {134, S::Panel15Alarm, S::Panel15Monitor},
};

// A block as its stored form: objects, name, keys and colours.
std::vector<std::uint8_t> StoredForm(DBase& block)
{
    Archive out;
    out.WriteObject(&block);
    return out.GetBytes();
}

const DGrSysMonitor* MonitorOf(const DBlock& block)
{
    for (const auto& child : block.Children())
        if (auto* monitor = dynamic_cast<const DGrSysMonitor*>(child.get()))
            return monitor;
    return nullptr;
}

} // namespace

// Every model of the table fills its blocks with its line's screens: the project's block stores
// exactly what the screen makes of a fresh block of that number on that model.
TEST_F(GraphicModelProjects, EachModelFillsItsAlarmAndMonitorBlocksWithItsLinesScreens)
{
    ASSERT_EQ(std::size(kModelScreens), std::size(kGraphicModelIds));
    for (const ModelScreens& row : kModelScreens) {
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(m_main.NewProjectFor(row.id, DefaultDriverOf(row.id)));
        DProject& project = *m_main.GetCurrentProject();
        Terminal& terminal = *project.GetTerminal();
        auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
        for (const auto& [number, screen] : {std::pair{990u, row.alarm}, std::pair{992u, row.monitor}}) {
            auto* block = dynamic_cast<DGraphicBlock*>(blocks->FindBlock(number));
            ASSERT_NE(block, nullptr) << number;
            DGraphicBlock expected(number);
            ASSERT_EQ(FillSystemScreen(terminal, expected, screen), 1) << number;
            expected.RecalcSize();  // measured filled, as the block list measures its reserved blocks
            EXPECT_GT(block->GetCount(), 0u) << number;
            EXPECT_EQ(StoredForm(*block), StoredForm(expected)) << number;
        }
    }
}

// The system monitor of block 992 as the real models' adapters make it: the J700, J900 and J710
// screens size and colour it from the model; the J910 and panel screens keep what the model's
// monitor adapter gives a new monitor (the display less a 28-pixel column, one row less high, the
// model's background colour), in landscape and in portrait.
TEST_F(GraphicModelProjects, TheMonitorBlockSizesAndColoursItsMonitorForTheModel)
{
    const struct
    {
        std::uint32_t id;
        const char* monitor;  // x,y width x height, background and text colours
    } cases[] = {
        {98, "0,0 292x240 bg7 text0"},    // TARVIK 70, 320 x 240: the display less the key box
        {100, "0,0 612x480 bg7 text0"},   // TARVIK 90, 640 x 480
        {99, "0,0 278x240 bg7 text0"},    // TARVIK 71: the display less the touch-key column
        {101, "0,0 597x480 bg7 text0"},   // TARVIK 91, 640 x 480: its family leaves a 43-pixel strip
        {94, "0,0 292x239 bg7 text0"},    // TARVIK 67, 320 x 240
        {95, "0,0 212x319 bg7 text0"},    // TARVIK 67, portrait 240 x 320
        {133, "0,0 292x239 bg15 text0"},  // TARVIK 41: its own background colour
        {134, "0,0 212x319 bg15 text0"},  // TARVIK 41, portrait
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(m_main.NewProjectFor(c.id, DefaultDriverOf(c.id)));
        DProject& project = *m_main.GetCurrentProject();
        const auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
        const DBlock* block = blocks->FindBlock(992);
        ASSERT_NE(block, nullptr);
        const DGrSysMonitor* monitor = MonitorOf(*block);
        ASSERT_NE(monitor, nullptr);
        std::ostringstream seen;
        seen << monitor->GetX() << ',' << monitor->GetY() << ' ' << monitor->GetWidth() << 'x' << monitor->GetHeight()
             << " bg" << monitor->GetNumber("BgColor") << " text" << monitor->GetNumber("TextColor");
        EXPECT_EQ(seen.str(), c.monitor);
    }
}
