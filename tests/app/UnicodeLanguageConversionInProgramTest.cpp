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
};

TEST_F(UnicodeLanguageConversion, TheCharacterSetMenuConvertsTheLanguageAndKeepsEveryOther)
{
    StartOn({{"Deutsch", false}, {"English", false}, {"Russian", true}});
    // The menu as the idle update builds it for the project before it has languages.
    Frame().UpdateCommandUI();
    const int german = CommandOf(*Frame().GetCountrySettingsPopup(), QStringLiteral("German"));
    ASSERT_NE(german, 0);
    AddLanguages();
    SelectLanguage(0);
    CViewGraph* editor = OpenBlockZero();
    ASSERT_NE(editor, nullptr);
    for (int y : kRowY)
        TypeStaticText(*editor, kTextX, y, y == kRowY[0] ? u"Pumpe Ä" : u"Ventil");
    SelectLanguage(1);
    TypeStaticText(*editor, kTextX, kRowY[0], u"Pump é");
    SelectLanguage(2);
    TypeStaticText(*editor, kTextX, kRowY[0], u"Насос 1");
    ExpectNoMessage("texts typed");

    m_user.QueueAnswer(MessageResult::Ok);
    Run(german);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages().front().text,
              "Current language will be converted from  Unicode. Characters outside the ANSI standard will be "
              "converted to '?'.");
    m_user.Clear();

    const auto expectConverted = [](const char* when) {
        SCOPED_TRACE(when);
        DProject& project = *GetProject();
        ASSERT_EQ(project.BuiltTextIndex().GetTextTableCount(), 3);
        EXPECT_FALSE(project.FindTextTable(2)->IsUniCode());
        EXPECT_EQ(MultiLanguage().m_charSets[2].GetText(), "German");
        EXPECT_EQ(StoredStaticTexts(0), (std::vector<std::u16string>{u"Pumpe Ä", u"Ventil"}));
        EXPECT_EQ(StoredStaticTexts(1), (std::vector<std::u16string>{u"Pump é", u"Ventil"}));
        EXPECT_EQ(StoredStaticTexts(2), (std::vector<std::u16string>{u"????? 1", u"Ventil"}));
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

} // namespace
