#include "core/Archive.h"
#include "drivers/DriverSelection.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DBlockContainer.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The graphic and touch models: the TARVIK 70, 90, 91 and 71 of each firmware generation and the
// TARVIK 67, 69 and 41 panels.
constexpr std::uint32_t kGraphicModelIds[] = {98,  104, 113, 123, 137, 100, 106, 115, 125, 139, 101, 107,
                                              116, 126, 140, 99,  105, 114, 124, 138, 94,  119, 131, 95,
                                              120, 132, 96,  121, 135, 97,  122, 136, 133, 134};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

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
