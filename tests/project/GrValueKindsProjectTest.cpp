#include "core/Archive.h"
#include "core/ObjectTypeTable.h"
#include "core/TextFormFile.h"
#include "drivers/CRefIOCollector.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrValueKinds.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30 = 111;

class GrValueKindsProject : public ShippedDriverProjects
{
protected:
    DGraphicBlock& NewBlock()
    {
        DProject& project = NewProject(kTarvik30);
        auto* block = NewGraphicBlock(project, 12);
        EXPECT_NE(block, nullptr);
        return *block;
    }
};

// An ASCII field lists the registers its string reaches after the first: two characters each.
TEST_F(GrValueKindsProject, AsciiFieldListsEveryRegisterOfItsString)
{
    NewBlock();
    struct Case
    {
        std::uint32_t positions;
        bool expand;
        std::size_t entries;
    };
    const Case cases[] = {{0, true, 1}, {1, true, 1}, {2, true, 1}, {3, true, 2}, {10, true, 5}, {10, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.positions) + (c.expand ? "" : " without expansion"));
        DGrAscii ascii;
        ascii.GetIO()->SetText("D10");
        ascii.SetNumber("Positions", c.positions);
        CRefIOCollector collector;
        collector.SetExpandRegisterRuns(c.expand);
        EXPECT_TRUE(ascii.CollectIOReferences(collector));
        EXPECT_EQ(collector.GetEntryCount(), c.entries);
        if (c.entries == 5) {
            ASSERT_NE(collector.FindEntry("D14"), nullptr);
            EXPECT_EQ(collector.FindEntry("D15"), nullptr);
        }
    }
    DGrAscii empty;
    CRefIOCollector collector;
    EXPECT_TRUE(empty.CollectIOReferences(collector));
    EXPECT_TRUE(collector.IsEmpty());
}

// In a project check a value display without an address fails as not connected.
TEST_F(GrValueKindsProject, ValueDisplaysWithoutAnAddressFailTheProjectCheck)
{
    NewBlock();
    SetProjectTestActive(true, false);
    DGrAnaBar bar;
    EXPECT_FALSE(bar.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrObjectWithoutIO);
    bar.GetIO()->SetText("D10");
    EXPECT_TRUE(bar.Verify(0));
    DGrAnaNumeric numeric;
    EXPECT_FALSE(numeric.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrObjectWithoutIO);
    EXPECT_TRUE(DGrClockDigital().Verify(0));  // the clocks have no address
    // The string's last register must exist.
    DGrAscii ascii;
    ascii.GetIO()->SetText("D8250");
    ascii.SetNumber("Positions", 10);
    EXPECT_TRUE(ascii.Verify(0));
    ascii.GetIO()->SetText("D8254");
    EXPECT_FALSE(ascii.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrEndIOAboveBound);
    // A bit address is no value.
    bar.GetIO()->SetText("M10");
    EXPECT_FALSE(bar.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrIONotWord);
}

// The project check finds an analog numeric's stored positions or decimals beyond the model's
// limit (the display's text columns, at most 20).
TEST_F(GrValueKindsProject, NumbersBeyondTheModelsPositionsFailTheProjectCheck)
{
    NewBlock();
    SetProjectTestActive(true, false);
    DGrAnaNumeric numeric;
    numeric.GetIO()->SetText("D10");
    for (const char* key : {"Positions", "Decimals"}) {
        SCOPED_TRACE(key);
        numeric.SetNumber("Positions", 20);
        numeric.SetNumber("Decimals", 0);
        EXPECT_TRUE(numeric.Verify(0)) << GetLastValidationCode();
        numeric.SetNumber(key, 21);
        EXPECT_FALSE(numeric.Verify(0));
        EXPECT_EQ(GetLastValidationCode(), kErrTooLarge);
    }
}

// The kinds in a graphic block of a program-made project come back through the project's archive
// and the block's text form (the model has no analog fill).
TEST_F(GrValueKindsProject, ValueKindsSurviveTheProjectsArchiveAndTextForm)
{
    DGraphicBlock& block = NewBlock();
    DProject& project = *m_main.GetCurrentProject();
    std::vector<DGrObject*> objects;
    EXPECT_FALSE(block.AcceptsChildType(kTypeGrAnaFill));
    for (std::uint32_t type : {kTypeGrAnaBar, kTypeGrAnaSlide, kTypeGrAnaSMeter, kTypeGrAnaVU,
                               kTypeGrAnaNumeric, kTypeGrAscii, kTypeGrClockAnalog, kTypeGrClockDigital}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(block.AcceptsChildType(type));
        std::unique_ptr<DBase> made = CreateObjectOfType(type);
        auto* object = dynamic_cast<DGrObject*>(made.get());
        ASSERT_NE(object, nullptr);
        object->SetX(10);
        objects.push_back(object);
        block.AddTail(std::move(made));
    }
    static_cast<DGrAnaSMeter&>(*objects[2]).SetNumber("ShowBar", 1);
    static_cast<DGrAscii&>(*objects[5]).GetIO()->SetText("D20");

    const std::unique_ptr<DProject> loaded = ReadBackFromArchive(project);
    DProject* back = loaded.get();
    ASSERT_NE(back, nullptr);
    DBlock* backBlock = back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(backBlock, nullptr);
    EXPECT_TRUE(block.IsEquivalent(*backBlock));

    TextFormFile file;
    file.OpenMemory();
    ASSERT_TRUE(block.WriteText(file));
    TextFormFile reader;
    reader.OpenText(file.Text());
    while (reader.NextLine() && !reader.IsSection()) {
    }
    reader.Enter();
    reader.NextLine();
    DGraphicBlock read;
    ASSERT_TRUE(read.ReadText(reader));
    EXPECT_TRUE(read.IsEquivalent(block));
    TextFormFile again;
    again.OpenMemory();
    ASSERT_TRUE(read.WriteText(again));
    EXPECT_EQ(again.Text(), file.Text());
}

} // namespace
