#include "tests/app/LanguageRoadsTestSupport.h"
#include "tests/app/ProjectTextsTestSupport.h"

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
#include "uikit/CQMListCtrlUniCell.h"
#include "views/CViewTextLanguageLibrary.h"
#include "views/graphic/CViewGraph.h"

#include <QComboBox>

#include <cstring>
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

// An export into a code page that lacks a 16-bit language's letters names the language and how many
// of its texts, and offers Unicode: Yes writes a Unicode file, No the file as chosen, Cancel none.
TEST_F(LanguageTextsInProgram, AnExportThatWouldLoseLettersOffersUnicode)
{
    struct AnswerCase
    {
        const char* name;
        int encoding;
        MessageResult answer;
        std::string expected;  // the file, empty when none was written
    };
    NewProject();
    DProject& project = *GetProject();
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    ASSERT_EQ(project.AddTextTable(nullptr, "Russkij"), 1);
    ProjectTextIndex::ConvertTableEncoding(*project.FindTextTable(1), true);
    const std::uint32_t number = project.AddTextToAllTables(AnsiToOem("Pump\xE9"), false);
    ASSERT_TRUE(ProjectTextIndex::StoreWideText(*project.FindTextTable(1), number, u"\u041d\u0430\u0441\u043e\u0441"));
    GetMain()->showIndex = false;
    const std::string numberText = std::to_string(number);
    const std::u16string wide = AnsiToUtf16(numberText) + u";\"Pump\u00e9\";\"\u041d\u0430\u0441\u043e\u0441\";\r\n";
    const AnswerCase cases[] = {
        {"AnsiYes", CFileDialogEncoding::kAnsi, MessageResult::Yes,
         std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t))},
        {"AnsiNo", CFileDialogEncoding::kAnsi, MessageResult::No, numberText + ";\"Pump\xE9\";\"?????\";\r\n"},
        {"OemNo", CFileDialogEncoding::kOem, MessageResult::No, numberText + ";\"Pump\x82\";\"?????\";\r\n"},
        {"OemCancel", CFileDialogEncoding::kOem, MessageResult::Cancel, ""},
    };

    for (const AnswerCase& row : cases) {
        SCOPED_TRACE(row.name);
        m_user.Clear();
        const std::filesystem::path path = m_folder.Path() / (std::string(row.name) + ".txt");
        m_user.QueueAnswer(row.answer);
        RunWithDialogs(30212, path.string(), row.encoding, ';');
        ASSERT_EQ(m_user.Messages().size(), 1u);
        const MessageRequest& asked = m_user.Messages()[0];
        EXPECT_EQ(asked.buttons, MessageButtons::YesNoCancel);
        EXPECT_NE(asked.text.find("Language \"Russkij\": 1 texts"), std::string::npos) << asked.text;
        EXPECT_EQ(asked.text.find("English"), std::string::npos) << asked.text;
        EXPECT_NE(asked.text.find("Unicode"), std::string::npos) << asked.text;
        if (row.expected.empty()) {
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream written;
        written << in.rdbuf();
        EXPECT_NE(written.str().find(row.expected), std::string::npos) << written.str();
    }

    // Texts every code page holds are written without a word.
    ASSERT_TRUE(ProjectTextIndex::StoreWideText(*project.FindTextTable(1), number, u"Pumpe \u00c4\u00e9"));
    m_user.Clear();
    RunWithDialogs(30212, (m_folder.Path() / "quiet.txt").string(), CFileDialogEncoding::kAnsi, ';');
    EXPECT_TRUE(m_user.Messages().empty());
}

// The program's own Unicode export, edited by a translator, comes back with the import dialog's first
// choice (the file's byte-order mark says Unicode), and the open languages grid shows the imported
// texts of the 8-bit and the 16-bit language at once.
TEST_F(LanguageTextsInProgram, TheOwnUnicodeExportImportsAsOfferedIntoTheOpenGrid)
{
    ChooseUnicodeFont();
    NewProject();
    DProject& project = *GetProject();
    ASSERT_TRUE(::AddLanguages(project, {{"English", false}, {"Deutsch", false}, {"Russian", true}}));
    const std::uint32_t pump = project.AddTextToAllTables("Pump", false);
    ASSERT_TRUE(ProjectTextIndex::StoreText(*project.FindTextTable(1), pump, AnsiToOem("Pumpe \xC4\xD6\xDC\xDF")));
    ASSERT_TRUE(ProjectTextIndex::StoreWideText(*project.FindTextTable(2), pump, u"\u041d\u0430\u0441\u043e\u0441"));

    Run(30211);
    auto* view = dynamic_cast<CViewTextLanguageLibrary*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    CQMListCtrlUniCell& grid = view->Grid();
    int row = -1;
    for (int at = 0; at < grid.GetItemCount(); ++at)
        if (grid.GetItemData(at) == pump)
            row = at;
    ASSERT_GE(row, 0);
    ASSERT_EQ(grid.GetItemText(row, 2), "Pumpe \xC4\xD6\xDC\xDF");

    const std::string path = (m_folder.Path() / "texts.txt").string();
    RunWithDialogs(30212, path, CFileDialogEncoding::kUnicode, '\t');
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string raw = bytes.str();
    ASSERT_EQ(raw.rfind("\xFF\xFE", 0), 0u);
    std::u16string text(raw.size() / 2, u'\0');
    std::memcpy(text.data(), raw.data(), text.size() * 2);
    for (auto [from, to] : {std::pair<std::u16string, std::u16string>{u"\"Pumpe \u00c4\u00d6\u00dc\u00df\"",
                                                                       u"\"K\u00fchler \u00c4\u00d6\u00dc\u00df\""},
                            {u"\"\u041d\u0430\u0441\u043e\u0441\"", u"\"\u041d\u0430\u0441\u043e\u0441 \u0416\u0451\""}}) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::u16string::npos) << Utf16ToAnsi(from);
        text.replace(at, from.size(), to);
    }
    raw.assign(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << raw;

    m_user.Clear();
    m_user.QueueAnswer(MessageResult::All);
    RunWithDialogs(30249, path, kEncodingAsOffered, '\t');
    for (const MessageRequest& message : m_user.Messages())
        EXPECT_EQ(message.text.find("File is in"), std::string::npos) << message.text;
    ASSERT_TRUE(WasShown("Update language \"English\" ?"));

    ASSERT_EQ(GetActiveView(), view);
    EXPECT_EQ(grid.GetItemText(row, 1), "Pump");
    EXPECT_EQ(grid.GetItemText(row, 2), "K\xFChler \xC4\xD6\xDC\xDF");
    ASSERT_TRUE(grid.IsUnicodeColumn(3));
    EXPECT_EQ(grid.GetCellUnicodeText(row, 3), u"\u041d\u0430\u0441\u043e\u0441 \u0416\u0451");
}

} // namespace
