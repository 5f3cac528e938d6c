#include "core/Archive.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextFormFile.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "drivers/CRefIOCollector.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrValueKinds.h"
#include "tests/project/ShippedDriverProjects.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A monochrome model with numeric tables, whose background colour is 1.
constexpr std::uint32_t kTarvik60 = 112;

class NumericTableProject : public ShippedDriverProjects
{
protected:
    DGraphicBlock& NewBlock()
    {
        DProject& project = NewProject(kTarvik60);
        auto* block = NewGraphicBlock(project, 12);
        EXPECT_NE(block, nullptr);
        return *block;
    }

    static std::string Printed(DGrNumericTable& table, bool compact)
    {
        PrintSelection selection;
        selection.compact = compact ? 1 : 0;
        TextPrintDevice device;
        PrintDocument(device, table, selection, 320, 240);
        return device.GetText();
    }

    static std::string TextForm(DBase& object)
    {
        TextFormFile file;
        file.OpenMemory();
        EXPECT_TRUE(object.WriteText(file));
        return file.Text();
    }
};

// A new table takes the model adapter's defaults, and its size follows the font and the grid.
TEST_F(NumericTableProject, NewTableTakesTheModelsDefaultsAndSizesItsGrid)
{
    DGraphicBlock& block = NewBlock();
    ASSERT_TRUE(block.AcceptsChildType(kTypeGrNumericTable));
    DGrNumericTable table;
    EXPECT_TRUE(table.IsSupportedByTerminal());
    EXPECT_TRUE(table.GetIO()->IsEmpty());
    for (const auto& [key, value] : {std::pair{"Positions", 5.0}, {"Adjust", 1.0}, {"MinValue", -32768.0},
                                     {"MaxValue", 32767.0}, {"Gain", 1.0}, {"TableFrame", 1.0}, {"ItemFrame", 1.0},
                                     {"Columns", 2.0}, {"Rows", 2.0}, {"Direction", 2.0}, {"BgColor", 1.0}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(table.GetNumber(key), value);
    }
    // A new table is in font code 1; the sizes below are measured in 8 x 8.
    EXPECT_EQ(table.GetFontField().GetSizeText(), "6x8");
    table.GetFontField().SetSize("8x8");
    const std::int32_t width = table.GetWidth();
    const std::int32_t height = table.GetHeight();
    EXPECT_GT(width, 0);
    table.SetNumber("Columns", 4);
    EXPECT_GT(table.GetWidth(), width);
    EXPECT_EQ(table.GetHeight(), height);
    // Positions 0 still count one character.
    table.SetNumber("Positions", 0);
    EXPECT_EQ(table.GetCharCount(), 1u);
    // A rectangle gets the largest font whose table fits it, placed at its corner.
    table.SetNumber("Positions", 5);
    table.SetNumber("Columns", 2);
    table.SetRect({10, 20, 10 + 130, 20 + 62});
    EXPECT_EQ(table.GetX(), 10);
    EXPECT_EQ(table.GetY(), 20);
    EXPECT_EQ(table.GetFontField().GetSizeText(), "8x8");
    EXPECT_EQ(table.GetWidth(), width);
    table.SetRect({10, 20, 10 + 100, 20 + 62});
    EXPECT_EQ(table.GetFontField().GetSizeText(), "5x5");
    EXPECT_LT(table.GetWidth(), width);
    // The scalable font takes the dragged size, never below the grid's least size.
    table.GetFontField().SetSize("Resizable");
    ASSERT_TRUE(table.GetFontField().IsResizable());
    table.SetRect({10, 20, 10 + 149, 20 + 89});  // corners included
    EXPECT_EQ(table.GetWidth(), 150);
    EXPECT_EQ(table.GetHeight(), 90);
    table.SetRect({10, 20, 12, 22});
    EXPECT_EQ(table.GetWidth(), 2 * 5 * 5 + 2 * 10 + 10 + 2 * 4);
    EXPECT_EQ(table.GetHeight(), 2 * 5 + 2 * 10 + 10 + 2 * 4);
}

// The cross reference lists the register of every cell, and only where the collector expands runs.
TEST_F(NumericTableProject, CrossReferenceListsEveryCell)
{
    NewBlock();
    struct Case
    {
        const char* start;
        std::uint32_t columns, rows;
        bool expand;
        std::size_t entries;
    };
    const Case cases[] = {{"D10", 2, 3, true, 6}, {"D10", 1, 1, true, 1}, {"", 2, 3, true, 0}, {"D10", 2, 3, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.columns) + "x" + std::to_string(c.rows));
        DGrNumericTable table;
        table.GetIO()->SetText(c.start);
        table.SetNumber("Columns", c.columns);
        table.SetNumber("Rows", c.rows);
        CRefIOCollector collector;
        collector.SetExpandRegisterRuns(c.expand);
        EXPECT_TRUE(table.CollectIOReferences(collector));
        EXPECT_EQ(collector.GetEntryCount(), c.entries);
        if (c.entries == 6) {
            EXPECT_NE(collector.FindEntry("D15"), nullptr);
            EXPECT_EQ(collector.FindEntry("D16"), nullptr);
        }
    }
}

// The table is not connected without a start address only during a project check; its last
// register must exist and its rows and columns be at least 1.
TEST_F(NumericTableProject, VerifyChecksTheAddressRunAndTheGrid)
{
    NewBlock();
    DGrNumericTable table;
    EXPECT_TRUE(table.Verify(0));
    SetProjectTestActive(true, false);
    EXPECT_FALSE(table.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrObjectWithoutIO);
    table.GetIO()->SetText("D10");
    EXPECT_TRUE(table.Verify(0));
    table.GetIO()->SetText("D8254");
    table.SetNumber("Rows", 3);
    EXPECT_FALSE(table.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrEndIOAboveBound);
    table.GetIO()->SetText("D10");
    table.SetNumber("Columns", 0);
    EXPECT_FALSE(table.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrTooSmall);
    table.SetNumber("Columns", 40);
    EXPECT_FALSE(table.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrTooLarge);
}

// The compact listing describes the grid, the format, the limits, the scaling and the MAN mark.
TEST_F(NumericTableProject, ListingDescribesTheTable)
{
    NewBlock();
    DGrNumericTable table;
    table.GetIO()->SetText("D10");
    for (const auto& [key, value] : {std::pair{"Rows", 2.0}, {"Columns", 3.0}, {"Positions", 5.0}, {"Decimals", 1.0},
                                     {"MinValue", 0.0}, {"MaxValue", 100.0}, {"Offset", 0.0}, {"Gain", 0.0}})
        table.SetNumber(key, value);
    // The printed line drops the trailing blanks of the empty scaling and MAN texts.
    EXPECT_NE(Printed(table, true).find("2,3,5,1 0 - 100\n"), std::string::npos) << Printed(table, true);
    table.SetNumber("Offset", 10);
    table.SetNumber("Gain", 2);
    table.SetNumber("Man", 1);
    EXPECT_NE(Printed(table, true).find("2,3,5,1 0 - 100 10+2*X MAN"), std::string::npos) << Printed(table, true);
    const std::string full = Printed(table, false);
    std::size_t at = 0;
    for (const char* label : {"Start IO", "Rows", "Columns", "IO Direction", "Positions", "Gain", "Font size",
                              "Table frame", "Item frame", "Zero fill", "Adjustment", "Securitylevel"}) {
        SCOPED_TRACE(label);
        at = full.find(label, at);
        ASSERT_NE(at, std::string::npos) << full;
    }
}

// Tables in a graphic block of a program-made project come back through the project's archive
// and the block's text form, which names the direction by its keyword.
TEST_F(NumericTableProject, TablesSurviveTheProjectsArchiveAndTextForm)
{
    DGraphicBlock& block = NewBlock();
    DProject& project = *m_main.GetCurrentProject();
    for (const std::uint32_t direction : {1u, 2u}) {
        std::unique_ptr<DBase> made = CreateObjectOfType(kTypeGrNumericTable);
        auto* table = dynamic_cast<DGrNumericTable*>(made.get());
        ASSERT_NE(table, nullptr);
        table->GetIO()->SetText("D20");
        table->SetNumber("Direction", direction);
        table->SetNumber("Columns", 3);
        table->SetY(int(direction) * 40);
        block.AddTail(std::move(made));
    }

    Archive out;
    out.WriteObject(&project);
    Archive in(out.GetBytes());
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    auto* back = dynamic_cast<DProject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    DBlock* backBlock = back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(backBlock, nullptr);
    EXPECT_TRUE(block.IsEquivalent(*backBlock));

    const std::string text = TextForm(block);
    EXPECT_NE(text.find("Direction=Vertical\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Direction=Horizontal\n"), std::string::npos) << text;
    TextFormFile reader;
    reader.OpenText(text);
    while (reader.NextLine() && !reader.IsSection()) {
    }
    reader.Enter();
    reader.NextLine();
    DGraphicBlock read;
    ASSERT_TRUE(read.ReadText(reader));
    EXPECT_TRUE(read.IsEquivalent(block));
    EXPECT_EQ(TextForm(read), text);
}

} // namespace
