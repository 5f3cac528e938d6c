/*
 * Types accented, umlaut and Cyrillic texts into a time channel, a message table, a static text
 * and two text strips through the program's own views, then saves, reopens and reads them back
 * through the same views. The typing steps for the channel and the message make the object in
 * language 0 and update it in later ones, so language 0 has to come first. The rows found while
 * the key and the LED are made stay in the fixture for the checks. Two suites share these steps
 * and differ in whether the languages come before the objects or after them.
 */
#include "tests/app/LanguageRoadsTestSupport.h"

#include "model/DTextStripContainer.h"
#include "model/DTimeChContainer.h"
#include "project/DMain.h"
#include "views/CViewFKey.h"
#include "views/CViewTimeCh.h"

#include <QRadioButton>

#include <algorithm>
#include <string>
#include <vector>

namespace {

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
    // The typing and checking steps index this by language number, so it needs an entry for each
    // language, in the order of languages.
    std::vector<LanguageTexts> texts;  // one per language, or one for a plain project
    std::u16string keyStrip;
    std::u16string ledStrip;
    std::u16string tableName;
};

// The order counts: the second suite takes entries 1 and 2 by index, and both must start with an
// 8-bit language and have another one after it.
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

// Each object has a step that types it and one that checks what is shown. An ASSERT leaves only
// the step it stands in, so the longer roads ask HasFatalFailure before they build on a step that
// may have failed.
class ProjectObjectTextsRoundTrip : public LanguageRoadTest, public testing::WithParamInterface<ProjectKind>
{
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base's, so it has to be called here, before the project is
        // started on the kind's languages.
        LanguageRoadTest::SetUp();
        StartOn(GetParam().languages);
    }

    // ---- Time channels

    void TypeTimeChannel(std::size_t language)
    {
        auto* view = Open<CViewTimeCh>(30016);
        ASSERT_NE(view, nullptr);
        const std::u16string& text = GetParam().texts[language].timeChannel;
        // Language 0 appends the channel with its address. A later language selects the row that
        // is already there and changes its text alone.
        if (language == 0) {
            Retype(*Control<QLineEdit>(*view, CViewTimeCh::IDC_TEXT), text);
            Control<QLineEdit>(*view, CViewTimeCh::IDC_ADDRESS)->setText(QStringLiteral("M30"));
            Control<QPushButton>(*view, CViewTimeCh::IDC_APPEND)->click();
        } else {
            view->GetListCtrl()->SelectItem(0);
            // The signal is emitted by hand to stand for the user's click on the row, so the view
            // takes the row as chosen before the text is typed and updated.
            Q_EMIT view->GetListCtrl()->selectionChangedByUser();
            Retype(*Control<QLineEdit>(*view, CViewTimeCh::IDC_TEXT), text);
            Control<QPushButton>(*view, CViewTimeCh::IDC_UPDATE)->click();
        }
        ExpectNoMessage("time channel");
        // A count of 2 would mean that a later language had appended a second channel instead of
        // updating the first.
        ASSERT_EQ(GetTimeChContainer()->GetCount(), 1u);
    }

    void ExpectTimeChannelShown(std::size_t language)
    {
        auto* view = Open<CViewTimeCh>(30016);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);
        // The text is checked in two places, the list's cell and, once the row is selected, the
        // edit field, as each could convert it differently.
        EXPECT_EQ(Cell(*view->GetListCtrl(), 0, 2), GetParam().texts[language].timeChannel);
        view->GetListCtrl()->SelectItem(0);
        Q_EMIT view->GetListCtrl()->selectionChangedByUser();
        EXPECT_EQ(Shown(*Control<QLineEdit>(*view, CViewTimeCh::IDC_TEXT)), GetParam().texts[language].timeChannel);
    }

    // ---- Message library

    void TypeMessage(std::size_t language)
    {
        // The table is made once, with its one name for all languages; later languages go straight
        // to opening it.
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
        // Message 7 is added in language 0 and updated afterwards. In EightAndSixteenBitLanguages
        // it is added as "Ventil öffnen é", then gets "Открыть клапан" while Russian is current.
        Control<QPushButton>(*table, language == 0 ? CViewTextLibraryTable::IDC_ADD : CViewTextLibraryTable::IDC_UPDATE)
            ->click();
        ExpectNoMessage("message library");
    }

    void ExpectMessageShown(std::size_t language)
    {
        auto* library = Open<CViewTextLibrary>(30094);
        ASSERT_NE(library, nullptr);
        ASSERT_EQ(library->GetListCtrl()->GetItemCount(), 1);
        // The table's name is expected unchanged in whichever language is current, unlike the
        // message below.
        EXPECT_EQ(Cell(*library->GetListCtrl(), 0, 1), GetParam().tableName);
        CViewTextLibraryTable* table = OpenMessageTable();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetListCtrl()->GetItemCount(), 1);
        EXPECT_EQ(Cell(*table->GetListCtrl(), 0, 1), GetParam().texts[language].message);
        EXPECT_EQ(Shown(*table->TextEdit()), GetParam().texts[language].message);
    }

    // ---- Static text on a graphic block

    void TypeStaticText(std::size_t language)
    {
        CViewGraph* editor = OpenBlockZero();
        ASSERT_NE(editor, nullptr);
        // This method hides the base's method of the same name, so the base's has to be called by
        // its qualified name.
        LanguageRoadTest::TypeStaticText(*editor, 20, 20, GetParam().texts[language].staticText);
        // The text is looked for a little inside the point it was typed at, 22 against 20 each
        // way, so the hit doesn't depend on its very corner.
        ASSERT_NE(StaticTextAt(*editor, 22, 22), nullptr);
        ExpectNoMessage("static text");
    }

    void ExpectStaticTextShown(std::size_t language)
    {
        CViewGraph* editor = OpenBlockZero();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(StaticTextAt(*editor, 22, 22), nullptr);
        // The comparison runs inside the callback because the edit field belongs to the sheet
        // opened for it.
        EditStaticText(*editor, 22, 22, [&](GraphicObjectSheet&, QLineEdit& edit) {
            EXPECT_EQ(Shown(edit), GetParam().texts[language].staticText);
        });
    }

    // ---- Function key and LED with their text strips

    void MakeKey()
    {
        auto* view = Open<CViewFKey>(30013);
        ASSERT_NE(view, nullptr);
        m_keyRow = RowWithStrip(*view->GetListCtrl(), *view, CViewFKey::IDC_TEXT_STRIP,
                                [view](int row) { view->GoToKeyRow(row); });
        // A negative row means that no key with a strip was found. The row is kept for
        // ExpectStripsShown, which uses it again after the project is reopened.
        ASSERT_GE(m_keyRow, 0);
        Control<QRadioButton>(*view, CViewFKey::kRadioIds[CViewFKey::kRadioIO])->click();
        Control<QLineEdit>(*view, CViewFKey::IDC_ADDRESS)->setText(QStringLiteral("M40"));
        Control<QPushButton>(*view, CViewFKey::IDC_UPDATE)->click();
        // The row is chosen again after the update, so the strip dialog opens for this key
        // whatever the update did to the selection.
        view->GoToKeyRow(m_keyRow);
        EditStrip(*view, CViewFKey::IDC_TEXT_STRIP,
                  [&](CDiaTextStrip& dialog) { TypeStrip(dialog, GetParam().keyStrip); });
        ExpectNoMessage("function key");
    }

    void MakeLed()
    {
        auto* view = Open<CViewLed>(30014);
        ASSERT_NE(view, nullptr);
        m_ledRow = RowWithStrip(*view->GetListCtrl(), *view, CViewLed::IDC_TEXT_STRIP,
                                [view](int row) { SelectLedRow(*view, row); });
        ASSERT_GE(m_ledRow, 0);
        // The address differs from the key's M40, so a mix-up of the two objects would show in
        // ExpectStripsShown.
        Control<QLineEdit>(*view, CViewLed::IDC_ADDRESS)->setText(QStringLiteral("D41"));
        Control<QPushButton>(*view, CViewLed::IDC_UPDATE)->click();
        SelectLedRow(*view, m_ledRow);
        EditStrip(*view, CViewLed::IDC_TEXT_STRIP,
                  [&](CDiaTextStrip& dialog) { TypeStrip(dialog, GetParam().ledStrip); });
        ExpectNoMessage("LED");
    }

    // Needs MakeKey and MakeLed to have run, as it goes to the rows they stored. It also expects
    // those rows to be the same after reopening.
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
        // Both lists are sorted because the order of the strips in the container doesn't matter
        // here. Comparing whole vectors also demands exactly two strips, so a stray or doubled one
        // fails.
        std::sort(drawn.begin(), drawn.end());
        // The stored strips are 8-bit strings, so the typed UTF-16 texts are converted before the
        // comparison.
        std::vector<std::string> typed = {Utf16ToAnsi(GetParam().keyStrip), Utf16ToAnsi(GetParam().ledStrip)};
        std::sort(typed.begin(), typed.end());
        EXPECT_EQ(drawn, typed);
    }

    // Both rows stay -1 until MakeKey and MakeLed have found theirs.
    int m_keyRow = -1;
    int m_ledRow = -1;

    // ---- The whole road

    void TypeInLanguage(std::size_t language)
    {
        // The steps are the same for each language, so the trace tells which one a failure belongs
        // to.
        SCOPED_TRACE("typed in language " + std::to_string(language));
        TypeTimeChannel(language);
        TypeMessage(language);
        TypeStaticText(language);
    }

    // The languages first, then every object made and its texts typed in each language in turn.
    void TypeEveryText()
    {
        // A failed ASSERT in AddLanguages returns only from there; without the check below, the
        // loop would go on to select languages that may not have been added.
        AddLanguages();
        if (HasFatalFailure())
            return;
        // The strips have one text for all languages, so they are made once, outside the loop, in
        // the language that is current after the languages were added.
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
        // No language is selected first, because the project has none yet; the texts of entry 0
        // are typed as plain texts.
        TypeInLanguage(0);
        AddLanguages();
        if (HasFatalFailure())
            return;
        // Starts at 1, as language 0 keeps the plain texts. In TwoEightBitLanguages "Boiler é" is
        // in both languages at first, and language 1 is then typed over with "Kessel ÄÖÜß".
        for (std::size_t language = 1; language < LanguageCount(); ++language) {
            SelectLanguage(language);
            TypeInLanguage(language);
        }
    }

    // The views are checked before the first save as well as after reopening, so a text lost while
    // typing is told apart from one lost in the file.
    void ExpectTheRoundTripKeepsEveryText()
    {
        ExpectViewsShowEveryText();
        ExpectEveryReferenceHasItsTexts(*GetProject(), GetParam().languages.size());

        const std::string first = SaveActiveProjectAs("objects.tva");
        // Earlier messages are dropped, so the check after reopening sees only what saving,
        // closing and opening say.
        m_user.Clear();
        ASSERT_TRUE(SaveCloseAndReopenProject("objects.tva"));
        EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
        ExpectNoMessage("reopening");
        ExpectViewsShowEveryText();
        ExpectEveryReferenceHasItsTexts(*GetProject(), GetParam().languages.size());
        // Saved under the same name as before, so the document's path can't account for a
        // difference. Comparing the two saves also covers content that no view shows.
        const std::string second = SaveActiveProjectAs("objects.tva");
        EXPECT_EQ(FirstDifference(first, second), "");
    }

    void ExpectViewsShowEveryText()
    {
        // The strips are checked once, in whatever language is current, since their texts don't
        // change with it. The loop then leaves the last language current.
        ExpectStripsShown();
        for (std::size_t language = 0; language < LanguageCount(); ++language) {
            SCOPED_TRACE("shown in language " + std::to_string(language));
            // The language has to be current before the views are read, as they show the texts of
            // the current one.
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

// The kind's name becomes the end of the test's name, so it must be unique and made of letters,
// digits and underscores.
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

// OneLanguage is left out because no language comes later, and SixteenBitLanguageFirst because its
// Cyrillic texts would have to be typed into the plain project.
INSTANTIATE_TEST_SUITE_P(Kinds, ObjectTextsBeforeTheLanguages, testing::Values(kKinds[1], kKinds[2]),
                         [](const testing::TestParamInfo<ProjectKind>& info) { return std::string(info.param.name); });

} // namespace
