/*
 * Checks the dialogs for Ethernet and serial TCP/IP connections against a real project. Each
 * dialog is opened by connection number and filled through its controls; accept() then either
 * stores the values in the project or refuses with a message. The serial dialog works on a copy,
 * which its sub-dialogs change, so the tests compare that copy with the project's connection
 * before and after OK or Cancel. Messages go to the recording user interaction, and the recording
 * host notes whether the document was modified.
 */
#include "dialogs/setup/CIPEdit.h"
#include "dialogs/setup/DIASetupTCPIPEthConn.h"
#include "dialogs/setup/DIASetupTCPIPSerConn.h"
#include "dialogs/setup/SerialConnectionDialogs.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/TestSettings.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ConnectionDialogsTest : public ShippedDriversTest
{
protected:
    void SetUp() override
    {
        ShippedDriversTest::SetUp();
        // The tests rely on connection 1 of this project, so a missing one stops them here, before
        // a dialog is opened.
        ASSERT_TRUE(NewProjectFor(m_main, 131));
        ASSERT_NE(Connection(1), nullptr);
    }
    DSetupNetConn* Connection(std::uint32_t number)
    {
        // Looks the connection up anew on each call and gives null for a number the project does
        // not have.
        return GetProjectSetup()->GetNetConnections().FindConnection(number);
    }
    static void Choose(QDialog& dialog, int id, const char* text)
    {
        auto* combo = Control<QComboBox>(dialog, id);
        // A text that is not in the list gives index -1, which leaves the box without a choice.
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(text)));
    }
    static void SetText(QDialog& dialog, int id, const char* text)
    {
        Control<QLineEdit>(dialog, id)->setText(QString::fromLatin1(text));
    }
    // Without a message the result is empty, so a check for a text fails cleanly and back() is not
    // called on an empty list.
    std::string LastMessage() const { return m_user.Messages().empty() ? std::string() : m_user.Messages().back().text; }

    RecordingHost m_host;
    RecordingUserInteraction m_user;
    DMain m_main;
};

TEST_F(ConnectionDialogsTest, TheHostConfigurationDecidesWhichAddressesAreEntered)
{
    DIASetupTCPIPEthConn dialog(1);
    dialog.show();
    using D = DIASetupTCPIPEthConn;
    // The order matches the columns of the table below: address, subnet, gateway, first and second
    // DNS. RARP thus locks the address alone, while DHCP and BOOTP lock all five.
    const int edits[] = {D::IDC_IP, D::IDC_SUBNET, D::IDC_GATEWAY, D::IDC_DNS1, D::IDC_DNS2};
    struct Case
    {
        const char* configuration;
        std::array<bool, 5> enabled;
    } cases[] = {
        {"Manual", {true, true, true, true, true}},
        {"RARP", {false, true, true, true, true}},
        {"DHCP", {false, false, false, false, false}},
        {"BOOTP", {false, false, false, false, false}},
    };
    // The choices by their names, the new connection's "Manual" first and shown.
    auto* combo = Control<QComboBox>(dialog, D::IDC_CONFIGURATION);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Manual"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configuration);
        Choose(dialog, D::IDC_CONFIGURATION, c.configuration);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(Control<QLineEdit>(dialog, edits[i])->isEnabled(), c.enabled[i]) << edits[i];
    }
}

TEST_F(ConnectionDialogsTest, BadAddressesAreRefusedInOrderEvenWhenDisabled)
{
    using D = DIASetupTCPIPEthConn;
    struct Case
    {
        const char* name;
        const char* gateway;
        const char* ip;
        int focused;  // 0: accepted
    } cases[] = {
        {"group above 255", "10.0.0.1", "10.0.0.256", D::IDC_IP},
        {"three groups", "10.0.0", "10.0.0.1", D::IDC_GATEWAY},
        {"empty group", "10.0..1", "10.0.0.1", D::IDC_GATEWAY},
        {"letters in the gateway", "gate", "10.0.0.1", D::IDC_GATEWAY},
        {"zeros", "0.0.0.0", "0.0.0.0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh dialog on the same connection. The refused cases store nothing,
        // so the accepted one comes last and still meets the connection as it was made.
        DIASetupTCPIPEthConn dialog(1);
        dialog.show();
        Choose(dialog, D::IDC_CONFIGURATION, "DHCP");
        SetText(dialog, D::IDC_GATEWAY, c.gateway);
        SetText(dialog, D::IDC_IP, c.ip);
        // Subnet and DNS addresses are valid in every case, which leaves the gateway or the IP
        // address as the only reason for a refusal.
        SetText(dialog, D::IDC_SUBNET, "255.255.255.0");
        SetText(dialog, D::IDC_DNS1, "0.0.0.0");
        SetText(dialog, D::IDC_DNS2, "0.0.0.0");
        // Messages pile up over the cases, so the accepted case is measured against the count
        // before its own OK.
        const std::size_t messages = m_user.Messages().size();
        dialog.accept();
        if (c.focused) {
            // The addresses are checked while disabled; an enabled one would get the focus.
            EXPECT_FALSE(FindControl(dialog, c.focused)->isEnabled());
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(LastMessage(), "Bad IP address");
            // In the first case the gateway itself is good and only the IP address is bad. It must
            // not reach the project either: a refused OK stores no part of the input.
            EXPECT_NE(Connection(1)->m_gateway.GetText(), c.gateway);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(m_user.Messages().size(), messages);
            EXPECT_EQ(Connection(1)->m_configuration.GetText(), "DHCP");
        }
    }
}

TEST_F(ConnectionDialogsTest, AnEnabledBadAddressGetsTheFocus)
{
    using D = DIASetupTCPIPEthConn;
    DIASetupTCPIPEthConn dialog(1);
    dialog.show();
    Choose(dialog, D::IDC_CONFIGURATION, "Manual");
    // Three groups are too few. Manual keeps the edit enabled, so unlike the disabled ones above
    // it takes the focus, and the message names the field.
    SetText(dialog, D::IDC_DNS1, "1.2.3");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.focusWidget(), FindControl(dialog, D::IDC_DNS1));
    EXPECT_EQ(LastMessage(), "Bad IP address: Primary DNS");
}

TEST_F(ConnectionDialogsTest, TheAddressEditDropsLetters)
{
    CIPEdit edit;
    // The keys a and x are dropped one by one while digits and points pass, so 1, 9, point and 2
    // remain.
    QTest::keyClicks(&edit, QStringLiteral("1a9.x2"));
    EXPECT_EQ(edit.text(), QStringLiteral("19.2"));
}

TEST_F(ConnectionDialogsTest, ClientClearsTheRequestedAddressesAndServerBringsBackTheSavedOnes)
{
    DSetupNetConn& project = *Connection(1);
    project.m_oldRequestedRemoteAddress.SetText("10.1.1.1");
    project.m_oldRequestedLocalAddress.SetText("10.1.1.2");
    project.m_requestedRemoteAddress.SetText("10.1.1.1");
    DIASetupTCPIPSerConn dialog(1);
    dialog.show();
    // click() acts like the user's mouse and emits clicked, which setChecked would not do.
    Control<QRadioButton>(dialog, DIASetupTCPIPSerConn::IDC_CLIENT)->click();
    EXPECT_EQ(dialog.Copy().m_requestedRemoteAddress.GetText(), "0.0.0.0");
    EXPECT_EQ(dialog.Copy().m_requestedLocalAddress.GetText(), "0.0.0.0");
    Control<QRadioButton>(dialog, DIASetupTCPIPSerConn::IDC_SERVER)->click();
    EXPECT_EQ(dialog.Copy().m_requestedRemoteAddress.GetText(), "10.1.1.1");
    EXPECT_EQ(dialog.Copy().m_requestedLocalAddress.GetText(), "10.1.1.2");
    EXPECT_FALSE(Control<QLineEdit>(dialog, DIASetupTCPIPSerConn::IDC_USERNAME)->isEnabled());
    EXPECT_EQ(Control<QComboBox>(dialog, DIASetupTCPIPSerConn::IDC_PROTOCOL)->currentText(), QStringLiteral("PPP"));
    EXPECT_EQ(Control<QLineEdit>(dialog, DIASetupTCPIPSerConn::IDC_PASSWORD)->echoMode(), QLineEdit::Password);
}

// A sub-dialog changes the serial dialog's copy and its caption only; Cancel there keeps the
// project as it was.
TEST_F(ConnectionDialogsTest, AScriptOfTwelveLinesKeepsTenAndReachesTheProjectOnlyWithOk)
{
    DIASetupTCPIPSerConn dialog(1);
    dialog.show();
    // RunSubDialog does not return until the script dialog closes, so the input is scheduled
    // beforehand. The timer fires inside the modal loop, when the script dialog is the active
    // modal widget.
    QTimer::singleShot(0, [] {
        auto* script = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(script, nullptr);
        Control<QPlainTextEdit>(*script, DIASerialTCPIPLogonScript::IDC_SCRIPT)
            ->setPlainText(QStringLiteral("l1\nl2\n\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11\nl12"));
        script->accept();
    });
    ASSERT_TRUE(dialog.RunSubDialog(DIASetupTCPIPSerConn::kScript));
    const auto& rows = dialog.Copy().m_logonScript;
    EXPECT_EQ(rows[0].GetText(), "l1");
    // An empty line takes up a row of its own, so l4 stays in the fourth row and l10 fills the
    // tenth; l11 and l12 are dropped.
    EXPECT_EQ(rows[2].GetText(), "");
    EXPECT_EQ(rows[3].GetText(), "l4");
    EXPECT_EQ(rows[9].GetText(), "l10");
    EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral(" *")));
    EXPECT_FALSE(m_host.documentModified);
    // The sub-dialog's OK went into the copy alone. The project's row is checked here and again
    // after Cancel.
    EXPECT_EQ(Connection(1)->m_logonScript[0].GetText(), "");
    dialog.reject();
    EXPECT_EQ(Connection(1)->m_logonScript[0].GetText(), "");

    // A script longer than the model takes is refused with its message.
    DIASetupTCPIPSerConn again(1);
    again.show();
    QTimer::singleShot(0, [] {
        auto* script = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(script, nullptr);
        // A single line of 40 characters, so the length of the line is what is refused, not the
        // number of lines.
        Control<QPlainTextEdit>(*script, DIASerialTCPIPLogonScript::IDC_SCRIPT)->setPlainText(QString(40, QLatin1Char('x')));
        script->accept();
        EXPECT_TRUE(script->isVisible());
        // The refused OK leaves the script dialog open. Without this Cancel the modal loop would
        // not end and RunSubDialog would never return.
        script->reject();
    });
    EXPECT_FALSE(again.RunSubDialog(DIASetupTCPIPSerConn::kScript));
    EXPECT_FALSE(m_user.Messages().empty());
}

TEST_F(ConnectionDialogsTest, OkStoresTheSerialConnectionAndAMissingConnectionChangesNothing)
{
    {
        // The inner block ends the first dialog before the next one is opened.
        DIASetupTCPIPSerConn dialog(2);
        dialog.show();
        SetText(dialog, DIASetupTCPIPSerConn::IDC_NAME, "dial-up");
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Connection(2)->m_connectionName.GetTextAnsi(), "dial-up");
        EXPECT_TRUE(m_host.documentModified);
    }
    // The project has no connection 3. The dialog can still be shown and filled, but OK must
    // refuse and must not create the connection.
    DIASetupTCPIPEthConn missing(3);
    missing.show();
    SetText(missing, DIASetupTCPIPEthConn::IDC_NAME, "nowhere");
    missing.accept();
    EXPECT_NE(missing.result(), QDialog::Accepted);
    EXPECT_NE(LastMessage().find("no TCP/IP connection 3"), std::string::npos);
    EXPECT_EQ(Connection(3), nullptr);
}

// The user name and password take no more characters than their fields hold: the edits refuse the
// extra key, and a longer text the project held already is shown whole and refused by OK.
TEST_F(ConnectionDialogsTest, TheLoginTakesNoMoreThanItsFieldsHold)
{
    struct Case
    {
        int id;
        // A plain function pointer is enough since the lambdas capture nothing. It returns a
        // reference into the project's connection, so later reads see what OK has stored.
        DString& (*field)(DSetupNetConn&);
    };
    for (const Case& c :
         {Case{DIASetupTCPIPSerConn::IDC_USERNAME, [](DSetupNetConn& c) -> DString& { return c.m_userName; }},
          Case{DIASetupTCPIPSerConn::IDC_PASSWORD, [](DSetupNetConn& c) -> DString& { return c.m_password; }}}) {
        SCOPED_TRACE(c.id);
        DString& field = c.field(*Connection(1));
        // The limit comes from the field itself, so the test follows the model if the length
        // changes.
        const std::size_t limit = field.GetMaxLength();
        ASSERT_GT(limit, 0u);
        field.SetText("");
        {
            DIASetupTCPIPSerConn dialog(1);
            dialog.show();
            // The login edits may be disabled until a login method is chosen, and keys sent to a
            // disabled edit would be lost.
            Control<QRadioButton>(dialog, DIASetupTCPIPSerConn::IDC_PAP)->click();
            auto* edit = Control<QLineEdit>(dialog, c.id);
            ASSERT_TRUE(edit->isEnabled());
            edit->setFocus();
            // Two keys more than fit are typed and the last two must be refused. The character
            // lies outside ASCII, so its code differs between the ANSI and OEM character sets and
            // the check after OK also covers the conversion.
            QTest::keyClicks(edit, QString(int(limit) + 2, QChar(0xC4)));
            EXPECT_EQ(edit->text(), QString(int(limit), QChar(0xC4)));
            dialog.accept();
            ASSERT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(field.GetText(), AnsiToOem(std::string(limit, '\xC4')));
        }
        const std::string tooLong = AnsiToOem(std::string(limit + 3, '\xDC'));
        field.SetText(tooLong);
        DIASetupTCPIPSerConn dialog(1);
        dialog.show();
        auto* edit = Control<QLineEdit>(dialog, c.id);
        // The edit must show the three extra characters too. Cutting them off on loading would let
        // OK shorten the stored text unnoticed.
        EXPECT_EQ(edit->text(), QString(int(limit) + 3, QChar(0xDC)));
        m_user.Clear();
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(LastMessage().find("String is too long"), std::string::npos);
        EXPECT_EQ(field.GetText(), tooLong);
        dialog.reject();
        // Both cases use connection 1, so a user name left too long would make OK refuse in the
        // password case as well.
        field.SetText("");
    }
}

} // namespace
