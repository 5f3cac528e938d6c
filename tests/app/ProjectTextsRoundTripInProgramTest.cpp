/*
 * Types an alarm and two alarm group names into the running program, then checks that they survive
 * saving and reopening. The fixture is parameterised by a project kind, so the one test runs for
 * plain texts, for two 8-bit languages and for an 8-bit with a 16-bit one. Setup creates the
 * project and its languages. The alarm has to exist before the groups, because the group steps
 * move it from group to group. The views and the language tables are checked after reopening, and
 * the bytes of a second save are compared with those of the first.
 */
#include "tests/app/ProgramUnicodeTable.h"
#include "tests/app/ProjectTextsTestSupport.h"
#include "tests/support/NextModalDialog.h"
#include "tests/support/TestFiles.h"

#include "dialogs/items/CDiaLrmGrpDeletion.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CUniComboBox.h"
#include "uikit/CUniCodeEdit.h"
#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup, alarm groups, function keys and LEDs.
constexpr std::uint32_t kModel = 117;

// A kind of project and the texts the user types into it, in the language the user works in.
struct ProjectKind
{
    const char* name;
    std::vector<Language> languages;  // none: a project of plain texts
    // Index into the languages above: 1 is "Deutsch" in the second kind and "Russkij" in the
    // third. A negative value leaves the language selection untouched.
    int typingLanguage;               // the language current while typing
    std::u16string alarmText;
    std::u16string firstGroup;        // as typed
    std::u16string secondGroup;
    std::u16string firstGroupKept;    // as kept: group names are kept in capitals
    std::u16string secondGroupKept;
};

// GoogleTest finds this by argument-dependent lookup and prints the kind's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ProjectKind& kind, std::ostream* out)
{
    *out << kind.name;
}

const ProjectKind kKinds[] = {
    {"OneLanguage", {}, -1, u"Pumpe ÄÖÜß é", u"Kessel_ä", u"Tank_Åö", u"KESSEL_Ä", u"TANK_ÅÖ"},
    {"TwoEightBitLanguages", {{"English", false}, {"Deutsch", false}}, 1, u"Pumpe ÄÖÜß é", u"Kessel_ä", u"Tank_Åö",
     u"KESSEL_Ä", u"TANK_ÅÖ"},
    {"EightAndSixteenBitLanguages", {{"Deutsch", false}, {"Russkij", true}}, 1, u"Насос ÄÖÜß é", u"Котёл_ä",
     u"Насос_Åö", u"КОТЁЛ_Ä", u"НАСОС_ÅÖ"},
};

class ProjectTextsRoundTrip : public AppTest, public testing::WithParamInterface<ProjectKind>
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The sorting is reset through a static call, before and after each test, so that an order
        // set by one test does not carry over into another.
        CViewAlarm::ResetSorting();
        StartApp();
        ASSERT_NE(NewProjectOf(kModel), nullptr);
        DProject& project = *GetProject();
        // The languages must be added before one is selected, as the typing language is the index
        // of a table made here. An empty list adds nothing and succeeds.
        ASSERT_TRUE(AddLanguages(project, GetParam().languages));
        if (GetParam().typingLanguage >= 0)
            project.SelectTextTable(GetParam().typingLanguage, true);
    }
    void TearDown() override
    {
        CViewAlarm::ResetSorting();
        AppTest::TearDown();
    }

    // Opening a project with a 16-bit language reads the table.
    ProgramUnicodeTable m_unicodeTable;

    static bool Wide() { return GetProject()->IsMultiLanguageActive(); }

    static void Type(QWidget& widget, const std::u16string& text) { TypeKeys(widget, text); }

    // Runs the menu command and returns the view active afterwards, or null when that view is of
    // another class; callers must check before using it.
    template <class View>
    View* Open(int command)
    {
        Run(command);
        return dynamic_cast<View*>(GetActiveView());
    }

    // The signal is set directly, while the alarm text goes in as key events, so it passes through
    // the edit's own keyboard handling.
    void MakeAlarm()
    {
        auto* view = Open<CViewAlarm>(30015);
        ASSERT_NE(view, nullptr);
        Control<QLineEdit>(*view, CViewAlarm::IDC_SIGNAL)->setText(QStringLiteral("M10"));
        Type(*FindControl(*view, CViewAlarm::IDC_TEXT), GetParam().alarmText);
        Control<QPushButton>(*view, CViewAlarm::IDC_ADD)->click();
        ASSERT_EQ(GetAlarmContainer()->GetCount(), 1u);
    }

    void TypeGroupName(CViewAlarmGroup& view, const std::u16string& name)
    {
        auto* edit = Control<QLineEdit>(view, CViewAlarmGroup::IDC_NAME);
        edit->selectAll();
        edit->del();
        Type(*edit, name);
    }

    // The first own group takes the alarms of "DEFAULT" through the deletion dialog's Move; a
    // second group follows; deleting the first moves the alarm into the second.
    void MakeGroups()
    {
        auto* view = Open<CViewAlarmGroup>(30078);
        ASSERT_NE(view, nullptr);
        TypeGroupName(*view, GetParam().firstGroup);
        bool asked = false;
        // The handler is set before the click because the dialog is answered while the click is
        // still being processed; the check of the flag right after it relies on that.
        OnNextDialog([&](QDialog& dialog) {
            asked = dynamic_cast<CDiaLrmGrpDeletion*>(&dialog) != nullptr;
            Control<QPushButton>(dialog, CDiaLrmGrpDeletion::IDC_MOVE)->click();
        });
        Control<QPushButton>(*view, CViewAlarmGroup::IDC_APPEND)->click();
        EXPECT_TRUE(asked);
        // The streamed operand is evaluated only on failure, so back() is never called on an empty
        // list.
        EXPECT_TRUE(m_user.Messages().empty()) << m_user.Messages().back().text;
        ASSERT_EQ(GroupNames(), std::vector<std::u16string>{GetParam().firstGroupKept});

        // The selection is dropped before the second name is typed. The signal is emitted by hand
        // so that the view reacts as it would to the user's own change.
        view->GetListCtrl()->SelectItem(-1);
        Q_EMIT view->GetListCtrl()->selectionChangedByUser();
        TypeGroupName(*view, GetParam().secondGroup);
        Control<QPushButton>(*view, CViewAlarmGroup::IDC_APPEND)->click();
        ASSERT_EQ(GroupNames(), (std::vector<std::u16string>{GetParam().firstGroupKept,
                                                             GetParam().secondGroupKept}));

        OnNextDialog([&](QDialog& dialog) {
            auto* targets = dynamic_cast<CUniComboBox*>(FindControl(dialog, CDiaLrmGrpDeletion::IDC_TARGET));
            ASSERT_NE(targets, nullptr);
            // Of the two groups only the one that stays is offered as a target, not the one being
            // deleted.
            ASSERT_EQ(targets->count(), 1);
            EXPECT_EQ(Shown(*targets, 0), GetParam().secondGroupKept);
            targets->setCurrentIndex(0);
            Control<QPushButton>(dialog, CDiaLrmGrpDeletion::IDC_MOVE)->click();
        });
        view->GetListCtrl()->SelectItem(0);
        Q_EMIT view->GetListCtrl()->selectionChangedByUser();
        Control<QPushButton>(*view, CViewAlarmGroup::IDC_DELETE)->click();
        ASSERT_EQ(GroupNames(), std::vector<std::u16string>{GetParam().secondGroupKept});
    }

    static std::u16string Shown(const CUniComboBox& combo, int index)
    {
        return combo.IsUnicodeEnabled() ? combo.GetUnicodeText(index) : combo.itemText(index).toStdU16String();
    }
    // 8-bit texts are held in the OEM character set, so they go through ANSI to UTF-16 before they
    // can be compared with the expected strings.
    static std::u16string Shown(const DMultiLangString& text)
    {
        return Wide() ? text.GetWideText() : AnsiToUtf16(OemToAnsi(text.GetText()));
    }
    static std::vector<std::u16string> GroupNames()
    {
        std::vector<std::u16string> names;
        for (std::size_t index = 0; DAlarmGroup* group = GetAlarmGroupContainer()->FindGroup(index); ++index)
            names.push_back(Shown(group->m_groupName));
        return names;
    }

    // What the views show of every text, each as the user typed it.
    void ExpectViewsShowTheTexts()
    {
        const ProjectKind& kind = GetParam();
        auto* alarms = Open<CViewAlarm>(30015);
        ASSERT_NE(alarms, nullptr);
        auto* list = static_cast<CQMListCtrlUni*>(alarms->GetListCtrl());
        ASSERT_EQ(list->GetItemCount(), 1);
        // The list's 8-bit cells are already ANSI, so one conversion is enough here, unlike for
        // the stored texts.
        EXPECT_EQ(Wide() ? list->GetCellUnicodeText(0, 3) : AnsiToUtf16(list->GetItemText(0, 3)), kind.alarmText);
        auto* group = Control<QComboBox>(*alarms, CViewAlarm::IDC_GROUP);
        EXPECT_EQ(group->currentText().toStdU16String(), kind.secondGroupKept);

        auto* groups = Open<CViewAlarmGroup>(30078);
        ASSERT_NE(groups, nullptr);
        auto* groupList = static_cast<CQMListCtrlUni*>(groups->GetListCtrl());
        ASSERT_EQ(groupList->GetItemCount(), 1);
        EXPECT_EQ(Wide() ? groupList->GetCellUnicodeText(0, 1) : AnsiToUtf16(groupList->GetItemText(0, 1)),
                  kind.secondGroupKept);
    }

    // The leading :: is needed: this member hides the free function of the same name.
    void ExpectEveryReferenceHasItsTexts()
    {
        ::ExpectEveryReferenceHasItsTexts(*GetProject(), GetParam().languages.size());
    }

    // Group names are capitals in every language, 8-bit and 16-bit alike.
    void ExpectGroupNamesInCapitalsEverywhere()
    {
        DProject& project = *GetProject();
        for (std::size_t index = 0; DAlarmGroup* group = GetAlarmGroupContainer()->FindGroup(index); ++index) {
            // Number 0 means the name refers to no library text, so there is nothing to look up.
            // Without languages the inner loop does not run either.
            const std::uint32_t number = group->m_groupName.GetValue().GetTextNumber();
            for (std::size_t language = 0; number != 0 && language < GetParam().languages.size(); ++language) {
                std::string text;
                std::u16string wide;
                ASSERT_TRUE(ProjectTextIndex::GetEntryText(*project.FindTextTable(int(language)), number, text, wide));
                // Capitals are recognised by converting again: "KESSEL_Ä" stays the same,
                // "Kessel_ä" would not. An empty string passes trivially.
                EXPECT_EQ(OemToUpper(text), text) << "language " << language;
                EXPECT_EQ(Utf16ToUpper(wide), wide) << "language " << language;
            }
        }
    }
};

TEST_P(ProjectTextsRoundTrip, EveryTextTypedComesBackAsTypedAndTheSecondSaveIsTheFirst)
{
    // The user has chosen no Unicode font: the views of 16-bit texts show them in the lists' own
    // face and ask nothing (the font is asked for where the language box makes a Unicode language
    // current).
    MakeAlarm();
    // The messages are collected as texts so that a failure prints what the program said.
    std::vector<std::string> told;
    for (const MessageRequest& message : m_user.Messages())
        told.push_back(message.text);
    EXPECT_EQ(told, std::vector<std::string>{});
    EXPECT_EQ(m_user.Dialogs().size(), 0u);
    // Cleared because the group steps expect an empty message list of their own.
    m_user.Clear();
    MakeGroups();
    // A failed ASSERT in a helper leaves only that helper, so the count is checked again before
    // the first alarm is dereferenced.
    ASSERT_EQ(GetAlarmContainer()->GetCount(), 1u);
    EXPECT_EQ(Shown(GetAlarmContainer()->GetAlarmAt(0)->m_groupName), GetParam().secondGroupKept);
    ExpectEveryReferenceHasItsTexts();
    ExpectGroupNamesInCapitalsEverywhere();

    // The bytes are kept in memory, since the later saves write to the same file name.
    const std::string first = SaveActiveProjectAs("texts.tva");
    m_user.Clear();
    ASSERT_TRUE(SaveCloseAndReopenProject("texts.tva"));
    EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
    for (const MessageRequest& message : m_user.Messages())
        ADD_FAILURE() << message.text;
    // The typing language is selected again for the reopened project, so that the views are
    // compared in the language the texts were typed in.
    if (GetParam().typingLanguage >= 0)
        GetProject()->SelectTextTable(GetParam().typingLanguage, true);
    ExpectViewsShowTheTexts();
    ExpectEveryReferenceHasItsTexts();
    ExpectGroupNamesInCapitalsEverywhere();
    const std::string second = SaveActiveProjectAs("texts.tva");
    EXPECT_EQ(FirstDifference(first, second), "");
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// which binds the names in the table above.
INSTANTIATE_TEST_SUITE_P(Kinds, ProjectTextsRoundTrip, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<ProjectKind>& info) { return std::string(info.param.name); });

} // namespace
