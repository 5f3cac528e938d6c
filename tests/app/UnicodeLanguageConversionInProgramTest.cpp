#include "tests/app/LanguageRoadsTestSupport.h"

#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"

#include <QAction>
#include <QMenu>

#include <string>
#include <vector>

// The main window's character-set menu on the current language of a project of several: a Unicode
// language chosen back to an 8-bit character set is converted, as the multi-language setup tree
// converts it; no language goes.
namespace {

constexpr int kTextX = 20;
constexpr int kRowY[] = {20, 40};

// The command of the item of that text in a popup or its sub-popups; 0 when there is none.
int CommandOf(const QMenu& menu, const QString& text)
{
    for (const QAction* action : menu.actions()) {
        if (const QMenu* sub = action->menu())
            if (const int command = CommandOf(*sub, text))
                return command;
        if (action->text() == text)
            return action->property("commandId").toInt();
    }
    return 0;
}

class UnicodeLanguageConversion : public LanguageRoadTest
{
protected:
    static DSetupMultiLanguage& MultiLanguage()
    {
        return GetProject()->Get<DSetup>(DProject::kSetup)->GetMultiLanguage();
    }

    // Starts on the languages, added as the user adds them: the command of the character set
    // "German" in the main window's menu, as the idle update builds it before there are languages.
    int StartWithGermanCommand(std::vector<Language> languages)
    {
        StartOn(std::move(languages));
        Frame().UpdateCommandUI();
        const int german = CommandOf(*Frame().GetCountrySettingsPopup(), QStringLiteral("German"));
        EXPECT_NE(german, 0);
        AddLanguages();
        return german;
    }

    // Chooses the character set from the menu, its question answered: the question's text.
    std::u16string QuestionOnChoosing(int command, MessageResult answer)
    {
        m_user.Clear();
        m_user.QueueAnswer(answer);
        Run(command);
        EXPECT_EQ(m_user.Messages().size(), 1u);
        const std::u16string asked = m_user.Messages().empty() ? std::u16string() : m_user.Messages().front().wideText;
        m_user.Clear();
        return asked;
    }

    static constexpr std::u16string_view kFromUnicode =
        u"Current language will be converted from  Unicode. Characters outside the ANSI standard will be converted "
        u"to '?'.\n";
};

TEST_F(UnicodeLanguageConversion, TheCharacterSetMenuConvertsTheLanguageAndKeepsEveryOther)
{
    const int german = StartWithGermanCommand({{"Deutsch", false}, {"English", false}, {"Russian", true}});
    ASSERT_FALSE(HasFailure());
    SelectLanguage(0);
    CViewGraph* editor = OpenBlockZero();
    ASSERT_NE(editor, nullptr);
    for (int y : kRowY)
        TypeStaticText(*editor, kTextX, y, y == kRowY[0] ? u"Pumpe Ä" : u"Ventil");
    SelectLanguage(1);
    TypeStaticText(*editor, kTextX, kRowY[0], u"Pump é");
    SelectLanguage(2);
    TypeStaticText(*editor, kTextX, kRowY[0], u"Насос € 1");
    ExpectNoMessage("texts typed");

    // The question names the letters that will become '?': the Cyrillic ones, and the euro sign,
    // which the Windows page holds and the terminal's does not.
    EXPECT_EQ(QuestionOnChoosing(german, MessageResult::Ok),
              std::u16string(kFromUnicode) + u"These letters will become '?': Н а с о €");

    const auto expectConverted = [](const char* when) {
        SCOPED_TRACE(when);
        DProject& project = *GetProject();
        ASSERT_EQ(project.BuiltTextIndex().GetTextTableCount(), 3);
        EXPECT_FALSE(project.FindTextTable(2)->IsUniCode());
        EXPECT_EQ(MultiLanguage().m_charSets[2].GetText(), "German");
        EXPECT_EQ(StoredStaticTexts(0), (std::vector<std::u16string>{u"Pumpe Ä", u"Ventil"}));
        EXPECT_EQ(StoredStaticTexts(1), (std::vector<std::u16string>{u"Pump é", u"Ventil"}));
        EXPECT_EQ(StoredStaticTexts(2), (std::vector<std::u16string>{u"????? ? 1", u"Ventil"}));
    };
    expectConverted("converted");
    ASSERT_FALSE(HasFatalFailure());

    const std::string first = SaveActiveProjectAs("converted.tva");
    ASSERT_TRUE(SaveCloseAndReopenProject("converted.tva"));
    EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
    ExpectNoMessage("reopened");
    expectConverted("reopened");
    EXPECT_EQ(FirstDifference(first, SaveActiveProjectAs("converted.tva")), "");
}

// A language of 16-bit texts whose letters the 8-bit pages hold loses none: the question says so,
// and Cancel keeps it as it was.
TEST_F(UnicodeLanguageConversion, TheQuestionSaysWhenNoLetterIsLost)
{
    const int german = StartWithGermanCommand({{"Deutsch", false}, {"English", true}});
    ASSERT_FALSE(HasFailure());
    SelectLanguage(1);
    CViewGraph* editor = OpenBlockZero();
    ASSERT_NE(editor, nullptr);
    TypeStaticText(*editor, kTextX, kRowY[0], u"Kühlung é");
    ExpectNoMessage("text typed");

    EXPECT_EQ(QuestionOnChoosing(german, MessageResult::Cancel),
              std::u16string(kFromUnicode) + u"No letter of its texts will become '?'.");
    EXPECT_TRUE(GetProject()->FindTextTable(1)->IsUniCode());
    EXPECT_EQ(StoredStaticTexts(1), std::vector<std::u16string>{u"Kühlung é"});
}

} // namespace
