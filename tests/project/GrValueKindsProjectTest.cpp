#include "core/Archive.h"
#include "core/ObjectTypeTable.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "drivers/CRefIOCollector.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrValueKinds.h"
#include "platform/TextConversion.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"

#include <gtest/gtest.h>

#include <memory>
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

// The lines of the current test list that belong to object.
std::vector<std::string> TestLinesOf(const DBase& object)
{
    std::vector<std::string> lines;
    const CTestPointList* list = GetCheckReport();
    for (std::size_t i = 0; list && i < list->GetCount(); ++i)
        if (list->GetAt(i)->object == &object)
            lines.push_back(Utf16ToAnsi(list->GetAt(i)->text));
    return lines;
}

// A freshly placed value display of each kind a model offers passes the project test once it has
// an address: the numeric table on the model with tables, the other kinds on this one.
TEST_F(GrValueKindsProject, FreshValueDisplaysPassTheProjectTest)
{
    constexpr std::uint32_t kTarvik60 = 112;
    struct Case
    {
        std::uint32_t model;
        std::uint32_t type;
    };
    const Case cases[] = {{kTarvik30, kTypeGrAnaBar},       {kTarvik30, kTypeGrAnaSlide},
                          {kTarvik30, kTypeGrAnaSMeter},    {kTarvik30, kTypeGrAnaVU},
                          {kTarvik30, kTypeGrAnaNumeric},   {kTarvik30, kTypeGrAscii},
                          {kTarvik30, kTypeGrClockAnalog},  {kTarvik30, kTypeGrClockDigital},
                          {kTarvik60, kTypeGrNumericTable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.type));
        DProject& project = NewProject(c.model);
        DGraphicBlock* block = NewGraphicBlock(project);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->AcceptsChildType(c.type));
        std::unique_ptr<DBase> made = CreateObjectOfType(c.type);
        auto* object = dynamic_cast<DGrObject*>(made.get());
        auto* fields = dynamic_cast<GrValueFields*>(made.get());
        ASSERT_TRUE(object && fields);
        if (DIOValue* io = fields->GetIO())
            io->SetText("D10");
        ASSERT_TRUE(block->AddTail(std::move(made)));
        SetProjectTestActive(true, false);
        project.Verify(0);
        EXPECT_EQ(TestLinesOf(*object), std::vector<std::string>{});
        SetProjectTestActive(false, true);
    }
}

// This model has no numeric tables: one that came with a file fails the project test as not
// valid, and not with the message an earlier object's failed check left pending.
TEST_F(GrValueKindsProject, ATableTheModelLacksFailsWithItsOwnMessage)
{
    DGraphicBlock& block = NewBlock();
    DProject& project = *m_main.GetCurrentProject();
    ASSERT_FALSE(block.AcceptsChildType(kTypeGrNumericTable));
    auto numeric = std::make_unique<DGrAnaNumeric>();
    numeric->GetIO()->SetText("D10");
    numeric->SetNumber("Positions", 21);
    auto table = std::make_unique<DGrNumericTable>();
    table->GetIO()->SetText("D10");
    const DBase& tableObject = *table;
    const DBase& numericObject = *numeric;
    ASSERT_TRUE(block.AddTail(std::move(numeric)));
    ASSERT_TRUE(block.AddTail(std::move(table)));
    SetProjectTestActive(true, false);
    EXPECT_FALSE(project.Verify(0));
    const std::vector<std::string> numericLines = TestLinesOf(numericObject);
    ASSERT_EQ(numericLines.size(), 1u);
    EXPECT_NE(numericLines[0].find("Value is too large"), std::string::npos) << numericLines[0];
    const std::vector<std::string> tableLines = TestLinesOf(tableObject);
    ASSERT_EQ(tableLines.size(), 1u);
    EXPECT_NE(tableLines[0].find("Entry is not valid"), std::string::npos) << tableLines[0];
    EXPECT_EQ(tableLines[0].find("Value is too large"), std::string::npos) << tableLines[0];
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
