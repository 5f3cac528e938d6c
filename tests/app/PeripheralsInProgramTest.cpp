/*
 * Runs two scenarios in the started program, each with a terminal model chosen in the profile and
 * a new project. Dialogs are opened by command number, and a callback works the open dialog's
 * controls. The first test reads the controller bar and the captions of three dialogs. The second
 * carries its edits from the dialogs into the project's setup, then through a save, a close and a
 * reopen, comparing the same values before and after. The profile entry has to be written before
 * the program starts and the project is made.
 */
#include "tests/app/CommandDialogTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "dialogs/setup/CDiaSetupPeripherals.h"
#include "dialogs/setup/CPeripheralsTreeCtrl.h"
#include "dialogs/setup/DIANetAccounts.h"
#include "dialogs/setup/DIASetupTCPIPEthConn.h"
#include "dialogs/setup/DIASetupTCPIPSerConn.h"
#include "dialogs/setup/PortLineControls.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/COstToolBar.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// The peripherals and the network dialogs tried as a new user reaches them: through the menus and
// the tool bar of the running program, kept in the saved project.
namespace {

// Adds nothing to its base; it gives these tests a suite name of their own.
class PeripheralsInProgram : public CommandDialogTest
{
};

TEST_F(PeripheralsInProgram, TheControllerBarCarriesThePortCommands)
{
    // The new project takes its terminal from this entry, so it is set first.
    Profile::WriteString("General", "Terminal", "TARVIK67_410");
    StartApp();
    m_app->OnFileNew();
    std::vector<int> commands;
    for (const QAction* action : Frame().GetToolBar(kBarController)->actions())
        if (!action->isSeparator())
            commands.push_back(action->property("commandId").toInt());
    // Comparing whole vectors checks the order too: a missing, extra or swapped button fails.
    // Separators were left out above.
    EXPECT_EQ(commands, (std::vector<int>{30161, 30006, 30007, 30009, 30158, 30159, 30160, 30156}));
    // The services, the expansion slots and the serial connection open from their commands.
    const struct
    {
        int id;
        const char* caption;
        const char* screenshot;
    } dialogs[] = {{30180, "Setup Net Services", "net-services.png"},
                   {30087, "Expansion Slots", "expansion-slots.png"},
                   {30127, "Serial TCP/IP Connection", "connection-2.png"}};
    // The second TCP/IP role is put on RS-422 before the loop, because the last row expects the
    // caption of a serial connection.
    ProjectSetup().GetPortSel().GetFieldByRole(DPortSel::kRoleTcpIp2)->SetPort(DPortSel::kPortRS422);
    for (const auto& command : dialogs)
        EXPECT_TRUE(Command(command.id, [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), command.caption);
            Screenshot(dialog, command.screenshot);
        })) << command.id;
}

TEST_F(PeripheralsInProgram, APortMovedABaudRateAnAccountAndAnAddressAreKeptInTheSavedProject)
{
    Profile::WriteString("General", "Terminal", "TARVIK67_410");
    StartApp();
    m_app->OnFileNew();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetProject()->GetTerminal()->GetModelId(), 119u);

    // Setup > Peripherals: the printer dragged to the other built-in port, port 1's baud rate
    // changed through its node.
    std::uint32_t printerPort = 0;
    // Filled inside the nested parameter dialog; it stays empty if that dialog never gets that
    // far, which is checked after the command.
    std::string baudrate;
    EXPECT_TRUE(Command(30161, [&](QDialog& dialog) {
        auto& tree = static_cast<CDiaSetupPeripherals&>(dialog).Tree();
        Screenshot(dialog, "peripherals.png");
        // A failed ASSERT in this callback leaves the callback alone; the test's own checks after
        // the command still run.
        QTreeWidgetItem* printer = tree.FunctionNode(DPortSel::kRolePrinter);
        ASSERT_NE(printer, nullptr);
        // The target is whichever built-in port the printer is not on. With the printer under node
        // 1, the target is node 2 and printerPort becomes kPortRS422.
        QTreeWidgetItem* target =
            printer->parent() == tree.BuiltInPortNode(1) ? tree.BuiltInPortNode(2) : tree.BuiltInPortNode(1);
        printerPort = target == tree.BuiltInPortNode(1) ? DPortSel::kPortRS232 : DPortSel::kPortRS422;
        // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and
        // not to the tree itself.
        const auto centre = [&tree](QTreeWidgetItem* node) { return tree.visualItemRect(node).center(); };
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, centre(printer));
        QTest::mouseMove(tree.viewport(), centre(target));
        ASSERT_TRUE(tree.IsDragging());
        Screenshot(dialog, "peripherals-dragging.png");
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, centre(target));
        // The nodes are looked up afresh instead of reusing printer and target, so the check holds
        // even if the drop rebuilds the items.
        ASSERT_EQ(tree.FunctionNode(DPortSel::kRolePrinter)->parent(),
                  printerPort == DPortSel::kPortRS232 ? tree.BuiltInPortNode(1) : tree.BuiltInPortNode(2));

        tree.setCurrentItem(tree.BuiltInPortNode(1));
        // Queued before the key press: Return opens a modal dialog whose event loop holds up
        // keyClick until it closes, and the timer fires inside that loop.
        QTimer::singleShot(0, [&baudrate] {
            auto* parameters = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(parameters, nullptr);
            auto* combo = Control<QComboBox>(*parameters, PortLineControls::IDC_BAUDRATE);
            ASSERT_NE(combo, nullptr);
            // Picks an entry other than the current one: from entry 3 the search starts at 0, from
            // entry 0 at 1. Blank entries are passed over.
            int other = combo->currentIndex() == 0 ? 1 : 0;
            while (other < combo->count() && combo->itemText(other).isEmpty())
                ++other;
            combo->setCurrentIndex(other);
            baudrate = combo->currentText().toStdString();
            parameters->accept();
        });
        QTest::keyClick(&tree, Qt::Key_Return);
        // Return must act on the tree's node without also closing the peripherals dialog.
        EXPECT_TRUE(dialog.isVisible());
        Screenshot(dialog, "peripherals-after.png");
        // The dialog is left with Escape, yet the checks below expect both changes in the setup:
        // they take effect without an OK.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(ProjectSetup().GetPortSel().GetRolePort(DPortSel::kRolePrinter), printerPort);
    ASSERT_FALSE(baudrate.empty());
    EXPECT_EQ(ProjectSetup().GetRS232Config().m_baudrate.GetText(), baudrate);
    EXPECT_TRUE(document->IsModified());

    // Network > Accounts: one account appended.
    EXPECT_TRUE(Command(30181, [&](QDialog& dialog) {
        Control<QLineEdit>(dialog, DIANetAccounts::IDC_NAME)->setText(QStringLiteral("operator"));
        Control<QLineEdit>(dialog, DIANetAccounts::IDC_PASSWORD)->setText(QStringLiteral("s3cret"));
        // Append comes before OK, so that the typed name and password become an account in the
        // list.
        Control<QPushButton>(dialog, DIANetAccounts::IDC_APPEND)->click();
        Screenshot(dialog, "accounts.png");
        Control<QPushButton>(dialog, IDOK)->click();
    }));
    ASSERT_NE(ProjectSetup().GetNetAccounts().FindAccount("operator"), nullptr);

    // Network > Connection 1: a gateway address.
    EXPECT_TRUE(Command(30126, [&](QDialog& dialog) {
        Screenshot(dialog, "connection-1.png");
        // Connection 1 may open as either of two dialog classes. The Ethernet one is filled
        // through its controls, the serial one through the copy it edits.
        if (auto* ethernet = dynamic_cast<DIASetupTCPIPEthConn*>(&dialog)) {
            auto* combo = Control<QComboBox>(*ethernet, DIASetupTCPIPEthConn::IDC_CONFIGURATION);
            // Takes the first of the two that the list offers: without "Manual", findText gives -1
            // and "RARP" is tried.
            for (const char* configuration : {"Manual", "RARP"})
                if (const int index = combo->findText(QString::fromLatin1(configuration)); index >= 0) {
                    combo->setCurrentIndex(index);
                    break;
                }
            Control<QLineEdit>(*ethernet, DIASetupTCPIPEthConn::IDC_GATEWAY)->setText(QStringLiteral("192.168.0.1"));
            Control<QLineEdit>(*ethernet, DIASetupTCPIPEthConn::IDC_SUBNET)->setText(QStringLiteral("255.255.255.0"));
        } else {
            // This check makes the static_cast below valid.
            ASSERT_NE(dynamic_cast<DIASetupTCPIPSerConn*>(&dialog), nullptr);
            auto& serial = static_cast<DIASetupTCPIPSerConn&>(dialog);
            serial.Copy().m_gateway.SetText("192.168.0.1");
        }
        dialog.accept();
        // Calling accept() is not enough: a dialog that turned the entries down would not have
        // this result.
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }));
    ASSERT_EQ(ProjectSetup().GetNetConnections().FindConnection(1)->m_gateway.GetText(), "192.168.0.1");

    const std::string path = (TestSettingsDir() / "peripherals.tva").string();
    ASSERT_TRUE(document->DoSave(path, true));
    // Closed before reopening, so the values compared below come from the file; document is not
    // used after this.
    document->OnCloseDocument();
    ASSERT_NE(m_app->OpenDocumentFile(path), nullptr);
    // ProjectSetup() is called again here because the reopened project has its own setup.
    EXPECT_EQ(ProjectSetup().GetPortSel().GetRolePort(DPortSel::kRolePrinter), printerPort);
    EXPECT_EQ(ProjectSetup().GetRS232Config().m_baudrate.GetText(), baudrate);
    const DSetupNetAccount* account = ProjectSetup().GetNetAccounts().FindAccount("operator");
    ASSERT_NE(account, nullptr);
    // The password has to come back from the file as the text that was typed.
    EXPECT_EQ(account->m_password.GetText(), "s3cret");
    EXPECT_EQ(ProjectSetup().GetNetConnections().FindConnection(1)->m_gateway.GetText(), "192.168.0.1");
}

} // namespace
