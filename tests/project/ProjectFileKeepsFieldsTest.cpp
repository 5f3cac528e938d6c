/*
 * Checks that what is set in a project survives its text form. A test makes a project with
 * NewProject, sets fields in it and calls SaveOpenSave, which writes the project, reads the file
 * into a second project and writes that one too. The fields are then compared in the opened
 * project, and the two files byte by byte, so a key that is lost or changed on the way shows even
 * if no field check names it. NewProject must come first, because the helpers work on the project
 * it stores.
 */
#include "core/DNumericFields.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;  // keys, no touch keys: the choices' flags are offered
constexpr std::uint32_t kTarvik71_420 = 138;  // touch keys, a monitor block 992; never hidden

// Binary mode keeps the line ends as written, so the comparison covers them as well. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A new project of a model, saved and opened again as File/Save and File/Open do.
class ProjectFileKeepsFields : public testing::Test
{
protected:
    // The drivers are set up before a test creates a project, since a new project needs the
    // default driver of its model.
    void SetUp() override
    {
        UseShippedDrivers();
        fs::create_directories(m_folder);
    }

    void TearDown() override { fs::remove_all(m_folder); }

    bool NewProject(std::uint32_t model)
    {
        // A terminal is created for a moment just to ask which driver the model comes with.
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        if (!m_main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)))
            return false;
        // Reached on success only: after a failure m_project stays as it was, and the result has
        // to be tested before it is used.
        m_project = m_main.GetCurrentProject();
        return true;
    }

    DBlockContainer& Blocks(DProject& project) { return *project.Get<DBlockContainer>(DProject::kBlockList); }

    // Saves the project, opens the file as a new project and saves that: answers the opened project.
    std::unique_ptr<DProject> SaveOpenSave()
    {
        // When the first file cannot be read back the result is null and no second file is
        // written, so callers test the pointer before they compare.
        WriteTextFormOf(*m_project, (m_folder / "first.tva").string());
        std::unique_ptr<DProject> opened = ReadBackFromTextForm((m_folder / "first.tva").string());
        if (opened)
            WriteTextFormOf(*opened, (m_folder / "second.tva").string());
        return opened;
    }

    std::string First() const { return ReadFile(m_folder / "first.tva"); }
    std::string Second() const { return ReadFile(m_folder / "second.tva"); }

    RecordingUserInteraction m_user;
    DMain m_main;
    // Not owned: the project belongs to m_main. The opened project, in contrast, belongs to the
    // caller of SaveOpenSave.
    DProject* m_project = nullptr;
    const fs::path m_folder = TestSettingsDir() / "projectfile";
};

// Each text and flag pair of a text-block multiple choice is offered and written, not every second.
TEST_F(ProjectFileKeepsFields, MultipleChoiceKeepsAllEightTexts)
{
    ASSERT_TRUE(NewProject(kTarvik30_400));
    auto* block = dynamic_cast<DTextBlock*>(Blocks(*m_project).CreateBlock(12, false));
    ASSERT_NE(block, nullptr);
    auto choice = std::make_unique<DTxMultipleChoice>();
    // The flag is set for 0, 3 and 6, an uneven pattern, so flags that are shifted or written for
    // every second entry cannot pass by chance.
    for (int k = 0; k < 8; ++k) {
        choice->SetFieldText("Text", "Choice" + std::to_string(k), k);
        choice->SetNumber("Man", k % 3 == 0 ? 1 : 0, k);
    }
    ASSERT_TRUE(block->InsertObject(std::move(choice)));

    const std::unique_ptr<DProject> opened = SaveOpenSave();
    ASSERT_NE(opened, nullptr) << First();
    auto* blockBack = dynamic_cast<DTextBlock*>(Blocks(*opened).FindBlock(12));
    ASSERT_NE(blockBack, nullptr);
    ASSERT_EQ(blockBack->GetCount(), block->GetCount());
    // The choice is looked up by its type and not by its position in the block. The type test also
    // makes the static cast valid.
    const DTxFieldObject* back = nullptr;
    for (const auto& child : blockBack->Children())
        if (child->GetType() == kTypeTxMultipleChoice)
            back = static_cast<const DTxFieldObject*>(child.get());
    ASSERT_NE(back, nullptr);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(back->GetFieldText("Text", k), "Choice" + std::to_string(k));
        EXPECT_EQ(back->GetNumber("Man", k), k % 3 == 0 ? 1 : 0);
    }
    EXPECT_EQ(Second(), First());
    // The highest text and the last set flag are looked for in the file itself, as equal files
    // alone would not show a key missing from both.
    EXPECT_NE(First().find("Text_7=Choice7\n"), std::string::npos);
    EXPECT_NE(First().find("Man_6=TRUE\n"), std::string::npos);
}

// The monitor block 992 is a graphic block like any other as far as its background block goes.
TEST_F(ProjectFileKeepsFields, MonitorBlockKeepsItsPreloadKeys)
{
    ASSERT_TRUE(NewProject(kTarvik71_420));
    // Found without being created: a new project of this model already has the block.
    DBlock* monitor = Blocks(*m_project).FindBlock(992);
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(monitor->IsGraphicBlock());
    ASSERT_TRUE(monitor->GetHeaderField(DBlock::kPreloadBlockNo).IsAvailable());
    // Block 7 is made first, so the reference set below points at a block that exists.
    ASSERT_TRUE(Blocks(*m_project).CreateBlock(7, true));
    monitor->GetHeaderField(DBlock::kPreloadBlock).SetText("1");
    monitor->GetHeaderField(DBlock::kPreloadBlockNo).SetText("7");

    const std::unique_ptr<DProject> opened = SaveOpenSave();
    ASSERT_NE(opened, nullptr);
    DBlock* back = Blocks(*opened).FindBlock(992);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetHeaderField(DBlock::kPreloadBlockNo).GetText(), "7");
    // Compared with the source's own text instead of "1", so the test does not depend on how a
    // flag is worded when it is read.
    EXPECT_EQ(back->GetHeaderField(DBlock::kPreloadBlock).GetText(), monitor->GetHeaderField(DBlock::kPreloadBlock).GetText());
    EXPECT_EQ(Second(), First());
    EXPECT_NE(First().find("No=992\n"), std::string::npos);
}

} // namespace
