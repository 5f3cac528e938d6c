#include "core/ObjectTypeTable.h"
#include "core/PropertySheets.h"
#include "drivers/DriverSelection.h"
#include "editors/text/TextBlockEngine.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DTxDynamicKinds.h"
#include "model/DTxStaticText.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectTextIndex.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/editors/TextEngineTestSupport.h"
#include "tests/model/TextBlockRows.h"
#include "tests/model/TextBlockTestSupport.h"
#include "tests/support/TestSettings.h"
#include "tests/uikit/RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A fixed text of the block: its cell and its text in each language.
struct Piece
{
    TxCell cell;
    std::vector<std::u16string> texts;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& piece)
{
    out << piece.cell.row << "," << piece.cell.col << ":";
    for (std::u16string text : piece.texts) {
        std::replace(text.begin(), text.end(), u'\r', u'|');
        out << " \"" << Utf16ToAnsi(text) << "\"";
    }
    return out;
}

// A project of the TARVIK 70 with two languages (the second 16-bit when asked) and a text block of
// rows of free length open in an engine, as the text block editor holds it.
class TextBlockLanguages : public testing::Test
{
protected:
    void Start(bool secondWide)
    {
        UseShippedDrivers();
        const std::uint32_t id = GetTerminalModelRegistry().FindModelId("TARVIK70_410");
        const DriverSelectionTexts driver = CreateTerminal(id)->GetDefaultDriver();
        ASSERT_TRUE(m_main.NewProjectFor(id, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        project = m_main.GetCurrentProject();
        SetUserInteraction(&user);
        block = static_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(7, false));
        ASSERT_NE(block, nullptr);
        block->SetBlockWidth(0);
        ASSERT_EQ(project->AddTextTable(nullptr, "Deutsch"), 0);
        ASSERT_EQ(project->AddTextTable(nullptr, "Zweite"), 1);
        if (secondWide)
            ProjectTextIndex::ConvertTableEncoding(*project->FindTextTable(1), true);
        project->SelectTextTable(0, true);
        engine = std::make_unique<TextBlockEngine>();
        engine->Bind(block, &host);
    }
    void TearDown() override
    {
        engine.reset();
        SetUserInteraction(nullptr);
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    void Language(int index) { project->SelectTextTable(index, true); }
    bool Wide() const { return project->IsMultiLanguageActive(); }
    // What an 8-bit language holds of a text typed.
    std::u16string HeldBy(int language, const std::u16string& text) const
    {
        return project->FindTextTable(language)->IsUniCode() ? text : OemToUtf16(Utf16ToOem(text));
    }

    // Types at a cell as the keyboard does: letters, "|" for Enter.
    void Type(TxCell at, const std::u16string& text)
    {
        engine->MoveCaret(int(at.row), int(at.col), false);
        for (char16_t letter : text) {
            const char character = letter == u'|' ? '\r' : Utf16ToOem(std::u16string(1, letter))[0];
            engine->TypeChar(character, Wide() ? std::optional<char16_t>(letter) : std::nullopt);
        }
    }
    // A text typed in the first language and translated into the second in the library.
    // The cells from one to the other selected, as Shift and the arrow keys select them.
    void SelectCells(TxCell from, TxCell to)
    {
        engine->MoveCaret(int(from.row), int(from.col), false);
        engine->MoveCaret(int(to.row), int(to.col), true);
    }
    // Enter as the view gives it: a line end typed, then in rows of a width, or with 16-bit texts,
    // the caret to the start of the next row.
    void Enter()
    {
        engine->TypeChar('\r', Wide() ? std::optional<char16_t>(u'\r') : std::nullopt);
        if (block->GetBlockWidth() > 0 || DTextBlock::IsUnicodeProject()) {
            engine->CaretDown();
            engine->CaretHome();
        }
    }
    // The block's rows as a language reads them, its line ends marked.
    std::vector<std::u16string> Rows(int language) const
    {
        return ReadRows(
            *block,
            [&](DTxStaticText& text) {
                return Entry(language, text.GetUnlistedText()->GetValue().GetTextNumber());
            },
            true);
    }
    // The clipboard pasted at a cell.
    void PasteAt(TxCell at)
    {
        engine->MoveCaret(int(at.row), int(at.col), false);
        EXPECT_TRUE(engine->Paste());
    }

    void Place(TxCell at, const std::u16string& first, const std::u16string& second)
    {
        Language(0);
        Type(at, first);
        engine->EndTyping();
        DTextLibraryTable& table = *project->FindTextTable(1);
        const std::uint32_t number = NumberAt(at);
        ASSERT_NE(number, 0u);
        if (table.IsUniCode())
            ProjectTextIndex::StoreWideText(table, number, second);
        else
            ProjectTextIndex::StoreText(table, number, Utf16ToOem(second));
    }
    std::uint32_t NumberAt(TxCell at) const
    {
        auto* text = dynamic_cast<DTxStaticText*>(block->GetObjectAt(at.row, at.col));
        return text ? text->GetUnlistedText()->GetValue().GetTextNumber() : 0;
    }
    std::u16string Entry(int language, std::uint32_t number) const
    {
        DTextLibraryTable& table = *project->FindTextTable(language);
        std::string text;
        std::u16string wide;
        if (!ProjectTextIndex::GetEntryText(table, number, text, wide))
            return u"<none>";
        return table.IsUniCode() ? wide : OemToUtf16(text);
    }
    // The block's fixed texts as the library holds them once the typing ended.
    std::vector<Piece> Pieces() { return Pieces(*engine); }
    std::vector<Piece> Pieces(TextBlockEngine& of)
    {
        of.EndTyping();
        std::vector<Piece> pieces;
        for (const auto& child : of.GetBlock()->Children())
            if (auto* text = dynamic_cast<DTxStaticText*>(child.get())) {
                const std::uint32_t number = text->GetUnlistedText()->GetValue().GetTextNumber();
                pieces.push_back({text->GetCell(), {Entry(0, number), Entry(1, number)}});
            }
        return pieces;
    }
    // Every entry of the languages is some text's, but for the empty one the first language makes.
    void ExpectEveryEntryReferred()
    {
        const std::map<std::uint32_t, std::size_t> references = project->CountTextReferences();
        for (auto [key, entry] : project->FindTextTable(0)->EntriesInHashOrder()) {
            const std::uint32_t number = static_cast<DTextLibraryTextBase*>(entry)->GetNumber();
            const auto found = references.find(number);
            if ((found == references.end() || found->second == 0) && Entry(0, number) != u"")
                ADD_FAILURE() << "text " << number << " is referred to by nothing: " << Utf16ToAnsi(Entry(0, number));
        }
    }
    std::size_t EntryCount() { return project->FindTextTable(0)->EntriesInHashOrder().size(); }
    // The cells of the block's dynamic objects, in the block's order.
    std::vector<TxCell> ObjectCells() const
    {
        std::vector<TxCell> cells;
        for (const auto& child : block->Children())
            if (!dynamic_cast<DTxStaticText*>(child.get()) && !static_cast<DTxObject&>(*child).IsEndOfBlock())
                cells.push_back(static_cast<DTxObject&>(*child).GetCell());
        return cells;
    }

    RecordingHost frameworkHost;
    RecordingTextHost host;  // the view, with the clipboard
    RecordingUserInteraction user;
    DProject* project = nullptr;
    DTextBlock* block = nullptr;
    std::unique_ptr<TextBlockEngine> engine;

private:
    DMain m_main;
};

TEST_F(TextBlockLanguages, TypedTextBecomesOneEntryInEveryLanguageWhenTheCaretLeavesIt)
{
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "16-bit second language" : "8-bit languages");
        TearDown();
        Start(wide);
        const std::size_t entries = EntryCount();
        Type({0, 2}, u"Hallo ÄÖÜß");
        EXPECT_EQ(EntryCount(), entries) << "typing keeps out of the library";
        engine->MoveCaret(3, 0, false);
        EXPECT_EQ(EntryCount(), entries + 1);
        EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 2}, {u"Hallo ÄÖÜß", HeldBy(1, u"Hallo ÄÖÜß")}}}));
        ExpectEveryEntryReferred();
    }
}

// Two texts nine blanks apart, each translated, are joined by deleting a blank between them.
struct JoinCase
{
    const char* name;
    std::uint32_t width;
    TxCell firstCell;
    std::u16string first[2];
    TxCell secondCell;
    std::u16string second[2];
    std::vector<Piece> expected;
};

TEST_F(TextBlockLanguages, JoinKeepsWhatEachPieceHeldInEveryLanguageOrLeavesThemApart)
{
    const JoinCase cases[] = {
        {"one row", 0, {0, 0}, {u"Sonne", u"Sunny"}, {0, 14}, {u"Mond", u"Moon"},
         {{{0, 0}, {u"Sonne        Mond", u"Sunny        Moon"}}}},
        {"across rows of a fixed width", 20, {0, 17}, {u"Sonne", u"Sunny"}, {1, 11}, {u"Mond", u"Moon"},
         {{{0, 17}, {u"Sonne        Mond", u"Sunny        Moon"}}}},
        {"a translation shorter than the first text", 0, {0, 0}, {u"Sonne", u"Sun"}, {0, 14}, {u"Mond", u"Moon"},
         {{{0, 0}, {u"Sonne", u"Sun"}}, {{0, 13}, {u"Mond", u"Moon"}}}},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(false);
        block->SetBlockWidth(c.width);
        Place(c.firstCell, c.first[0], c.first[1]);
        Place(c.secondCell, c.second[0], c.second[1]);
        ASSERT_EQ(Pieces().size(), 2u);
        engine->MoveCaret(int(c.secondCell.row), int(c.secondCell.col), false);
        engine->Backspace();
        EXPECT_EQ(Pieces(), c.expected);
        ExpectEveryEntryReferred();
    }
}

// A character typed at the end of a translated text changes that language only: it cannot join
// the next text in the other language, whose blanks between them stay nine.
TEST_F(TextBlockLanguages, TypedCharacterIsAnEditOfTheLanguageTypedIn)
{
    Start(false);
    Place({0, 0}, u"Sonne", u"Sunny");
    Place({0, 14}, u"Mond", u"Moon");
    engine->ToggleOverwrite();
    Type({0, 5}, u"n");
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"Sonnen", u"Sunny"}}, {{0, 14}, {u"Mond", u"Moon"}}}));
    ExpectEveryEntryReferred();
}

// Nine blanks typed into a text split it: a language that held the same text is split the same way,
// a translation stays whole in the head when it ends before the tail, or the text stays whole.
struct SplitCase
{
    const char* name;
    std::u16string second;
    std::vector<Piece> expected;
};

TEST_F(TextBlockLanguages, BlanksSplitEveryLanguageWithoutLosingALetter)
{
    const SplitCase cases[] = {
        {"untranslated", u"Abendessen", {{{0, 0}, {u"Abend", u"Abend"}}, {{0, 14}, {u"essen", u"essen"}}}},
        {"translated", u"Dinnertime", {{{0, 0}, {u"Abend", u"Dinnertime"}}, {{0, 14}, {u"essen", u"essen"}}}},
        {"translation reaching the tail", u"Evening meal at home",
         {{{0, 0}, {u"Abend         essen", u"Evening meal at home"}}}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(false);
        Place({0, 0}, u"Abendessen", c.second);
        Type({0, 5}, u"         ");
        EXPECT_EQ(Pieces(), c.expected);
        ExpectEveryEntryReferred();
    }
}

// The stand-in property sheet of a new analog numeric: four cells, confirmed.
bool FourCells(DBase& object, int, bool)
{
    static_cast<DTxFieldObject&>(object).SetNumber("Positions", 4);
    return true;
}

// An object inserted into a text splits it: a translation that does not end before the object
// goes whole into the tail and the head holds nothing of it (its letters are shown once, never the
// typed language's in their place), and what follows the tail moves on so that it keeps its cells.
TEST_F(TextBlockLanguages, InsertedObjectSplitsEveryLanguage)
{
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "16-bit second language" : "8-bit languages");
        TearDown();
        Start(wide);
        const std::u16string breakfast = wide ? u"Завтрак" : u"Breakfast";
        Place({0, 0}, u"Frühstück", breakfast);
        Place({0, 22}, u"Tee", wide ? u"Чай" : u"Tea");
        RegisterPropertySheet(kTypeTxAnaNumeric, &FourCells);
        engine->MoveCaret(0, 4, false);
        engine->InsertDynamicObject(kTypeTxAnaNumeric);
        RegisterPropertySheet(kTypeTxAnaNumeric, nullptr);
        const std::uint32_t tailEnd = 8 + std::uint32_t(breakfast.size());
        EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"Früh", u""}},
                                                {{0, 8}, {u"stück", breakfast}},
                                                {{0, tailEnd + 13}, {u"Tee", wide ? u"Чай" : u"Tea"}}}));
        ExpectEveryEntryReferred();
    }
}

// In rows of a width a line end is a cell of the row: an object inserted into a text being typed
// that holds one moves what follows the text along the row by the object's cells, not to the rows
// the line end would break in rows of free length. (Rows of 16-bit texts hold no line ends.)
TEST_F(TextBlockLanguages, InsertedObjectBeforeALineEndOfAFixedRowMovesWhatFollowsAlongTheRow)
{
    Start(false);
    block->SetBlockWidth(20);
    RegisterPropertySheet(kTypeTxAnaNumeric, &FourCells);
    Type({0, 0}, u"C\rD");
    engine->InsertDynamicObject(kTypeTxAnaNumeric);
    engine->MoveCaret(0, 1, false);
    engine->InsertDynamicObject(kTypeTxAnaNumeric);
    RegisterPropertySheet(kTypeTxAnaNumeric, nullptr);
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"C", u"C"}}, {{0, 5}, {u"\rD", u"\rD"}}}));
    EXPECT_EQ(ObjectCells(), (std::vector<TxCell>{{0, 1}, {0, 7}}));
    ExpectEveryEntryReferred();
}

// An object put inside a text whose other language is longer splits the language it is put in; the
// other language keeps its letters once, after the object, never shown again before it.
TEST_F(TextBlockLanguages, AnObjectInsideATextKeepsTheLongerLanguagesLettersOnce)
{
    Start(false);
    RegisterPropertySheet(kTypeTxAnaNumeric, &FourCells);
    Place({0, 0}, u"Hallo", u"Hello World");
    engine->MoveCaret(0, 3, false);
    engine->InsertDynamicObject(kTypeTxAnaNumeric);
    RegisterPropertySheet(kTypeTxAnaNumeric, nullptr);
    for (std::size_t language : {0u, 1u}) {
        std::u16string letters;
        for (const Piece& piece : Pieces())
            letters += piece.texts[language];
        EXPECT_EQ(letters, language == 0 ? u"Hallo" : u"Hello World") << language;
    }
    ExpectEveryEntryReferred();
}

// A translation typed over the text and a part deleted in the other language change one language
// each; the text keeps the cells of its longer language, so what follows does not move.
TEST_F(TextBlockLanguages, EditsChangeOnlyTheLanguageTypedIn)
{
    Start(false);
    Place({0, 0}, u"Hallo Welt", u"Hallo Welt");
    Place({0, 20}, u"Ende", u"Ende");
    Language(1);
    engine->ToggleOverwrite();
    Type({0, 0}, u"Hello World");
    engine->EndTyping();
    engine->ToggleOverwrite();
    Language(0);
    engine->MoveCaret(0, 5, false);
    for (int i = 0; i < 5; ++i)
        engine->DeleteAtCaret();
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"Hallo", u"Hello World"}}, {{0, 20}, {u"Ende", u"Ende"}}}));
    ExpectEveryEntryReferred();
}

// A letter typed in front of a text of one letter, a character, goes into that text in the language
// typed in, as in front of a longer one: the other language's text stays as it was.
TEST_F(TextBlockLanguages, ALetterTypedInFrontOfACharacterChangesTheLanguageTypedInOnly)
{
    for (const bool secondWide : {false, true}) {
        SCOPED_TRACE(secondWide ? "8-bit and 16-bit" : "two 8-bit");
        Start(secondWide);
        Place({0, 0}, u"A", u"Ä");
        Place({0, 10}, u"Hallo", u"Hello");
        Type({0, 0}, u"B");
        engine->EndTyping();
        EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"BA", HeldBy(1, u"Ä")}}, {{0, 11}, {u"Hallo", u"Hello"}}}));
        ExpectEveryEntryReferred();
        TearDown();
    }
}

// A translation typed on past the end of the shorter text, over blanks between its words, stays one
// text of that language: the words after a blank are no texts of their own in the other language.
TEST_F(TextBlockLanguages, TranslationTypedPastTheShorterTextKeepsItsBlanks)
{
    struct Case
    {
        const char* name;
        bool wide;
        bool overwrite;
        bool textAfter;  // a text further on the row, so overwriting has something to type over
        std::u16string translation;
    };
    const Case cases[] = {
        {"8-bit, inserting at the block's end", false, false, false, u"Hello wonderful world"},
        {"8-bit, overwriting before a text", false, true, true, u"Hello wonderful world"},
        {"16-bit, inserting at the block's end", true, false, false, u"Здравствуй, дорогой мир"},
        {"16-bit, overwriting before a text", true, true, true, u"Здравствуй, дорогой мир"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(c.wide);
        block->SetBlockWidth(40);
        Language(0);
        Type({0, 0}, u"Hallo");
        engine->EndTyping();
        if (c.textAfter)
            Place({0, 30}, u"Ende", u"End");
        Language(1);
        // Over the text's own letters in either mode: the caret starts at its first cell.
        engine->ToggleOverwrite();
        Type({0, 0}, c.translation.substr(0, 5));
        if (!c.overwrite)
            engine->ToggleOverwrite();
        for (char16_t letter : c.translation.substr(5)) {
            const char character = Utf16ToOem(std::u16string(1, letter))[0];
            engine->TypeChar(character, Wide() ? std::optional<char16_t>(letter) : std::nullopt);
        }
        engine->EndTyping();
        if (c.overwrite)
            engine->ToggleOverwrite();
        std::vector<Piece> expected{{{0, 0}, {u"Hallo", c.translation}}};
        if (c.textAfter)
            expected.push_back({{0, 30}, {u"Ende", u"End"}});
        EXPECT_EQ(Pieces(), expected);
        ExpectEveryEntryReferred();
    }
}

// In rows of free length of a project with a 16-bit language, plain text pasted over several lines
// makes a text on each row, as Enter between them would: no fixed text holds a line end there.
TEST_F(TextBlockLanguages, PastedLinesInAUnicodeProjectMakeATextOnEachRow)
{
    Start(true);
    block->SetBlockWidth(0);
    Place({0, 10}, u"Ende", u"Конец");
    Language(1);
    engine->MoveCaret(0, 2, false);
    ASSERT_TRUE(engine->PasteText(u"Да\r\nНет", false));
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 2}, {u"??", u"Да"}},
                                            {{1, 0}, {u"???", u"Нет"}},
                                            {{1, 13}, {u"Ende", u"Конец"}}}));
    ExpectEveryEntryReferred();
}

// With the 16-bit language current the letters typed or pasted go into its text as they are.
TEST_F(TextBlockLanguages, SixteenBitLanguageTakesTheLettersTypedOrPasted)
{
    Start(true);
    Place({0, 0}, u"Pumpe", u"Pumpe");
    Language(1);
    engine->ToggleOverwrite();
    Type({0, 0}, u"Насос");
    engine->ToggleOverwrite();
    Type({2, 0}, u"Мотор");
    engine->MoveCaret(4, 0, false);
    EXPECT_TRUE(engine->PasteText(u"Вода ÄÖÜß", false));
    engine->MoveCaret(0, 5, false);
    EXPECT_TRUE(engine->PasteText(u"ы", false)) << "pasted into a text";
    engine->EndTyping();
    Language(0);
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"Pumpe", u"Насосы"}},
                                            {{2, 0}, {HeldBy(0, u"Мотор"), u"Мотор"}},
                                            {{4, 0}, {HeldBy(0, u"Вода ÄÖÜß"), u"Вода ÄÖÜß"}}}));
    ExpectEveryEntryReferred();
}

// A digital text is as wide as its longest text in any language, whichever language is current.
TEST_F(TextBlockLanguages, DigitalTextIsAsWideAsItsLongestTranslation)
{
    Start(true);
    std::unique_ptr<DBase> made = CreateObjectOfType(kTypeTxDigText);
    auto& digital = static_cast<DTxFieldObject&>(*made);
    digital.SetFieldText("TextOn", "Ein");
    digital.SetFieldText("TextOff", "Aus");
    const auto* on = dynamic_cast<const DMultiLangString*>(digital.FindField("TextOn"));
    ASSERT_NE(on, nullptr);
    ProjectTextIndex::StoreWideText(*project->FindTextTable(1), on->GetValue().GetTextNumber(), u"Включено");
    for (int language : {0, 1}) {
        Language(language);
        EXPECT_EQ(digital.GetLength(), 8u) << "language " << language;
    }
}

// Copy, cut and paste bring every language's text of the texts copied whole, within a block and
// into another of another width, with index re-use on or off; a part of a text copied is a text of
// its own, holding that part in every language (the text it came from keeps its translations).
// No entry is left that nothing refers to.
TEST_F(TextBlockLanguages, ClipboardBringsEveryLanguagesText)
{
    for (const bool reuse : {true, false})
        for (const bool wide : {false, true}) {
            SCOPED_TRACE(std::string(reuse ? "re-use" : "no re-use") + (wide ? ", 16-bit second language" : ""));
            TearDown();
            Start(wide);
            if (project->IsReUseIndexOn() != reuse)
                DProject::ToggleReUseIndex();
            block->SetBlockWidth(40);
            const std::u16string sun = wide ? u"Солнце" : u"Sunny ÄÖÜß";
            const std::u16string moon = wide ? u"Луна" : u"Moon";
            Place({0, 0}, u"Sonne", sun);
            Place({0, 20}, u"Mond", moon);
            // Each pasted after the texts there, so that nothing moves.
            SelectCells({0, 20}, {0, 24});
            ASSERT_TRUE(engine->Cut());
            PasteAt({2, 0});
            SelectCells({0, 0}, {0, 5});
            ASSERT_TRUE(engine->Copy());
            PasteAt({4, 0});
            SelectCells({0, 1}, {0, 4});
            ASSERT_TRUE(engine->Copy());
            PasteAt({6, 0});
            EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"Sonne", sun}},
                                                    {{2, 0}, {u"Mond", moon}},
                                                    {{4, 0}, {u"Sonne", sun}},
                                                    {{6, 0}, {u"onn", u"onn"}}}));

            // Into a block of another width, at the end of a row.
            user.QueueAnswer(MessageResult::Ok);  // to the question before a text block of 16-bit texts
            auto* other = static_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(8, false));
            user.Clear();
            ASSERT_NE(other, nullptr);
            other->SetBlockWidth(20);
            TextBlockEngine otherEngine;
            otherEngine.Bind(other, &host);
            SelectCells({0, 0}, {0, 5});
            ASSERT_TRUE(engine->Copy());
            otherEngine.MoveCaret(0, 18, false);
            EXPECT_TRUE(otherEngine.Paste());
            EXPECT_EQ(Pieces(otherEngine), (std::vector<Piece>{{{0, 18}, {u"Sonne", sun}}}));
            otherEngine.Bind(nullptr, nullptr);
            ExpectEveryEntryReferred();
        }
}

// A selection that starts in the cells only a longer translation takes copies the blanks there and
// the texts after them; one from inside the text shown copies its characters up to the text's end.
// Cut leaves the translation whole.
TEST_F(TextBlockLanguages, CopyAndCutTakeASelectionInsideALongerTranslation)
{
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "16-bit second language" : "8-bit languages");
        TearDown();
        Start(wide);
        block->SetBlockWidth(40);
        const std::u16string hello = wide ? u"Здравствуй, дорогой мир" : u"Hello wonderful world";
        Place({0, 0}, u"Hallo", hello);
        Place({0, 30}, u"Ende", u"End");
        SelectCells({0, 7}, {0, 34});
        ASSERT_TRUE(engine->Copy());
        PasteAt({2, 0});
        SelectCells({0, 2}, {0, 12});
        ASSERT_TRUE(engine->Copy());
        PasteAt({4, 0});
        // The 27 cells cut take what follows them back: (2, 23) to (1, 36), (4, 0) to (3, 13).
        SelectCells({0, 7}, {0, 34});
        ASSERT_TRUE(engine->Cut());
        PasteAt({6, 0});
        EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"Hallo", hello}},
                                                {{1, 36}, {u"Ende", u"End"}},
                                                {{3, 13}, {u"llo", u"llo"}},
                                                {{6, 23}, {u"Ende", u"End"}}}));
        ExpectEveryEntryReferred();
    }
}

// A change of the block's width cuts and moves every language's text as it does the current
// language's: each character keeps its row and column (a wider width), or its row (rows of free
// length), or the rows of free length run on at the new width.
struct WidthCase
{
    const char* name;
    bool wide;  // the second language 16-bit
    std::uint32_t from, to;
    TxCell cell;
    std::u16string first, second;  // "|" for a line end
    std::vector<Piece> expected;
};

TEST_F(TextBlockLanguages, AChangeOfWidthKeepsEveryLanguagesText)
{
    const WidthCase cases[] = {
        {"wider", false, 20, 40, {0, 15}, u"Sonnenschein", u"Sunshine today",
         {{{0, 15}, {u"Sonne", u"Sunsh"}}, {{1, 0}, {u"nschein", u"ine today"}}}},
        {"wider by less than the gap", false, 20, 25, {0, 15}, u"Sonnenschein", u"Sunshine today",
         {{{0, 15}, {u"Sonne     nschein", u"Sunsh     ine today"}}}},
        {"to rows of free length", false, 40, 0, {0, 35}, u"Guten Morgen", u"Good morning",
         {{{0, 35}, {u"Guten\r Morgen\r\r", u"Good \rmorning\r\r"}}}},
        {"from rows of free length", false, 0, 20, {0, 0}, u"Abend|brot", u"Evening|meal",
         {{{0, 0}, {u"Abend", u"Evening"}}, {{1, 0}, {u"brot", u"meal"}}}},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(c.wide);
        block->SetBlockWidth(c.from);
        std::u16string second = c.second;
        std::replace(second.begin(), second.end(), u'|', u'\r');
        Place(c.cell, c.first, second);
        Place({3, 10}, u"Ende", u"Ende");
        block->SetBlockWidth(c.to);
        std::vector<Piece> pieces = Pieces();
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.back().texts, (std::vector<std::u16string>{u"Ende", u"Ende"}));
        pieces.pop_back();
        EXPECT_EQ(pieces, c.expected);
        ExpectEveryEntryReferred();
    }
}

// With 16-bit texts rows of free length hold no line ends: a line end of rows of a width sends the
// rest of its row to the next free row and goes.
TEST_F(TextBlockLanguages, ALineEndOfAFixedRowGoesInRowsOfFreeLengthOfSixteenBitTexts)
{
    Start(true);
    block->SetBlockWidth(40);
    engine->MoveCaret(0, 5, false);
    ASSERT_TRUE(engine->PasteText(u"\r\n", false));
    Type({0, 6}, u"B");
    engine->EndTyping();
    block->SetBlockWidth(0);
    EXPECT_EQ(Pieces(), (std::vector<Piece>{{{1, 0}, {u"B", u"B"}}}));
    ExpectEveryEntryReferred();
}

// An object right after a text, inside the cells a longer translation of that text takes (as a
// translation entered in the languages grid, or a file written before texts took the cells of their
// longest language, leaves it): the block laid out again in the other language keeps the object
// where it is and reports nothing; an object inside the text in every language is still taken out,
// with the message.
struct OverlapCase
{
    const char* name;
    std::uint32_t movedTo;  // the column "Ende" is moved to, after "Hallo" ("Hello world")
    bool kept;
};

TEST_F(TextBlockLanguages, OnlyAnOverlapInEveryLanguageTakesAnObjectOut)
{
    const OverlapCase cases[] = {{"inside a longer translation", 6, true}, {"inside the text itself", 3, false}};
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(false);
        Place({0, 0}, u"Hallo", u"Hallo");
        Place({0, 20}, u"Ende", u"Ende");
        // A digital text, and a text after it inside the cells of its translation only.
        std::unique_ptr<DBase> made = CreateObjectOfType(kTypeTxDigText);
        auto& digital = static_cast<DTxFieldObject&>(*made);
        digital.SetFieldText("TextOn", "Ein");
        digital.SetFieldText("TextOff", "Aus");
        TxCell at{1, 0};
        ASSERT_TRUE(block->InsertObjectAt(at, std::unique_ptr<DTxObject>(static_cast<DTxObject*>(made.release()))));
        Place({1, 4}, u"Danach", u"Danach");
        const auto* on = dynamic_cast<const DMultiLangString*>(digital.FindField("TextOn"));
        ASSERT_NE(on, nullptr);
        ProjectTextIndex::StoreText(*project->FindTextTable(1), on->GetValue().GetTextNumber(), "Eingeschaltet");
        ProjectTextIndex::StoreText(*project->FindTextTable(1), NumberAt({0, 0}), "Hello world");
        static_cast<DTxObject*>(block->GetObjectAt(0, 20))->SetCell({0, c.movedTo});
        std::vector<Piece> expected = Pieces();
        if (!c.kept)
            expected.erase(expected.begin() + 1);

        Language(1);
        block->UpdateLanguageTexts();
        EXPECT_EQ(Pieces(), expected);
        EXPECT_EQ(block->Children().size(), expected.size() + 1) << "the digital text";
        EXPECT_EQ(user.Messages().size(), c.kept ? 0u : 1u);
        user.Clear();
    }
}

// Edit sequences in which one language's line ends, or its longer text, once left objects out of
// row and column order or inside another language's text. A line end of any language ends the row
// in every language, and a text ends where its language of most rows ends: what follows moves on.
struct LayoutCase
{
    const char* name;
    std::uint32_t width;
    std::u16string first, second;  // the text at (0, 0) in each language, "|" for a line end
    std::uint32_t numericCol;      // a 4-cell analog numeric after it on row 0
    TxCell typedAt;                // then typed there in overwrite mode, in the first language
    std::u16string typed;
    std::uint32_t widthAfter;
    std::vector<Piece> expected;
    TxCell numericExpected;
};

TEST_F(TextBlockLanguages, EveryLanguageKeepsTheOrderOfTheObjectsAfterEdits)
{
    const LayoutCase cases[] = {
        {"a line end typed over a letter of the shorter language", 0, u"Sonne", u"Sunshine", 8, {0, 2}, u"|", 0,
         {{{0, 0}, {u"So\rne", u"Su\rnshine"}}}, {1, 6}},
        {"to rows of free length with line ends at other cells", 20, u"ABC|", u"D|", 12, {}, u"", 0,
         {{{0, 0}, {u"AB", u"D\r"}}, {{1, 0}, {u"C\r", u""}}}, {2, 8}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(false);
        block->SetBlockWidth(c.width);
        std::u16string second = c.second;
        std::replace(second.begin(), second.end(), u'|', u'\r');
        Place({0, 0}, c.first, second);
        RegisterPropertySheet(kTypeTxAnaNumeric, &FourCells);
        engine->MoveCaret(0, int(c.numericCol), false);
        engine->InsertDynamicObject(kTypeTxAnaNumeric);
        RegisterPropertySheet(kTypeTxAnaNumeric, nullptr);
        engine->ToggleOverwrite();
        Type(c.typedAt, c.typed);
        engine->ToggleOverwrite();
        block->SetBlockWidth(c.widthAfter);
        EXPECT_EQ(Pieces(), c.expected);
        const auto numeric = std::find_if(block->Children().begin(), block->Children().end(), [](const auto& child) {
            return !static_cast<const DTxObject&>(*child).IsStaticText();
        });
        ASSERT_NE(numeric, block->Children().end());
        EXPECT_EQ(static_cast<const DTxObject&>(**numeric).GetCell(), c.numericExpected);
        ExpectEveryEntryReferred();
    }
}

// The caret carried through a change between rows of free length and rows of a width follows the
// first object at or after it, keeping its letter inside a text; past every object it goes to the
// end of the last one ("Ende" at 3,10 of the free rows).
struct CarriedCase
{
    const char* name;
    std::uint32_t from, to;
    TxCell textAt;
    std::u16string text;  // "|" for a line end
    TxCell caret, expected;
};

TEST_F(TextBlockLanguages, AChangeOfWidthCarriesTheCaretWithItsLetter)
{
    const CarriedCase cases[] = {
        {"free to fixed, inside a text", 0, 40, {0, 0}, u"ABCDE", {0, 2}, {0, 2}},
        {"free to fixed, inside a text wrapping at the width", 0, 20, {0, 15}, u"Guten Morgen", {0, 22}, {1, 2}},
        {"free to fixed, after a line end inside a text", 0, 40, {0, 0}, u"ABC|DE", {1, 1}, {1, 1}},
        {"free to fixed, at a text's start", 0, 20, {0, 15}, u"Guten Morgen", {0, 15}, {0, 15}},
        {"fixed to free, inside a wrapped text", 40, 0, {0, 35}, u"Guten Morgen", {1, 3}, {1, 3}},
        {"free to fixed, after the last object", 0, 40, {0, 0}, u"ABCDE", {4, 0}, {3, 14}},
    };
    for (const CarriedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(false);
        block->SetBlockWidth(c.from);
        std::u16string second = c.text;
        std::replace(second.begin(), second.end(), u'|', u'\r');
        Place(c.textAt, c.text, second);
        Place(c.from == 0 ? TxCell{3, 10} : TxCell{6, 10}, u"Ende", u"Ende");
        TxCell carried = c.caret;
        block->SetBlockWidth(c.to, carried);
        EXPECT_EQ(std::pair(carried.row, carried.col), std::pair(c.expected.row, c.expected.col));
    }
}

// A change of width lays every text out again: no language takes a letter of another, neither in
// the line ends the layout adds (with another language current than the one the cells were typed
// in) nor where one language's blanks split a text laid out again.
struct RelayoutCase
{
    const char* name;
    std::uint32_t from, to;
    int current;                   // the language current while the width changes
    TxCell cell;
    std::u16string first, second;  // each language's text there, "|" for a line end
    std::vector<Piece> expected;
};

TEST_F(TextBlockLanguages, AChangeOfWidthGivesNoLanguageAnotherLanguagesLetters)
{
    const RelayoutCase cases[] = {
        {"line ends added with the other language current", 20, 0, 1, {2, 5}, u"A", u"|",
         {{{0, 0}, {u"\r\r     A", u"\r\r     \r"}}}},
        {"blanks of the current language over a letter of the other", 0, 20, 0, {0, 0}, u"           x", u"z",
         {{{0, 0}, {u"           x", u"z"}}}},
    };
    for (const RelayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(false);
        block->SetBlockWidth(c.from);
        // A character, or a string where a language holds more.
        const std::u16string placed = std::max(c.first.size(), c.second.size()) > 1 ? u"qq" : u"q";
        Place(c.cell, placed, placed);
        const std::uint32_t number = NumberAt(c.cell);
        for (int language : {0, 1}) {
            std::u16string text = language == 0 ? c.first : c.second;
            std::replace(text.begin(), text.end(), u'|', u'\r');
            ProjectTextIndex::StoreText(*project->FindTextTable(language), number, Utf16ToOem(text));
        }
        Language(c.current);
        block->SetBlockWidth(c.to);
        Language(0);
        const std::vector<Piece> pieces = Pieces();
        std::vector<Piece> texts;
        std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(texts), [](const Piece& piece) {
            return piece.texts != std::vector<std::u16string>{u"\r", u"\r"};
        });
        EXPECT_EQ(texts, c.expected);
        ExpectEveryEntryReferred();
    }
}

// A whole text copied and pasted inside a string brings its letters of every language to their
// cells, as an object inserted there does: the string is cut at the paste cell, a translation that
// ends before it stays in the head, and the tail, a text of its own holding the current language's
// letters only, moves on by the cells pasted, and so does all that follows in the flowing rows.
TEST_F(TextBlockLanguages, ATextPastedInsideAStringBringsEveryLanguagesLetters)
{
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "8-bit and 16-bit" : "two 8-bit");
        Start(wide);
        block->SetBlockWidth(40);
        const std::u16string world = wide ? u"Мир" : u"Hi";
        const std::u16string door = wide ? u"Дверь" : u"Door";
        Place({0, 0}, u"Hallo Welt", world);
        Place({2, 0}, u"Tür", door);
        SelectCells({2, 0}, {2, std::uint32_t(door.size())});
        ASSERT_TRUE(engine->Copy());
        PasteAt({0, 6});
        const std::u16string blanks(door.size() - 3, u' ');
        EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"Hallo Tür" + blanks + u"Welt",
                                                          world + std::u16string(6 - world.size(), u' ') + door}},
                                                {{2, std::uint32_t(door.size())}, {u"Tür", door}}}));
        ExpectEveryEntryReferred();
        TearDown();
    }
}

// A part of a text copied in a 16-bit language is that language's part in every language: pasted,
// it takes its own cells only, and the object copied after it keeps its cell after it.
TEST_F(TextBlockLanguages, APastedPartOfASixteenBitTextKeepsTheObjectAfterItInItsCell)
{
    for (const std::uint32_t width : {0u, 20u}) {
        SCOPED_TRACE(width);
        TearDown();
        Start(true);
        block->SetBlockWidth(width);
        Place({0, 0}, u"Ab", u"ЖукAb");
        RegisterPropertySheet(kTypeTxAnaNumeric, &FourCells);
        engine->MoveCaret(0, 5, false);
        engine->InsertDynamicObject(kTypeTxAnaNumeric);
        RegisterPropertySheet(kTypeTxAnaNumeric, nullptr);
        Language(1);
        SelectCells({0, 3}, {0, 9});
        ASSERT_TRUE(engine->Copy());
        PasteAt({2, 0});
        EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"Ab", u"ЖукAb"}}, {{2, 0}, {u"Ab", u"Ab"}}}));
        EXPECT_EQ(ObjectCells(), (std::vector<TxCell>{{0, 5}, {2, 2}}));
        ExpectEveryEntryReferred();
    }
}

// A paste over a selection that holds a text deletes that text in every language, also where the
// deletion before it brought the text within a join of the text before it.
TEST_F(TextBlockLanguages, APasteOverASelectedTextDeletesItInEveryLanguage)
{
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "8-bit and 16-bit" : "two 8-bit");
        TearDown();
        Start(wide);
        Type({0, 0}, u"A");
        Type({0, 15}, u"F");
        SelectCells({0, 2}, {0, 10});
        ASSERT_TRUE(engine->Cut());
        SelectCells({0, 2}, {0, 8});
        EXPECT_TRUE(engine->Paste());
        EXPECT_EQ(Pieces(), (std::vector<Piece>{{{0, 0}, {u"A", u"A"}}}));
        ExpectEveryEntryReferred();
    }
}

// Laid out again, a text splits at a long run of blanks only where no language's head reaches the
// tail's cell: a line end of one language that ends the row before the tail keeps the text whole,
// so that no text starts inside a row another text has ended.
TEST_F(TextBlockLanguages, ALayoutKeepsATextWholeWhereOneLanguagesLineEndEndsTheRowBeforeTheTail)
{
    Start(false);
    block->SetBlockWidth(20);
    Type({0, 0}, u"A");
    engine->EndTyping();
    // A line end typed at (0, 2) stands there in every language; Backspace takes the first's only.
    Type({0, 1}, u"C|");
    engine->Backspace();
    engine->EndTyping();
    block->SetBlockWidth(0);
    Type({0, 2}, u"D");
    Type({0, 35}, u"H");
    engine->RelayoutText();
    engine->EndTyping();
    EXPECT_EQ(FindLayoutFault(*block), "");
    EXPECT_EQ(Rows(0), (std::vector<std::u16string>{u"ACD" + std::u16string(32, u' ') + u"H"}));
    EXPECT_EQ(Rows(1), (std::vector<std::u16string>{u"A |"}));
    ExpectEveryEntryReferred();
}

// A selection copied and pasted over itself leaves every language's text as it was: a part of a
// translated text, a part of one with the text after it, and the blanks before a text whose
// languages differ in length, selected backwards in the 16-bit language.
struct OwnPasteCase
{
    const char* name;
    bool wide;
    std::uint32_t width;
    TxCell from, to;  // the selection
    int language = 0;  // current while selecting, copying and pasting
};

TEST_F(TextBlockLanguages, ASelectionPastedOverItselfLeavesEveryLanguagesText)
{
    const OwnPasteCase cases[] = {
        {"inside a text, 8-bit", false, 0, {0, 1}, {0, 4}},
        {"inside a text, 16-bit", true, 0, {0, 1}, {0, 4}},
        {"from inside a text over the next, 8-bit", false, 40, {0, 2}, {0, 24}},
        {"from inside a text over the next, 16-bit", true, 40, {0, 2}, {0, 24}},
        {"the blanks before a text, 16-bit current", true, 40, {0, 20}, {0, 9}, 1},
    };
    for (const OwnPasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(c.wide);
        block->SetBlockWidth(c.width);
        Place({0, 0}, u"Sonne", c.wide ? u"Солнце" : u"Sunny ÄÖÜß");
        Place({0, 20}, u"Mond", c.wide ? u"Луна" : u"Moon");
        const std::vector<Piece> before = Pieces();
        Language(c.language);
        SelectCells(c.from, c.to);
        ASSERT_TRUE(engine->Copy());
        EXPECT_TRUE(engine->Paste());
        Language(0);
        EXPECT_EQ(Pieces(), before);
        EXPECT_FALSE(engine->HasSelection());
        const TxCell start = std::min(c.from, c.to);
        EXPECT_EQ(engine->GetCaretRow(), int(start.row));
        EXPECT_EQ(engine->GetCaretCol(), int(start.col));
        ExpectEveryEntryReferred();
    }
}

// Typing over a selection of fixed text is an edit of the language typed in: the texts there keep
// every other language's letters at their cells, the first takes what is typed (from the first
// cell selected, blanks before it included), and the rows stay rows.
struct TypedOverCase
{
    const char* name;
    bool wide;
    std::vector<std::pair<TxCell, std::u16string>> texts;  // typed in the first language
    TxCell from, to;
    std::vector<Piece> expected;
};

TEST_F(TextBlockLanguages, TypingOverASelectionChangesTheLanguageTypedInOnly)
{
    const TypedOverCase cases[] = {
        {"a whole text", false, {{{0, 0}, u"Hallo Welt"}}, {0, 0}, {0, 10}, {{{0, 0}, {u"Hallo Welt", u"Tür"}}}},
        {"a row of free length", false, {{{0, 0}, u"Aus|Zu"}}, {0, 0}, {0, 3}, {{{0, 0}, {u"Aus\rZu", u"Tür\rZu"}}}},
        {"two texts and the blanks before them", true, {{{0, 4}, u"Ein"}, {{0, 16}, u"Aus"}}, {0, 0}, {0, 19},
         {{{0, 0}, {u"    Ein", u"Вкл"}}, {{0, 16}, {u"Aus", u""}}}},
    };
    for (const TypedOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(c.wide);
        for (const auto& [cell, text] : c.texts)
            Type(cell, text);
        engine->EndTyping();
        Language(1);
        SelectCells(c.from, c.to);
        const std::u16string typed = c.wide ? u"Вкл" : u"Tür";
        for (char16_t letter : typed)
            engine->TypeChar(Utf16ToOem(std::u16string(1, letter))[0], Wide() ? std::optional<char16_t>(letter) : std::nullopt);
        Language(0);
        EXPECT_EQ(Pieces(), c.expected);
        ExpectEveryEntryReferred();
    }
}

// Short key sequences that once gave a language letters it never had or left objects overlapping
// when the block's width changed: each language reads its own letters on every row after the
// change, and no cell holds the letters of two texts.
struct ReducedWidthCase
{
    const char* name;
    bool wide;
    std::uint32_t width;
    std::function<void()> keys;
    std::uint32_t widthAfter;
    std::vector<std::vector<std::u16string>> rows;  // each language's rows, "|" for a line end
};

TEST_F(TextBlockLanguages, TheKeysOfAWidthChangeKeepEachLanguagesLettersInTheirRows)
{
    // "xz" at (1, 8), Delete, Enter, Delete in the first language.
    const auto lineEndBeforeTheRest = [this] {
        // Pasted as plain text: a text of its own in every language.
        Type({1, 8}, u"xz");
        engine->EndTyping();
        engine->MoveCaret(1, 8, false);
        engine->DeleteAtCaret();
        Enter();
        engine->DeleteAtCaret();
    };
    // "B", the caret to (2, 3), Enter, "E", Backspace.
    const auto lineEndAfterALetter = [this] {
        Type({0, 0}, u"B");
        engine->MoveCaret(2, 3, false);
        Enter();
        Type({3, 0}, u"E");
        engine->Backspace();
    };
    const ReducedWidthCase cases[] = {
        // In rows of 40 the first language holds a line end and "z", the second "xz"; in rows of
        // free length that line end ends the row in every language.
        {"a letter deleted and a line end put before the rest, to rows of free length", false, 40,
         lineEndBeforeTheRest, 0, {{u"|", u"        |", u"z"}, {u"|", u"        x", u"z"}}},
        // In rows of free length the line end moves the rest of the row to the next in every
        // language, where the last Delete takes the "z" from the first; in rows of 40 every free row
        // begins a row and the line ends go.
        {"a letter deleted and a line end put before the rest, to rows of 40", false, 0, lineEndBeforeTheRest, 40,
         {{}, {u"", u"", u"xz"}}},
        {"a line end typed after a letter, to rows of free length", false, 40,
         lineEndAfterALetter,
         0, {{u"B|", u"|", u"   |"}}},
        // With 16-bit texts Enter stores no line end: what follows moves a row down.
        {"a line end typed after a letter, 16-bit, to rows of free length", true, 40,
         lineEndAfterALetter,
         0, {{u"B"}}},
    };
    for (const ReducedWidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(c.wide);
        block->SetBlockWidth(c.width);
        c.keys();
        engine->EndTyping();
        block->SetBlockWidth(c.widthAfter);
        engine->EndTyping();
        for (int language : {0, 1})
            EXPECT_EQ(Rows(language), c.rows[std::min<std::size_t>(std::size_t(language), c.rows.size() - 1)])
                << "language " << language;
        ExpectEveryEntryReferred();
    }
}

} // namespace

// A text typed at a cell (a blank typed at its start while the typing lasts, when asked), then the
// caret to a far cell, which ends the typing, and "x" typed there, which gives the rows before it
// their line ends: a blank at either end of the text is no part of it in any language's entry, nor
// of its row.
struct BlankEndCase
{
    const char* name;
    bool secondWide;
    TxCell at;
    std::u16string typed;              // "|" for a line end alone (8-bit languages only)
    bool blankAtStart;
    std::vector<std::u16string> rows;  // in every language, line ends marked
};

TEST_F(TextBlockLanguages, ABlankAtAnEndOfATypedTextIsNotKept)
{
    const BlankEndCase cases[] = {
        {"a blank after a text of two letters", false, {0, 0}, u"|D ", false,
         {u"|", u"D|", u"|", u"|", u"|", u"|", u"   x"}},
        {"blanks after a text of letters", false, {1, 0}, u"ÄÖ  ", false,
         {u"|", u"ÄÖ|", u"|", u"|", u"|", u"|", u"   x"}},
        {"a blank after a text, 16-bit second language", true, {1, 0}, u"DA ", false,
         {u"", u"DA", u"", u"", u"", u"", u"   x"}},
        {"a blank typed in front of a text", false, {0, 2}, u"AB", true,
         {u"   AB|", u"|", u"|", u"|", u"|", u"|", u"   x"}},
        {"a blank typed in front of a text, 16-bit second language", true, {0, 2}, u"AB", true,
         {u"   AB", u"", u"", u"", u"", u"", u"   x"}},
    };
    for (const BlankEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(c.secondWide);
        Type(c.at, c.typed);
        if (c.blankAtStart)
            Type(c.at, u" ");
        Type({6, 3}, u"x");
        for (const Piece& piece : Pieces())
            for (const std::u16string& text : piece.texts)
                EXPECT_TRUE(!text.empty() && text.front() != u' ' && text.back() != u' ') << piece;
        for (int language : {0, 1})
            EXPECT_EQ(Rows(language), c.rows) << "language " << language;
        ExpectEveryEntryReferred();
    }
}
