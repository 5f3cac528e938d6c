/*
 * Checks two display objects, a multiple choice and a library text, against a real project instead
 * of mocks. The fixture makes that project current and gives it text table 4; the tests then build
 * objects, some of them outside the project, and look at their width, validation, printed listing
 * and saved forms. Objects that belong to no block still find table 4, so the fixture's project
 * has to stay current while they are used. The project test switch is shared beyond a single test
 * and is turned off again in TearDown.
 */
#include "core/Archive.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/ObjectTypeTable.h"
#include "core/TestList.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrChoiceTexts.h"
#include "model/DTxDynamicKinds.h"
#include "model/TGrKindRules.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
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

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;  // library texts with an index range

// The text form of the two objects: from the multiple choice's section to the next block.
std::string ObjectSections(const std::string& text)
{
    // The end marker is a newline, exactly eight spaces and three brackets. A header indented
    // deeper has another space where the bracket is expected, so nested objects do not end the
    // range. With no further block, find gives npos and substr cuts the huge length to the end of
    // the text.
    const std::size_t start = text.find("[[[[GrMultipleChoice]]]]");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find("\n        [[[", start) - start);
}

// Multiple choices and library texts in a project of a shipped model made through File/New.
class GraphicChoiceTextsProjectTest : public testing::Test
{
protected:
    // Table 4 gets texts of 17 and 20 characters, so a width of 20 can only come from taking the
    // longest, not the first. If an ASSERT fails here, gtest skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        UseShippedDrivers();
        m_folder = TestSettingsDir() / "choicetexts";
        fs::create_directories(m_folder);
        ASSERT_TRUE(m_main.NewProjectFor(kTarvik30_400, DefaultDriverOf(kTarvik30_400)));
        m_project = m_main.GetCurrentProject();
        DTextLibraryTable table;
        table.SetNumber(4);
        table.m_descr.SetText("Pump states");
        // The texts are added through the pointer AddTable returns, because the local table ends
        // with this function.
        DTextLibraryTable* added = m_project->Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(table);
        ASSERT_NE(added, nullptr);
        for (const auto& [number, text] : {std::pair{1u, std::string(17, 'a')}, std::pair{2u, std::string(20, 'b')}}) {
            DTextLibraryText entry;
            entry.SetNumber(number);
            entry.m_text.SetText(text);
            added->AddText(entry);
        }
    }
    void TearDown() override
    {
        // One test ends with the project test switched on, and any test may stop early at an
        // ASSERT, so the switch is reset here and not in the test bodies.
        SetProjectTestActive(false, true);
        fs::remove_all(m_folder);
    }

    RecordingUserInteraction m_user;
    DMain m_main;
    // Borrowed from m_main and not deleted here.
    DProject* m_project = nullptr;
    fs::path m_folder;
};

TEST_F(GraphicChoiceTextsProjectTest, LibraryTextsFollowTheirTableAndCheckTheIndexRange)
{
    // This object is never put into a block; it reaches table 4 through its number alone.
    DGrLibText lib;
    lib.m_no.SetValue(4);
    EXPECT_EQ(lib.GetCharCount(), 20u);  // the table's longest text
    // A position count other than zero wins over the table: 6 is returned although the longest
    // text has 20 characters. Setting it back to 0 brings the table lookup back, which the missing
    // table 9 then shows.
    lib.m_positions.SetValue(6);
    EXPECT_EQ(lib.GetCharCount(), 6u);
    lib.m_positions.SetValue(0);
    lib.m_no.SetValue(9);
    EXPECT_EQ(lib.GetCharCount(), 1u);  // no such table

    const TGrKindRules* rules = TGrKindRules::Current(kTypeGrLibText);
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(lib.m_startIndex.IsAvailable());
    struct Case
    {
        std::uint32_t no, start, end;
        int code;
        // Compared by address, so it must point into the same lib object that is validated below.
        const DDataField* bad;
    };
    // The limit is on the span, not on the end index: 0..63 and 10..73 both cover 64 entries and
    // pass, while 0..64 covers 65 and fails. 0..70000 breaks the span limit as well, but the end
    // index's own size error is reported first. The row for table 9 has a harmless range, so the
    // missing table is the only possible cause.
    const Case cases[] = {
        {4, 0, 63, kValid, nullptr},
        {4, 0, 64, kErrOutOfRange, &lib.m_startIndex},
        {4, 10, 73, kValid, nullptr},
        {4, 5, 4, kErrMinNotBelowMax, &lib.m_startIndex},
        {4, 0, 70000, kErrTooLarge, &lib.m_endIndex},
        {9, 0, 0, kErrUndefinedMessageLibrary, &lib.m_no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.no << " " << c.start << ".." << c.end);
        // Each row sets all three fields, since lib is shared and would otherwise keep values of
        // the row before.
        lib.m_no.SetValue(c.no);
        lib.m_startIndex.SetValue(c.start);
        lib.m_endIndex.SetValue(c.end);
        // Starts as null for each row, so a valid row also shows that no field was blamed.
        const DDataField* bad = nullptr;
        EXPECT_EQ(rules->ValidateObject(lib, bad), c.code);
        EXPECT_EQ(bad, c.bad);
    }
}

// The listing names a library text's table by its description, which the project holds in the OEM
// set as its other texts, in the letters it was typed in: in the compact and in the full form, of
// the graphic and of the text object.
TEST_F(GraphicChoiceTextsProjectTest, TheListingNamesTheTableByItsDescriptionInItsLetters)
{
    auto& library = *m_project->Get<DTextLibrary>(DProject::kTextLibrary);
    // Byte 0x81 is u-umlaut in the OEM set and 0xFC is the same letter in the Windows set. The
    // listing must therefore contain 0xFC and no leftover 0x81. The escape ends before the h,
    // which is not a hex digit.
    library.GetTableAt(std::size_t(library.FindTableIndex(4)))->m_descr.SetText("K\x81hlung");
    DGrLibText graphic;
    graphic.m_no.SetValue(4);
    DTxLibText text(0, 0);
    text.SetNumber("No", 4);
    for (Printable* object : std::initializer_list<Printable*>{&graphic, &text})
        for (const int compact : {1, 0}) {
            SCOPED_TRACE(testing::Message() << (object == &graphic ? "graphic" : "text") << " compact " << compact);
            // Selection and device are new in each pass, so text found below cannot stem from an
            // earlier object or form.
            PrintSelection selection;
            selection.printAll = 1;
            selection.compact = compact;
            TextPrintDevice device;
            PrintDocument(device, *object, selection, 320, 240);
            EXPECT_NE(device.GetText().find("K\xFChlung"), std::string::npos) << device.GetText();
            EXPECT_EQ(device.GetText().find('\x81'), std::string::npos) << device.GetText();
        }
}

TEST_F(GraphicChoiceTextsProjectTest, AnObjectWithoutSignalIsNotConnectedOnlyDuringAProjectTest)
{
    DGrLibText lib;
    lib.m_no.SetValue(4);
    DGrMultipleChoice choice;
    // The casts give both pointers one type, which the initializer list needs to be deduced.
    for (DGrObject* object : {static_cast<DGrObject*>(&lib), static_cast<DGrObject*>(&choice)}) {
        SCOPED_TRACE(object->GetKeyNameOfType());
        EXPECT_TRUE(object->Verify(0));
        SetProjectTestActive(true, true);
        EXPECT_FALSE(object->Verify(0));
        EXPECT_EQ(GetLastValidationCode(), kErrObjectWithoutIO);
        // Switched off before the next object, whose first Verify expects the state outside a
        // project test.
        SetProjectTestActive(false, true);
    }
    lib.m_io.SetText("D1");
    choice.m_io.SetText("D2");
    // With signals set, the same check passes while the switch is on, so the failures above came
    // from the missing signal alone.
    SetProjectTestActive(true, true);
    EXPECT_TRUE(lib.Verify(0));
    EXPECT_TRUE(choice.Verify(0));
}

TEST_F(GraphicChoiceTextsProjectTest, ABlockWithBothKindsComesBackFromItsFiles)
{
    auto* block = NewGraphicBlock(*m_project, 12);
    ASSERT_NE(block, nullptr);
    for (std::uint32_t type : {kTypeGrMultipleChoice, kTypeGrLibText}) {
        EXPECT_TRUE(block->AcceptsChildType(type)) << type;
        std::unique_ptr<DBase> made = CreateObjectOfType(type);
        ASSERT_NE(made, nullptr) << type;
        EXPECT_EQ(made->GetType(), type);
    }
    auto choice = std::make_unique<DGrMultipleChoice>();
    choice->SetX(10);
    choice->m_io.SetText("D1");
    choice->m_texts[0].SetText("Off");
    choice->m_texts[5].SetText("Running");
    choice->m_man[5].SetValue(1);
    auto lib = std::make_unique<DGrLibText>();
    lib->SetY(40);
    lib->m_io.SetText("D2");
    lib->m_no.SetValue(4);
    lib->m_endIndex.SetValue(10);
    // The block owns both objects from here and the local pointers are null. The block itself
    // stays in the project and serves as the reference for both round trips.
    block->AddTail(std::move(choice));
    block->AddTail(std::move(lib));

    Archive out;
    out.WriteObject(m_project);
    Archive in(out.GetBytes());
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    auto* back = dynamic_cast<DProject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    DBlock* backBlock = back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(backBlock, nullptr);
    EXPECT_EQ(backBlock->GetCount(), 2u);
    EXPECT_TRUE(block->IsEquivalent(*backBlock));

    const fs::path path = m_folder / "choices.tva";
    m_project->ExportTextForm(path.string());
    const std::string saved = ReadFile(path);
    // The key carries the zero-based index of m_texts, so element 5 appears as Text_5.
    EXPECT_NE(saved.find("Text_5=Running"), std::string::npos) << saved;
    EXPECT_NE(saved.find("EndIndex=10"), std::string::npos) << saved;
    const std::unique_ptr<DProject> imported = ReadBackFromTextForm(path.string());
    ASSERT_NE(imported, nullptr);
    DBlock* importedBlock = imported->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(importedBlock, nullptr);
    EXPECT_TRUE(block->IsEquivalent(*importedBlock));
    const fs::path again = m_folder / "again.tva";
    WriteTextFormOf(*imported, again.string());
    // The library's entries may come back in another order; the objects come back as they went.
    const std::string objects = ObjectSections(saved);
    // Guards the comparison below: ObjectSections gives an empty string when it finds nothing, and
    // two empty strings would compare equal.
    EXPECT_NE(objects.find("[[[[GrLibText]]]]"), std::string::npos) << objects;
    EXPECT_EQ(ObjectSections(ReadFile(again)), objects);
}

} // namespace
