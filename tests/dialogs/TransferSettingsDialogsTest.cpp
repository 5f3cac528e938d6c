#include "dialogs/transfer/CDiaComParam.h"
#include "dialogs/transfer/CDiaTCPIPTransfer.h"

#include "core/ObjectTypeIds.h"
#include "drivers/DriverScan.h"
#include "model/DOstPort.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/TestSettings.h"
#include "uikit/DialogBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class TransferSettingsDialogs : public ShippedDriversTest
{
protected:
    void SetUp() override
    {
        ShippedDriversTest::SetUp();
        SetSpeedSetManually(false);
    }
    void TearDown() override
    {
        SetSpeedSetManually(false);
        ShippedDriversTest::TearDown();
    }

    DProject& NewProject(const char* model)
    {
        Profile::WriteString("General", "Terminal", model);
        EXPECT_TRUE(m_main.NewProject());
        return *m_main.GetCurrentProject();
    }
    DOstPort& Port() { return m_main.GetTransferPort(); }
    static bool Checked(const QWidget& dialog, int id) { return Control<QAbstractButton>(dialog, id)->isChecked(); }
    static bool Enabled(const QWidget& dialog, int id) { return FindControl(dialog, id)->isEnabled(); }
    static void Click(const QWidget& dialog, int id) { Control<QAbstractButton>(dialog, id)->click(); }

    RecordingUserInteraction m_user;
    DMain m_main;
};

TEST_F(TransferSettingsDialogs, TcpIpIsOfferedOnlyWhereTheModelHasConnections)
{
    for (const char* model : {"TARVIK30_400", "TARVIK20_100"}) {
        SCOPED_TRACE(model);
        const bool connections = NewProject(model).GetTerminal()->HasAdapterKind(AdapterKind::SetupNetConnection);
        Port().SetProtocol(DOstPort::kProtocolTcpIp);
        auto dialog = CDiaComParam::Create();
        dialog->show();
        EXPECT_EQ(Enabled(*dialog, CDiaComParam::IDC_USE_TCPIP), connections);
        EXPECT_EQ(Checked(*dialog, CDiaComParam::IDC_USE_SERIAL), !connections);
        // With TCP/IP only the time-out stays open.
        EXPECT_EQ(Enabled(*dialog, CDiaComParam::IDC_BAUDRATE), !connections);
        EXPECT_TRUE(Enabled(*dialog, CDiaComParam::IDC_TIMEOUT));
        dialog->accept();
        EXPECT_EQ(Port().GetProtocol(), connections ? DOstPort::kProtocolTcpIp : DOstPort::kProtocolSerial);
    }
}

TEST_F(TransferSettingsDialogs, SpeedSetManuallyOpensParityAndStopBits)
{
    const Terminal& model = *NewProject("TARVIK30_400").GetTerminal();
    if (!model.SupportsManualSpeed())
        GTEST_SKIP() << "the model has no manual speed";
    Port().SetProtocol(DOstPort::kProtocolSerial);
    auto dialog = CDiaComParam::Create();
    dialog->show();
    EXPECT_FALSE(Checked(*dialog, CDiaComParam::IDC_SPEED_MANUAL));
    EXPECT_FALSE(Enabled(*dialog, CDiaComParam::IDC_PARITY_EVEN));
    Click(*dialog, CDiaComParam::IDC_SPEED_MANUAL);
    EXPECT_TRUE(Enabled(*dialog, CDiaComParam::IDC_PARITY_EVEN));
    EXPECT_TRUE(Enabled(*dialog, CDiaComParam::IDC_STOPBITS_2));
    Click(*dialog, CDiaComParam::IDC_PARITY_ODD);
    Click(*dialog, CDiaComParam::IDC_STOPBITS_2);
    Click(*dialog, CDiaComParam::IDC_SPEED_MANUAL);  // off again: none and one stop bit, greyed
    EXPECT_TRUE(Checked(*dialog, CDiaComParam::IDC_PARITY_NONE));
    EXPECT_TRUE(Checked(*dialog, CDiaComParam::IDC_STOPBITS_1));
    EXPECT_FALSE(Enabled(*dialog, CDiaComParam::IDC_PARITY_ODD));
    Click(*dialog, CDiaComParam::IDC_SPEED_MANUAL);
    dialog->accept();
    EXPECT_TRUE(IsSpeedSetManually());
}

TEST_F(TransferSettingsDialogs, ModemBelowTheTerminalsRateIsRefused)
{
    const Terminal& model = *NewProject("TARVIK30_400").GetTerminal();
    if (!model.SupportsModemTransfer())
        GTEST_SKIP() << "the model has no modem transfer";
    Port().SetProtocol(DOstPort::kProtocolSerial);
    auto dialog = CDiaComParam::Create();
    dialog->show();
    auto* baud = Control<QComboBox>(*dialog, CDiaComParam::IDC_BAUDRATE);
    const QString low = QStringLiteral("2400");
    if (baud->findText(low) < 0 || model.GetDefaultBaudrate() <= 2400)
        GTEST_SKIP() << "2400 is not below the model's rate here";
    baud->setCurrentIndex(baud->findText(low));
    Click(*dialog, CDiaComParam::IDC_USE_MODEM);
    EXPECT_EQ(baud->currentText().toStdString(), std::to_string(model.GetDefaultBaudrate()));
    baud->setCurrentIndex(baud->findText(low));
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Baudrate setting to low: Baudrate");
}

// Opening offers an allowed rate in place of a stored one the model does not take; only OK stores it.
TEST_F(TransferSettingsDialogs, CancelKeepsTheStoredSettings)
{
    NewProject("TARVIK30_400");
    Port().m_baudrate.SetValue(300);
    DOstPort stored;
    stored.CopyFrom(Port());
    auto dialog = CDiaComParam::Create();
    dialog->show();
    EXPECT_NE(Control<QComboBox>(*dialog, CDiaComParam::IDC_BAUDRATE)->currentText(), QStringLiteral("300"));
    Control<QLineEdit>(*dialog, CDiaComParam::IDC_TIMEOUT)->setText(QStringLiteral("2000"));
    dialog->reject();
    EXPECT_TRUE(Port().IsEquivalent(stored));
    EXPECT_EQ(Port().m_baudrate.GetValue(), 300u);
}

// The time-out, the retries and the TCP/IP ports are 16-bit numbers: a larger one is refused with
// its range and the field's name and stores nothing, in place of being cut.
TEST_F(TransferSettingsDialogs, NumbersBeyondSixteenBitsAreRefused)
{
    DProject& project = NewProject("TARVIK30_400");
    const std::pair<int, const char*> portFields[] = {{CDiaComParam::IDC_TIMEOUT, "Timeout (ms)"},
                                                      {CDiaComParam::IDC_RETRIES, "Retries"}};
    for (auto [id, caption] : portFields) {
        SCOPED_TRACE(id);
        m_user.Clear();
        DOstPort stored;
        stored.CopyFrom(Port());
        auto dialog = CDiaComParam::Create();
        dialog->show();
        Control<QLineEdit>(*dialog, id)->setText(QStringLiteral("70000"));
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().back().text, std::string("Enter an integer between 0 and 65535: ") + caption);
        EXPECT_TRUE(Port().IsEquivalent(stored));
        Control<QLineEdit>(*dialog, id)->setText(QStringLiteral("65535"));
        dialog->accept();
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(Port().m_timeout.GetValue(), 65535u);
    EXPECT_EQ(Port().m_retries.GetValue(), 65535u);

    project.m_tcpipTransferPort.SetValue(2000);
    project.m_tcpipZavCtrlPort.SetValue(2001);
    const std::pair<int, const char*> tcpFields[] = {{CDiaTCPIPTransfer::IDC_TRANSFER_PORT, "Transfer port"},
                                                     {CDiaTCPIPTransfer::IDC_CONTROL_PORT, "Terminal control port"}};
    for (auto [id, caption] : tcpFields) {
        SCOPED_TRACE(id);
        m_user.Clear();
        CDiaTCPIPTransfer dialog(&project, "TCP/IP Transfer", nullptr, false);
        dialog.show();
        Control<QLineEdit>(dialog, id)->setText(QStringLiteral("70000"));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().back().text, std::string("Enter an integer between 0 and 65535: ") + caption);
        EXPECT_EQ(project.m_tcpipTransferPort.GetValue(), 2000u);
        EXPECT_EQ(project.m_tcpipZavCtrlPort.GetValue(), 2001u);
    }
}

TEST_F(TransferSettingsDialogs, HostAddressLosesLeadingZeros)
{
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.001.020", "192.168.1.20"}, {"10.00.0.1", "10.0.0.1"}, {"010.1.1.1", "010.1.1.1"},
        {"1.0.0.0", "1.0.0.0"},               {"", ""},
    };
    for (const auto& [typed, cleaned] : cases)
        EXPECT_EQ(CDiaTCPIPTransfer::CleanHostAddress(typed), cleaned) << typed;
}

TEST_F(TransferSettingsDialogs, PasswordIsMaskedAndSavedOnlyWhenAsked)
{
    DProject& project = NewProject("TARVIK30_400");
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "a saved password" : "no saved password");
        project.m_pwd.SetText(stored ? "old" : "");
        project.m_tcpipAddress.SetText("10.00.0.1");
        project.m_tcpipTransferPort.SetValue(2000);
        project.m_tcpipZavCtrlPort.SetValue(2001);
        project.m_uid.SetText("operator");
        std::string typed;
        CDiaTCPIPTransfer dialog(&project, "TCP/IP Transfer", &typed, false);
        dialog.show();
        auto* password = Control<QLineEdit>(dialog, CDiaTCPIPTransfer::IDC_PASSWORD);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Checked(dialog, CDiaTCPIPTransfer::IDC_SAVE_PASSWORD), stored);
        EXPECT_EQ(Control<QLineEdit>(dialog, CDiaTCPIPTransfer::IDC_HOST)->text().toStdString(), "10.0.0.1");
        password->setText(QStringLiteral("secret"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(typed, "secret");
        EXPECT_EQ(project.m_pwd.GetText(), stored ? "secret" : "");
        EXPECT_EQ(project.m_tcpipAddress.GetText(), "10.0.0.1");
    }
}

TEST_F(TransferSettingsDialogs, PortsComeFromTheServicesAndTheFocusGoesToTheFirstEmptyEntry)
{
    DProject& project = NewProject("TARVIK30_400");
    auto* setup = project.Get<DSetup>(DProject::kSetup);
    auto* service = dynamic_cast<DSetupNetService*>(setup->GetNetServices().FindService(kTypeNetServiceAPLTR));
    if (!service)
        GTEST_SKIP() << "the model has no application transfer service";
    service->m_port.SetValue(7000);
    project.m_tcpipAddress.SetText("10.0.0.1");
    project.m_tcpipTransferPort.SetValue(0);
    project.m_tcpipZavCtrlPort.SetValue(2001);
    project.m_uid.SetText("");
    CDiaTCPIPTransfer dialog(&project, "TCP/IP Transfer", nullptr, false);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(Control<QLineEdit>(dialog, CDiaTCPIPTransfer::IDC_TRANSFER_PORT)->text(), QStringLiteral("7000"));
    EXPECT_EQ(dialog.focusWidget(), FindControl(dialog, CDiaTCPIPTransfer::IDC_USER_ID));
}

} // namespace
