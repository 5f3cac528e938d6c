#pragma once

#include "tests/app/ProgramUnicodeTable.h"
#include "tests/app/ProjectTextsTestSupport.h"
#include "tests/support/MouseDoubleClick.h"
#include "tests/support/NextModalDialog.h"

#include "dialogs/items/CDiaTextStrip.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "model/CLangTool.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DTextLibraryText.h"
#include "model/DTimeChContainer.h"
#include "model/DTxStaticText.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "platform/TextConversion.h"
#include "uikit/CDiaNamefileSeparator.h"
#include "uikit/CFileDialogEncoding.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/CUserSystem.h"
#include "views/CViewAlarm.h"
#include "views/CViewLed.h"
#include "views/CViewTextLibrary.h"
#include "views/CViewTextLibraryTable.h"
#include "views/graphic/CViewGraph.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// A language's entry of a text number as the user reads it (the 8-bit languages' in their letters);
// "<none>" when the language lacks it.
inline std::u16string LanguageEntry(std::size_t language, std::uint32_t number)
{
    DTextLibraryTable* table = GetProject()->FindTextTable(int(language));
    std::string text;
    std::u16string wide;
    if (!table || !ProjectTextIndex::GetEntryText(*table, number, text, wide))
        return u"<none>";
    return table->IsUniCode() ? wide : OemToUtf16(text);
}

// Every entry of the languages is some text's, but for the empty one the first language brings.
inline void ExpectEveryEntryReferredTo(DProject& project)
{
    const std::map<std::uint32_t, std::size_t> references = project.CountTextReferences();
    for (auto [key, entry] : project.FindTextTable(0)->EntriesInHashOrder()) {
        const std::uint32_t number = static_cast<DTextLibraryTextBase*>(entry)->GetNumber();
        if (!references.count(number) && !LanguageEntry(0, number).empty())
            ADD_FAILURE() << "text " << number << " is referred to by nothing: " << Utf16ToAnsi(LanguageEntry(0, number));
    }
}

// A language's entry of a text number; a text without an entry fails.
inline std::u16string EntryText(std::size_t language, std::uint32_t number)
{
    const std::u16string text = number != 0 ? LanguageEntry(language, number) : u"<none>";
    if (text == u"<none>")
        ADD_FAILURE() << "language " << language << " has no text " << number;
    return text;
}

// The stored texts of every kind of object, in a language.
inline std::vector<std::u16string> StoredGroups(std::size_t language)
{
    std::vector<std::u16string> texts;
    for (std::size_t index = 0; DAlarmGroup* group = GetAlarmGroupContainer()->FindGroup(index); ++index)
        texts.push_back(EntryText(language, group->m_groupName.GetValue().GetTextNumber()));
    return texts;
}

inline std::vector<std::u16string> StoredAlarms(std::size_t language)
{
    std::vector<std::u16string> texts;
    for (std::size_t index = 0; DAlarm* alarm = GetAlarmContainer()->GetAlarmAt(index); ++index) {
        std::u16string text;
        for (const auto& child : alarm->Children())
            if (const auto* string = dynamic_cast<const DTxStaticString*>(child.get());
                string && !string->GetTextField().GetValue().IsTextEmpty())
                text += EntryText(language, string->GetTextField().GetValue().GetTextNumber());
        texts.push_back(text);
    }
    return texts;
}

inline std::vector<std::u16string> StoredTimeChannels(std::size_t language)
{
    std::vector<std::u16string> texts;
    for (std::size_t index = 0; DTimeChannel* channel = GetTimeChContainer()->GetAt(index); ++index)
        texts.push_back(EntryText(language, channel->m_text.GetValue().GetTextNumber()));
    return texts;
}

// The static texts of a graphic block from the top down.
inline std::vector<const DGrStaticText*> StaticTexts(std::uint32_t blockNumber = 0)
{
    std::vector<const DGrStaticText*> texts;
    const auto* block = dynamic_cast<const DGraphicBlock*>(GetBlockContainer()->FindBlock(blockNumber));
    if (!block)
        return texts;
    for (const auto& child : block->Children())
        if (const auto* text = dynamic_cast<const DGrStaticText*>(child.get()))
            texts.push_back(text);
    std::sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->GetY() < b->GetY(); });
    return texts;
}

inline std::vector<std::u16string> StoredStaticTextsOf(std::uint32_t blockNumber, std::size_t language)
{
    std::vector<std::u16string> texts;
    for (const DGrStaticText* text : StaticTexts(blockNumber))
        texts.push_back(EntryText(language, text->GetTextField().GetValue().GetTextNumber()));
    return texts;
}

inline std::vector<std::u16string> StoredStaticTexts(std::size_t language)
{
    return StoredStaticTextsOf(0, language);
}

// The roads through the running program that the tests of a project's texts in several languages
// share: languages added and made current as the user does, texts typed into the views and
// dialogs, and what those show.
class LanguageRoadTest : public AppTest
{
protected:
    // TARVIK 70 V4.10: alarms and groups, graphic blocks, function keys, LEDs and their text
    // strips, time channels, a message library and the multi-language setup.
    static constexpr std::uint32_t kModel = 123;
    static constexpr int kTextTool = 30035;
    static constexpr int kPointerTool = 30027;
    static constexpr int kCyrillic = 3;  // the Unicode subset

    // Starts the program on a new project of the model, whose languages are to be those given.
    void StartOn(std::vector<Language> languages)
    {
        m_languages = std::move(languages);
        ChooseUnicodeFont();
        Profile::WriteInt("General", "BlockListAsDefault", 1);
        StartApp();
        ASSERT_NE(NewProjectOf(kModel), nullptr);
    }

    // Adds the languages; a 16-bit one is made so from the language menu while it is current
    // ("Unicode Cyrillic"), as the user does.
    void AddLanguages()
    {
        DProject& project = *GetProject();
        for (const Language& language : m_languages) {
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

    std::size_t LanguageCount() const { return std::max<std::size_t>(m_languages.size(), 1); }
    static bool Wide() { return GetProject()->IsMultiLanguageActive(); }

    // Makes the language current from the main window's language box, as the user does. While
    // the box is off (as it is while the first language is made 16-bit) the project's own
    // selection stands in for it, with the views told as the box tells them.
    void SelectLanguage(std::size_t index)
    {
        if (m_languages.empty())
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
    // Clicks a row as the user does, so that the view is asked before the selection changes.
    static void ClickRow(CQMListCtrl& list, int row)
    {
        list.scrollTo(list.model()->index(row, 0));
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QCoreApplication::processEvents();
    }
    static std::u16string Shown(const QLineEdit& edit)
    {
        auto* unicode = dynamic_cast<const CUniCodeEdit*>(&edit);
        return unicode && unicode->IsUnicodeEnabled() ? unicode->GetUnicodeText() : edit.text().toStdU16String();
    }

    // No edit left a library entry that no object refers to; the entry of the stand-in group
    // "DEFAULT" may stay behind when the first group replaced it, as the empty entry 0 does.
    void ExpectEveryEntryReferred()
    {
        std::vector<DMultiLangString*> fields;
        GetProject()->CollectMultiLanguageTexts(fields);
        std::set<std::uint32_t> used;
        for (const DMultiLangString* field : fields)
            used.insert(field->GetValue().GetTextNumber());
        DTextLibraryTable& table = *GetProject()->FindTextTable(0);
        for (auto [key, entry] : table.EntriesInHashOrder()) {
            const std::uint32_t number = static_cast<DTextLibraryTextBase*>(entry)->GetNumber();
            if (number == 0 || used.count(number))
                continue;
            const std::u16string text = EntryText(0, number);
            if (text != u"DEFAULT")
                ADD_FAILURE() << "text " << number << " is referred to by nothing: " << Utf16ToAnsi(text);
        }
    }

    // Every message the program showed on the road fails the test, named by the step.
    void ExpectNoMessage(const char* step)
    {
        for (const MessageRequest& message : m_user.Messages())
            ADD_FAILURE() << step << ": " << message.text;
        m_user.Clear();
    }

    // The file dialog's encoding left as the dialog itself chooses it.
    static constexpr int kEncodingAsOffered = -1;

    // Runs a command of the texts' export or import with its dialogs answered: the texts, the
    // file and its encoding (or kEncodingAsOffered), the separator.
    void RunWithDialogs(int command, const std::string& path, int encoding, char separator)
    {
        WhenShown<CUserSystem>([=](CUserSystem& choose) {
            choose.accept();
            WhenShown<CFileDialogEncoding>([=](CFileDialogEncoding& file) {
                if (encoding != kEncodingAsOffered)
                    Control<QComboBox>(file, CFileDialogEncoding::IDC_ENCODING)->setCurrentIndex(encoding);
                // The name is taken as typed: the dialog's folder listing fills in later under load.
                file.SetFileName(QString::fromStdString(path));
                static_cast<QDialog&>(file).done(QDialog::Accepted);
                WhenShown<CDiaNamefileSeparator>([=](CDiaNamefileSeparator& choice) {
                    choice.SetSeparator(separator);
                    choice.accept();
                });
            });
        });
        Run(command);
    }

    template <class Dialog>
    static void WhenShown(std::function<void(Dialog&)> with, int tries = 300)
    {
        QTimer::singleShot(10, [with, tries] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
                with(*dialog);
            else if (tries > 0)
                WhenShown<Dialog>(with, tries - 1);
        });
    }

    // ---- Alarms

    // The alarm editor's whole text replaced by typed keys.
    static void TypeAlarmText(CViewAlarm& view, const std::u16string& text)
    {
        QWidget& editor = *FindControl(view, CViewAlarm::IDC_TEXT);
        editor.setFocus();
        QTest::keyClick(&editor, Qt::Key_Home);
        QTest::keyClick(&editor, Qt::Key_End, Qt::ShiftModifier);
        TypeKeys(editor, text);
    }

    // ---- Message library

    // The view of the library's only table, opened from the library view's "Edit...".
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

    // ---- Static texts on a graphic block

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
    // The static text at the terminal point; null when there is none.
    static const DGrStaticText* StaticTextAt(CViewGraph& editor, int x, int y)
    {
        const DGraphicBlock& block = *editor.GetGraphicBlock();
        for (const auto& child : block.Children())
            if (const auto* text = dynamic_cast<const DGrStaticText*>(child.get())) {
                const GrRect bounds = text->GetBoundingRect();
                if (bounds.Left() <= x && x <= bounds.Right() && bounds.Top() <= y && y <= bounds.Bottom())
                    return text;
            }
        return nullptr;
    }
    // Opens the sheet of the static text at the terminal point with a double click; the script
    // sees its text edit.
    static void EditStaticText(CViewGraph& editor, int x, int y,
                               std::function<void(GraphicObjectSheet&, QLineEdit&)> script)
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
        MouseDoubleClick(editor.GetCanvas(), At(editor, x, y));
        QCoreApplication::processEvents();
        EXPECT_TRUE(opened);
    }

    // Types the text of the static text at the terminal point, a new one where there is none,
    // over the one shown: on the screen, or, for 16-bit texts, in the text's sheet, which a new
    // text opens at once and a double click opens on an existing one.
    void TypeStaticText(CViewGraph& editor, int x, int y, const std::u16string& text)
    {
        const DGrStaticText* existing = StaticTextAt(editor, x + 2, y + 2);
        if (existing && Wide()) {
            EditStaticText(editor, x + 2, y + 2, [&](GraphicObjectSheet& sheet, QLineEdit& edit) {
                Retype(edit, text);
                sheet.accept();
            });
            return;
        }
        Run(kTextTool);
        QPoint click = At(editor, x, y);
        std::size_t shownLength = 0;
        if (existing) {
            shownLength = existing->GetTextField().GetText().size();
            const auto width = std::int32_t(existing->GetFontField().GetWidth());
            click = At(editor, existing->GetX() + width * std::int32_t(shownLength) / 2, existing->GetY() + 1);
        } else if (Wide()) {
            OnNextDialog([&](QDialog& sheet) {
                auto* edit = Control<QLineEdit>(*static_cast<GraphicObjectSheet&>(sheet).GetActivePage(), 296);
                ASSERT_NE(edit, nullptr);
                Retype(*edit, text);
                sheet.accept();
            });
        }
        QTest::mouseClick(editor.GetCanvas(), Qt::LeftButton, {}, click);
        if (!Wide()) {
            // The text shown goes, whichever character the click put the caret before.
            for (std::size_t i = 0; i < shownLength; ++i) {
                QTest::keyClick(&editor.ScrollArea(), Qt::Key_Backspace);
                QTest::keyClick(&editor.ScrollArea(), Qt::Key_Delete);
            }
            TypeKeys(editor.ScrollArea(), text);
        }
        QTest::keyClick(&editor.ScrollArea(), Qt::Key_Return);
        QCoreApplication::processEvents();
        Run(kPointerTool);
    }

    // ---- Function keys and LEDs with their text strips

    // Runs the text strip dialog from the view's button; the script sees the dialog.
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
    static void SelectLedRow(CViewLed& view, int row)
    {
        view.GetListCtrl()->SelectItem(row);
        Q_EMIT view.GetListCtrl()->selectionChangedByUser();
    }

    std::vector<Language> m_languages;  // none: a project of plain texts
    // Opening a project with a 16-bit language reads the table.
    ProgramUnicodeTable m_unicodeTable;
};

// A road over kinds of two-language project, each kind with the index re-use on and off: the
// program starts on a new project with Deutsch first and the kind's second language, Deutsch
// current. ProjectKind names the kind (name) and its second language (second).
template <typename ProjectKind>
struct TwoLanguageCase
{
    ProjectKind kind;
    bool reuse;  // index re-use on or off
};

template <typename ProjectKind>
void PrintTo(const TwoLanguageCase<ProjectKind>& c, std::ostream* out)
{
    *out << c.kind.name << (c.reuse ? " with index re-use" : " without index re-use");
}

template <typename ProjectKind, std::size_t N>
std::vector<TwoLanguageCase<ProjectKind>> EveryKindWithAndWithoutReuse(const ProjectKind (&kinds)[N])
{
    std::vector<TwoLanguageCase<ProjectKind>> cases;
    for (const ProjectKind& kind : kinds)
        for (bool reuse : {true, false})
            cases.push_back({kind, reuse});
    return cases;
}

template <typename ProjectKind>
std::string TwoLanguageCaseName(const testing::TestParamInfo<TwoLanguageCase<ProjectKind>>& info)
{
    return std::string(info.param.kind.name) + (info.param.reuse ? "_Reuse" : "_NoReuse");
}

template <typename ProjectKind>
class TwoLanguageRoadTest : public LanguageRoadTest,
                            public testing::WithParamInterface<TwoLanguageCase<ProjectKind>>
{
protected:
    void SetUp() override
    {
        LanguageRoadTest::SetUp();
        CViewAlarm::ResetSorting();
        // New projects take the index re-use the program was left with.
        Profile::WriteInt("General", "ReUseIndex", this->GetParam().reuse ? 1 : 0);
        StartOn({{"Deutsch", false}, Kind().second});
        AddLanguages();
        ASSERT_EQ(GetProject()->IsReUseIndexOn(), this->GetParam().reuse);
        SelectLanguage(0);
    }
    void TearDown() override
    {
        CViewAlarm::ResetSorting();
        LanguageRoadTest::TearDown();
    }

    const ProjectKind& Kind() const { return this->GetParam().kind; }

    // One language's texts of objects whose texts are given in Deutsch and the second language.
    static std::vector<std::u16string> Column(const std::vector<std::array<std::u16string, 2>>& texts,
                                              std::size_t language)
    {
        std::vector<std::u16string> column;
        for (const auto& text : texts)
            column.push_back(text[language]);
        return column;
    }

    // A list view opened by its command, its list holding the focus as after a click into it.
    template <class View>
    View* OpenList(int command)
    {
        auto* view = this->template Open<View>(command);
        if (view)
            view->GetListCtrl()->setFocus();
        return view;
    }
    // Selects only that row (none for -1). The view takes in what it was told (a new view fills its
    // edit area) before the row is chosen.
    static void SelectOnly(CQMListCtrl& list, int row)
    {
        QCoreApplication::processEvents();
        list.clearSelection();
        if (row >= 0)
            ClickRow(list, row);
        list.setFocus();
        QCoreApplication::processEvents();
    }

    // Opens the project saved at path again: no report and no message, each language's texts as
    // expectTexts checks them, and a second save byte for byte the same.
    void ExpectReopenedWhole(const std::string& path, const std::function<void()>& expectTexts)
    {
        ASSERT_NE(m_app->OpenDocumentFile(path), nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
        ExpectNoMessage("reopening");
        expectTexts();
        const std::string first = ReadFile(path);
        const std::string second = SaveActiveProjectAs(std::filesystem::path(path).filename().string());
        EXPECT_EQ(FirstDifference(first, second), "");
    }
};
