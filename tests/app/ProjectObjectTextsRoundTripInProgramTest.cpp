#include "tests/app/ProgramUnicodeTable.h"
#include "tests/app/ProjectTextsTestSupport.h"
#include "tests/support/MouseDoubleClick.h"
#include "tests/support/NextModalDialog.h"

#include "dialogs/items/CDiaTextStrip.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "model/CLangTool.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "model/DTextStripContainer.h"
#include "model/DTimeChContainer.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CUniCodeEdit.h"
#include "views/CViewFKey.h"
#include "views/CViewLed.h"
#include "views/CViewTextLibrary.h"
#include "views/CViewTextLibraryTable.h"
#include "views/CViewTimeCh.h"
#include "views/graphic/CViewGraph.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// TARVIK 70 V4.10: graphic blocks, function keys, LEDs and their text strips, time channels, a
// message library and the multi-language setup.
constexpr std::uint32_t kModel = 123;
constexpr int kTextTool = 30035;
constexpr int kPointerTool = 30027;
constexpr int kCyrillic = 3;  // the Unicode subset

// The texts of one language, as the user types them.
struct LanguageTexts
{
    std::u16string timeChannel;
    std::u16string message;
    std::u16string staticText;
};

// A kind of project and the texts typed into it. Texts of every language are typed in turn, each
// with its language current; the strips and the message table's name have one text for all.
struct ProjectKind
{
    const char* name;
    std::vector<Language> languages;   // none: a project of plain texts
    std::vector<LanguageTexts> texts;  // one per language, or one for a plain project
    std::u16string keyStrip;
    std::u16string ledStrip;
    std::u16string tableName;
};

const ProjectKind kKinds[] = {
    {"OneLanguage", {}, {{u"Kessel ÄÖÜß é", u"Ventil öffnen é", u"Tank ÄÖÜß"}}, u"Pumpe ÄÖÜß é", u"Störung é",
     u"Meldungen Ä"},
    {"TwoEightBitLanguages",
     {{"English", false}, {"Deutsch", false}},
     {{u"Boiler é", u"Open valve é", u"Tank é"}, {u"Kessel ÄÖÜß", u"Ventil öffnen", u"Behälter ÄÖÜß"}},
     u"Pumpe ÄÖÜß é", u"Störung é", u"Meldungen Ä"},
    {"EightAndSixteenBitLanguages",
     {{"Deutsch", false}, {"Russian", true}},
     {{u"Kessel ÄÖÜß é", u"Ventil öffnen é", u"Behälter ÄÖÜß"}, {u"Котёл", u"Открыть клапан", u"Насос"}},
     u"Pumpe ÄÖÜß é", u"Störung é", u"Meldungen Ä"},
    // The same with the 16-bit language first: every object is made in it.
    {"SixteenBitLanguageFirst",
     {{"Russian", true}, {"Deutsch", false}},
     {{u"Котёл", u"Открыть клапан", u"Насос"}, {u"Kessel ÄÖÜß é", u"Ventil öffnen é", u"Behälter ÄÖÜß"}},
     u"Pumpe ÄÖÜß é", u"Störung é", u"Meldungen Ä"},
};

class ProjectObjectTextsRoundTrip : public AppTest, public testing::WithParamInterface<ProjectKind>
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ChooseUnicodeFont();
        Profile::WriteInt("General", "BlockListAsDefault", 1);
        StartApp();
        ASSERT_NE(NewProjectOf(kModel), nullptr);
    }

    // Opening a project with a 16-bit language reads the table.
    ProgramUnicodeTable m_unicodeTable;

    // Adds the kind's languages; a 16-bit one is made so from the language menu while it is
    // current ("Unicode Cyrillic"), as the user does.
    void AddKindLanguages()
    {
        DProject& project = *GetProject();
        for (const Language& language : GetParam().languages) {
            const int index = project.AddTextTable(nullptr, language.name);
            ASSERT_GE(index, 0);
            if (!language.sixteenBit)
                continue;
            SelectLanguage(std::size_t(index));
            m_user.QueueAnswer(MessageResult::Ok);  // to the question before the conversion
            Run(CLangTool::kCmdUnicodeSubset + kCyrillic);
            ASSERT_TRUE(project.FindTextTable(index)->IsUniCode());
            m_user.Clear();
        }
    }

    static std::size_t LanguageCount() { return std::max<std::size_t>(GetParam().languages.size(), 1); }
    static bool Wide() { return GetProject()->IsMultiLanguageActive(); }

    // Makes the language current: from the main window's language box while it offers the
    // languages (only while a 16-bit language is current), else by the project's own selection
    // with the views told, as the box does.
    void SelectLanguage(std::size_t index)
    {
        if (GetParam().languages.empty())
            return;
        QComboBox& box = *Frame().GetLanguageBox();
        Frame().UpdateCommandUI();  // the idle update fills the box
        const int item = box.findData(int(index));
        if (box.isEnabled() && item >= 0) {
            box.setCurrentIndex(item);
            Q_EMIT box.activated(item);
        } else {
            GetProject()->SelectTextTable(int(index), true);
            Host().UpdateActiveDocumentViews(nullptr, kHintProjectChanged, nullptr);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(GetProject()->BuiltTextIndex().GetCurrentTextTable(), GetProject()->FindTextTable(int(index)));
    }

    template <class View>
    View* Open(int command)
    {
        Run(command);
        return dynamic_cast<View*>(GetActiveView());
    }

    static void Retype(QLineEdit& edit, const std::u16string& text)
    {
        edit.setFocus();
        edit.selectAll();
        edit.del();
        TypeKeys(edit, text);
    }

    // What a list shows in the cell: its 16-bit text in a Unicode column, else its ANSI text.
    static std::u16string Cell(CQMListCtrl& list, int row, int column)
    {
        auto* unicode = dynamic_cast<CQMListCtrlUni*>(&list);
        if (unicode && unicode->IsUnicodeColumn(column))
            return unicode->GetCellUnicodeText(row, column);
        return AnsiToUtf16(list.GetItemText(row, column));
    }
    static std::u16string Shown(const QLineEdit& edit)
    {
        auto* unicode = dynamic_cast<const CUniCodeEdit*>(&edit);
        return unicode && unicode->IsUnicodeEnabled() ? unicode->GetUnicodeText() : edit.text().toStdU16String();
    }

    // ---- Time channels

    void TypeTimeChannel(std::size_t language)
    {
        auto* view = Open<CViewTimeCh>(30016);
        ASSERT_NE(view, nullptr);
        const std::u16string& text = GetParam().texts[language].timeChannel;
        if (language == 0) {
            Retype(*Control<QLineEdit>(*view, CViewTimeCh::IDC_TEXT), text);
            Control<QLineEdit>(*view, CViewTimeCh::IDC_ADDRESS)->setText(QStringLiteral("M30"));
            Control<QPushButton>(*view, CViewTimeCh::IDC_APPEND)->click();
        } else {
            view->GetListCtrl()->SelectItem(0);
            Q_EMIT view->GetListCtrl()->selectionChangedByUser();
            Retype(*Control<QLineEdit>(*view, CViewTimeCh::IDC_TEXT), text);
            Control<QPushButton>(*view, CViewTimeCh::IDC_UPDATE)->click();
        }
        ExpectNoMessage("time channel");
        ASSERT_EQ(GetTimeChContainer()->GetCount(), 1u);
    }

    void ExpectTimeChannelShown(std::size_t language)
    {
        auto* view = Open<CViewTimeCh>(30016);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);
        EXPECT_EQ(Cell(*view->GetListCtrl(), 0, 2), GetParam().texts[language].timeChannel);
        view->GetListCtrl()->SelectItem(0);
        Q_EMIT view->GetListCtrl()->selectionChangedByUser();
        EXPECT_EQ(Shown(*Control<QLineEdit>(*view, CViewTimeCh::IDC_TEXT)), GetParam().texts[language].timeChannel);
    }

    // ---- Message library

    CViewTextLibraryTable* OpenMessageTable()
    {
        auto* library = Open<CViewTextLibrary>(30094);
        if (!library || library->GetListCtrl()->GetItemCount() != 1)
            return nullptr;
        library->GetListCtrl()->SelectItem(0);
        library->LoadSelection();
        Control<QPushButton>(*library, CViewTextLibrary::IDC_EDIT)->click();
        QCoreApplication::processEvents();
        return dynamic_cast<CViewTextLibraryTable*>(GetActiveView());
    }

    void TypeMessage(std::size_t language)
    {
        if (language == 0) {
            auto* library = Open<CViewTextLibrary>(30094);
            ASSERT_NE(library, nullptr);
            Retype(*library->NumberEdit(), u"1");
            Retype(*library->TextEdit(), GetParam().tableName);
            Control<QPushButton>(*library, CViewTextLibrary::IDC_ADD)->click();
        }
        CViewTextLibraryTable* table = OpenMessageTable();
        ASSERT_NE(table, nullptr);
        Retype(*table->NumberEdit(), u"7");
        Retype(*table->TextEdit(), GetParam().texts[language].message);
        Control<QPushButton>(*table, language == 0 ? CViewTextLibraryTable::IDC_ADD : CViewTextLibraryTable::IDC_UPDATE)
            ->click();
        ExpectNoMessage("message library");
    }

    void ExpectMessageShown(std::size_t language)
    {
        auto* library = Open<CViewTextLibrary>(30094);
        ASSERT_NE(library, nullptr);
        ASSERT_EQ(library->GetListCtrl()->GetItemCount(), 1);
        EXPECT_EQ(Cell(*library->GetListCtrl(), 0, 1), GetParam().tableName);
        CViewTextLibraryTable* table = OpenMessageTable();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetListCtrl()->GetItemCount(), 1);
        EXPECT_EQ(Cell(*table->GetListCtrl(), 0, 1), GetParam().texts[language].message);
        EXPECT_EQ(Shown(*table->TextEdit()), GetParam().texts[language].message);
    }

    // ---- Static text on a graphic block

    CViewGraph* OpenBlockZero()
    {
        auto* list = Open<CViewBlockList>(30020);
        if (!list)
            return nullptr;
        for (int row = 0; row < list->GetListCtrl()->GetItemCount(); ++row)
            if (list->GetListCtrl()->GetItemData(row) == 0)
                list->GetListCtrl()->SelectItem(row);
        Control<QPushButton>(*list, CViewBlockList::IDC_OPEN)->click();
        QCoreApplication::processEvents();
        return dynamic_cast<CViewGraph*>(GetActiveView());
    }
    static QPoint At(CViewGraph& editor, int x, int y)
    {
        const DrawingSession& session = editor.Session();
        return {session.TerminalToWindowX(x) + 1, session.TerminalToWindowY(y) + 1};
    }
    static const DGrStaticText* StaticText(CViewGraph& editor)
    {
        const DGraphicBlock& block = *editor.GetGraphicBlock();
        for (const auto& child : block.Children())
            if (const auto* text = dynamic_cast<const DGrStaticText*>(child.get()))
                return text;
        return nullptr;
    }
    // Opens the static text's sheet with a double click; the script sees its text edit.
    static void EditStaticText(CViewGraph& editor, std::function<void(GraphicObjectSheet&, QLineEdit&)> script)
    {
        bool opened = false;
        OnNextDialog([&](QDialog& dialog) {
            auto* sheet = dynamic_cast<GraphicObjectSheet*>(&dialog);
            ASSERT_NE(sheet, nullptr);
            opened = true;
            auto* text = Control<QLineEdit>(*sheet->GetActivePage(), 296);
            ASSERT_NE(text, nullptr);
            script(*sheet, *text);
        });
        MouseDoubleClick(editor.GetCanvas(), At(editor, 22, 22));
        QCoreApplication::processEvents();
        EXPECT_TRUE(opened);
    }

    // A new static text is typed on the screen, its text in another language over the one shown,
    // after a click on it; 16-bit texts are not typed on the screen but in the text's sheet,
    // which a new text opens at once and a double click opens on an existing one.
    void TypeStaticText(std::size_t language)
    {
        CViewGraph* editor = OpenBlockZero();
        ASSERT_NE(editor, nullptr);
        const std::u16string& text = GetParam().texts[language].staticText;
        const DGrStaticText* existing = StaticText(*editor);
        if (existing && Wide()) {
            EditStaticText(*editor, [&](GraphicObjectSheet& sheet, QLineEdit& edit) {
                Retype(edit, text);
                sheet.accept();
            });
        } else {
            Run(kTextTool);
            QPoint click = At(*editor, 20, 20);
            std::size_t shownLength = 0;
            if (existing) {
                shownLength = existing->GetTextField().GetText().size();
                const auto width = std::int32_t(existing->GetFontField().GetWidth());
                click = At(*editor, existing->GetX() + width * std::int32_t(shownLength) / 2, existing->GetY() + 1);
            } else if (Wide()) {
                OnNextDialog([&](QDialog& sheet) {
                    auto* edit = Control<QLineEdit>(*static_cast<GraphicObjectSheet&>(sheet).GetActivePage(), 296);
                    ASSERT_NE(edit, nullptr);
                    Retype(*edit, text);
                    sheet.accept();
                });
            }
            QTest::mouseClick(editor->GetCanvas(), Qt::LeftButton, {}, click);
            if (!Wide()) {
                // The text shown goes, whichever character the click put the caret before.
                for (std::size_t i = 0; i < shownLength; ++i) {
                    QTest::keyClick(&editor->ScrollArea(), Qt::Key_Backspace);
                    QTest::keyClick(&editor->ScrollArea(), Qt::Key_Delete);
                }
                TypeKeys(editor->ScrollArea(), text);
            }
            QTest::keyClick(&editor->ScrollArea(), Qt::Key_Return);
            QCoreApplication::processEvents();
            Run(kPointerTool);
        }
        ASSERT_NE(StaticText(*editor), nullptr);
        ExpectNoMessage("static text");
    }

    void ExpectStaticTextShown(std::size_t language)
    {
        CViewGraph* editor = OpenBlockZero();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(StaticText(*editor), nullptr);
        EditStaticText(*editor, [&](GraphicObjectSheet&, QLineEdit& edit) {
            EXPECT_EQ(Shown(edit), GetParam().texts[language].staticText);
        });
    }

    // ---- Function key and LED with their text strips

    // Runs the text strip dialog from the view's button; the script sees its text edit.
    static void EditStrip(QWidget& view, int button, std::function<void(CDiaTextStrip&)> script)
    {
        auto* strip = Control<QPushButton>(view, button);
        ASSERT_TRUE(strip->isEnabled());
        bool opened = false;
        OnNextDialog([&](QDialog& dialog) {
            auto* stripDialog = dynamic_cast<CDiaTextStrip*>(&dialog);
            ASSERT_NE(stripDialog, nullptr);
            opened = true;
            script(*stripDialog);
        });
        strip->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(opened);
    }
    static void TypeStrip(CDiaTextStrip& dialog, const std::u16string& text)
    {
        Retype(dialog.Edit(), text);
        dialog.accept();
    }

    // The first row whose key or LED has a text strip on the terminal picture.
    static int RowWithStrip(CQMListCtrl& list, QWidget& view, int button, const std::function<void(int)>& select)
    {
        for (int row = 0; row < list.GetItemCount(); ++row) {
            select(row);
            if (Control<QPushButton>(view, button)->isEnabled())
                return row;
        }
        return -1;
    }

    void MakeKey()
    {
        auto* view = Open<CViewFKey>(30013);
        ASSERT_NE(view, nullptr);
        m_keyRow = RowWithStrip(*view->GetListCtrl(), *view, CViewFKey::IDC_TEXT_STRIP,
                                [view](int row) { view->GoToKeyRow(row); });
        ASSERT_GE(m_keyRow, 0);
        Control<QRadioButton>(*view, CViewFKey::kRadioIds[CViewFKey::kRadioIO])->click();
        Control<QLineEdit>(*view, CViewFKey::IDC_ADDRESS)->setText(QStringLiteral("M40"));
        Control<QPushButton>(*view, CViewFKey::IDC_UPDATE)->click();
        view->GoToKeyRow(m_keyRow);
        EditStrip(*view, CViewFKey::IDC_TEXT_STRIP,
                  [&](CDiaTextStrip& dialog) { TypeStrip(dialog, GetParam().keyStrip); });
        ExpectNoMessage("function key");
    }

    static void SelectLedRow(CViewLed& view, int row)
    {
        view.GetListCtrl()->SelectItem(row);
        Q_EMIT view.GetListCtrl()->selectionChangedByUser();
    }

    void MakeLed()
    {
        auto* view = Open<CViewLed>(30014);
        ASSERT_NE(view, nullptr);
        m_ledRow = RowWithStrip(*view->GetListCtrl(), *view, CViewLed::IDC_TEXT_STRIP,
                                [view](int row) { SelectLedRow(*view, row); });
        ASSERT_GE(m_ledRow, 0);
        Control<QLineEdit>(*view, CViewLed::IDC_ADDRESS)->setText(QStringLiteral("D41"));
        Control<QPushButton>(*view, CViewLed::IDC_UPDATE)->click();
        SelectLedRow(*view, m_ledRow);
        EditStrip(*view, CViewLed::IDC_TEXT_STRIP,
                  [&](CDiaTextStrip& dialog) { TypeStrip(dialog, GetParam().ledStrip); });
        ExpectNoMessage("LED");
    }

    void ExpectStripsShown()
    {
        auto* keys = Open<CViewFKey>(30013);
        ASSERT_NE(keys, nullptr);
        keys->GoToKeyRow(m_keyRow);
        EXPECT_EQ(keys->GetListCtrl()->GetItemText(m_keyRow, 2), "M40");
        EditStrip(*keys, CViewFKey::IDC_TEXT_STRIP,
                  [&](CDiaTextStrip& dialog) { EXPECT_EQ(Shown(dialog.Edit()), GetParam().keyStrip); });
        auto* leds = Open<CViewLed>(30014);
        ASSERT_NE(leds, nullptr);
        SelectLedRow(*leds, m_ledRow);
        EXPECT_EQ(leds->GetListCtrl()->GetItemText(m_ledRow, 1), "D41");
        EditStrip(*leds, CViewLed::IDC_TEXT_STRIP,
                  [&](CDiaTextStrip& dialog) { EXPECT_EQ(Shown(dialog.Edit()), GetParam().ledStrip); });
        // The terminal picture draws the strips' texts as they are stored.
        std::vector<std::string> drawn;
        for (const auto& strip : GetTextStripContainer()->Children())
            drawn.push_back(static_cast<const DTextStrip&>(*strip).m_text.GetString());
        std::sort(drawn.begin(), drawn.end());
        std::vector<std::string> typed = {Utf16ToAnsi(GetParam().keyStrip), Utf16ToAnsi(GetParam().ledStrip)};
        std::sort(typed.begin(), typed.end());
        EXPECT_EQ(drawn, typed);
    }

    // Every message the program showed on the road fails the test, named by the step.
    void ExpectNoMessage(const char* step)
    {
        for (const MessageRequest& message : m_user.Messages())
            ADD_FAILURE() << step << ": " << message.text;
        m_user.Clear();
    }

    int m_keyRow = -1;
    int m_ledRow = -1;

    // ---- The whole road

    void TypeInLanguage(std::size_t language)
    {
        SCOPED_TRACE("typed in language " + std::to_string(language));
        TypeTimeChannel(language);
        TypeMessage(language);
        TypeStaticText(language);
    }

    // The languages first, then every object made and its texts typed in each language in turn.
    void TypeEveryText()
    {
        AddKindLanguages();
        if (HasFatalFailure())
            return;
        MakeKey();
        MakeLed();
        for (std::size_t language = 0; language < LanguageCount(); ++language) {
            SelectLanguage(language);
            TypeInLanguage(language);
        }
    }

    // Every object made in a plain project with the first language's texts; then the languages
    // come, and the other languages' texts are typed over the copies the new languages took.
    void TypeEveryTextBeforeTheLanguages()
    {
        MakeKey();
        MakeLed();
        TypeInLanguage(0);
        AddKindLanguages();
        if (HasFatalFailure())
            return;
        for (std::size_t language = 1; language < LanguageCount(); ++language) {
            SelectLanguage(language);
            TypeInLanguage(language);
        }
    }

    void ExpectTheRoundTripKeepsEveryText()
    {
        ExpectViewsShowEveryText();
        ExpectEveryReferenceHasItsTexts(*GetProject(), GetParam().languages.size());

        const std::string first = SaveActiveProjectAs("objects.tva");
        m_user.Clear();
        ASSERT_TRUE(SaveCloseAndReopenProject("objects.tva"));
        EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
        ExpectNoMessage("reopening");
        ExpectViewsShowEveryText();
        ExpectEveryReferenceHasItsTexts(*GetProject(), GetParam().languages.size());
        const std::string second = SaveActiveProjectAs("objects.tva");
        EXPECT_EQ(FirstDifference(first, second), "");
    }

    void ExpectViewsShowEveryText()
    {
        ExpectStripsShown();
        for (std::size_t language = 0; language < LanguageCount(); ++language) {
            SCOPED_TRACE("shown in language " + std::to_string(language));
            SelectLanguage(language);
            ExpectTimeChannelShown(language);
            ExpectMessageShown(language);
            ExpectStaticTextShown(language);
        }
    }
};

TEST_P(ProjectObjectTextsRoundTrip, EveryTextTypedInEveryLanguageComesBackAndTheSecondSaveIsTheFirst)
{
    TypeEveryText();
    if (!HasFatalFailure())
        ExpectTheRoundTripKeepsEveryText();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProjectObjectTextsRoundTrip, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<ProjectKind>& info) { return std::string(info.param.name); });

// Texts typed before the project had languages go into every language that comes; those of the
// other languages are typed afterwards. The first language is an 8-bit one: a plain project holds
// 8-bit texts only.
class ObjectTextsBeforeTheLanguages : public ProjectObjectTextsRoundTrip
{
};

TEST_P(ObjectTextsBeforeTheLanguages, ComeIntoEveryLanguageAndBackAsTyped)
{
    TypeEveryTextBeforeTheLanguages();
    if (!HasFatalFailure())
        ExpectTheRoundTripKeepsEveryText();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectTextsBeforeTheLanguages, testing::Values(kKinds[1], kKinds[2]),
                         [](const testing::TestParamInfo<ProjectKind>& info) { return std::string(info.param.name); });

} // namespace
