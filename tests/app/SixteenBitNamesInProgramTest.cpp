#include "tests/app/LanguageRoadsTestSupport.h"
#include "tests/app/InstalledPrinter.h"
#include "tests/app/PdfPages.h"
#include "tests/app/PdfPrinting.h"

#include "core/PrintSelection.h"
#include "dialogs/items/CDiaLrmGrpDeletion.h"
#include "project/DMain.h"
#include "tests/support/ScopedTempFolder.h"
#include "uikit/CommandIds.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/CLangXref.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewIOXReference.h"
#include "views/CViewTest.h"
#include "views/CViewTimeCh.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

// With a language of 16-bit texts current, every place that names an object by its multi-language
// text names it in that language's letters: the listing (every section, normal and compact, upright
// and across), the I/O and the language cross references, the project test's list and what its Copy
// puts on the clipboard. Never the 8-bit language's text, never a library reference.
namespace {

constexpr int kCommandAlarmGroups = 30078;
constexpr int kCommandAlarms = 30015;
constexpr int kCommandTimeChannels = 30016;
constexpr int kCommandIOCrossReference = 30121;
constexpr int kCommandLanguageCrossReference = 30254;
constexpr int kCommandProjectTest = 30064;

// An object's text in German (language 0, 8-bit) and Russian (language 1, 16-bit).
struct Named
{
    std::u16string german;
    std::u16string russian;
};

const Named kGroup{u"KÜHLUNG", u"ОХЛАЖДЕНИЕ"};
const Named kAlarm{u"Überlauf Kühlwasser", u"Перелив воды"};
// No signal: the project test names it. The Russian text has letters of the Windows page that the
// terminal's 8-bit page lacks.
const Named kChannel{u"Nacht Fußboden", u"Ночь Š€"};

std::string Utf8(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

class SixteenBitNames : public LanguageRoadTest
{
protected:
    void SetUp() override
    {
        LanguageRoadTest::SetUp();
        CViewAlarm::ResetSorting();
        StartOn({{"Deutsch", false}, {"Russisch", true}});
        AddLanguages();
    }
    void TearDown() override
    {
        CViewAlarm::ResetSorting();
        LanguageRoadTest::TearDown();
    }

    // The group, the alarm in it and the time channel, typed in German, then translated into
    // Russian in their views; the group's new name is taken by its alarm (the deletion dialog's
    // Move).
    void MakeTheObjects()
    {
        for (const std::size_t language : {0, 1}) {
            SelectLanguage(language);
            auto* groups = Open<CViewAlarmGroup>(kCommandAlarmGroups);
            ASSERT_NE(groups, nullptr);
            auto& name = *Control<QLineEdit>(*groups, CViewAlarmGroup::IDC_NAME);
            if (language == 0) {
                Retype(name, kGroup.german);
                Control<QPushButton>(*groups, CViewAlarmGroup::IDC_APPEND)->click();
            } else {
                ClickRow(*groups->GetListCtrl(), 0);
                Retype(name, kGroup.russian);
                OnNextDialog([](QDialog& dialog) { Control<QPushButton>(dialog, CDiaLrmGrpDeletion::IDC_MOVE)->click(); });
                Control<QPushButton>(*groups, CViewAlarmGroup::IDC_UPDATE)->click();
            }
            ExpectNoMessage("group");

            auto* alarms = Open<CViewAlarm>(kCommandAlarms);
            ASSERT_NE(alarms, nullptr);
            if (language == 0) {
                Control<QLineEdit>(*alarms, CViewAlarm::IDC_SIGNAL)->setText(QStringLiteral("M10"));
                TypeAlarmText(*alarms, kAlarm.german);
                Control<QPushButton>(*alarms, CViewAlarm::IDC_ADD)->click();
            } else {
                ClickRow(*alarms->GetListCtrl(), 0);
                TypeAlarmText(*alarms, kAlarm.russian);
                Control<QPushButton>(*alarms, CViewAlarm::IDC_UPDATE)->click();
            }
            ExpectNoMessage("alarm");
            auto* channels = Open<CViewTimeCh>(kCommandTimeChannels);
            ASSERT_NE(channels, nullptr);
            if (language == 0) {
                Retype(*Control<QLineEdit>(*channels, CViewTimeCh::IDC_TEXT), kChannel.german);
                Control<QPushButton>(*channels, CViewTimeCh::IDC_APPEND)->click();
            } else {
                ClickRow(*channels->GetListCtrl(), 0);
                Retype(*Control<QLineEdit>(*channels, CViewTimeCh::IDC_TEXT), kChannel.russian);
                Control<QPushButton>(*channels, CViewTimeCh::IDC_UPDATE)->click();
            }
            ExpectNoMessage(language == 0 ? "typed in German" : "translated into Russian");
        }
        // Made as meant: each language holds its texts, and the alarm is in the group.
        EXPECT_EQ(StoredGroups(1), std::vector<std::u16string>{kGroup.russian});
        EXPECT_EQ(StoredAlarms(0), std::vector<std::u16string>{kAlarm.german});
        EXPECT_EQ(StoredAlarms(1), std::vector<std::u16string>{kAlarm.russian});
        EXPECT_EQ(StoredTimeChannels(1), std::vector<std::u16string>{kChannel.russian});
        ASSERT_EQ(GetAlarmContainer()->GetCount(), 1u);
        EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(0)->m_groupName.GetValue().GetTextNumber(),
                  GetAlarmGroupContainer()->FindGroup(0)->m_groupName.GetValue().GetTextNumber());
    }

    // The children of every top-level item of a tree.
    static std::vector<std::u16string> ChildTexts(QTreeWidget& tree)
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            for (int k = 0; k < tree.topLevelItem(i)->childCount(); ++k)
                texts.push_back(tree.topLevelItem(i)->child(k)->text(0).toStdU16String());
        return texts;
    }

    // The German texts and the library references of every text are nowhere in the text.
    static void ExpectNoGermanNorReference(const std::u16string& text)
    {
        for (const std::u16string& german : {kGroup.german, kAlarm.german, kChannel.german})
            EXPECT_EQ(text.find(german), std::u16string::npos) << Utf8(german) << "\n" << Utf8(text);
        EXPECT_FALSE(std::regex_search(Utf8(text), std::regex("@[0-9]"))) << Utf8(text);
    }

    InstalledPrinter m_installed;
    KeptPrinter m_kept;
};

TEST_F(SixteenBitNames, TheCrossReferencesTheTestListAndItsCopyNameObjectsInTheCurrentLanguage)
{
    MakeTheObjects();
    ASSERT_FALSE(HasFatalFailure());
    const std::string saved = SaveActiveProjectAs("names.tva");
    ASSERT_TRUE(SaveCloseAndReopenProject("names.tva"));
    EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
    ExpectNoMessage("reopening");
    EXPECT_EQ(FirstDifference(saved, SaveActiveProjectAs("names.tva")), "");
    SelectLanguage(1);

    // The I/O cross reference, its range dialog confirmed with both ends empty: the alarm under its
    // signal.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    Run(kCommandIOCrossReference);
    auto* io = dynamic_cast<CViewIOXReference*>(GetActiveView());
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(ChildTexts(io->Tree()), std::vector<std::u16string>{u"Alarm " + kAlarm.russian});

    // The language cross reference: the group and its alarm under the group's text, the time
    // channel under its own; the alarm's text string is named by its place.
    Run(kCommandLanguageCrossReference);
    auto* language = dynamic_cast<CLangXref*>(GetActiveView());
    ASSERT_NE(language, nullptr);
    std::vector<std::u16string> users = ChildTexts(language->Tree());
    std::sort(users.begin(), users.end());
    EXPECT_EQ(users, (std::vector<std::u16string>{u"Alarm Group" + kGroup.russian, u"Alarm " + kAlarm.russian,
                                                  u"Alarm: Static string, [1,1]", u"Time channel " + kChannel.russian}));

    // The project test lists the time channel without a signal; Copy, from the Edit menu and by
    // its shortcut, puts the row's letters on the clipboard.
    m_user.Clear();
    Run(kCommandProjectTest);
    auto* results = dynamic_cast<CViewTest*>(FindViewOfKind(kViewProjectTest));
    ASSERT_NE(results, nullptr);
    CQMListCtrl& rows = *results->GetListCtrl();
    const std::u16string expected = u"Time channel " + kChannel.russian + u" - The object is not connected to an IO";
    int row = -1;
    for (int i = 0; i < rows.GetItemCount(); ++i) {
        ExpectNoGermanNorReference(rows.GetItemWideText(i, 0));
        if (rows.GetItemWideText(i, 0) == expected)
            row = i;
    }
    ASSERT_GE(row, 0) << "no row " << Utf8(expected);
    for (const bool byShortcut : {false, true}) {
        SCOPED_TRACE(byShortcut ? "Ctrl+C" : "Edit > Copy");
        QGuiApplication::clipboard()->clear();
        ClickRow(rows, row);
        rows.setFocus();
        if (byShortcut)
            PressShortcut(Qt::Key_C, Qt::ControlModifier);
        else
            Run(ID_EDIT_COPY);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), expected + u"\r\n");
    }
}

TEST_F(SixteenBitNames, TheListingNamesObjectsInTheCurrentLanguageOnEveryPaper)
{
    MakeTheObjects();
    ASSERT_FALSE(HasFatalFailure());
    SelectLanguage(1);
    ScopedTempFolder folder("sixteen-bit-names");
    for (const ListingPaper& paper : kA4Listings) {
        SCOPED_TRACE(paper.name);
        PrintSelection& selection = GetMain()->GetPrintSelection();
        // Every section with the project test and the cross reference, without the text library,
        // which lists every language's texts.
        selection.printAll = 1;
        selection.testList = 1;
        selection.xref = 1;
        selection.textLibrary = 0;
        selection.compact = paper.compact ? 1 : 0;
        const std::filesystem::path pdf = folder.Path() / "listing.pdf";
        SetPaper(QPageSize::A4, paper.orientation);
        bool dialogMet = false;
        PrintNextInto(pdf, dialogMet);
        Run(ID_FILE_PRINT);
        ASSERT_TRUE(dialogMet);
        const std::string all = LayoutText(pdf);
        ASSERT_NE(all.find("TIMECHANNELS"), std::string::npos) << "pdftotext (poppler-utils) is needed\n" << all;
        // The group on its own line and on its alarm's; the alarm in its section and under its
        // signal in the cross reference; the time channel in its section and in the project test.
        EXPECT_GE(Occurrences(all, kGroup.russian), 2u) << all;
        EXPECT_GE(Occurrences(all, kAlarm.russian), 2u) << all;
        EXPECT_GE(Occurrences(all, u"Alarm " + kAlarm.russian), 1u) << all;
        EXPECT_GE(Occurrences(all, kChannel.russian), 2u) << all;
        EXPECT_GE(Occurrences(all, u"Time channel " + kChannel.russian), 1u) << all;
        ExpectNoGermanNorReference(QString::fromStdString(all).toStdU16String());
    }
}

} // namespace
