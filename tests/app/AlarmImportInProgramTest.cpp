/*
 * Runs the alarm import inside the started program, from a new project through the import dialog
 * to a saved and reopened file. The test fills the I/O name list and the alarm groups directly in
 * the model, then opens the alarm view and works the dialog through its controls. Alarms() reads
 * the result as plain strings, so the same expectation can be compared before and after the
 * reopen.
 */
#include "tests/app/AppTestSupport.h"

#include "dialogs/items/CDiaAlarmImport.h"
#include "drivers/DriverSelection.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/NextModalDialog.h"
#include "uikit/QtText.h"
#include "views/CViewAlarm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

namespace {

// TARVIK 30 with a controller driver that has no names of its own: the names come from the list.
constexpr std::uint32_t kTarvik30 = 111;

class AlarmImportInProgram : public AppTest
{
protected:
    // "address text group" of every alarm, in list order.
    static std::vector<std::string> Alarms()
    {
        std::vector<std::string> alarms;
        DAlarmContainer* container = GetAlarmContainer();
        for (std::size_t index = 0; DAlarm* alarm = container->GetAlarmAt(index); ++index)
            alarms.push_back(alarm->m_ioActive.GetText() + " " + alarm->m_text.GetText() + " " +
                             alarm->m_groupName.GetText());
        return alarms;
    }
};

// Alarms > Import on a range of the name list: an alarm per commented I/O, in the chosen group
// (group names are written in capitals, as the group list makes them);
// they and their group survive a save and a reopen.
TEST_F(AlarmImportInProgram, TheAlarmsOfARangeAreMadeInTheirGroupAndKept)
{
    StartApp();
    // Replaces the new project dialog with a callback that returns the finished project. It has to
    // be set before OnFileNew, which asks for it.
    m_app->SetNewProjectDialog(
        [] { return GetMain()->NewProjectFor(kTarvik30, DriverSelection("ACPU32", "Orlan A CPU", "OrlanA3N")); });
    m_app->OnFileNew();
    DProject& project = *GetProject();
    auto& names = *project.Get<DIONamingContainer>(DProject::kIONames1);
    // "M11" lies inside the imported range but has no comment, so three rows yield only two
    // alarms.
    const struct { const char* address; const char* name; const char* comment; } rows[] = {
        {"M10", "Pump", "Pumpe gestört"}, {"M11", "Valve", ""}, {"M12", "Door", "Tür offen"}};
    for (const auto& row : rows) {
        DIONaming record(names.GetController());
        record.SetAddress(row.address);
        record.SetName(row.name);
        // The literals are UTF-8 and pass through QString into the program's own text form. The
        // expected strings take the same way, so the umlauts compare equal.
        record.SetComment(FromQt(QString::fromUtf8(row.comment)));
        ASSERT_NE(names.AddCopy(record), nullptr);
    }
    DAlarmGroupContainer& groups = *GetAlarmGroupContainer();
    // A second group beside "KESSEL" makes the choice in the dialog matter: an import that ignored
    // it could land in the wrong group.
    groups.CreateDefaultGroup();
    DAlarmGroup boiler;
    boiler.m_groupName.SetText("KESSEL");
    ASSERT_NE(groups.AddGroupCopy(boiler), nullptr);

    Run(30015);
    auto* view = dynamic_cast<CViewAlarm*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    // The handler must be registered before the click on Import, because the modal dialog keeps
    // that click from returning until Exit closes it.
    OnNextDialog([](QDialog& dialog) {
        Control<QLineEdit>(dialog, CDiaAlarmImport::IDC_START)->setText(QStringLiteral("M10"));
        Control<QLineEdit>(dialog, CDiaAlarmImport::IDC_END)->setText(QStringLiteral("M12"));
        auto* group = Control<QComboBox>(dialog, CDiaAlarmImport::IDC_GROUP);
        ASSERT_TRUE(group->isEnabled());
        group->setCurrentIndex(group->findText(QStringLiteral("KESSEL")));
        // findText gives -1 for a missing entry, which would leave the box without a choice; this
        // check catches that before the import runs.
        ASSERT_GE(group->currentIndex(), 0);
        Control<QAbstractButton>(dialog, CDiaAlarmImport::IDC_IMPORT)->click();
        Control<QAbstractButton>(dialog, CDiaAlarmImport::IDC_EXIT)->click();
    });
    Control<QAbstractButton>(*view, CViewAlarm::IDC_IMPORT)->click();
    const std::vector<std::string> expected = {"M10 " + FromQt(QStringLiteral("Pumpe gestört")) + " KESSEL",
                                               "M12 " + FromQt(QStringLiteral("Tür offen")) + " KESSEL"};
    EXPECT_EQ(Alarms(), expected);
    EXPECT_TRUE(WasShown("2 alarm(s) imported."));

    ASSERT_TRUE(SaveCloseAndReopenProject("imported.hmi"));
    // Alarms() fetches the container anew, as must the group check below: the references taken
    // above belong to the project that was closed.
    EXPECT_EQ(Alarms(), expected);
    ASSERT_NE(GetAlarmGroupContainer()->FindGroupByName("KESSEL"), nullptr);
}

} // namespace
