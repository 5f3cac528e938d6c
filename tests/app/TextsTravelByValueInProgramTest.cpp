#include "tests/app/LanguageRoadsTestSupport.h"

#include "editors/BlockTemplates.h"
#include "editors/CDiaBlockChange.h"
#include "editors/CDiaBlockHeader.h"
#include "uikit/CChildFrame.h"
#include "uikit/CommandIds.h"
#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewTimeCh.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A kind of project: Deutsch first, then a second language and its words.
struct ProjectKind
{
    const char* name;
    Language second;
    std::u16string hello, hello2, tank, channel, alarm, group;
};

const ProjectKind kKinds[] = {
    {"DeutschAndEnglish", {"English", false}, u"Hello é", u"Hello 2 é", u"Tank é", u"Time é", u"Alarm é", u"GÅ"},
    {"DeutschAndRussian", {"Russian", true}, u"Привет", u"Привет 2", u"Бак", u"Время", u"Авария", u"GЖИ"},
};

using Texts = std::array<std::u16string, 2>;  // a text in Deutsch and in the second language

constexpr int kProjectTest = 30064;
constexpr int kTextX = 20;
constexpr int kHelloY = 20, kTankY = 60;
constexpr std::uint32_t kPastedBlock = 5;
constexpr std::uint32_t kTemplateBlock = 7;

// Texts that travel through time in the running program: an undo step, the clipboard, a cut with
// the project test between cut and paste. Each language keeps its own text of every object, in the
// program and after the project is saved and opened again.
class TextsTravelByValue : public TwoLanguageRoadTest<ProjectKind>
{
public:
    void TearDown() override
    {
        CDlgBlockTemplates::SetTemplateFolder(m_templateFolder);
        TwoLanguageRoadTest::TearDown();
    }

    // "Hallo" typed, translated, then "X" typed on and ended with Enter: Undo brings back both
    // languages' texts.
    void TypeEnterUndo()
    {
        CViewGraph& editor = Editor();
        TypeStaticText(editor, kTextX, kHelloY, u"Hallo Ä");
        SelectLanguage(1);
        TypeStaticText(editor, kTextX, kHelloY, Kind().hello);
        m_blockTexts[kHelloY] = {u"Hallo Ä", Kind().hello};
        SelectLanguage(0);
        Run(kTextTool);
        QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, At(editor, kTextX + 2, kHelloY + 2));
        QTest::keyClick(&editor.ScrollArea(), Qt::Key_End);
        TypeKeys(editor.ScrollArea(), u"X");
        QTest::keyClick(&editor.ScrollArea(), Qt::Key_Return);
        Run(kPointerTool);
        ASSERT_EQ(StoredStaticTexts(0), std::vector<std::u16string>{u"Hallo ÄX"});
        Run(ID_EDIT_UNDO);
    }

    // The second language's text changed in the property sheet, OK, then Undo.
    void SheetOkUndo()
    {
        CViewGraph& editor = Editor();
        SelectLanguage(1);
        EditStaticText(editor, kTextX + 2, kHelloY + 2, [&](GraphicObjectSheet& sheet, QLineEdit& edit) {
            Retype(edit, Kind().hello2);
            sheet.accept();
        });
        ASSERT_EQ(StoredStaticTexts(1), std::vector<std::u16string>{Kind().hello2});
        Run(ID_EDIT_UNDO);
    }

    // The text copied with Deutsch current and pasted with the second language current.
    void PasteGraphicObject()
    {
        CViewGraph& editor = Editor();
        SelectLanguage(0);
        ClickObject(editor, kHelloY);
        Run(ID_EDIT_COPY);
        SelectLanguage(1);
        Run(ID_EDIT_PASTE);
        ASSERT_EQ(editor.Engine().GetSelectionCount(), 1u);
        m_blockTexts[editor.Engine().GetSelection().front()->GetY()] = m_blockTexts[kHelloY];
    }

    // A text cut, the project test (which drops the library texts nothing refers to), and Paste.
    void CutProjectTestPaste()
    {
        CViewGraph& editor = Editor();
        SelectLanguage(0);
        TypeStaticText(editor, kTextX, kTankY, u"Tank Ö");
        SelectLanguage(1);
        TypeStaticText(editor, kTextX, kTankY, Kind().tank);
        SelectLanguage(0);
        ClickObject(editor, kTankY);
        Run(ID_EDIT_CUT);
        ASSERT_EQ(StaticTextAt(editor, kTextX + 2, kTankY + 2), nullptr);
        // Closed, the editor keeps no undo step that would hold the cut text's entry.
        GetParentFrame(editor)->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RunProjectTest();
        CViewGraph& again = Editor();
        SelectLanguage(1);
        Run(ID_EDIT_PASTE);
        ASSERT_EQ(again.Engine().GetSelectionCount(), 1u);
        m_blockTexts[kTankY] = {u"Tank Ö", Kind().tank};
    }

    // Block 0 kept as a template with Deutsch current, and block 7 made from the template in a new
    // block's header with the second language current.
    void BlockFromTemplate()
    {
        SelectLanguage(0);
        const std::string path = (TestSettingsDir() / "block.tvt").string();
        ASSERT_TRUE(BlockTemplateFile::Write(*GetBlockContainer()->FindBlock(0), path));
        SelectLanguage(1);
        CDiaBlockHeader header(nullptr);
        header.show();
        QTimer::singleShot(0, [&path] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* files = dynamic_cast<CDlgBlockTemplates*>(window); files && files->isVisible()) {
                    files->selectFile(QString::fromStdString(path));
                    files->accept();
                }
        });
        Control<QPushButton>(header, CDiaBlockHeader::IDC_TEMPLATE)->click();
        Control<QLineEdit>(header, CDiaBlockHeader::IDC_NUMBER)->setText(QString::number(kTemplateBlock));
        header.accept();
        ASSERT_NE(GetBlockContainer()->FindBlock(kTemplateBlock), nullptr);
        m_templateBlock = true;
    }

    // Block 0 copied in the block list with Deutsch current and pasted as block 5 with the second
    // language current.
    void PasteBlock()
    {
        auto* list = OpenList<CViewBlockList>(30020);
        ASSERT_NE(list, nullptr);
        SelectLanguage(0);
        for (int row = 0; row < list->GetListCtrl()->GetItemCount(); ++row)
            if (list->GetListCtrl()->GetItemData(row) == 0)
                SelectOnly(*list->GetListCtrl(), row);
        Run(ID_EDIT_COPY);
        SelectLanguage(1);
        OnNextDialog([](QDialog& dialog) {
            Control<QLineEdit>(dialog, CDiaBlockChange::IDC_NEW)->setText(QString::number(kPastedBlock));
            dialog.accept();
        });
        Run(ID_EDIT_PASTE);
        m_pastedBlock = true;
    }

    void PasteTimeChannel()
    {
        auto* view = OpenList<CViewTimeCh>(30016);
        ASSERT_NE(view, nullptr);
        auto& text = *Control<QLineEdit>(*view, CViewTimeCh::IDC_TEXT);
        SelectLanguage(0);
        Retype(text, u"Zeit Ä");
        Control<QLineEdit>(*view, CViewTimeCh::IDC_ADDRESS)->setText(QStringLiteral("M30"));
        Control<QPushButton>(*view, CViewTimeCh::IDC_APPEND)->click();
        SelectLanguage(1);
        ClickRow(*view->GetListCtrl(), 0);
        Retype(text, Kind().channel);
        Control<QPushButton>(*view, CViewTimeCh::IDC_UPDATE)->click();
        m_channels = {{u"Zeit Ä", Kind().channel}};
        CopyInOnePasteInOther(*view->GetListCtrl(), 0);
        m_channels.push_back(m_channels.front());
    }

    void PasteAlarm()
    {
        auto* view = OpenList<CViewAlarm>(30015);
        ASSERT_NE(view, nullptr);
        SelectLanguage(0);
        SelectOnly(*view->GetListCtrl(), -1);
        Control<QLineEdit>(*view, CViewAlarm::IDC_SIGNAL)->setText(QStringLiteral("M10"));
        TypeAlarmText(*view, u"Alarm Ö");
        Control<QPushButton>(*view, CViewAlarm::IDC_ADD)->click();
        SelectLanguage(1);
        ClickRow(*view->GetListCtrl(), 0);
        TypeAlarmText(*view, Kind().alarm);
        Control<QPushButton>(*view, CViewAlarm::IDC_UPDATE)->click();
        m_alarms = {{u"Alarm Ö", Kind().alarm}};
        CopyInOnePasteInOther(*view->GetListCtrl(), 0);
        m_alarms.push_back(m_alarms.front());
    }

    // A group copied with Deutsch current, deleted, the project test (which drops its text), and
    // the group pasted back with the second language current.
    void PasteGroup()
    {
        auto* view = OpenList<CViewAlarmGroup>(30078);
        ASSERT_NE(view, nullptr);
        auto& name = *Control<QLineEdit>(*view, CViewAlarmGroup::IDC_NAME);
        CQMListCtrl& list = *view->GetListCtrl();
        SelectLanguage(0);
        for (const char16_t* group : {u"GÄ", u"GÖ"}) {
            SelectOnly(list, -1);
            Retype(name, group);
            Control<QPushButton>(*view, CViewAlarmGroup::IDC_APPEND)->click();
        }
        SelectLanguage(1);
        ClickRow(list, 1);
        Retype(name, Kind().group);
        Control<QPushButton>(*view, CViewAlarmGroup::IDC_UPDATE)->click();
        SelectLanguage(0);
        SelectOnly(list, 1);
        Run(ID_EDIT_COPY);
        m_user.QueueAnswer(MessageResult::Ok);
        Control<QPushButton>(*view, CViewAlarmGroup::IDC_DELETE)->click();
        m_user.Clear();
        ASSERT_EQ(list.GetItemCount(), 1);
        RunProjectTest();
        view = OpenList<CViewAlarmGroup>(30078);
        ASSERT_NE(view, nullptr);
        SelectLanguage(1);
        SelectOnly(*view->GetListCtrl(), -1);
        Run(ID_EDIT_PASTE);
        m_groups = {{u"GÄ", u"GÄ"}, {u"GÖ", Kind().group}};
    }

protected:
    // The project test, which drops the library texts nothing refers to; it finds nothing to report.
    void RunProjectTest()
    {
        Run(kProjectTest);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().front().text, "Project is valid");
        m_user.Clear();
    }

    CViewGraph& Editor()
    {
        CViewGraph* editor = OpenBlockZero();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    void ClickObject(CViewGraph& editor, int y)
    {
        Run(kPointerTool);
        editor.Engine().ClearSelection();
        QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, At(editor, kTextX + 2, y + 2));
        ASSERT_EQ(editor.Engine().GetSelectionCount(), 1u);
    }

    void CopyInOnePasteInOther(CQMListCtrl& list, int row)
    {
        SelectLanguage(0);
        SelectOnly(list, row);
        Run(ID_EDIT_COPY);
        SelectLanguage(1);
        SelectOnly(list, -1);
        Run(ID_EDIT_PASTE);
    }

    void ExpectEveryText(const char* when)
    {
        SCOPED_TRACE(when);
        std::vector<Texts> block;
        for (const auto& [y, texts] : m_blockTexts)
            block.push_back(texts);
        for (std::size_t language = 0; language < 2; ++language) {
            SCOPED_TRACE("language " + std::to_string(language));
            EXPECT_EQ(StoredStaticTexts(language), Column(block, language));
            if (m_pastedBlock) {
                EXPECT_EQ(StoredStaticTextsOf(kPastedBlock, language), Column(block, language)) << "the pasted block";
            }
            if (m_templateBlock) {
                EXPECT_EQ(StoredStaticTextsOf(kTemplateBlock, language), Column(block, language)) << "the template";
            }
            EXPECT_EQ(StoredTimeChannels(language), Column(m_channels, language));
            EXPECT_EQ(StoredAlarms(language), Column(m_alarms, language));
            EXPECT_EQ(StoredGroups(language), Column(m_groups, language));
        }
        ExpectEveryEntryReferred();
    }

    std::map<int, Texts> m_blockTexts;  // the static texts of block 0 by their row
    std::vector<Texts> m_channels, m_alarms;
    std::vector<Texts> m_groups{{u"DEFAULT", u"DEFAULT"}};  // a new project's stand-in group
    bool m_pastedBlock = false;
    bool m_templateBlock = false;
    QString m_templateFolder = CDlgBlockTemplates::GetTemplateFolder();
};

// A road through the program; it records what every object's texts are to be afterwards.
struct Road
{
    const char* name;
    void (TextsTravelByValue::*walk)();
};

const Road kRoads[] = {
    {"type and Enter, then Undo", &TextsTravelByValue::TypeEnterUndo},
    {"the property sheet's OK, then Undo", &TextsTravelByValue::SheetOkUndo},
    {"a graphic object pasted after a language switch", &TextsTravelByValue::PasteGraphicObject},
    {"cut, the project test, paste", &TextsTravelByValue::CutProjectTestPaste},
    {"a block pasted after a language switch", &TextsTravelByValue::PasteBlock},
    {"a block made from a template after a language switch", &TextsTravelByValue::BlockFromTemplate},
    {"a time channel pasted after a language switch", &TextsTravelByValue::PasteTimeChannel},
    {"a group pasted after a language switch", &TextsTravelByValue::PasteGroup},
    {"an alarm pasted after a language switch", &TextsTravelByValue::PasteAlarm},
};

TEST_P(TextsTravelByValue, EveryLanguageKeepsItsTexts)
{
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        (this->*road.walk)();
        ASSERT_FALSE(HasFatalFailure());
        ExpectNoMessage(road.name);
        ExpectEveryText(road.name);
    }

    const std::string path = (TestSettingsDir() / "travelled.tva").string();
    EXPECT_TRUE(GetActiveDocument()->DoSave(path, true));
    GetActiveDocument()->OnCloseDocument();
    ExpectReopenedWhole(path, [this] { ExpectEveryText("reopened"); });
}

INSTANTIATE_TEST_SUITE_P(KindsAndReuse, TextsTravelByValue, testing::ValuesIn(EveryKindWithAndWithoutReuse(kKinds)),
                         TwoLanguageCaseName<ProjectKind>);

} // namespace
