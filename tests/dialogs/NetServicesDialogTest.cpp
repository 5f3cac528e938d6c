/*
 * Tests the net services dialog and the editors for single services on a project with a real
 * model. Each test fetches a service from the project setup, opens a dialog on it, works the
 * controls and then compares the setup before and after OK. Besides the stored values they check
 * side effects on the port selection, the limit on mail recipients and the range of the client
 * count. The list test for a model without services puts a fake terminal in place of the current
 * one.
 */
#include "dialogs/setup/CDiaSetupNetServices.h"
#include "dialogs/setup/NetServiceDialogs.h"
#include "dialogs/setup/NumberedEntryEditor.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/TestSettings.h"
#include "tests/uikit/RecordingHost.h"
#include "terminals/CurrentTerminal.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class NetServicesDialogTest : public ShippedDriversTest
{
protected:
    // The base class prepares the drivers, which has to happen before a project can be made for a
    // model.
    void SetUp() override
    {
        ShippedDriversTest::SetUp();
        ASSERT_TRUE(NewProjectFor(m_main, 131));
    }
    // Gives null both when the setup has no such service and when it is of another class, so tests
    // assert the result before using it.
    template <class Service>
    Service* Find(std::uint32_t type)
    {
        return dynamic_cast<Service*>(GetProjectSetup()->GetNetServices().FindService(type));
    }
    // Looks for the service type stored with each item, so tests depend on neither the texts nor
    // the order of the rows. Gives null if the service is not listed.
    QListWidgetItem* ItemOf(QListWidget& list, std::uint32_t type)
    {
        for (int row = 0; row < list.count(); ++row)
            if (list.item(row)->data(Qt::UserRole).toUInt() == type)
                return list.item(row);
        return nullptr;
    }

    RecordingHost m_host;
    RecordingUserInteraction m_user;
    DMain m_main;
};

TEST_F(NetServicesDialogTest, UncheckingTransparentModeFreesOnlyAPortItShares)
{
    auto* transparent = Find<DSetupNetService>(kTypeNetServiceTransparentMode);
    ASSERT_NE(transparent, nullptr);
    DPortSel& selection = GetProjectSetup()->GetPortSel();
    struct Case
    {
        const char* name;
        bool shared;
    } cases[] = {{"own port", false}, {"shared with connection 1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Service and ports are set again for each case, because OK in the case before has
        // switched the service off and may have changed its port.
        transparent->m_enabled.SetValue(1);
        selection.GetFieldByRole(DPortSel::kRoleTcpIp1)->SetPort(DPortSel::kPortRS232);
        // Connection 1 sits on RS232. Giving transparent mode the same port makes it shared; RS422
        // is a port of its own.
        const std::uint32_t port = c.shared ? DPortSel::kPortRS232 : DPortSel::kPortRS422;
        selection.GetFieldByRole(DPortSel::kRoleTranspMode)->SetPort(port);
        ASSERT_EQ(selection.IsTranspPortSharedWithTcpIp(), c.shared);
        auto dialog = CDiaSetupNetServices::Create();
        dialog->show();
        auto* list = Control<QListWidget>(*dialog, CDiaSetupNetServices::IDC_SERVICES);
        ASSERT_NE(ItemOf(*list, kTypeNetServiceTransparentMode), nullptr);
        // No row has been selected yet, so there is nothing to edit.
        EXPECT_FALSE(Control<QPushButton>(*dialog, CDiaSetupNetServices::IDC_EDIT)->isEnabled());
        ItemOf(*list, kTypeNetServiceTransparentMode)->setCheckState(Qt::Unchecked);
        dialog->accept();
        EXPECT_EQ(transparent->m_enabled.GetValue(), 0u);
        // The shared port is given up and reads as none, while the port of its own stays RS422
        // although the service is now off. The cast brings both results to one type.
        EXPECT_EQ(selection.GetRolePort(DPortSel::kRoleTranspMode), c.shared ? std::uint32_t(DPortSel::kPortNone) : port);
        EXPECT_TRUE(m_host.documentModified);
    }
}

TEST_F(NetServicesDialogTest, AModelWithoutServicesListsNone)
{
    FakeTerminal standIn;
    ScopedCurrentTerminal current(&standIn);
    GetProjectSetup()->GetNetServices().DeleteAll();
    auto dialog = CDiaSetupNetServices::Create();
    dialog->show();
    EXPECT_EQ(Control<QListWidget>(*dialog, CDiaSetupNetServices::IDC_SERVICES)->count(), 0);
    EXPECT_FALSE(Control<QPushButton>(*dialog, CDiaSetupNetServices::IDC_EDIT)->isEnabled());
    // Without a selected row the call returns 0 instead of opening an editor.
    EXPECT_EQ(dialog->EditSelected(), 0);
}

TEST_F(NetServicesDialogTest, SixteenRecipientsAndNoMore)
{
    auto* mail = Find<DSetupNetServiceSMTPClient>(kTypeNetServiceSMTPClnt);
    ASSERT_NE(mail, nullptr);
    CDiaSetupNetServiceSMTPClient dialog(*mail);
    dialog.show();
    auto* edit = Control<QLineEdit>(dialog, CDiaSetupNetServiceSMTPClient::IDC_ADDRESS);
    auto& list = *Control<CQMListCtrl>(dialog, CDiaSetupNetServiceSMTPClient::IDC_RECIPIENTS);
    // The spaces around each address are there to be trimmed, as the check of the first row shows.
    // The selection has to stay empty after every append, or the next Update would overwrite that
    // row.
    for (int n = 1; n <= 16; ++n) {
        edit->setText(QStringLiteral(" user%1@plant.example ").arg(n));
        ASSERT_TRUE(dialog.Recipients().Update()) << n;  // nothing selected: Update appends
    }
    EXPECT_EQ(list.GetItemCount(), 16);
    EXPECT_EQ(list.GetItemText(0, 1), "user1@plant.example");
    edit->setText(QStringLiteral("one.too.many@plant.example"));
    // The seventeenth address is refused with a message, and the list keeps its sixteen rows.
    EXPECT_FALSE(dialog.Recipients().Append());
    EXPECT_EQ(m_user.Messages().back().text, "Maximum number of predefined  addresses are 16.");
    EXPECT_EQ(list.GetItemCount(), 16);
    // The project changes only with OK.
    EXPECT_EQ(mail->GetAddress(1)->GetText(), "");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Addresses in the service are numbered from 1, rows in the list from 0, so the last row, 15,
    // becomes address 16.
    EXPECT_EQ(mail->GetAddress(16)->GetText(), "user16@plant.example");
}

TEST_F(NetServicesDialogTest, TheMostClientsWrapAndAServiceThatIsOffIsCheckedAsIfOn)
{
    auto* server = Find<DSetupNetServiceQLNPServer>(kTypeNetServiceQLNPSvr);
    ASSERT_NE(server, nullptr);
    // Switched off before the dialog opens, to show that the client count is still checked and
    // stored at OK without switching the service on.
    server->m_enabled.SetValue(0);
    CDiaSetupNetServiceQLNPServer dialog(*server);
    dialog.show();
    auto* spin = Control<QSpinBox>(dialog, CDiaSetupNetServiceQLNPServer::IDC_MAX_CLIENTS);
    // The upper limit is asked from the dialog class, so the test follows it if it changes.
    const int most = CDiaSetupNetServiceQLNPServer::MaxClients();
    spin->setValue(1);
    // Stepping down from the lowest value, 1, goes to the highest, and stepping up from there
    // returns to 1.
    spin->stepBy(-1);
    EXPECT_EQ(spin->value(), most);
    spin->stepBy(1);
    EXPECT_EQ(spin->value(), 1);
    spin->setValue(2);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(server->m_maxClients.GetValue(), 2u);
    EXPECT_EQ(server->m_enabled.GetValue(), 0u);
}

} // namespace
