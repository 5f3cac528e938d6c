#include "tests/app/GraphicEditorMouse.h"
#include "tests/app/LanguageRoadsTestSupport.h"

#include "dialogs/editor/CDiaCreateSeries.h"
#include "editors/CDiaBlockChange.h"
#include "uikit/CChildFrame.h"
#include "uikit/CommandIds.h"
#include "views/CAlarmEdit.h"
#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewTextLanguageLibrary.h"
#include "views/CViewTimeCh.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// A kind of project: Deutsch first, then a second language, and the words typed in the second.
struct ProjectKind
{
    const char* name;
    Language second;
    std::u16string tank1, tank2, channel, channel2, alarm, group, cell;
};

const ProjectKind kKinds[] = {
    {"DeutschAndEnglish", {"English", false}, u"Cuve 1 é", u"Cuve 2 é", u"Time é", u"Time 2 é", u"Alarm é", u"GÅ",
     u"Gitter é"},
    {"DeutschAndRussian", {"Russian", true}, u"Бак 1", u"Бак 2", u"Время", u"Время 2", u"Авария", u"GЖИ",
     u"Сетка"},
};

using Texts = std::array<std::u16string, 2>;  // an object's text in Deutsch and in the second language

constexpr int kCreateSeries = 30123;
constexpr int kSelectAll = 30151;
constexpr int kLanguagesGrid = 30211;

// The static texts of block 0, from the top down, each typed at x 20.
enum Row { kA, kB, kTank1, kTank2, kTank3, kF, kG, kRows };
constexpr int kTextX = 20;
constexpr int kRowY[] = {20, 40, 60, 80, 100, 120, 140};
constexpr int kEmptyY = 160;  // a new text left empty there goes again
constexpr std::uint32_t kPastedBlock = 5;

// Typing in place, the undo, the property sheet, Create series, closing the editor, paste, the
// languages grid and the alarm editor, in the running program, each in the language the step
// names, with the language box between the steps: each language keeps its own text of every
// object, before and after the project is saved and opened again.
class MultiLanguageTypingAndPaste : public TwoLanguageRoadTest<ProjectKind>
{
protected:
    bool SixteenBit() const { return Kind().second.sixteenBit; }
    // What a language holds of a text typed in every language: an 8-bit language what its code
    // page holds.
    std::u16string HeldBy(std::size_t language, const std::u16string& text) const
    {
        return m_languages[language].sixteenBit ? text : OemToUtf16(Utf16ToOem(text));
    }
    Texts New(const std::u16string& text) const { return {HeldBy(0, text), HeldBy(1, text)}; }

    void Type(QWidget& widget, Qt::Key key) { QTest::keyClick(&widget, key); }
    // Closes the view's window as its title bar's close button does.
    static void CloseWindowOf(CView& view)
    {
        GetParentFrame(view)->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- The graphic block

    // Clicks into the static text of the row with the text tool and types at its end; the entry
    // goes on.
    void TypeOnAt(CViewGraph& editor, int y, const std::u16string& keys)
    {
        Run(kTextTool);
        QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, At(editor, kTextX + 2, y + 2));
        Type(editor.ScrollArea(), Qt::Key_End);
        TypeKeys(editor.ScrollArea(), keys);
    }
    // A new static text typed at the row, the entry going on.
    void TypeNewAt(CViewGraph& editor, int y, const std::u16string& keys)
    {
        ASSERT_EQ(StaticTextAt(editor, kTextX + 2, y + 2), nullptr);
        Run(kTextTool);
        QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, At(editor, kTextX, y));
        TypeKeys(editor.ScrollArea(), keys);
    }
    void Enter(CViewGraph& editor)
    {
        Type(editor.ScrollArea(), Qt::Key_Return);
        Run(kPointerTool);
    }

    void GraphicBlockRoad()
    {
        SelectLanguage(0);
        CViewGraph* editor = OpenBlockZero();
        ASSERT_NE(editor, nullptr);
        TypeNewAt(*editor, kRowY[kA], u"Text ÄÖÜß");
        Enter(*editor);
        m_texts[kA] = New(u"Text ÄÖÜß");

        // Select All and Undo while a new text is typed: the text typed stays, in the file too.
        TypeNewAt(*editor, kRowY[kB], u"Wort Ä");
        Run(kSelectAll);
        Run(ID_EDIT_UNDO);
        m_texts[kB] = New(u"Wort Ä");
        for (Row row : {kTank1, kTank2}) {
            TypeNewAt(*editor, kRowY[row], row == kTank1 ? u"Tank 1" : u"Tank 2");
            Enter(*editor);
            m_texts[row] = New(row == kTank1 ? u"Tank 1" : u"Tank 2");
        }
        ExpectNoMessage("texts typed");

        // The language changes while a text is typed: what was typed is Deutsch.
        TypeOnAt(*editor, kRowY[kA], u"X");
        SelectLanguage(1);
        m_texts[kA][0] = u"Text ÄÖÜßX";
        TypeStaticText(*editor, kTextX, kRowY[kTank1], Kind().tank1);
        TypeStaticText(*editor, kTextX, kRowY[kTank2], Kind().tank2);
        m_texts[kTank1][1] = Kind().tank1;
        m_texts[kTank2][1] = Kind().tank2;
        ApplyTwiceRoad(*editor);
        ExpectNoMessage("texts translated");

        // Select All and Undo while an existing text is typed.
        SelectLanguage(0);
        TypeOnAt(*editor, kRowY[kA], u"Z");
        Run(kSelectAll);
        Run(ID_EDIT_UNDO);
        m_texts[kA][0] = u"Text ÄÖÜßXZ";
        SeriesRoad(*editor);
        ExpectNoMessage("series");
        CloseMidEntryRoad();
    }

    // Apply, Apply again and OK in the property sheet: one entry of the object's own. A 16-bit
    // language's new text is typed in the sheet that opens on it; an 8-bit language translates an
    // existing text in its sheet.
    void ApplyTwiceRoad(CViewGraph& editor)
    {
        const auto applyTwice = [&](GraphicObjectSheet& sheet, QLineEdit& edit, const std::u16string& first,
                                    const std::u16string& second) {
            for (const std::u16string& text : {first, second}) {
                Retype(edit, text);
                ASSERT_TRUE(sheet.GetApplyButton()->isEnabled());
                sheet.GetApplyButton()->click();
            }
            sheet.accept();
        };
        if (SixteenBit()) {
            OnNextDialog([&](QDialog& dialog) {
                auto& sheet = static_cast<GraphicObjectSheet&>(dialog);
                auto* edit = Control<QLineEdit>(*sheet.GetActivePage(), 296);
                ASSERT_NE(edit, nullptr);
                applyTwice(sheet, *edit, u"Текст", u"Текст два");
            });
            Run(kTextTool);
            QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, At(editor, kTextX, kRowY[kF]));
            Enter(editor);
            m_texts[kF] = {HeldBy(0, u"Текст"), u"Текст два"};
            return;
        }
        SelectLanguage(0);
        TypeNewAt(editor, kRowY[kF], u"Feld Ü");
        Enter(editor);
        SelectLanguage(1);
        EditStaticText(editor, kTextX + 2, kRowY[kF] + 2, [&](GraphicObjectSheet& sheet, QLineEdit& edit) {
            applyTwice(sheet, edit, u"Field é", u"Field 2 é");
        });
        m_texts[kF] = {u"Feld Ü", u"Field 2 é"};
    }

    // "Tank 1" and "Tank 2" selected with a rubber band go on with "Tank 3", a new text in every
    // language; the two keep their texts.
    void SeriesRoad(CViewGraph& editor)
    {
        Run(kPointerTool);
        DragOnEditor(editor, {kTextX - 10, kRowY[kTank1] - 2}, {kTextX + 150, kRowY[kTank3] - 1});
        ASSERT_EQ(editor.Engine().GetSelectionCount(), 2u);
        OnNextDialog([](QDialog& dialog) {
            Control<QRadioButton>(dialog, CDiaCreateSeries::IDC_ROWS)->click();
            Control<QRadioButton>(dialog, CDiaCreateSeries::IDC_DOWN_RIGHT)->click();
            Control<QLineEdit>(dialog, CDiaCreateSeries::IDC_COUNT)->setText(QStringLiteral("1"));
            dialog.accept();
        });
        Run(kCreateSeries);
        m_texts[kTank3] = New(u"Tank 3");
    }

    // The editor's window closed while a text is typed: a new text left empty goes, one typed is
    // kept, and the block's size counts it.
    void CloseMidEntryRoad()
    {
        for (int y : {kEmptyY, kRowY[kG]}) {
            CViewGraph* editor = OpenBlockZero();
            ASSERT_NE(editor, nullptr);
            TypeNewAt(*editor, y, y == kEmptyY ? u"" : u"Ende Ö");
            CloseWindowOf(*editor);
            ASSERT_EQ(GetActiveView()->GetViewKind(), kViewBlockList);
        }
        m_texts[kG] = New(u"Ende Ö");
        DBlock& block = *GetBlockContainer()->FindBlock(0);
        const std::uint32_t size = block.GetSize();
        block.RecalcSize();
        EXPECT_EQ(block.GetSize(), size);
        ExpectNoMessage("editor closed while typing");
    }

    // ---- Paste: a time channel, an alarm, a group and a block, each translated, copied and
    // pasted bring every language's text.

    void CopyAndPasteRow(CQMListCtrl& list, int row)
    {
        SelectOnly(list, row);
        Run(ID_EDIT_COPY);
        SelectOnly(list, -1);
        Run(ID_EDIT_PASTE);
    }

    void TimeChannelRoad()
    {
        auto* view = OpenList<CViewTimeCh>(30016);
        ASSERT_NE(view, nullptr);
        auto& text = *Control<QLineEdit>(*view, CViewTimeCh::IDC_TEXT);
        const auto click = [view](int id) { Control<QPushButton>(*view, id)->click(); };
        SelectLanguage(0);
        Retype(text, u"Zeit Ä");
        Control<QLineEdit>(*view, CViewTimeCh::IDC_ADDRESS)->setText(QStringLiteral("M30"));
        click(CViewTimeCh::IDC_APPEND);
        SelectLanguage(1);
        ClickRow(*view->GetListCtrl(), 0);
        Retype(text, Kind().channel);
        click(CViewTimeCh::IDC_UPDATE);
        m_channels = {{u"Zeit Ä", Kind().channel}};
        CopyAndPasteRow(*view->GetListCtrl(), 0);
        ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 2);
        // The copy's text changes in the second language: the original keeps its own.
        ClickRow(*view->GetListCtrl(), 1);
        Retype(text, Kind().channel2);
        click(CViewTimeCh::IDC_UPDATE);
        m_channels.push_back({u"Zeit Ä", Kind().channel2});
        ExpectNoMessage("time channels");
    }

    void NewAlarm(CViewAlarm& view, const char* signal)
    {
        SelectOnly(*view.GetListCtrl(), -1);
        Control<QLineEdit>(view, CViewAlarm::IDC_SIGNAL)->setText(QString::fromLatin1(signal));
    }

    void AlarmRoad()
    {
        auto* view = OpenList<CViewAlarm>(30015);
        ASSERT_NE(view, nullptr);
        const auto click = [view](int id) { Control<QPushButton>(*view, id)->click(); };
        SelectLanguage(0);
        NewAlarm(*view, "M10");
        TypeAlarmText(*view, u"Alarm Ö");
        click(CViewAlarm::IDC_ADD);
        SelectLanguage(1);
        ClickRow(*view->GetListCtrl(), 0);
        TypeAlarmText(*view, Kind().alarm);
        click(CViewAlarm::IDC_UPDATE);
        m_alarms = {{u"Alarm Ö", Kind().alarm}};
        CopyAndPasteRow(*view->GetListCtrl(), 0);
        m_alarms.push_back(m_alarms.front());
        ExpectNoMessage("alarms");
        AlarmEditorRoad(*view);
    }

    // A letter Deutsch cannot hold is refused between two typed ones, which stay; a 16-bit
    // language takes pasted Cyrillic letters, an 8-bit one refuses them.
    void AlarmEditorRoad(CViewAlarm& view)
    {
        auto& editor = *Control<CAlarmEdit>(view, CViewAlarm::IDC_TEXT);
        const auto click = [&view](int id) { Control<QPushButton>(view, id)->click(); };
        SelectLanguage(0);
        NewAlarm(view, "M11");
        TypeAlarmText(view, u"AЖB");
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().front().wideText.rfind(u"\"Ж\" cannot be stored", 0), 0u)
            << m_user.Messages().front().text;
        m_user.Clear();
        EXPECT_EQ(editor.text(), QStringLiteral("AB"));
        EXPECT_EQ(editor.cursorPosition(), 2);
        click(CViewAlarm::IDC_ADD);
        m_alarms.push_back(New(u"AB"));

        SelectLanguage(1);
        NewAlarm(view, "M12");
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(u"Насос"));
        editor.setFocus();
        QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
        if (!SixteenBit()) {
            ASSERT_EQ(m_user.Messages().size(), 1u);
            EXPECT_EQ(m_user.Messages().front().wideText.rfind(u"\"Насос\" cannot be stored as typed", 0), 0u);
            // The new alarm is dropped.
            m_user.Clear();
            m_user.QueueAnswer(MessageResult::Yes);
            ClickRow(*view.GetListCtrl(), 0);
            m_user.Clear();
            return;
        }
        EXPECT_EQ(Shown(editor), u"Насос");
        click(CViewAlarm::IDC_ADD);
        m_alarms.push_back({HeldBy(0, u"Насос"), u"Насос"});
        ExpectNoMessage("alarm editor");
    }

    // The group is copied, deleted and pasted back.
    void GroupRoad()
    {
        auto* view = OpenList<CViewAlarmGroup>(30078);
        ASSERT_NE(view, nullptr);
        auto& name = *Control<QLineEdit>(*view, CViewAlarmGroup::IDC_NAME);
        const auto click = [view](int id) { Control<QPushButton>(*view, id)->click(); };
        CQMListCtrl& list = *view->GetListCtrl();
        SelectLanguage(0);
        for (const char16_t* group : {u"GÄ", u"GÖ"}) {
            SelectOnly(list, -1);
            Retype(name, group);
            click(CViewAlarmGroup::IDC_APPEND);
        }
        SelectLanguage(1);
        ClickRow(list, 1);
        Retype(name, Kind().group);
        click(CViewAlarmGroup::IDC_UPDATE);
        m_groups = {New(u"GÄ"), {u"GÖ", Kind().group}};
        SelectOnly(list, 1);
        Run(ID_EDIT_COPY);
        m_user.QueueAnswer(MessageResult::Ok);
        click(CViewAlarmGroup::IDC_DELETE);
        m_user.Clear();
        ASSERT_EQ(list.GetItemCount(), 1);
        SelectOnly(list, -1);
        Run(ID_EDIT_PASTE);
        ExpectNoMessage("groups");
    }

    // Block 0 is copied in the block list and pasted as block 5.
    void BlockRoad()
    {
        auto* list = OpenList<CViewBlockList>(30020);
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->GetListCtrl()->GetItemCount(); ++row)
            if (list->GetListCtrl()->GetItemData(row) == 0)
                SelectOnly(*list->GetListCtrl(), row);
        Run(ID_EDIT_COPY);
        OnNextDialog([](QDialog& dialog) {
            Control<QLineEdit>(dialog, CDiaBlockChange::IDC_NEW)->setText(QString::number(kPastedBlock));
            dialog.accept();
        });
        Run(ID_EDIT_PASTE);
        ExpectNoMessage("block pasted");
    }

    // ---- The languages grid, the project's only window, saved: a cell typed, then the window
    // closed by its title bar asks whether to save the changes, and Yes writes the typed text.

    void GridRoad(const std::string& path)
    {
        const std::uint32_t number = GetTimeChContainer()->GetAt(0)->m_text.GetValue().GetTextNumber();
        EXPECT_TRUE(GetActiveDocument()->DoSave(path, true));
        auto* view = Open<CViewTextLanguageLibrary>(kLanguagesGrid);
        ASSERT_NE(view, nullptr);
        const std::vector<CView*> views = GetActiveDocument()->GetViews();
        for (CView* other : views)
            if (other != view)
                CloseWindowOf(*other);
        ASSERT_EQ(GetActiveDocument()->GetViews().size(), 1u);
        CQMListCtrlUniCell& grid = view->Grid();
        int row = -1;
        for (int item = 0; item < grid.GetItemCount(); ++item)
            if (grid.GetItemData(item) == number)
                row = item;
        ASSERT_GE(row, 0);
        grid.SelectCell(row, 2);
        grid.setFocus();
        Type(grid, Qt::Key_Return);
        ASSERT_NE(grid.GetEditor(), nullptr);
        grid.GetEditor()->selectAll();
        TypeKeys(*grid.GetEditor(), Kind().cell);
        m_user.QueueAnswer(MessageResult::Yes);
        CloseWindowOf(*view);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().front().text.rfind("Save changes", 0), 0u) << m_user.Messages().front().text;
        m_user.Clear();
        EXPECT_EQ(GetActiveDocument(), nullptr);
        m_channels[0][1] = Kind().cell;
    }

    // ---- The checks

    void ExpectEveryText(const char* when)
    {
        SCOPED_TRACE(when);
        const std::vector<Texts> texts(std::begin(m_texts), std::end(m_texts));
        for (std::size_t language = 0; language < 2; ++language) {
            SCOPED_TRACE("language " + std::to_string(language));
            EXPECT_EQ(StoredStaticTexts(language), Column(texts, language));
            EXPECT_EQ(StoredStaticTextsOf(kPastedBlock, language), Column(texts, language)) << "the pasted block";
            EXPECT_EQ(StoredTimeChannels(language), Column(m_channels, language));
            EXPECT_EQ(StoredAlarms(language), Column(m_alarms, language));
            EXPECT_EQ(StoredGroups(language), Column(m_groups, language));
        }
        for (const DGrStaticText* text : StaticTexts())
            EXPECT_FALSE(text->GetTextField().GetValue().IsWorkingCopy());
        ExpectEveryEntryReferred();
    }

    Texts m_texts[kRows];
    std::vector<Texts> m_channels, m_alarms, m_groups;
};

TEST_P(MultiLanguageTypingAndPaste, EveryLanguageKeepsItsTexts)
{
    GroupRoad();
    ASSERT_FALSE(HasFatalFailure());
    TimeChannelRoad();
    ASSERT_FALSE(HasFatalFailure());
    AlarmRoad();
    ASSERT_FALSE(HasFatalFailure());
    GraphicBlockRoad();
    ASSERT_FALSE(HasFatalFailure());
    BlockRoad();
    ASSERT_FALSE(HasFatalFailure());
    ExpectEveryText("as edited");

    const std::string path = (TestSettingsDir() / "typed.tva").string();
    GridRoad(path);
    ASSERT_FALSE(HasFatalFailure());
    ExpectReopenedWhole(path, [this] { ExpectEveryText("reopened"); });
}

INSTANTIATE_TEST_SUITE_P(KindsAndReuse, MultiLanguageTypingAndPaste, testing::ValuesIn(EveryKindWithAndWithoutReuse(kKinds)),
                         TwoLanguageCaseName<ProjectKind>);

} // namespace
