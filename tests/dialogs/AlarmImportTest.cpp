/*
 * Runs the alarm import dialog against a list of named I/Os and checks the alarms it makes, the
 * messages it shows and when its controls and exit question appear. The fixture builds a fresh
 * project with four names; Import types a range and starts the import, and the helpers read back
 * the project's alarms and the recorded messages. Alarms add up during a test, while each Import
 * call first clears the messages, so a check after it sees that run only.
 */
#include "dialogs/items/CChooseEmail.h"
#include "dialogs/items/CDiaAlarmImport.h"
#include "model/DAlarmContainer.h"
#include "model/DIONamingContainer.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "tests/drivers/NameListSupport.h"
#include "uikit/DialogBuilder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A project whose controller has no names of its own and a name list with and without comments.
class AlarmImportTest : public NameListTest
{
protected:
    void SetUp() override
    {
        NameListTest::SetUp();
        DProject& project = NewProjectWithoutDriverNames();
        auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
        Add(list, "M10", "Pump", "Pump failed");
        // M11 gets no comment, so a range from M10 to M12 holds two usable names and one to be
        // reported.
        Add(list, "M11", "Valve");
        Add(list, "M12", "Fan", "Fan stopped // long comment that goes on and on and on and on and on and on");
        Add(list, "M13", "Door", "Door open");
    }

    // Reads until GetAlarmAt returns null, which marks the end. Each entry joins I/O and text with
    // a space, as in "M10 Pump failed".
    std::vector<std::string> Alarms() const
    {
        std::vector<std::string> alarms;
        DAlarmContainer* container = GetAlarmContainer();
        for (std::size_t index = 0; DAlarm* alarm = container->GetAlarmAt(index); ++index)
            alarms.push_back(alarm->m_ioActive.GetText() + " " + alarm->m_text.GetText());
        return alarms;
    }

    // Calls OnImport directly, so the dialog need not be shown. The group is picked only where its
    // combo is enabled.
    void Import(CDiaAlarmImport& dialog, const char* start, const char* end)
    {
        Control<QLineEdit>(dialog, CDiaAlarmImport::IDC_START)->setText(QString::fromLatin1(start));
        Control<QLineEdit>(dialog, CDiaAlarmImport::IDC_END)->setText(QString::fromLatin1(end));
        if (auto* group = Control<QComboBox>(dialog, CDiaAlarmImport::IDC_GROUP); group->isEnabled())
            group->setCurrentIndex(0);
        m_user.Clear();
        dialog.OnImport();
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const MessageRequest& message : m_user.Messages())
            texts.push_back(message.text);
        return texts;
    }
};

// A range makes one alarm per commented I/O, reports those without comment and cuts long comments
// to the alarm text limit; Import twice makes them twice.
TEST_F(AlarmImportTest, ARangeMakesAnAlarmPerComment)
{
    CDiaAlarmImport dialog;
    Import(dialog, "M10", "M12");
    // The limit is read from an alarm's own text field, so the expected text follows it if it
    // changes.
    const std::size_t limit = DAlarm().m_text.GetMaxLength();
    const std::string fan = std::string("Fan stopped // long comment that goes on and on and on and on and on and on")
                                .substr(0, limit);
    EXPECT_EQ(Alarms(), (std::vector<std::string>{"M10 Pump failed", "M12 " + fan}));
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "2 alarm(s) imported.\n1 I/O(:s) in range missing comments to be used as alarm text."});
    EXPECT_TRUE(dialog.HasImported());
    // The second run writes the I/O in lower case and still finds M13. With the two alarms from
    // before, two runs of one alarm each make 4.
    Import(dialog, "M13", "M13");
    Import(dialog, "M13", "m13");
    EXPECT_EQ(Alarms().size(), 4u);
    EXPECT_EQ(Alarms().back(), "M13 Door open");
    EXPECT_EQ(Messages(), std::vector<std::string>{"1 alarm(s) imported."});
}

// Refused ranges name their fault and make nothing.
TEST_F(AlarmImportTest, RefusedRangesMakeNothing)
{
    struct Case
    {
        const char* start;
        const char* end;
        const char* message;
    };
    // Each row has a single fault: M20 and M21 are not in the list, and the last row has two known
    // names in the wrong order.
    const Case cases[] = {
        {"", "M12", "Please specify a start I/O!"},
        {"M20", "M12", "Please specify an IO that exists in the file!"},
        {"M10", "", "Please specify an end I/O!"},
        {"M10", "M21", "Please specify an IO that exists in the file!"},
        {"M12", "M10", "Start I/O has to be less than end I/O!"},
    };
    CDiaAlarmImport dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ".." + c.end);
        Import(dialog, c.start, c.end);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(Alarms().empty());
    // One dialog took all the rows, so this covers the whole table.
    EXPECT_FALSE(dialog.HasImported());
}

// The mail row is on with a mail client service; without one it is off and the alarms get no
// recipients.
TEST_F(AlarmImportTest, TheMailRowNeedsAMailService)
{
    {
        CDiaAlarmImport withService;
        // A child widget reports itself visible only when its window is shown, so show must come
        // before isVisible.
        withService.show();
        EXPECT_TRUE(Control<QAbstractButton>(withService, CDiaAlarmImport::IDC_CHOOSE_MAIL)->isEnabled());
        EXPECT_TRUE(FindControl(withService, CDiaAlarmImport::IDC_MAIL_LIST)->isVisible());
    }
    DSetupNetServices* services = GetSetupNetServices();
    ASSERT_NE(services, nullptr);
    DContainer::Position position = services->Find(services->FindService(kTypeNetServiceSMTPClnt));
    ASSERT_TRUE(services->DeleteAt(position));
    // Makes sure no other mail client is left, which would keep the row on.
    ASSERT_EQ(FindSmtpClient(), nullptr);
    CDiaAlarmImport dialog;
    dialog.show();
    EXPECT_FALSE(Control<QAbstractButton>(dialog, CDiaAlarmImport::IDC_CHOOSE_MAIL)->isEnabled());
    EXPECT_FALSE(FindControl(dialog, CDiaAlarmImport::IDC_MAIL_LIST)->isVisible());
    Import(dialog, "M10", "M10");
    ASSERT_EQ(Alarms().size(), 1u);
    EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(0)->m_mailTo.GetText(), "");
}

// Exit with a filled range not yet imported asks first: OK keeps the dialog, Cancel closes it.
TEST_F(AlarmImportTest, ExitAsksWhileTheRangeWasNotImported)
{
    CDiaAlarmImport dialog;
    dialog.show();
    Control<QLineEdit>(dialog, CDiaAlarmImport::IDC_START)->setText(QStringLiteral("M10"));
    Control<QLineEdit>(dialog, CDiaAlarmImport::IDC_END)->setText(QStringLiteral("M10"));
    // reject asks its question before it returns, so the answer has to be queued first. The range
    // stays not imported, and the second reject asks again.
    m_user.QueueAnswer(MessageResult::Ok);
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Do you want to import the selected range before exiting ?");
    EXPECT_EQ(m_user.Messages()[0].caption, "Exit");
    m_user.QueueAnswer(MessageResult::Cancel);
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
