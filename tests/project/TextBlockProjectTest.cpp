#include "core/Archive.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DKeyField.h"
#include "model/DTextBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/DTxStaticText.h"
#include "model/ProjectTextIndex.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/model/TextBlockTestSupport.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A dynamic object with a listing line of its own, as the dynamic kinds print theirs.
class ListedDynamic : public TestDynamic
{
public:
    ListedDynamic(std::uint32_t row, std::uint32_t col) : TestDynamic(4, row, col) {}
    bool PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection) override
    {
        return selection.compact ? PrintListLine(context, "Analog numeric", "D10", "Level", "4 digits")
                                 : PrintTitle(context, "Analog numeric");
    }
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Makes a new project of the model through the program and answers its new text block 12.
DTextBlock* NewProjectWithTextBlock(DMain& main, std::uint32_t model)
{
    const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
    if (!main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)))
        return nullptr;
    DProject& project = *main.GetCurrentProject();
    return dynamic_cast<DTextBlock*>(project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(12, false));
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
    DTextBlock* block = NewProjectWithTextBlock(main, kTarvik30);
    ASSERT_NE(block, nullptr);
    DProject& project = *main.GetCurrentProject();
    TxCell cell{1, 2};
    for (char c : std::string("Level \"A\"\r@ tank"))
        ASSERT_TRUE(block->TypeChar(cell, c));
    const std::uint32_t projectSize = project.GetSize();

    const std::unique_ptr<DProject> loaded = ReadBackFromArchive(project);
    DProject* back = loaded.get();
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

// A dynamic object whose text grows by two characters each time it is measured again.
class GrowingDynamic : public TestDynamic
{
public:
    GrowingDynamic(std::uint32_t row, std::uint32_t col) : TestDynamic(2, row, col) {}
    std::uint32_t GetLength() const override { return m_length; }
    void RecomputeSize() override { m_length += 2; }

private:
    std::uint32_t m_length = 2;
};

// The project's re-measurement reaches its text blocks: a grown object pushes the text after it on.
TEST(TextBlockProject, ProjectRefreshRemeasuresTextBlockObjects)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    constexpr std::uint32_t kTarvik30 = 111;
    DTextBlock* block = NewProjectWithTextBlock(main, kTarvik30);
    ASSERT_NE(block, nullptr);
    DProject& project = *main.GetCurrentProject();
    TxCell cell{0, 0};
    for (char c : std::string("ab    xy"))
        ASSERT_TRUE(block->TypeChar(cell, c));
    ASSERT_TRUE(block->PlaceObject(cell = {0, 3}, std::make_unique<GrowingDynamic>(0, 3)));
    ASSERT_EQ(Describe(*block), "S0,0:ab  D0,3 S0,6:xy");

    EXPECT_TRUE(project.RefreshAllBlockTexts());
    EXPECT_EQ(Describe(*block), "S0,0:ab  D0,3 S0,8:xy");
}

// The compact listing of a text block of a project: its header (a password the terminal does not
// offer stays out), the key field, the picture of its rows (empty rows between objects too) and its objects' listing lines.
TEST(TextBlockProject, CompactListingMatchesTheGoldenText)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    constexpr std::uint32_t kTarvik10 = 88;
    DTextBlock* block = NewProjectWithTextBlock(main, kTarvik10);
    ASSERT_NE(block, nullptr);
    block->GetHeaderField(DBlock::kName).SetText("Tank");
    block->GetHeaderField(DBlock::kPassword).SetText("secret");
    block->GetHeaderField(DBlock::kStatusWord).SetText("129");
    TxCell cell{0, 1};
    for (char c : std::string("Level:"))
        ASSERT_TRUE(block->TypeChar(cell, c));
    ASSERT_TRUE(block->PlaceObject(cell = {2, 3}, std::make_unique<ListedDynamic>(2, 3)));
    DKeyField& keys = *block->GetKeyField();
    keys.SetRowCount(2);
    keys.ReformatUpperText(0, "Fill");
    keys.ReformatLowerText(0, "Pump");
    keys.ReformatLowerText(2, "Back");

    PrintSelection selection;
    selection.printAll = 1;
    selection.compact = 1;
    TextPrintDevice device;
    PrintDocument(device, *block, selection, 240, 64);
    EXPECT_EQ(device.GetText(), ReadFile(fs::path(HMI_TEST_DATA_DIR) / "textblock.listing.txt"));
}

// A text block's fixed texts are texts of the project's languages: the first language takes in the
// text typed before it, a text typed later gets an entry of its own, and the project test's purge
// of unused texts keeps both.
TEST(TextBlockProject, FixedTextsAreKeptInTheLanguagesThroughTheProjectTest)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    constexpr std::uint32_t kTarvik30Languages = 117;
    DTextBlock* block = NewProjectWithTextBlock(main, kTarvik30Languages);
    ASSERT_NE(block, nullptr);
    DProject& project = *main.GetCurrentProject();
    const auto type = [&](TxCell cell, const std::string& text) {
        for (char c : text)
            ASSERT_TRUE(block->TypeChar(cell, c));
    };
    type({1, 2}, "K\xFChler");
    ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 0);
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 1);
    type({1, 40}, "Pumpe");

    // Each string's text in the current language, "<none>" where its entry is gone.
    const auto current = [&] {
        std::vector<std::string> texts;
        for (const auto& child : block->Children())
            if (const auto* string = dynamic_cast<const DTxStaticString*>(child.get())) {
                std::string text = "<none>";
                std::u16string wide;
                ProjectTextIndex::GetEntryText(*project.FindTextTable(1),
                                               string->GetTextField().GetValue().GetTextNumber(), text, wide);
                texts.push_back(text);
            }
        return texts;
    };
    const std::vector<std::string> typed = {"\r  K\xFChler", "Pumpe"};
    ASSERT_EQ(current(), typed);
    project.Verify(0);
    EXPECT_EQ(current(), typed);
    std::string row;
    ASSERT_TRUE(block->GetRowText(1, 0, 79, row));
    EXPECT_EQ(row.substr(0, 45), "  K\xFChler" + std::string(32, ' ') + "Pumpe");
}
} // namespace
