#include "tests/app/LanguageRoadsTestSupport.h"

#include "drivers/DriverSelection.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "uikit/CFileDialogEncoding.h"
#include "views/graphic/CViewGraph.h"

#include <QComboBox>

#include <fstream>
#include <sstream>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup.
constexpr std::uint32_t kMultiLanguageModel = 117;

class LanguageTextsInProgram : public LanguageRoadTest
{
protected:
    void NewProject()
    {
        StartApp();
        NewProjectOf(kMultiLanguageModel);
    }

    ScopedTempFolder m_folder{"langtexts"};
};

// Multi language > Export writes the texts of both languages; a text changed in the file comes back
// with Import; the commands are on while multi-language is set up, whatever "Show index" says.
TEST_F(LanguageTextsInProgram, ExportAndImportRunTheirDialogsAndTheLanguageTool)
{
    NewProject();
    QAction* exportAction = Frame().Action(30212);
    Frame().UpdateCommandUI(exportAction);
    EXPECT_FALSE(exportAction->isEnabled());

    DProject& project = *GetProject();
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 1);
    const std::uint32_t number = project.AddTextToAllTables("Pump", false);
    ProjectTextIndex::StoreText(*project.FindTextTable(1), number, "Pumpe");
    GetMain()->showIndex = false;

    const std::string path = (m_folder.Path() / "texts.txt").string();
    RunWithDialogs(30212, path, CFileDialogEncoding::kAnsi, ';');
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    const std::string row = std::to_string(number) + ";\"Pump\";\"Pumpe\";\r\n";
    ASSERT_NE(written.str().find(row), std::string::npos) << written.str();
    EXPECT_EQ(written.str().rfind("\"Index\";\"English\";\"Deutsch\";\r\n", 0), 0u);

    std::string changed = written.str();
    changed.replace(changed.find("\"Pumpe\""), 7, "\"Pumpe 2\"");
    std::ofstream(path, std::ios::binary) << changed;
    m_user.QueueAnswer(MessageResult::All);
    RunWithDialogs(30249, path, CFileDialogEncoding::kAnsi, ';');
    std::string text;
    std::u16string wide;
    ProjectTextIndex::GetEntryText(*project.FindTextTable(1), number, text, wide);
    EXPECT_EQ(text, "Pumpe 2");
    EXPECT_TRUE(WasShown("Update language \"English\" ?"));
}

// The user texts' export empties the undo lists of the open graphic editors: an undo must not bring
// back texts from before an import.
TEST_F(LanguageTextsInProgram, TheUserTextsEmptyTheGraphicEditorsUndo)
{
    auto* editor = dynamic_cast<CViewGraph*>(OpenBlockFromList("TARVIK70_410", 0));
    ASSERT_NE(editor, nullptr);
    DProject& project = *GetProject();
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    ASSERT_TRUE(editor->Engine().PushUndo());
    ASSERT_EQ(editor->Engine().GetUndoCount(), 1u);
    RunWithDialogs(30212, (m_folder.Path() / "texts.txt").string(), CFileDialogEncoding::kOem, '\t');
    EXPECT_EQ(editor->Engine().GetUndoCount(), 0u);
}

// Unused texts are purged with the undo copies of the open graphic editors counted as used: a text
// that only an undo can bring back stays until the undo list is emptied.
TEST_F(LanguageTextsInProgram, ATextAnUndoCanBringBackIsNotPurged)
{
    auto* editor = dynamic_cast<CViewGraph*>(OpenBlockFromList("TARVIK70_410", 0));
    ASSERT_NE(editor, nullptr);
    DProject& project = *GetProject();
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 1);
    const std::uint32_t number = project.AddTextToAllTables("K\xFChler \xC4\xD6\xDC\xDF", false);
    const auto kept = [&] {
        std::string text;
        std::u16string wide;
        return ProjectTextIndex::GetEntryText(*project.FindTextTable(1), number, text, wide);
    };
    ASSERT_TRUE(kept());

    DGraphicBlock& block = *editor->GetGraphicBlock();
    const std::size_t objects = block.GetCount();
    auto made = std::make_unique<DGrStaticText>();
    made->GetTextField().SetTextNumber(number);
    DBase* label = made.get();
    ASSERT_TRUE(block.AddHead(std::move(made)));
    ASSERT_TRUE(editor->Engine().PushUndo());
    DContainer::Position position = block.Find(label);
    block.DeleteAt(position);

    project.PurgeUnusedTexts();
    EXPECT_TRUE(kept());
    ASSERT_TRUE(editor->Engine().Undo());
    ASSERT_EQ(block.GetCount(), objects + 1);
    const auto& back = static_cast<const DGrStaticText&>(*block.Children().front());
    EXPECT_EQ(back.GetTextField().GetValue().GetTextNumber(), number);

    // Without the undo copy the text goes with its object.
    position = block.Find(block.Children().front().get());
    block.DeleteAt(position);
    project.PurgeUnusedTexts();
    EXPECT_FALSE(kept());
}

} // namespace
