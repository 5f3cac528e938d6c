#include "tests/app/LanguageRoadsTestSupport.h"

#include "app/COstWinDoc.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "views/CViewBlockList.h"
#include "uikit/CommandIds.h"
#include "views/text/CViewText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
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

// The text block of a project with two languages, edited by keystrokes in its editor with the
// language box between the steps: every language keeps its texts through typing, translating,
// joining, splitting, deleting and closing the editor, and after saving and opening again.
class TextBlockLanguagesInProgram : public LanguageRoadTest, public testing::WithParamInterface<TextBlockKind>
{
protected:
    const TextBlockKind& Kind() const { return GetParam(); }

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
        // Rows of a fixed width: texts join across rows there.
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

    // A project of the kind's languages, the first current, its text block open in the editor.
    void StartEditing()
    {
        StartOn(Kind().languages);
        AddLanguages();
        SelectLanguage(0);
        m_editor = OpenTextBlock();
        ASSERT_NE(m_editor, nullptr);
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
        for (const auto& [number, texts] : expected)
            EXPECT_EQ(Stored(number), texts) << "block " << number;
        ExpectEveryEntryReferredTo(*GetProject());

        const std::string first = SaveActiveProjectAs("textblock.tva");
        ASSERT_TRUE(SaveCloseAndReopenProject("textblock.tva"));
        EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
        ExpectNoMessage("reopening");
        for (const auto& [number, texts] : expected)
            EXPECT_EQ(Stored(number), texts) << "block " << number << " reopened";
        ExpectEveryEntryReferredTo(*GetProject());
        EXPECT_EQ(FirstDifference(first, SaveActiveProjectAs("textblock.tva")), "");
    }

    CViewText* m_editor = nullptr;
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
    expected[{9, 0}] = Held(u"Früh", u"Früh");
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

// A model of a wider display widens the block: every character keeps its row and column, in
// every language.
TEST_P(TextBlockLanguagesInProgram, AWiderDisplayKeepsEveryLanguagesText)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    Make(0, kWidth - 5, Kind().sunshine);
    Make(3, 10, {u"Ende", u"Ende"});
    CloseEditor("typed");

    ASSERT_TRUE(GetActiveDocument()->ChangeTerminalModel(kWideModel, DefaultDriverOf(kWideModel), DriverSelection()));
    ExpectNoMessage("model changed");
    auto* block = dynamic_cast<DTextBlock*>(GetBlockContainer()->FindBlock(kBlock));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetBlockWidth(), 80u);
    const Words& sunshine = Kind().sunshine;
    ExpectKeptThroughSaving({{kBlock,
                              {{{0, kWidth - 5}, Held(sunshine.first.substr(0, 5), sunshine.second.substr(0, 5))},
                               {{1, 0}, Held(sunshine.first.substr(5), sunshine.second.substr(5))},
                               {{3, 10}, Held(u"Ende", u"Ende")}}}});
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
    StartOn(Kind().languages);
    AddLanguages();
    SelectLanguage(0);
    m_editor = OpenTextBlock(kBlock, 0);
    ASSERT_NE(m_editor, nullptr);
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

INSTANTIATE_TEST_SUITE_P(Kinds, TextBlockLanguagesInProgram, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<TextBlockKind>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Kinds, TextBlockSixteenBitLanguageInProgram,
                         testing::Values(kKinds[1]),
                         [](const testing::TestParamInfo<TextBlockKind>& info) { return info.param.name; });

} // namespace
