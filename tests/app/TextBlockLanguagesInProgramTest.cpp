#include "tests/app/LanguageRoadsTestSupport.h"

#include "app/COstWinDoc.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "model/StaticTextEdit.h"
#include "tests/model/TextBlockRows.h"
#include "tests/model/TextBlockTestSupport.h"
#include "views/CViewBlockList.h"
#include "uikit/CommandIds.h"
#include "views/text/CViewText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A text typed in the first language and its translation typed in the second.
struct Words
{
    std::u16string first;
    std::u16string second;
};

// A kind of project and the words its texts are made of.
struct TextBlockKind
{
    const char* name;
    std::vector<Language> languages;
    Words greeting;   // a new text, translated
    Words sun, moon;  // joined on one row
    Words light, sky; // joined across two rows
    Words dinner;     // split by blanks
    Words breakfast;  // split by a date and time
    Words pump;       // a part deleted in the first language
    std::u16string switchedOn;  // a digital text's "on" translated, longer than "Ein"
    Words sunshine;   // reaches over the end of a row of 40
    bool reuseIndex;  // the project's index re-use setting
};

const TextBlockKind kKinds[] = {
    {"TwoEightBitLanguages", {{"Deutsch", false}, {"English", false}}, {u"Grüß Gott ÄÖÜß", u"Good day"},
     {u"Sonne", u"Sunny"}, {u"Mond", u"Moon"}, {u"Licht", u"Light"}, {u"Himmel", u"Heaven"},
     {u"Abendessen", u"Dinnertime"}, {u"Frühstück", u"Breakfast"}, {u"Pumpe läuft", u"Pump runs"}, u"Switched on",
     {u"Sonnenschein", u"Sunshine today"}, true},
    {"EightAndSixteenBitLanguages", {{"Deutsch", false}, {"Russian", true}}, {u"Grüß Gott ÄÖÜß", u"Добрый день"},
     {u"Sonne", u"Сонце"}, {u"Mond", u"Луна"}, {u"Licht", u"Лампа"}, {u"Himmel", u"Небеса"},
     {u"Abendessen", u"Ужин"}, {u"Frühstück", u"Завтрак"}, {u"Pumpe läuft", u"Насос"}, u"Включено",
     {u"Sonnenschein", u"Солнышко"}, false},
};

constexpr std::uint32_t kBlock = 1;
constexpr std::uint32_t kOtherBlock = 2;
constexpr std::uint32_t kWidth = 40;
constexpr std::uint32_t kWideModel = 125;  // TARVIK 90 V4.10: the same with 80 columns of text
constexpr int kToggleReUseIndex = 30284;
constexpr int kInsertDateTime = 30025;
constexpr int kInsertDigitalText = 30067;
constexpr int kDigitalTextOff = 343;
constexpr int kDigitalTextOn = 344;

using Texts = std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::u16string>>;

// The text block editor of the running program, driven by keystrokes, the Edit menu and the
// language box.
class TextBlockEditorInProgram : public LanguageRoadTest
{
protected:
    // Makes the text block from the block list and opens it; a project with a 16-bit language asks
    // first whether to go on.
    CViewText* OpenTextBlock(std::uint32_t number = kBlock, std::uint32_t width = kWidth)
    {
        auto* list = Open<CViewBlockList>(30020);
        if (!list)
            return nullptr;
        m_user.QueueAnswer(MessageResult::Ok);
        DBlock* made = GetBlockContainer()->CreateBlock(number, false);
        m_user.Clear();
        if (!made)
            return nullptr;
        static_cast<DTextBlock*>(made)->SetBlockWidth(width);
        Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, made);
        QCoreApplication::processEvents();
        for (int row = 0; row < list->GetListCtrl()->GetItemCount(); ++row)
            if (list->GetListCtrl()->GetItemData(row) == number)
                list->GetListCtrl()->SelectItem(row);
        Control<QPushButton>(*list, CViewBlockList::IDC_OPEN)->click();
        QCoreApplication::processEvents();
        return dynamic_cast<CViewText*>(GetActiveView());
    }

    // Closes the active editor, which ends the typing; no message is shown on the way.
    void CloseEditor(const char* step)
    {
        Frame().MdiArea().activeSubWindow()->close();
        QCoreApplication::processEvents();
        ExpectNoMessage(step);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&m_editor->ScrollArea(), key, modifiers);
        QCoreApplication::processEvents();
    }
    void Keys(Qt::Key key, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Key(key);
    }
    // The caret to a cell by the keys: to the block's start, down, then right.
    void CaretTo(std::uint32_t row, std::uint32_t col)
    {
        Key(Qt::Key_Home, Qt::ControlModifier);
        Keys(Qt::Key_Down, row);
        Keys(Qt::Key_Right, col);
    }
    void TypeAt(std::uint32_t row, std::uint32_t col, const std::u16string& text)
    {
        CaretTo(row, col);
        TypeKeys(m_editor->ScrollArea(), text);
    }

    // Saves the project, opens the file again, which reports nothing, runs the check on what it
    // holds and saves it again byte for byte the same; the check runs before saving too.
    void ExpectKeptThroughSaving(const std::function<void(const char* when)>& check)
    {
        const auto expectEveryEntryReferred = [this] {
            if (!m_languages.empty())
                ExpectEveryEntryReferredTo(*GetProject());
        };
        check("before saving");
        expectEveryEntryReferred();
        const std::string first = SaveActiveProjectAs("textblock.tva");
        ASSERT_TRUE(SaveCloseAndReopenProject("textblock.tva"));
        EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
        ExpectNoMessage("reopening");
        check("reopened");
        expectEveryEntryReferred();
        EXPECT_EQ(FirstDifference(first, SaveActiveProjectAs("textblock.tva")), "");
    }

    CViewText* m_editor = nullptr;
};

// The text block of a project with two languages, edited by keystrokes in its editor with the
// language box between the steps: every language keeps its texts through typing, translating,
// joining, splitting, deleting and closing the editor, and after saving and opening again.
class TextBlockLanguagesInProgram : public TextBlockEditorInProgram, public testing::WithParamInterface<TextBlockKind>
{
protected:
    const TextBlockKind& Kind() const { return GetParam(); }

    // A project of the kind's languages, the first current, its text block open in the editor.
    void StartEditing(std::uint32_t width = kWidth)
    {
        StartOn(Kind().languages);
        AddLanguages();
        SelectLanguage(0);
        m_editor = OpenTextBlock(kBlock, width);
        ASSERT_NE(m_editor, nullptr);
    }
    // A translation typed over the text in overwrite mode; what is left of the text goes.
    void Translate(std::uint32_t row, std::uint32_t col, const Words& words)
    {
        CaretTo(row, col);
        Key(Qt::Key_Insert);
        TypeKeys(m_editor->ScrollArea(), words.second);
        Key(Qt::Key_Insert);
        if (words.first.size() > words.second.size())
            Keys(Qt::Key_Delete, words.first.size() - words.second.size());
    }
    // A new text typed in the first language, translated in the second.
    void Make(std::uint32_t row, std::uint32_t col, const Words& words)
    {
        SelectLanguage(0);
        TypeAt(row, col, words.first);
        SelectLanguage(1);
        Translate(row, col, words);
        SelectLanguage(0);
    }
    std::vector<std::u16string> Held(const std::u16string& first, const std::u16string& second) const
    {
        return {HeldBy(0, first), HeldBy(1, second)};
    }
    std::u16string HeldBy(std::size_t language, const std::u16string& text) const
    {
        return m_languages[language].sixteenBit ? text : OemToUtf16(Utf16ToOem(text));
    }

    // Each fixed text of the block by its cell, with its text in each language.
    static Texts Stored(std::uint32_t number = kBlock)
    {
        Texts texts;
        auto* block = dynamic_cast<DTextBlock*>(GetBlockContainer()->FindBlock(number));
        if (!block)
            return texts;
        for (const auto& child : block->Children())
            if (auto* text = dynamic_cast<DTxStaticText*>(child.get())) {
                const std::uint32_t number = text->GetUnlistedText()->GetValue().GetTextNumber();
                texts[{text->GetRow(), text->GetCol()}] = {LanguageEntry(0, number), LanguageEntry(1, number)};
            }
        return texts;
    }

    // Selects cells of a row from the cell on by Shift and the arrow key.
    void Select(std::uint32_t row, std::uint32_t col, std::size_t cells)
    {
        CaretTo(row, col);
        for (std::size_t i = 0; i < cells; ++i)
            Key(Qt::Key_Right, Qt::ShiftModifier);
    }
    static std::size_t Cells(const Words& words) { return std::max(words.first.size(), words.second.size()); }

    // The blocks hold the texts expected, every entry is a text's, and so again after saving and
    // opening the file, which reopens with no report and saves again byte for byte the same.
    void ExpectKeptThroughSaving(const std::map<std::uint32_t, Texts>& expected)
    {
        TextBlockEditorInProgram::ExpectKeptThroughSaving([&](const char* when) {
            for (const auto& [number, texts] : expected)
                EXPECT_EQ(Stored(number), texts) << "block " << number << " " << when;
        });
    }
};

TEST_P(TextBlockLanguagesInProgram, EveryLanguageKeepsItsTextsThroughTheTextBlockEditor)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    Texts expected;
    const std::u16string blanks(8, u' ');

    // A new text, then its translation: each the language typed in.
    Make(0, 0, Kind().greeting);
    expected[{0, 0}] = Held(Kind().greeting.first, Kind().greeting.second);
    ExpectNoMessage("new text translated");

    // Two translated texts nine blanks apart: a blank deleted joins them in every language.
    Make(2, 0, Kind().sun);
    Make(2, 14, Kind().moon);
    CaretTo(2, 14);
    Key(Qt::Key_Backspace);
    expected[{2, 0}] = Held(Kind().sun.first + blanks + Kind().moon.first, Kind().sun.second + blanks + Kind().moon.second);

    // The same across the end of a row; a block of a project with a 16-bit language joins texts
    // only within one row, so there the blank goes and the texts stay apart.
    Make(4, kWidth - 5, Kind().light);
    Make(5, 9, Kind().sky);
    CaretTo(5, 9);
    Key(Qt::Key_Backspace);
    if (m_languages[1].sixteenBit) {
        expected[{4, kWidth - 5}] = Held(Kind().light.first, Kind().light.second);
        expected[{5, 8}] = Held(Kind().sky.first, Kind().sky.second);
    } else {
        expected[{4, kWidth - 5}] =
            Held(Kind().light.first + blanks + Kind().sky.first, Kind().light.second + blanks + Kind().sky.second);
    }
    ExpectNoMessage("joined");

    // Nine blanks split a text: the translation stays whole in the head, the tail holds its part.
    Make(7, 0, Kind().dinner);
    TypeAt(7, 5, u"         ");
    expected[{7, 0}] = Held(u"Abend", Kind().dinner.second);
    expected[{7, 14}] = Held(u"essen", u"essen");

    // A date and time put into a text: the translation goes whole into the tail.
    Make(9, 0, Kind().breakfast);
    CaretTo(9, 4);
    OnNextDialog([](QDialog& sheet) { sheet.accept(); });
    Run(kInsertDateTime);
    QCoreApplication::processEvents();
    const DTxObject* dateTime = m_editor->GetTextBlock()->GetObjectAt(9, 4);
    ASSERT_NE(dateTime, nullptr);
    ASSERT_FALSE(dateTime->IsStaticText());
    expected[{9, 0}] = Held(u"Früh", u"");
    expected[{9, 4 + dateTime->GetLength()}] = Held(u"stück", Kind().breakfast.second);
    ExpectNoMessage("split");

    // A digital text is as wide as its longest text in every language: a longer translation moves
    // the text after it, whichever language is current.
    OnNextDialog([](QDialog& sheet) {
        Retype(*Control<QLineEdit>(sheet, kDigitalTextOn), u"Ein");
        Retype(*Control<QLineEdit>(sheet, kDigitalTextOff), u"Aus");
        sheet.accept();
    });
    CaretTo(11, 0);
    Run(kInsertDigitalText);
    QCoreApplication::processEvents();
    const DTxObject* digital = m_editor->GetTextBlock()->GetObjectAt(11, 0);
    ASSERT_NE(digital, nullptr);
    ASSERT_EQ(digital->GetLength(), 3u);
    TypeAt(11, 4, u"Danach");
    SelectLanguage(1);
    CaretTo(11, 0);
    OnNextDialog([this](QDialog& sheet) {
        Retype(*Control<QLineEdit>(sheet, kDigitalTextOn), Kind().switchedOn);
        sheet.accept();
    });
    Key(Qt::Key_F4);
    SelectLanguage(0);
    EXPECT_EQ(digital->GetLength(), Kind().switchedOn.size());
    expected[{11, std::uint32_t(Kind().switchedOn.size()) + 1}] = Held(u"Danach", u"Danach");
    ExpectNoMessage("digital text");

    // A part deleted in the first language.
    Make(13, 0, Kind().pump);
    CaretTo(13, 5);
    Keys(Qt::Key_Delete, 6);
    expected[{13, 0}] = Held(u"Pumpe", Kind().pump.second);

    // Letters the 8-bit language cannot hold are refused where they are typed or pasted.
    TypeAt(19, 0, u"Ж");
    QGuiApplication::clipboard()->setText(QStringLiteral("Жук"));
    Run(ID_EDIT_PASTE);
    ASSERT_EQ(m_user.Messages().size(), 2u);
    EXPECT_EQ(m_user.Messages()[0].wideText.rfind(
                  u"\"Ж\" cannot be stored as typed.\nIts character set lacks the letters Ж. ", 0),
              0u);
    EXPECT_EQ(m_user.Messages()[1].wideText.rfind(
                  u"\"Жук\" cannot be stored as typed.\nIts character set lacks the letters Ж у к. ", 0),
              0u);
    m_user.Clear();

    // A text typed with the 16-bit language current is its text.
    if (m_languages[1].sixteenBit) {
        SelectLanguage(1);
        TypeAt(15, 0, u"Мотор");
        SelectLanguage(0);
        expected[{15, 0}] = Held(u"Мотор", u"Мотор");
    }

    // The editor closed while a text is typed: the text is kept.
    TypeAt(17, 0, u"Ende");
    CloseEditor("typed and closed");
    expected[{17, 0}] = Held(u"Ende", u"Ende");

    ExpectKeptThroughSaving({{kBlock, expected}});
}

// Cut, copy and paste by the menu commands, within the block and into another one of another
// width, with the project's index re-use setting either way: each pasted text holds its text in
// every language, a part of a text copied holds that part, and no entry is left that nothing refers
// to. Plain text pasted with the 16-bit language current is stored as its letters, as typed.
TEST_P(TextBlockLanguagesInProgram, TheClipboardBringsEveryLanguagesText)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    // The setting is the user's with a 16-bit language current.
    if (GetProject()->IsReUseIndexOn() != Kind().reuseIndex) {
        SelectLanguage(1);
        Run(kToggleReUseIndex);
    }
    ASSERT_EQ(GetProject()->IsReUseIndexOn(), Kind().reuseIndex);
    SelectLanguage(0);
    Make(0, 0, Kind().sun);
    Make(0, 20, Kind().moon);
    const auto pasteAt = [&](std::uint32_t row, std::uint32_t col) {
        CaretTo(row, col);
        Run(ID_EDIT_PASTE);
    };
    Texts expected;
    expected[{0, 0}] = Held(Kind().sun.first, Kind().sun.second);

    Select(0, 20, Cells(Kind().moon));
    Run(ID_EDIT_CUT);
    pasteAt(2, 0);
    expected[{2, 0}] = Held(Kind().moon.first, Kind().moon.second);

    Select(0, 0, Cells(Kind().sun));
    Run(ID_EDIT_COPY);
    pasteAt(4, 0);
    expected[{4, 0}] = expected[{0, 0}];

    Select(0, 1, 3);
    Run(ID_EDIT_COPY);
    pasteAt(6, 0);
    expected[{6, 0}] = Held(Kind().sun.first.substr(1, 3), Kind().sun.first.substr(1, 3));
    ExpectNoMessage("pasted in the block");

    if (m_languages[1].sixteenBit) {
        SelectLanguage(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("Жук ÄÖÜß"));
        pasteAt(8, 0);
        SelectLanguage(0);
        expected[{8, 0}] = Held(u"Жук ÄÖÜß", u"Жук ÄÖÜß");
        ExpectNoMessage("plain text pasted");
    }

    // Into another block of another width, at the end of a row.
    Select(0, 0, Cells(Kind().sun));
    Run(ID_EDIT_COPY);
    m_editor = OpenTextBlock(kOtherBlock, 20);
    ASSERT_NE(m_editor, nullptr);
    pasteAt(0, 14);
    CloseEditor("pasted into another block");

    ExpectKeptThroughSaving({{kBlock, expected}, {kOtherBlock, {{{0, 14}, expected[{0, 0}]}}}});
}

// A selection that starts in the cells only a longer translation takes, past the end of the text
// shown: Copy and Cut take the blanks and the texts after them and leave the translation whole; a
// selection from inside the text shown copies its part, a text of its own.
TEST_P(TextBlockLanguagesInProgram, CopyAndCutFromInsideALongerTranslation)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    const Words hello{u"Hallo ÄÖÜß", m_languages[1].sixteenBit ? u"Здравствуй, дорогой мир" : u"Hello wonderful world"};
    const Words end{u"Ende", m_languages[1].sixteenBit ? u"Конец" : u"End"};
    Make(0, 0, hello);
    Make(0, 30, end);
    const auto pasteAt = [&](std::uint32_t row, std::uint32_t col) {
        CaretTo(row, col);
        Run(ID_EDIT_PASTE);
    };
    Texts expected;
    expected[{0, 0}] = Held(hello.first, hello.second);

    // From the cell after "Hallo ÄÖÜß" to the end of "Ende".
    const std::size_t selected = 18 + Cells(end);
    Select(0, 12, selected);
    Run(ID_EDIT_COPY);
    pasteAt(2, 0);

    Select(0, 3, 12);
    Run(ID_EDIT_COPY);
    pasteAt(4, 0);
    ExpectNoMessage("copied");

    // The cells cut take what follows them back in the rows of 40.
    Select(0, 12, selected);
    Run(ID_EDIT_CUT);
    const auto back = [&](std::uint32_t row, std::uint32_t col) {
        const std::uint32_t cell = row * kWidth + col - std::uint32_t(selected);
        return std::pair{cell / kWidth, cell % kWidth};
    };
    expected[back(2, 18)] = Held(end.first, end.second);
    expected[back(4, 0)] = Held(u"lo ÄÖÜß", u"lo ÄÖÜß");
    pasteAt(6, 0);
    expected[{6, 18}] = Held(end.first, end.second);
    ExpectNoMessage("cut");

    ExpectKeptThroughSaving({{kBlock, expected}});
}

// The model changes to one of a wider display and back: the rows widen with every character at its
// row and column, then narrow with every character at its place in the run of cells, in every
// language; a block of rows of free length keeps its rows.
TEST_P(TextBlockLanguagesInProgram, AModelChangeWidensTheRowsAndNarrowsThemBack)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    Make(0, kWidth - 5, Kind().sunshine);
    Make(3, 10, {u"Ende", u"Ende"});
    CloseEditor("typed");
    m_editor = OpenTextBlock(kOtherBlock, 0);
    ASSERT_NE(m_editor, nullptr);
    Make(0, 0, Kind().light);
    Make(1, 2, Kind().sky);
    CloseEditor("typed in rows of free length");
    const Texts freeRows = Stored(kOtherBlock);

    const auto changeTo = [&](std::uint32_t model, std::uint32_t width) {
        ASSERT_TRUE(GetActiveDocument()->ChangeTerminalModel(model, DefaultDriverOf(model), DriverSelection()));
        ExpectNoMessage("model changed");
        auto* block = dynamic_cast<DTextBlock*>(GetBlockContainer()->FindBlock(kBlock));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetBlockWidth(), width);
    };
    const Words& sunshine = Kind().sunshine;
    const std::vector<std::u16string> head = Held(sunshine.first.substr(0, 5), sunshine.second.substr(0, 5));
    const std::vector<std::u16string> tail = Held(sunshine.first.substr(5), sunshine.second.substr(5));
    changeTo(kWideModel, 80);
    EXPECT_EQ(Stored(kBlock), (Texts{{{0, kWidth - 5}, head}, {{1, 0}, tail}, {{3, 10}, Held(u"Ende", u"Ende")}}));
    EXPECT_EQ(Stored(kOtherBlock), freeRows);
    // Cell (1, 0) of rows of 80 is the 80th of the run: row 2 of rows of 40; (3, 10) row 6.
    changeTo(kModel, kWidth);
    ExpectKeptThroughSaving({{kBlock, {{{0, kWidth - 5}, head}, {{2, 0}, tail}, {{6, 10}, Held(u"Ende", u"Ende")}}},
                             {kOtherBlock, freeRows}});
}

// A text after another, inside the cells only a longer translation of that one takes (as a
// translation entered in the languages' grid leaves it): opening the file keeps it where it is,
// with no report.
TEST_P(TextBlockLanguagesInProgram, OpeningKeepsAnObjectInALongerTranslationsCells)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    TypeAt(0, 0, u"Hallo");
    TypeAt(0, 14, u"Ende");
    CloseEditor("typed");
    const Texts typed = Stored();
    ASSERT_EQ(typed.size(), 2u);
    const std::uint32_t hallo = static_cast<DTxStaticText*>(
        dynamic_cast<DTextBlock*>(GetBlockContainer()->FindBlock(kBlock))->GetObjectAt(0, 0))
                                    ->GetUnlistedText()->GetValue().GetTextNumber();
    DTextLibraryTable& second = *GetProject()->FindTextTable(1);
    if (second.IsUniCode())
        ProjectTextIndex::StoreWideText(second, hallo, u"Здравствуй, дорогой мир");
    else
        ProjectTextIndex::StoreText(second, hallo, "Hello wonderful world");
    const std::u16string translated = m_languages[1].sixteenBit ? u"Здравствуй, дорогой мир" : u"Hello wonderful world";

    ExpectKeptThroughSaving({{kBlock, {{{0, 0}, Held(u"Hallo", translated)}, {{0, 14}, Held(u"Ende", u"Ende")}}}});
}

// A cut in the first language of a selection that runs over the end of a row of free length: no
// language keeps a line end or a piece of the rows cut away, every language's texts stand apart in
// their cells, and the file reopens with no report and saves again byte for byte the same.
// (Rows of free length of two 8-bit languages end in line-end objects of their own: the road is the
// 16-bit kind's.)
using TextBlockSixteenBitLanguageInProgram = TextBlockLanguagesInProgram;

TEST_P(TextBlockSixteenBitLanguageInProgram, CutOverARowEndLeavesNoLineEndInAnyLanguage)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing(0));
    const Words hello{u"Hallo", u"Привет"};
    const Words world{u"Welt", u"Мир"};
    Make(0, 0, hello);
    Make(1, 0, world);
    Make(3, 0, {u"Ende", u"Ende"});

    // From the fourth cell of the first row to the fourth of the second.
    SelectLanguage(0);
    CaretTo(0, 3);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Run(ID_EDIT_CUT);
    SelectLanguage(1);
    ExpectNoMessage("cut over a row end");

    const Texts texts = Stored();
    for (const auto& [cell, languages] : texts)
        for (const std::u16string& text : languages)
            EXPECT_EQ(text.find(u'\r'), std::u16string::npos) << "text at " << cell.first << "," << cell.second;
    // The rows cut away are gone in every language: the rest of the second text comes up after the
    // first, past the cells of its longer translation, and joins it on that row; the last text comes
    // up a row.
    const Texts expected{{{0, 0}, Held(u"Hal   t", hello.second + world.second)}, {{2, 0}, Held(u"Ende", u"Ende")}};
    EXPECT_EQ(texts, expected);
    CloseEditor("cut");

    ExpectKeptThroughSaving({{kBlock, expected}});
}

// A kind of project the roads are walked in: its languages (none: texts of their own), and the
// row width of the blocks the roads start in.
struct RoadKind
{
    const char* name;
    std::vector<Language> languages;
};

const RoadKind kRoadKinds[] = {
    {"NoLanguage", {}},
    {"OneLanguage", {{"Deutsch", false}}},
    {"TwoEightBitLanguages", {{"Deutsch", false}, {"English", false}}},
    {"EightAndSixteenBitLanguages", {{"Deutsch", false}, {"Russian", true}}},
};

struct RoadCase
{
    RoadKind kind;
    std::uint32_t width;  // 0: rows of free length
};

using Rows = std::vector<std::u16string>;
using RowsByBlock = std::map<std::uint32_t, std::vector<Rows>>;  // each language's rows of a block

// Roads through the text block editor that once lost or mixed up letters: each language reads its
// own letters on every row afterwards, and the blocks lay out in order without overlapping.
class TextBlockRoadsInProgram : public TextBlockEditorInProgram, public testing::WithParamInterface<RoadCase>
{
protected:
    // The rows of a block as a language reads them (a line end ending a row of free length is left
    // out: it ends the row).
    Rows RowsIn(std::uint32_t number, std::size_t language) const
    {
        auto* block = dynamic_cast<DTextBlock*>(GetBlockContainer()->FindBlock(number));
        if (!block)
            return {};
        return ReadRows(
            *block,
            [&](DTxStaticText& text) {
                return m_languages.empty()
                           ? OemToUtf16(text.GetText())
                           : LanguageEntry(language, text.GetUnlistedText()->GetValue().GetTextNumber());
            },
            false);
    }

    // Each language reads the rows expected of it (the last ones given stand for the languages
    // after them), and the objects keep their order without overlapping.
    void ExpectRows(std::uint32_t number, const std::vector<Rows>& expected, const char* when) const
    {
        for (std::size_t language = 0; language < LanguageCount(); ++language)
            EXPECT_EQ(RowsIn(number, language), expected[std::min(language, expected.size() - 1)])
                << "block " << number << ", language " << language << ", " << when;
        const auto* block = dynamic_cast<const DTextBlock*>(GetBlockContainer()->FindBlock(number));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(FindLayoutFault(*block), "") << "block " << number << ", " << when;
    }

    void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        Run(ID_EDIT_PASTE);
    }
    // The whole block selected and copied, then pasted into a new block of the other row width.
    void PasteIntoTheOtherWidth(std::uint32_t number, std::uint32_t width)
    {
        Key(Qt::Key_Home, Qt::ControlModifier);
        Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        Run(ID_EDIT_COPY);
        CloseEditor("copied");
        m_editor = OpenTextBlock(number, width == 0 ? kWidth : 0);
        ASSERT_NE(m_editor, nullptr);
        Run(ID_EDIT_PASTE);
    }
};

TEST_P(TextBlockRoadsInProgram, EveryLanguageKeepsItsLettersOnEveryRow)
{
    const RoadCase& road = GetParam();
    StartOn(road.kind.languages);
    AddLanguages();
    SelectLanguage(0);
    const bool freeRows = road.width == 0;
    const bool sixteenBit =
        std::any_of(m_languages.begin(), m_languages.end(), [](const Language& language) { return language.sixteenBit; });
    const bool translated = m_languages.size() > 1;
    // Enter in rows of a width stores a line end as a cell of the row, unless 16-bit texts lay the
    // block out: there it moves what follows a row down.
    const std::u16string lineEndCell = !freeRows && !sixteenBit ? u"|" : u"";
    const std::u16string retyped = sixteenBit ? u"Вкл" : u"Tür";
    // "xz" pasted at (1, 8), then Delete, Enter, Delete in the first language: it loses the "x", the
    // others keep "xz". In rows of a width its line end is a cell of the row, which ends the row in
    // every language laid out in rows of free length; in rows of free length Enter moves the "z" to
    // the next row of every language, where the last Delete takes it from the first language; 16-bit
    // texts store no line end: Enter moves the text a row down, the last Delete it back a cell.
    const std::u16string blanks7(7, u' ');
    const std::u16string blanks8(8, u' ');
    const RowsByBlock otherWidth =
        sixteenBit ? RowsByBlock{{4, {{u"", u"", blanks7 + u"z"}, {u"", u"", blanks7 + u"xz"}}},
                                 {14, {{u"", u"", blanks7 + u"z"}, {u"", u"", blanks7 + u"xz"}}}}
        : freeRows ? RowsByBlock{{4, {{}, {u"", u"", u"xz"}}}, {14, {{}, {u"", u"", u"xz"}}}}
                   : RowsByBlock{{4, {{u"", blanks8 + u"|z"}, {u"", blanks8 + u"xz"}}},
                                 {14, {{u"", u"", u"z"}, {u"", blanks8 + u"x", u"z"}}}};

    struct Step
    {
        const char* name;
        std::uint32_t block;
        std::function<void()> walk;
        RowsByBlock expected;
    };
    const Step roads[] = {
        // Empty rows and a letter copied, pasted further down: the rows come along as rows.
        {"empty rows copied", 1,
         [&] {
             TypeAt(3, 0, u"ß");
             Key(Qt::Key_Up, Qt::ShiftModifier);
             Key(Qt::Key_Up, Qt::ShiftModifier);
             Key(Qt::Key_Home, Qt::ShiftModifier);
             Run(ID_EDIT_COPY);
             CaretTo(5, 0);
             Run(ID_EDIT_PASTE);
         },
         {{1, {{u"", u"", u"", u"ß", u"", u"", u"", u"ß"}}}}},
        // A row selected by Home and Shift+End and typed over in the last language: that language's
        // text of the row changes, every other keeps its own, and the next row stays a row of its own.
        {"row typed over", 2,
         [&] {
             TypeAt(0, 0, u"Aus");
             Key(Qt::Key_Return);
             TypeKeys(m_editor->ScrollArea(), u"Zu");
             SelectLanguage(LanguageCount() - 1);
             CaretTo(0, 0);
             Key(Qt::Key_End, Qt::ShiftModifier);
             TypeKeys(m_editor->ScrollArea(), retyped);
             SelectLanguage(0);
         },
         {{2, {{(translated ? u"Aus" : retyped) + lineEndCell, u"Zu"}, {retyped + lineEndCell, u"Zu"}}}}},
        // A text of one row selected by Home and Shift+End and typed over in the last language.
        {"text typed over", 6,
         [&] {
             TypeAt(0, 0, u"Ein");
             SelectLanguage(LanguageCount() - 1);
             Key(Qt::Key_Home);
             Key(Qt::Key_End, Qt::ShiftModifier);
             TypeKeys(m_editor->ScrollArea(), u"Marche moteur");
             SelectLanguage(0);
         },
         {{6, {{translated ? u"Ein" : u"Marche moteur"}, {u"Marche moteur"}}}}},
        // A selection over a row's end copied and pasted over itself leaves the block as it was.
        {"pasted over itself", 3,
         [&] {
             TypeAt(0, 0, u"Ä");
             Key(Qt::Key_Return);
             TypeKeys(m_editor->ScrollArea(), u"ß");
             Key(Qt::Key_Up, Qt::ShiftModifier);
             Key(Qt::Key_End, Qt::ShiftModifier);
             Run(ID_EDIT_COPY);
             Run(ID_EDIT_PASTE);
         },
         {{3, {{u"Ä" + lineEndCell, u"ß"}}}}},
        // A text changed in the first language only (a letter deleted, a line end put before the
        // rest), copied into a block of the other width: each language keeps its own letters.
        {"copied into the other width", 4,
         [&] {
             CaretTo(1, 8);
             Paste(QStringLiteral("xz"));
             Key(Qt::Key_Delete);
             Key(Qt::Key_Return);
             Key(Qt::Key_Delete);
             PasteIntoTheOtherWidth(14, road.width);
         },
         otherWidth},
        // A line end typed in an empty row and a letter typed and deleted after it, then copied into a
        // block of the other width.
        {"line end after a letter", 5,
         [&] {
             TypeAt(0, 0, u"B");
             CaretTo(2, 3);
             Key(Qt::Key_Return);
             TypeKeys(m_editor->ScrollArea(), u"É");
             Key(Qt::Key_Backspace);
             PasteIntoTheOtherWidth(15, road.width);
         },
         {{5, {lineEndCell.empty() ? Rows{u"B"} : Rows{u"B", u"", u"   |"}}}, {15, {{u"B"}}}}},
    };
    // After each road the blocks of every road walked so far read as expected, and so again after
    // saving and opening the file. The model's files hold no row width (its text blocks have rows
    // of free length and a screen size): a block of a fixed width is the editor's only, and is not
    // saved.
    for (std::size_t walked = 0; walked < std::size(roads); ++walked) {
        const Step& step = roads[walked];
        SCOPED_TRACE(step.name);
        m_editor = OpenTextBlock(step.block, road.width);
        ASSERT_NE(m_editor, nullptr);
        step.walk();
        CloseEditor(step.name);
        const auto expectWalked = [&](const char* when) {
            for (std::size_t i = 0; i <= walked; ++i)
                for (const auto& [number, rows] : roads[i].expected)
                    ExpectRows(number, rows, when);
        };
        if (freeRows)
            ExpectKeptThroughSaving(expectWalked);
        else
            expectWalked(step.name);
    }
}

std::vector<RoadCase> EveryKindInBothWidths()
{
    std::vector<RoadCase> cases;
    for (const RoadKind& kind : kRoadKinds)
        for (std::uint32_t width : {0u, kWidth})
            cases.push_back({kind, width});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextBlockRoadsInProgram, testing::ValuesIn(EveryKindInBothWidths()),
                         [](const testing::TestParamInfo<RoadCase>& info) {
                             return std::string(info.param.kind.name) + (info.param.width == 0 ? "_FreeRows" : "_FixedWidth");
                         });
// A line end whose text the language tables lost (as a paste of copied line ends could leave one)
// opens as its row's line end again in every language, the letters around it kept, and the opening
// says so; the file saved then reopens with no report and saves again byte for byte the same.
using TextBlockEightBitLanguagesInProgram = TextBlockLanguagesInProgram;

TEST_P(TextBlockEightBitLanguagesInProgram, ALineEndThatLostItsTextOpensAsALineEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing(0));
    TypeAt(0, 0, u"Grüß");
    TypeAt(1, 12, u"Gott");
    CloseEditor("typed");
    std::string file = SaveActiveProjectAs("damaged.tva");
    GetActiveDocument()->OnCloseDocument();
    QCoreApplication::processEvents();
    // The line end typing put at the end of row 0 is the block's only fixed character: its text
    // goes from every language's table.
    const std::size_t lineEnd = file.find("Char=@");
    ASSERT_NE(lineEnd, std::string::npos);
    const std::string entry = " No=" + file.substr(lineEnd + 6, file.find('\n', lineEnd) - lineEnd - 6) + "\n";
    int removed = 0;
    for (std::size_t at = file.find(entry); at != std::string::npos; at = file.find(entry, at)) {
        const std::size_t section = file.rfind("\n\n", at) + 1;
        const std::size_t end = file.find("\n\n", at);
        if (file.substr(section, at - section).find("library text]") == std::string::npos) {
            ++at;
            continue;
        }
        file.erase(section, end - section);
        at = section;
        ++removed;
    }
    ASSERT_EQ(removed, 2);
    const std::filesystem::path path = TestSettingsDir() / "damaged.tva";
    std::ofstream(path, std::ios::binary) << file;
    ASSERT_NE(m_app->OpenDocumentFile(path.string()), nullptr);
    QCoreApplication::processEvents();
    // The user is told that the save writes the line end otherwise than the file has it.
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_NE(m_user.Messages()[0].text.find("\"Char=@"), std::string::npos) << m_user.Messages()[0].text;
    m_user.Clear();

    ExpectKeptThroughSaving({{kBlock, {{{0, 0}, Held(u"Grüß\r", u"Grüß\r")}, {{1, 12}, Held(u"Gott", u"Gott")}}}});
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextBlockEightBitLanguagesInProgram, testing::Values(kKinds[0]),
                         [](const testing::TestParamInfo<TextBlockKind>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Kinds, TextBlockLanguagesInProgram, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<TextBlockKind>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Kinds, TextBlockSixteenBitLanguageInProgram,
                         testing::Values(kKinds[1]),
                         [](const testing::TestParamInfo<TextBlockKind>& info) { return info.param.name; });

} // namespace
