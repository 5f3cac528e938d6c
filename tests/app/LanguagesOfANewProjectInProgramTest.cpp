#include "tests/app/ProgramUnicodeTable.h"
#include "tests/app/ProjectTextsTestSupport.h"

#include "app/CMainFrame.h"
#include "dialogs/items/CDiaLrmGrpDeletion.h"
#include "dialogs/setup/CMultiLangSetup.h"
#include "dialogs/setup/MultiLangPages.h"
#include "dialogs/setup/MultiLangSheet.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/ProjectAccessors.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCommandMultiLanguageSetup = 30251;
constexpr int kCommandNewLanguage = 30288;
constexpr int kCommandProjectTest = 30064;
constexpr int kCommandAlarms = 30015;
constexpr int kCommandAlarmGroups = 30078;

// A language the wizard makes: its name and the character set chosen for it.
struct NewLanguage
{
    std::u16string name;
    const char* charSet;
};

class LanguagesOfANewProject : public AppTest
{
protected:
    // A command of the multi-language menu that runs the wizard ("&Setup" in a project without
    // languages, "&New language"): the wizard, filled in as a user does (the number of languages,
    // then each one's name and character set), ends with Finish; the "Multi Language Setup" dialog
    // that follows is closed. False when the wizard did not come up.
    bool MakeLanguagesThroughTheWizard(const std::vector<NewLanguage>& languages,
                                       int command = kCommandMultiLanguageSetup)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* sheet = dynamic_cast<MultiLangSheet*>(QApplication::activeModalWidget());
            if (!sheet)
                return;
            shown = true;
            // A project with languages is asked first which one the new ones copy.
            if (dynamic_cast<CNewLangCopyFrom*>(sheet->currentPage()))
                sheet->button(QWizard::NextButton)->click();
            Control<QSpinBox>(*sheet, CLangNumLanguages::IDC_COUNT)->setValue(int(languages.size()));
            sheet->button(QWizard::NextButton)->click();
            for (std::size_t position = 0; position < languages.size(); ++position) {
                CNewLanguage* page = sheet->GetLanguagePage(int(position));
                ASSERT_EQ(sheet->currentPage(), page);
                auto* name = Control<QLineEdit>(*page, CNewLanguage::IDC_NAME);
                name->clear();
                TypeKeys(*name, languages[position].name);
                auto* charSets = Control<QComboBox>(*page, CNewLanguage::IDC_CHARSET);
                const int charSet = charSets->findText(QString::fromLatin1(languages[position].charSet));
                ASSERT_GE(charSet, 0) << languages[position].charSet;
                charSets->setCurrentIndex(charSet);
                if (position + 1 < languages.size())
                    sheet->button(QWizard::NextButton)->click();
            }
            sheet->button(QWizard::FinishButton)->click();
        });
        // The setup dialog comes up once the wizard is gone.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* setup = dynamic_cast<CMultiLangSetup*>(QApplication::activeModalWidget()))
                setup->reject();
        });
        closer.start(0);
        Run(command);
        QCoreApplication::processEvents();
        return shown;
    }

    // Chooses the language in the main window's language box as a user does.
    void ChooseInLanguageBox(const QString& name)
    {
        Frame().UpdateCommandUI();
        QComboBox& box = *Frame().GetLanguageBox();
        const int item = box.findText(name);
        ASSERT_GE(item, 0) << name.toStdString();
        box.setCurrentIndex(item);
        Q_EMIT box.activated(item);
        QCoreApplication::processEvents();
    }

    // Runs the project test: the lines of its findings, none when it found the project valid.
    std::vector<std::string> ProjectTestFindings()
    {
        m_user.Clear();
        Run(kCommandProjectTest);
        QCoreApplication::processEvents();
        std::vector<std::string> findings;
        if (WasShown("Project is valid"))
            return findings;
        auto* results = dynamic_cast<CViewTest*>(FindViewOfKind(kViewProjectTest));
        if (!results)
            return {"no findings shown"};
        const CQMListCtrl& list = *results->GetListCtrl();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::string line;
            for (int column = 0; column < list.GetColumnCount(); ++column)
                line += list.GetItemText(row, column) + " ";
            findings.push_back(line);
        }
        return findings;
    }

    CViewAlarm* OpenAlarms()
    {
        Run(kCommandAlarms);
        return dynamic_cast<CViewAlarm*>(GetActiveView());
    }
};

// A model of each family that has multi-language projects and alarms.
struct ModelCase
{
    const char* name;
    std::uint32_t model;
};

void PrintTo(const ModelCase& kind, std::ostream* out)
{
    *out << kind.name;
}

const ModelCase kModelCases[] = {
    {"Tarvik20", 110},
    {"Tarvik30", 117},
    {"Tarvik70", 123},
};

class NewMultiLanguageProject : public LanguagesOfANewProject, public testing::WithParamInterface<ModelCase>
{
};

// A project made only through the program's dialogs: File/New, German and French through the
// wizard, a text in each, each language chosen in turn in the language box; the project's own test
// finds it valid each time.
TEST_P(NewMultiLanguageProject, PassesItsOwnProjectTestInEveryLanguage)
{
    StartApp();
    ASSERT_NE(NewProjectOf(GetParam().model), nullptr);
    ASSERT_TRUE(MakeLanguagesThroughTheWizard({{u"Deutsch", "German"}, {u"Francais", "French"}}));
    DProject& project = *GetProject();
    ASSERT_EQ(project.GetTextTableCount(), 2);
    EXPECT_EQ(ProjectTestFindings(), std::vector<std::string>());

    CViewAlarm* alarms = OpenAlarms();
    ASSERT_NE(alarms, nullptr);
    const std::u16string texts[] = {u"Pumpe läuft trocken", u"Pompe à sec"};
    for (int language = 0; language < 2; ++language) {
        SCOPED_TRACE(language);
        ChooseInLanguageBox(language == 0 ? QStringLiteral("Deutsch") : QStringLiteral("Francais"));
        if (language == 0) {
            TypeKeys(*Control<QLineEdit>(*alarms, CViewAlarm::IDC_SIGNAL), u"M10");
            TypeKeys(*Control<QLineEdit>(*alarms, CViewAlarm::IDC_TEXT), texts[0]);
            Control<QPushButton>(*alarms, CViewAlarm::IDC_ADD)->click();
        }
        EXPECT_EQ(ProjectTestFindings(), std::vector<std::string>());
    }
    ASSERT_EQ(GetAlarmContainer()->GetCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Families, NewMultiLanguageProject, testing::ValuesIn(kModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An alarm made in DEFAULT, then a group "Pumpen" appended and the alarm moved into it, then two
// languages through the wizard: the first language is current and the language box shows it, and
// the alarm view shows the alarm's group.
TEST_F(LanguagesOfANewProject, AfterTheWizardTheFirstLanguageIsCurrentAndTheAlarmShowsItsGroup)
{
    StartApp();
    ASSERT_NE(NewProjectOf(123), nullptr);
    CViewAlarm* alarms = OpenAlarms();
    ASSERT_NE(alarms, nullptr);
    TypeKeys(*Control<QLineEdit>(*alarms, CViewAlarm::IDC_SIGNAL), u"M10");
    TypeKeys(*Control<QLineEdit>(*alarms, CViewAlarm::IDC_TEXT), u"Pumpe läuft trocken");
    Control<QPushButton>(*alarms, CViewAlarm::IDC_ADD)->click();
    ASSERT_EQ(GetAlarmContainer()->GetCount(), 1u);

    Run(kCommandAlarmGroups);
    auto* groups = dynamic_cast<CViewAlarmGroup*>(GetActiveView());
    ASSERT_NE(groups, nullptr);
    groups->GetListCtrl()->SelectItem(-1);
    Q_EMIT groups->GetListCtrl()->selectionChangedByUser();
    QWidget* name = FindControl(*groups, CViewAlarmGroup::IDC_NAME);
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(*name, u"Pumpen");
    QTimer::singleShot(0, [] {
        if (auto* dialog = dynamic_cast<CDiaLrmGrpDeletion*>(QApplication::activeModalWidget()))
            Control<QPushButton>(*dialog, CDiaLrmGrpDeletion::IDC_MOVE)->click();
    });
    Control<QPushButton>(*groups, CViewAlarmGroup::IDC_APPEND)->click();
    ASSERT_EQ(GetAlarmContainer()->GetAlarmAt(0)->m_groupName.GetText(), "PUMPEN");

    ASSERT_TRUE(MakeLanguagesThroughTheWizard({{u"Deutsch", "German"}, {u"Englisch", "Swedish"}}));
    DProject& project = *GetProject();
    ASSERT_EQ(project.GetTextTableCount(), 2);
    EXPECT_EQ(project.BuiltTextIndex().GetCurrentTextTable(), project.FindTextTable(0));
    Frame().UpdateCommandUI();
    QComboBox& box = *Frame().GetLanguageBox();
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentText(), QStringLiteral("Deutsch"));

    ASSERT_EQ(OpenAlarms(), alarms);
    CQMListCtrl& list = *alarms->GetListCtrl();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 0)).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(list.GetSingleSelection(), 0);
    EXPECT_EQ(Control<QComboBox>(*alarms, CViewAlarm::IDC_GROUP)->currentText(), QStringLiteral("PUMPEN"));
}

// Looks at the program while a message is up, as the user sees it behind the question; the
// recorder then answers.
class WatchedMessages final : public UserInteraction
{
public:
    explicit WatchedMessages(std::function<void(const MessageRequest&)> watch)
        : m_watch(std::move(watch)), m_next(SetUserInteraction(this))
    {
    }
    ~WatchedMessages() override { SetUserInteraction(m_next); }
    WatchedMessages(const WatchedMessages&) = delete;
    WatchedMessages& operator=(const WatchedMessages&) = delete;

    MessageResult ShowMessage(const MessageRequest& request) override
    {
        m_watch(request);
        return m_next->ShowMessage(request);
    }
    std::unique_ptr<Progress> OpenProgress(const std::string& title) override { return m_next->OpenProgress(title); }
    MessageResult RunDialog(const DialogRequest& request) override { return m_next->RunDialog(request); }

private:
    std::function<void(const MessageRequest&)> m_watch;
    UserInteraction* m_next;
};

// A new language of 16-bit texts in a project of 8-bit ones: the wizard asks before converting, and
// while the question is up the language box still lists the languages there were. Cancel leaves the
// project and the box as they were; Yes makes the language, and the box lists it.
TEST_F(LanguagesOfANewProject, TheLanguageBoxShowsANewUnicodeLanguageOnlyAfterTheConversionIsConfirmed)
{
    ProgramUnicodeTable unicodeTable;
    ChooseUnicodeFont();
    StartApp();
    ASSERT_NE(NewProjectOf(117), nullptr);
    ASSERT_TRUE(MakeLanguagesThroughTheWizard({{u"Deutsch", "German"}}));
    DProject& project = *GetProject();
    QComboBox& box = *Frame().GetLanguageBox();
    const auto boxItems = [&box] {
        std::vector<std::string> items;
        for (int item = 0; item < box.count(); ++item)
            items.push_back(box.itemText(item).toStdString());
        return items;
    };
    std::vector<std::vector<std::string>> boxDuringQuestion;
    WatchedMessages watch([&](const MessageRequest& request) {
        if (request.text.find("All text blocks will be deleted!") == std::string::npos)
            return;
        QCoreApplication::processEvents();
        Frame().UpdateCommandUI();
        boxDuringQuestion.push_back(boxItems());
    });

    m_user.QueueAnswer(MessageResult::Cancel);
    ASSERT_TRUE(MakeLanguagesThroughTheWizard({{u"Russisch", "Unicode Cyrillic"}}, kCommandNewLanguage));
    Frame().UpdateCommandUI();
    ASSERT_EQ(boxDuringQuestion.size(), 1u);
    EXPECT_EQ(boxDuringQuestion[0], std::vector<std::string>{"Deutsch"});
    EXPECT_EQ(project.GetTextTableCount(), 1);
    EXPECT_FALSE(project.FindTextTable(0)->IsUniCode());
    EXPECT_EQ(boxItems(), std::vector<std::string>{"Deutsch"});
    EXPECT_EQ(box.currentText(), QStringLiteral("Deutsch"));

    m_user.QueueAnswer(MessageResult::Ok);
    ASSERT_TRUE(MakeLanguagesThroughTheWizard({{u"Russisch", "Unicode Cyrillic"}}, kCommandNewLanguage));
    Frame().UpdateCommandUI();
    ASSERT_EQ(boxDuringQuestion.size(), 2u);
    EXPECT_EQ(boxDuringQuestion[1], std::vector<std::string>{"Deutsch"});
    ASSERT_EQ(project.GetTextTableCount(), 2);
    EXPECT_TRUE(project.FindTextTable(1)->IsUniCode());
    EXPECT_EQ(boxItems(), (std::vector<std::string>{"Deutsch", "Russisch"}));
}

} // namespace
