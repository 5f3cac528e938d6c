#include "core/Archive.h"
#include "core/ObjectTypeTable.h"
#include "drivers/DriverSelection.h"
#include "model/blocks/DBlockContainer.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/DTxStaticText.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A text block typed into a project of the program keeps its text through the project's archive
// and text form, and the program makes the fixed-text objects by type.
TEST(TextBlockProject, TypedTextSurvivesTheProjectsArchiveAndTextForm)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    for (std::uint32_t type : {kTypeTxStaticChar, kTypeTxStaticString, kTypeTxEndOfBlock})
        EXPECT_NE(CreateObjectOfType(type), nullptr) << type;

    constexpr std::uint32_t kTarvik30 = 111;
    const DriverSelectionTexts driver = CreateTerminal(kTarvik30)->GetDefaultDriver();
    ASSERT_TRUE(main.NewProjectFor(kTarvik30, DriverSelection(driver.driverId, driver.protocol, driver.model)));
    DProject& project = *main.GetCurrentProject();
    auto* block = dynamic_cast<DTextBlock*>(project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(12, false));
    ASSERT_NE(block, nullptr);
    TxCell cell{1, 2};
    for (char c : std::string("Level \"A\"\r@ tank"))
        ASSERT_TRUE(block->TypeChar(cell, c));
    const std::uint32_t projectSize = project.GetSize();

    Archive out;
    out.WriteObject(&project);
    Archive in(out.GetBytes());
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    auto* back = dynamic_cast<DProject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    auto* blockBack = dynamic_cast<DTextBlock*>(back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12));
    ASSERT_NE(blockBack, nullptr);
    EXPECT_TRUE(blockBack->CompareContents(*block));
    EXPECT_EQ(blockBack->GetCount(), block->GetCount());
    std::string row;
    ASSERT_TRUE(blockBack->GetRowText(1, 0, 79, row));
    EXPECT_EQ(row, "  Level \"A\"");
    EXPECT_EQ(project.GetSize(), projectSize);

    const fs::path folder = TestSettingsDir() / "textblocks";
    fs::create_directories(folder);
    const fs::path first = folder / "first.tva";
    const fs::path second = folder / "second.tva";
    project.ExportTextForm(first.string());
    auto imported = std::make_unique<DProject>();
    {
        ScopedCurrentProject current(imported.get());
        ASSERT_TRUE(imported->CreateSubObjects(false));
        ASSERT_TRUE(imported->ImportTextForm(first.string()));
        auto* textBack = dynamic_cast<DTextBlock*>(imported->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12));
        ASSERT_NE(textBack, nullptr);
        EXPECT_TRUE(textBack->CompareContents(*block));
        EXPECT_EQ(textBack->GetCount(), block->GetCount());
        imported->ExportTextForm(second.string());
    }
    EXPECT_EQ(ReadFile(second), ReadFile(first));
    fs::remove_all(folder);
    EXPECT_TRUE(user.Messages().empty());
}

} // namespace
