#include "tests/app/ProgramUnicodeTable.h"
#include "tests/app/ProjectTextsTestSupport.h"

#include "drawing/DrawingSession.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "model/DSetup.h"
#include "model/DSetupCountry.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"
#include "project/DProject.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/fonts/GlyphSets.h"
#include "uikit/CQMListCtrlUni.h"
#include "views/CViewTimeCh.h"
#include "views/graphic/CViewGraph.h"

#include <QComboBox>

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup and time channels.
constexpr std::uint32_t kModel = 117;
constexpr int kCommandTimeChannels = 30016;

// A project's languages, the text one time channel has in each of them, their character sets and
// the terminal's start language each stands for (none for a 16-bit language).
struct LanguageBoxCase
{
    const char* name;
    std::vector<Language> languages;
    std::vector<std::u16string> texts;
    std::vector<std::uint32_t> charSets;  // 1 Swedish, 2 German, 13 Unicode
    std::vector<const char*> startLanguages;
};

void PrintTo(const LanguageBoxCase& kind, std::ostream* out)
{
    *out << kind.name;
}

const LanguageBoxCase kLanguageBoxCases[] = {
    {"TwoEightBitLanguages", {{"Svenska", false}, {"Deutsch", false}}, {u"Provbänk é", u"Prüfstand ÄÖÜß"}, {1, 2},
     {"Swedish", "German"}},
    {"EightAndSixteenBitLanguages", {{"Deutsch", false}, {"Russkij", true}}, {u"Prüfstand ÄÖÜß", u"Стенд Ёё ÄÖ"},
     {2, 13}, {"German", nullptr}},
};

class LanguageBox : public AppTest, public testing::WithParamInterface<LanguageBoxCase>
{
protected:
    // A time channel whose text has its own translation in each language.
    static void AddTranslatedChannel(DProject& project)
    {
        const std::vector<std::u16string>& texts = GetParam().texts;
        const std::uint32_t number = project.AddTextToAllTables("-", false);
        ASSERT_NE(number, 0u);
        for (std::size_t language = 0; language < texts.size(); ++language) {
            DTextLibraryTable& table = *project.FindTextTable(int(language));
            ASSERT_TRUE(table.IsUniCode() ? ProjectTextIndex::StoreWideText(table, number, texts[language])
                                          : ProjectTextIndex::StoreText(table, number, Utf16ToOem(texts[language])));
        }
        DTimeChannel channel;
        channel.SetDefaults();
        channel.m_io.SetText("M1");
        channel.m_text.SetTextNumber(number);
        ASSERT_NE(GetTimeChContainer()->Append(channel), nullptr);
    }

    // The text the list shows in a cell: its 16-bit text in a 16-bit column.
    static std::u16string Shown(const CQMListCtrlUni& list, int row, int column)
    {
        return list.IsUnicodeColumn(column) ? list.GetCellUnicodeText(row, column)
                                            : AnsiToUtf16(list.GetItemText(row, column));
    }

    // Opening a project with a 16-bit language reads the table.
    ProgramUnicodeTable m_unicodeTable;
};

// The box is on in every project with languages, whatever their texts, and the language chosen in
// it becomes current: the open list shows that language's text at once, back and forth, and the
// terminal starts in the language of its character set.
TEST_P(LanguageBox, MakesTheChosenLanguageCurrentAndTheViewsShowItsTexts)
{
    const LanguageBoxCase& kind = GetParam();
    ChooseUnicodeFont();
    StartApp();
    ASSERT_NE(NewProjectOf(kModel), nullptr);
    DProject& project = *GetProject();
    QComboBox& box = *Frame().GetLanguageBox();
    Frame().UpdateCommandUI();
    EXPECT_FALSE(box.isEnabled()) << "no languages yet";
    ASSERT_TRUE(AddLanguages(project, kind.languages));
    DSetup& setup = *GetProjectSetup();
    for (std::size_t language = 0; language < kind.charSets.size(); ++language)
        setup.GetMultiLanguage().m_charSets[language].SetValue(kind.charSets[language]);
    AddTranslatedChannel(project);
    project.SelectTextTable(0, true);
    Run(kCommandTimeChannels);
    auto* view = dynamic_cast<CViewTimeCh*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    auto& list = static_cast<CQMListCtrlUni&>(*view->GetListCtrl());
    ASSERT_EQ(Shown(list, 0, 2), kind.texts[0]);

    for (int language : {1, 0, 1}) {
        SCOPED_TRACE(language);
        Frame().UpdateCommandUI();
        ASSERT_TRUE(box.isEnabled());
        ASSERT_EQ(box.count(), int(kind.languages.size()));
        const int item = box.findText(QString::fromLatin1(kind.languages[std::size_t(language)].name));
        ASSERT_GE(item, 0);
        box.setCurrentIndex(item);
        Q_EMIT box.activated(item);
        QCoreApplication::processEvents();
        EXPECT_EQ(project.BuiltTextIndex().GetCurrentTextTable(), project.FindTextTable(language));
        EXPECT_EQ(list.IsUnicodeColumn(2), kind.languages[std::size_t(language)].sixteenBit);
        EXPECT_EQ(Shown(list, 0, 2), kind.texts[std::size_t(language)]);
        if (const char* start = kind.startLanguages[std::size_t(language)]) {
            EXPECT_EQ(setup.GetCountry().m_language.GetText(), start);
        }
    }
}

// Without a Unicode font chosen, the font is asked for once, with what it is for, where a 16-bit
// language is made current, and nowhere in a project of 8-bit languages; the list keeps the size
// of its font through the switches.
TEST_P(LanguageBox, AsksForTheUnicodeFontOnlyWhereAUnicodeLanguageIsMadeCurrent)
{
    const LanguageBoxCase& kind = GetParam();
    StartApp();
    ASSERT_NE(NewProjectOf(kModel), nullptr);
    DProject& project = *GetProject();
    ASSERT_TRUE(AddLanguages(project, kind.languages));
    for (std::size_t language = 0; language < kind.charSets.size(); ++language)
        GetProjectSetup()->GetMultiLanguage().m_charSets[language].SetValue(kind.charSets[language]);
    AddTranslatedChannel(project);
    project.SelectTextTable(0, true);
    Run(kCommandTimeChannels);
    auto* view = dynamic_cast<CViewTimeCh*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    const QFont normal = view->GetListCtrl()->font();
    m_user.QueueDialogAnswer(MessageResult::Ok, [](const DialogRequest&) { ChooseUnicodeFont(); });

    QComboBox& box = *Frame().GetLanguageBox();
    int asked = 0;
    for (int language : {1, 0, 1}) {
        SCOPED_TRACE(language);
        m_user.Clear();
        const std::size_t dialogs = m_user.Dialogs().size();
        Frame().UpdateCommandUI();
        box.setCurrentIndex(language);
        Q_EMIT box.activated(language);
        QCoreApplication::processEvents();
        const bool question = WasShown("Please choose the font in which the program's lists, edits and tables show");
        EXPECT_EQ(question, m_user.Dialogs().size() > dialogs);
        asked += question ? 1 : 0;
        const QFont shown = view->GetListCtrl()->font();
        EXPECT_EQ(shown.pointSizeF(), normal.pointSizeF());
        EXPECT_EQ(shown.pixelSize(), normal.pixelSize());
    }
    const bool sixteenBit = kind.languages.back().sixteenBit;
    EXPECT_EQ(asked, sixteenBit ? 1 : 0);
    EXPECT_EQ(Profile::GetString("General", "UnicodeFontFaceName").empty(), !sixteenBit);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LanguageBox, testing::ValuesIn(kLanguageBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 8-bit texts of each language in the terminal picture: a static text's bytes drawn with the
// glyphs of the character set of the language chosen in the box.
struct PictureCase
{
    const char* name;
    std::uint32_t charSet;  // of the second language: 2 German, 9 Russian, 12 Greek
    int codePage;           // the terminal's code page of that character set
};

void PrintTo(const PictureCase& kind, std::ostream* out)
{
    *out << kind.name;
}

const PictureCase kPictureCases[] = {{"German", 2, 850}, {"Russian", 9, 866}, {"Greek", 12, 869}};

class EightBitTextsInThePicture : public AppTest, public testing::WithParamInterface<PictureCase>
{
protected:
    static constexpr std::int32_t kLeft = 10, kTop = 10;
    static constexpr int kCellWidth = 6, kCellHeight = 8;  // the default font: the terminal's 6 x 8

    // Whether the glyph of ch in the code page is drawn in colour at the cell whose top left is (x, y).
    static bool ShowsGlyph(std::span<const std::uint8_t> dib, int x, int y, std::uint8_t ch, int codePage,
                           std::uint8_t colour)
    {
        const std::uint8_t* glyph = GetSetGlyph(kGlyphSet6x8, GlyphCodePageIndex(codePage), ch);
        for (int row = 0; row < kCellHeight; ++row)
            for (int column = 0; column < kCellWidth; ++column)
                if ((GetDibPixel(dib, x + column, y + row) == colour) != bool(glyph[row] & (32 >> column)))
                    return false;
        return true;
    }
};

TEST_P(EightBitTextsInThePicture, AreDrawnInTheCharacterSetOfTheirLanguage)
{
    const PictureCase& kind = GetParam();
    const std::string german = "Pr\x81" "fstand";      // "Prüfstand" in OEM bytes
    const std::string other = "\x86\x8E\x8F";  // letters in each of the sets, unlike each other
    auto* editor = dynamic_cast<CViewGraph*>(OpenBlockFromList("TARVIK70_410", 0));
    ASSERT_NE(editor, nullptr);
    DProject& project = *GetProject();
    ASSERT_TRUE(AddLanguages(project, {{"Deutsch", false}, {"Andere", false}}));
    GetProjectSetup()->GetMultiLanguage().m_charSets[1].SetValue(kind.charSet);
    const std::uint32_t number = project.AddTextToAllTables(german, false);
    ASSERT_TRUE(ProjectTextIndex::StoreText(*project.FindTextTable(1), number, other));
    auto made = std::make_unique<DGrStaticText>();
    made->SetX(kLeft);
    made->SetY(kTop);
    made->GetTextField().SetTextNumber(number);
    DFColor colour;
    made->GetFgColor(colour);
    DGraphicBlock& block = *editor->GetGraphicBlock();
    ASSERT_TRUE(block.AddHead(std::move(made)));

    for (const char letter : other) {
        const auto glyphIn = [letter](int codePage) {
            return GetSetGlyph(kGlyphSet6x8, GlyphCodePageIndex(codePage), std::uint8_t(letter));
        };
        if (kind.codePage != 850) {
            ASSERT_NE(std::memcmp(glyphIn(850), glyphIn(kind.codePage), kCellHeight), 0);
        }
    }

    QComboBox& box = *Frame().GetLanguageBox();
    for (int language : {0, 1, 0}) {
        SCOPED_TRACE(language);
        Frame().UpdateCommandUI();
        box.setCurrentIndex(language);
        Q_EMIT box.activated(language);
        QCoreApplication::processEvents();
        const std::string& text = language == 0 ? german : other;
        const int codePage = language == 0 ? 850 : kind.codePage;
        const PackedDib dib = RenderBlockToDib(block);
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_TRUE(ShowsGlyph(dib, kLeft + int(i) * kCellWidth, kTop, std::uint8_t(text[i]), codePage,
                                   std::uint8_t(colour.GetValue())))
                << "character " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(CharacterSets, EightBitTextsInThePicture, testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

