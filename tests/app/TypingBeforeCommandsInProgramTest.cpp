#include "tests/app/GraphicEditorMouse.h"
#include "tests/app/InstalledPrinter.h"
#include "tests/app/LanguageRoadsTestSupport.h"
#include "tests/app/PdfPages.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include "app/PrintJob.h"
#include "core/PrintSelection.h"
#include "project/DMain.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/COstFileDialog.h"
#include "uikit/CommandIds.h"
#include "views/CAlarmEdit.h"
#include "views/CViewAlarm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>

#include <filesystem>
#include <functional>
#include <string>

// Text typed in place and not yet ended is the project's text for every command that reads the
// project; an undo step taken in the middle of typing leaves the whole typed text in every
// language that has no text of its own; a paste the alarm editor refuses leaves its line as it was.
namespace {

namespace fs = std::filesystem;

struct ProjectKind
{
    const char* name;
    Language second;
};

const ProjectKind kKinds[] = {
    {"DeutschAndEnglish", {"English", false}},
    {"DeutschAndRussian", {"Russian", true}},
};

constexpr int kProjectTest = 30064;
constexpr int kExportTransferFile = 30285;
constexpr int kSelectAll = 30151;
constexpr int kAlarms = 30015;
constexpr int kForegroundColour = 20021;
constexpr int kTextX = 20;

class TypingBeforeCommands : public LanguageRoadTest, public testing::WithParamInterface<ProjectKind>
{
protected:
    void SetUp() override
    {
        LanguageRoadTest::SetUp();
        CViewAlarm::ResetSorting();
        StartOn({{"Deutsch", false}, GetParam().second});
        AddLanguages();
        SelectLanguage(0);
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        CViewAlarm::ResetSorting();
        LanguageRoadTest::TearDown();
    }

    // What the second language holds of a text typed in Deutsch: an 8-bit language what its code
    // page holds.
    std::u16string SecondHolds(const std::u16string& text) const
    {
        return GetParam().second.sixteenBit ? text : OemToUtf16(Utf16ToOem(text));
    }

    CViewGraph& Editor()
    {
        CViewGraph* editor = OpenBlockZero();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    // A new static text typed at the row with the text tool; the entry goes on.
    void TypeNewAt(CViewGraph& editor, int y, const std::u16string& keys)
    {
        Run(kTextTool);
        QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, At(editor, kTextX, y));
        TypeKeys(editor.ScrollArea(), keys);
    }
    // Clicks into the static text of the row and types at its end; the entry goes on.
    void TypeOnAt(CViewGraph& editor, int y, const std::u16string& keys)
    {
        Run(kTextTool);
        QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, At(editor, kTextX + 2, y + 2));
        QTest::keyClick(&editor.ScrollArea(), Qt::Key_End);
        TypeKeys(editor.ScrollArea(), keys);
    }
    void Enter(CViewGraph& editor)
    {
        QTest::keyClick(&editor.ScrollArea(), Qt::Key_Return);
        Run(kPointerTool);
    }
    // The entry number of the static text at the row.
    static std::uint32_t TextAt(CViewGraph& editor, int y)
    {
        const DGrStaticText* text = StaticTextAt(editor, kTextX + 2, y + 2);
        EXPECT_NE(text, nullptr) << "no static text at " << y;
        return text ? text->GetTextField().GetValue().GetTextNumber() : 0;
    }

    // ---- The commands, each as the user gives it: what it wrote, the text of a file or a PDF

    std::string ProjectTest()
    {
        Run(kProjectTest);
        return {};
    }
    std::string TransferFile()
    {
        const fs::path file = m_folder.Path() / "Anlage.dat";
        OnNextDialog([&](QDialog& dialog) {
            static_cast<COstFileDialog&>(dialog).SetFileName(QString::fromStdString(file.string()));
            dialog.done(QDialog::Accepted);
        });
        Run(kExportTransferFile);
        return ReadFile(file);
    }
    std::string PrintToPdf()
    {
        const fs::path pdf = m_folder.Path() / "Anlage.pdf";
        GetMain()->GetPrintSelection().printAll = 1;
        ApplicationPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
        OnNextDialog([](QDialog& dialog) { dialog.accept(); });
        Run(ID_FILE_PRINT);
        std::string text;
        for (const auto& page : LayoutPages(pdf))
            for (const std::string& line : page)
                text += line + '\n';
        EXPECT_FALSE(text.empty()) << "pdftotext (poppler-utils) is needed";
        return text;
    }

    ScopedTempFolder m_folder{"typing-before-commands"};
    InstalledPrinter m_printer;
};

// "Hallo" typed and ended, then "XY" typed on and not ended: the command reads "HalloXY" in
// Deutsch, the second language keeps its "Hallo", and the entry is over.
TEST_P(TypingBeforeCommands, CommandsThatReadTheProjectTakeTheTextBeingTyped)
{
    struct Road
    {
        const char* name;
        std::function<std::string()> run;
        bool writes;  // a file that holds the text
        int y;
    };
    const Road roads[] = {
        {"project test", [this] { return ProjectTest(); }, false, 20},
        {"transfer file", [this] { return TransferFile(); }, true, 40},
        {"print", [this] { return PrintToPdf(); }, true, 60},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        CViewGraph& editor = Editor();
        TypeNewAt(editor, road.y, u"Hallo");
        Enter(editor);
        TypeOnAt(editor, road.y, u"XY");
        ASSERT_NE(editor.Engine().GetTypedText(), nullptr);
        const std::uint32_t number = TextAt(editor, road.y);

        const std::string written = road.run();
        EXPECT_EQ(LanguageEntry(0, number), u"HalloXY");
        EXPECT_EQ(LanguageEntry(1, number), SecondHolds(u"Hallo"));
        EXPECT_EQ(editor.Engine().GetTypedText(), nullptr) << "the entry is over";
        if (road.writes) {
            EXPECT_NE(written.find("HalloXY"), std::string::npos);
        }
        m_user.Clear();
    }
    for (const DGrStaticText* text : StaticTexts())
        EXPECT_FALSE(text->GetTextField().GetValue().IsWorkingCopy());
    ExpectEveryEntryReferred();

    ASSERT_TRUE(SaveCloseAndReopenProject("typed.tva"));
    EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
    for (std::size_t language = 0; language < 2; ++language)
        EXPECT_EQ(StoredStaticTexts(language),
                  std::vector<std::u16string>(3, language == 0 ? u"HalloXY" : SecondHolds(u"Hallo")));
}

// A command that stores the text being typed leaves the caret in it: the next keys go on in the
// same text and mark the project modified. A new text typed across two saves (Ctrl+S) is the whole
// text in every language, as it is typed without them; a text continued in Deutsch across the
// project test, a print and a save leaves the second language's own text; a new text still empty
// at a save goes, and the next key starts it again, which File > Close asks to save. Opened again
// and saved once more, the file holds the same bytes.
TEST_P(TypingBeforeCommands, TypingGoesOnAfterACommandStoredTheText)
{
    const fs::path file = m_folder.Path() / "Anlage.tva";
    COstWinDoc& document = *GetActiveDocument();
    ASSERT_TRUE(document.DoSave(file.string(), true));
    CViewGraph& editor = Editor();
    const auto save = [&] {
        PressShortcut(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(document.IsModified());
    };
    const auto typeOn = [&](const std::u16string& keys) {
        TypeKeys(editor.ScrollArea(), keys);
        EXPECT_TRUE(document.IsModified()) << "the keys went into the text";
    };

    TypeNewAt(editor, 20, u"ÄÖ");
    save();
    EXPECT_EQ(StoredStaticTexts(0), std::vector<std::u16string>{u"ÄÖ"});
    typeOn(u"Üß");
    save();
    EXPECT_EQ(StoredStaticTexts(0), std::vector<std::u16string>{u"ÄÖÜß"});
    EXPECT_EQ(StoredStaticTexts(1), std::vector<std::u16string>{SecondHolds(u"ÄÖÜß")});
    Enter(editor);

    const std::u16string second = GetParam().second.sixteenBit ? u"Привет" : u"Grüße";
    SelectLanguage(1);
    TypeStaticText(editor, kTextX, 20, second);
    SelectLanguage(0);
    TypeOnAt(editor, 20, u"1");
    ProjectTest();
    typeOn(u"2");
    EXPECT_NE(PrintToPdf().find("ÄÖÜß12"), std::string::npos);
    typeOn(u"3");
    save();
    EXPECT_EQ(StoredStaticTexts(0), std::vector<std::u16string>{u"ÄÖÜß123"});
    EXPECT_EQ(StoredStaticTexts(1), std::vector<std::u16string>{second});

    // A new text still empty goes at the save; the next key starts a new one at its place.
    Run(kTextTool);
    QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, At(editor, kTextX, 60));
    save();
    EXPECT_EQ(StaticTexts().size(), 1u);
    typeOn(u"Neu");
    // File > Close asks whether to save what the keys changed; Cancel keeps the project open.
    m_user.QueueAnswer(MessageResult::Cancel);
    Run(ID_FILE_CLOSE);
    EXPECT_TRUE(WasShown("Save changes to " + file.string() + "?"));
    ASSERT_EQ(GetActiveDocument(), &document);
    m_user.Clear();
    save();
    const std::vector<std::u16string> texts[] = {{u"ÄÖÜß123", u"Neu"}, {second, u"Neu"}};
    for (std::size_t language = 0; language < 2; ++language)
        EXPECT_EQ(StoredStaticTexts(language), texts[language]);
    ExpectEveryEntryReferred();

    const std::string saved = ReadFile(file);
    document.OnCloseDocument();
    QCoreApplication::processEvents();
    COstWinDoc* reopened = m_app->OpenDocumentFile(file.string());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->GetOpenReport().Empty()) << reopened->GetOpenReport().Describe();
    for (std::size_t language = 0; language < 2; ++language)
        EXPECT_EQ(StoredStaticTexts(language), texts[language]);
    ASSERT_TRUE(reopened->DoSave(file.string(), true));
    EXPECT_TRUE(ReadFile(file) == saved) << "saved again, the file is the same";
}

// Select All and a style change in the middle of typing a new text each take an undo step, which
// stores what is typed so far; every language still gets the whole text. A text continued in
// Deutsch across Select All leaves the second language's text as it was.
TEST_P(TypingBeforeCommands, UndoStepsMidTypingLeaveTheWholeTextInEveryLanguage)
{
    CViewGraph& editor = Editor();
    TypeNewAt(editor, 20, u"Hal");
    Run(kSelectAll);
    TypeKeys(editor.ScrollArea(), u"lo");
    auto* foreground = Frame().findChild<CColorSelectButton*>(QStringLiteral("Control%1").arg(kForegroundColour));
    ASSERT_NE(foreground, nullptr);
    foreground->SetColor(DFColor("Color", 3));
    Frame().OnPaletteControl(kForegroundColour);
    TypeKeys(editor.ScrollArea(), u" Ä");
    Enter(editor);
    TypeNewAt(editor, 40, u"Welt");
    Enter(editor);

    TypeOnAt(editor, 20, u"X");
    Run(kSelectAll);
    TypeKeys(editor.ScrollArea(), u"Y");
    Enter(editor);

    DFColor colour;
    ASSERT_TRUE(StaticTextAt(editor, kTextX + 2, 22)->GetFgColor(colour));
    EXPECT_EQ(colour.GetValue(), 3u) << "the style change reached the typed text";
    EXPECT_EQ(StoredStaticTexts(0), (std::vector<std::u16string>{u"Hallo ÄXY", u"Welt"}));
    EXPECT_EQ(StoredStaticTexts(1), (std::vector<std::u16string>{SecondHolds(u"Hallo Ä"), u"Welt"}));
    ExpectEveryEntryReferred();
    ExpectNoMessage("typing");
}

// "AB" typed, a paste of letters the 8-bit language cannot hold refused, then "C": the line reads
// "ABC" and so does the alarm that is added.
TEST_P(TypingBeforeCommands, ARefusedPasteLeavesTheAlarmLineForTheNextKey)
{
    auto* view = Open<CViewAlarm>(kAlarms);
    ASSERT_NE(view, nullptr);
    Control<QLineEdit>(*view, CViewAlarm::IDC_SIGNAL)->setText(QStringLiteral("M10"));
    auto& editor = *Control<CAlarmEdit>(*view, CViewAlarm::IDC_TEXT);
    TypeAlarmText(*view, u"AB");
    QGuiApplication::clipboard()->setText(QStringLiteral("Ж"));
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages().front().wideText.rfind(u"\"Ж\" cannot be stored", 0), 0u)
        << m_user.Messages().front().text;
    m_user.Clear();
    TypeKeys(editor, u"C");
    EXPECT_EQ(editor.text(), QStringLiteral("ABC"));
    EXPECT_EQ(editor.cursorPosition(), 3);
    Control<QPushButton>(*view, CViewAlarm::IDC_ADD)->click();
    EXPECT_EQ(StoredAlarms(0), std::vector<std::u16string>{u"ABC"});
    ExpectNoMessage("alarm added");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TypingBeforeCommands, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<ProjectKind>& info) { return std::string(info.param.name); });

} // namespace
