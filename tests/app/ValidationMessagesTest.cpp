#include "tests/app/CommandDialogTestSupport.h"
#include "tests/app/ItemListTestSupport.h"

#include "dialogs/items/CDriverDataExchange.h"
#include "dialogs/setup/CDiaSetupNetServices.h"
#include "views/CViewAlarm.h"
#include "views/CViewTimeCh.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

// What a user reads when a list view refuses an entry: the message, the field it is about and the
// form that field wants; and edits that refuse a key rather than cut what was typed.
namespace {

class TimeChannelEntry : public ItemListTest<CViewTimeCh>
{
public:
    void SetUp() override
    {
        ItemListTest::SetUp();
        Open(kModelTarvik90);
    }
    QLineEdit& FromTime() const { return *Control<QLineEdit>(*m_view, CViewTimeCh::kIntervalIds[0][2]); }
};

TEST_F(TimeChannelEntry, ATimeRefusesTheColonAndAFailureNamesTheFieldAndItsForm)
{
    QLineEdit& from = FromTime();
    from.setFocus();
    QTest::keyClicks(&from, QStringLiteral("22:00"));
    EXPECT_EQ(from.text(), QStringLiteral("2200"));

    SetText(CViewTimeCh::IDC_TEXT, "Heizung \xC4nderung");
    SetText(CViewTimeCh::IDC_ADDRESS, "M1");
    from.clear();
    QTest::keyClicks(&from, QStringLiteral("2599"));
    Click(CViewTimeCh::IDC_APPEND);
    ASSERT_FALSE(User().Messages().empty());
    EXPECT_EQ(User().Messages().back().text, "Entry is not valid: From Time 1 (hh:mm as 2200, from 0000 to 2400)");
    EXPECT_EQ(User().Messages().back().caption, "Entry is not valid");
    EXPECT_EQ(from.text(), QStringLiteral("2599"));  // kept as typed, selected for the correction
    EXPECT_EQ(from.selectedText(), QStringLiteral("2599"));
}

// An interval the terminal refuses: the message names the part that is missing (its column and
// row, with the form a time wants), which gets the focus, and nothing is added.
TEST_F(TimeChannelEntry, ARefusedIntervalNamesWhatIsMissing)
{
    struct Case
    {
        const char* name;
        const char* fromDay;
        const char* fromTime;
        const char* toTime;
        int missing;  // the part of the first interval named
        const char* message;
    };
    const Case cases[] = {
        {"no day", "", "0800", "1700", 0, "Time interval is not valid: From Day 1"},
        {"no start time", "Monday", "", "1700", 2,
         "Time interval is not valid: From Time 1 (hh:mm as 2200, from 0000 to 2400)"},
        {"no end time", "Monday", "0800", "", 3, "Time interval is not valid: To Time 1 (hh:mm as 2200, from 0000 to 2400)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        User().Clear();
        const int channels = m_view->GetListCtrl()->GetItemCount();
        SetText(CViewTimeCh::IDC_TEXT, "Heizung \xC4nderung");
        SetText(CViewTimeCh::IDC_ADDRESS, "M1");
        auto* day = Control<QComboBox>(*m_view, CViewTimeCh::kIntervalIds[0][0]);
        day->setCurrentIndex(std::max(0, day->findText(QString::fromLatin1(row.fromDay))));
        SetText(CViewTimeCh::kIntervalIds[0][2], row.fromTime);
        SetText(CViewTimeCh::kIntervalIds[0][3], row.toTime);
        Click(CViewTimeCh::IDC_APPEND);
        ASSERT_FALSE(User().Messages().empty());
        EXPECT_EQ(User().Messages().back().text, row.message);
        EXPECT_EQ(m_view->focusWidget(), Control<QWidget>(*m_view, CViewTimeCh::kIntervalIds[0][row.missing]));
        EXPECT_EQ(m_view->GetListCtrl()->GetItemCount(), channels);
    }
}

class AlarmEntry : public ItemListTest<CViewAlarm>
{
public:
    void SetUp() override
    {
        ItemListTest::SetUp();
        Open(kModelTarvik90);
    }
};

// The driver tries the entry in several forms; what the user reads names what was typed.
TEST_F(AlarmEntry, AnUnknownDeviceIsNamedAsTyped)
{
    SetText(CViewAlarm::IDC_TEXT, "\xC4u\xDF" "erer Druck");
    SetText(CViewAlarm::IDC_SIGNAL, "ZZ10.0");
    Click(CViewAlarm::IDC_ADD);
    ASSERT_FALSE(User().Messages().empty());
    const std::string text = User().Messages().back().text;
    EXPECT_NE(text.find("\"ZZ10.0\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"\""), std::string::npos) << text;
    EXPECT_NE(text.find("Signal"), std::string::npos) << text;
}

} // namespace

namespace {

// What the setup dialogs of the menus tell about a number outside what its field keeps: the
// message, the field's caption and, where the field keeps a range of its own, the range.
class SetupNumberEntry : public CommandDialogTest
{
protected:
    void SetUp() override
    {
        CommandDialogTest::SetUp();
        StartApp();
        AnswerNewProjectWith(kModelTarvik90);
        m_app->OnFileNew();
        QCoreApplication::processEvents();
    }
};

// A number typed into a dialog of the menus that its field refuses: the message names the field,
// and the range where the dialog knows it; the dialog stays open with what was typed.
TEST_F(SetupNumberEntry, ARefusedNumberIsNamedWithItsRange)
{
    struct Entry
    {
        const char* name;
        int command;
        int control;
        const char* typed;
        int button;
        const char* message;
    };
    const Entry entries[] = {
        {"above a range", 30174, CDriverDataExchange::IDC_SIZE, "300", CDriverDataExchange::IDC_ADD,
         "Enter an integer between 1 and 255: Size"},
        {"below a range", 30174, CDriverDataExchange::IDC_SIZE, "0", CDriverDataExchange::IDC_ADD,
         "Enter an integer between 1 and 255: Size"},
        {"a limit of the terminal", 30002, 117, "99999", IDOK, "Entry is not valid: Screen save time (0 to 99)"},
        // The terminal takes any key delay; the project file holds one of 16 bits.
        {"above the number's own range", 30002, 528, "99999", IDOK,
         "Value is too large: Key delay time (ms) (0 to 65535)"},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        m_user.Clear();
        QString kept;
        const bool opened = Command(entry.command, [&](QDialog& dialog) {
            auto* edit = Control<QLineEdit>(dialog, entry.control);
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromLatin1(entry.typed));
            Control<QPushButton>(dialog, entry.button)->click();
            EXPECT_TRUE(dialog.isVisible());
            kept = edit->text();
        });
        EXPECT_TRUE(opened);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().front().text, entry.message);
        EXPECT_EQ(kept, QString::fromLatin1(entry.typed));
    }
}

// A network service's port is checked by its own dialog rather than through bindings: the refusal
// names the field and its range all the same.
TEST_F(SetupNumberEntry, ARefusedPortOfANetworkServiceNamesItsField)
{
    std::string told;
    const bool opened = Command(30180, [&](QDialog& services) {
        auto* list = services.findChild<QAbstractItemView*>();
        ASSERT_TRUE(list && list->model() && list->model()->rowCount() > 0);
        list->setCurrentIndex(list->model()->index(0, 0));
        QTimer::singleShot(0, [&] {
            auto* service = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(service, nullptr);
            auto* port = service->findChild<QLineEdit*>();
            ASSERT_NE(port, nullptr);
            port->setText(QStringLiteral("70000"));
            m_user.Clear();
            Control<QPushButton>(*service, IDOK)->click();
            EXPECT_TRUE(service->isVisible());
            if (!m_user.Messages().empty())
                told = m_user.Messages().front().text;
            service->reject();
        });
        Control<QAbstractButton>(services, CDiaSetupNetServices::IDC_EDIT)->click();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(told, "Entry is not valid: Port number (0 to 65535)");
}

} // namespace
