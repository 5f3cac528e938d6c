#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "dialogs/transfer/CDiaComParam.h"
#include "dialogs/transfer/CDiaTransfer.h"
#include "model/DOstPort.h"
#include "project/DMain.h"
#include "tests/support/PtyTerminal.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestFiles.h"
#include "uikit/DialogBuilder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

// The transfer, comm settings, project test and transfer file commands of the running program.
namespace {

namespace fs = std::filesystem;

class TransferCommandsInProgram : public AppTest
{
protected:
    bool IsEnabled(int id)
    {
        QAction* action = Frame().Action(id);
        m_app->OnIdle();
        return action && action->isEnabled();
    }

    // Gives the command; the modal dialog it opens meets answer and is closed. False when none opened.
    bool Command(int id, std::function<void(QDialog&)> answer)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                answer(*dialog);
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        Frame().Action(id)->trigger();
        QCoreApplication::processEvents();
        return opened;
    }
};

// The transfer port COM1 is a pseudo-terminal whose far side reads every frame and never answers;
// time passes only as the transfer waits.
class SilentTerminalTransfer : public TransferCommandsInProgram
{
protected:
    // Transfer/Project on a new project of the model; inDialog gets the dialog once its port is open.
    void TransferToSilentTerminal(std::uint32_t model, const std::function<void(CDiaTransfer&)>& inDialog)
    {
        StartApp();
        AnswerNewProjectWith(model);
        m_app->OnFileNew();
        ASSERT_NE(GetActiveDocument(), nullptr);
        m_terminal.Terminal().Script(std::vector<TerminalAnswer>(1000, TerminalAnswer::Silent));
        Profile::WriteString("Serial ports", "COM1", m_terminal.DevicePath());
        ASSERT_TRUE(IsEnabled(30051));
        EXPECT_TRUE(Command(30051, [&](QDialog& dialog) {
            auto& transfer = dynamic_cast<CDiaTransfer&>(dialog);
            ASSERT_TRUE(QTest::qWaitFor([&] { return transfer.IsLinkOpen(); }, 5000));
            inDialog(transfer);
        }));
    }
    // Clicks the dialog's button as the user does; what runs meanwhile is each wait's pump.
    void Click(CDiaTransfer& dialog, int id, const std::function<void()>& duringWaits)
    {
        ScopedPumpHook pump([&] {
            m_terminal.Service();
            duringWaits();
        });
        QTest::mouseClick(Control<QPushButton>(dialog, id), Qt::LeftButton);
        m_terminal.Service();
    }
    static std::string Status(CDiaTransfer& dialog)
    {
        return Control<QLineEdit>(dialog, CDiaTransfer::IDC_STATUS)->text().toStdString();
    }

    PtyTerminal m_terminal;
    SteppedClock m_clock;
};

TEST_F(TransferCommandsInProgram, CommandsAreReachableAndOpenTheirDialogs)
{
    StartApp();
    // Without a project the transfer has nothing to send; the comm settings are the workstation's.
    EXPECT_TRUE(IsEnabled(30054));
    m_app->OnFileNew();
    ASSERT_NE(GetActiveDocument(), nullptr);
    for (int id : {30051, 30054, 30064, 30285})
        EXPECT_TRUE(IsEnabled(id)) << id;

    // The serial port cannot be opened here: the dialog says so and ends.
    Profile::WriteString("Serial ports", "COM1", "/nonexistent/tty");
    bool transfer = false;
    EXPECT_TRUE(Command(30051, [&](QDialog& dialog) {
        transfer = dynamic_cast<CDiaTransfer*>(&dialog) != nullptr;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Project Transfer");
    }));
    EXPECT_TRUE(transfer);

    bool comParam = false;
    EXPECT_TRUE(Command(30054, [&](QDialog& dialog) { comParam = dynamic_cast<CDiaComParam*>(&dialog) != nullptr; }));
    EXPECT_TRUE(comParam);

    // A new project is valid.
    Frame().Action(30064)->trigger();
    EXPECT_TRUE(WasShown("Project is valid"));
}

// The comm settings left with Cancel change nothing: neither the stored transfer settings (not the
// rate that opening replaced by one the model takes) nor the project, which saves as before.
TEST_F(TransferCommandsInProgram, CancelInTheCommSettingsChangesNothing)
{
    StartApp();
    m_app->OnFileNew();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    const fs::path folder = TestSettingsDir() / "cancelled-settings";
    fs::create_directories(folder);
    ASSERT_TRUE(document->DoSave((folder / "before.tva").string(), false));
    const bool modified = document->IsModified();
    DOstPort& port = GetMain()->GetTransferPort();
    port.m_baudrate.SetValue(300);
    DOstPort stored;
    stored.CopyFrom(port);

    EXPECT_TRUE(Command(30054, [](QDialog& dialog) {
        EXPECT_NE(Control<QComboBox>(dialog, CDiaComParam::IDC_BAUDRATE)->currentText(), QStringLiteral("300"));
        Control<QLineEdit>(dialog, CDiaComParam::IDC_TIMEOUT)->setText(QStringLiteral("2000"));
        dialog.reject();
    }));
    EXPECT_TRUE(port.IsEquivalent(stored));
    EXPECT_EQ(port.m_baudrate.GetValue(), 300u);
    EXPECT_EQ(document->IsModified(), modified);
    ASSERT_TRUE(document->DoSave((folder / "after.tva").string(), false));
    EXPECT_TRUE(ReadFile(folder / "after.tva") == ReadFile(folder / "before.tva"));
    fs::remove_all(folder);
}

// File/Export project transfer file proposes the project's own name with ".dat", in the project's
// folder; a project not saved yet proposes its title.
TEST_F(TransferCommandsInProgram, TheTransferFileIsProposedBesideTheProject)
{
    StartApp();
    m_app->OnFileNew();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    const auto proposed = [this] {
        QString folder;
        QString name;
        EXPECT_TRUE(IsEnabled(30285));
        EXPECT_TRUE(Command(30285, [&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            folder = files->directory().absolutePath();
            name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        }));
        return std::pair(folder.toStdString(), name.toStdString());
    };
    EXPECT_EQ(proposed().second, document->GetTitle());

    const fs::path folder = TestSettingsDir() / "Anlage \xC3\x9C" "bersicht";
    fs::create_directories(folder);
    ASSERT_TRUE(document->DoSave((folder / "Kessel.tva").string(), true));
    EXPECT_EQ(proposed(), std::pair(fs::canonical(folder).string(), std::string("Kessel.dat")));
}

// Stop pressed while the transfer waits for a terminal that does not answer ends the transfer at
// that wait: no step that follows starts afresh, no frame goes out after Stop, and the dialog says
// it was aborted.
TEST_F(SilentTerminalTransfer, StopEndsTheSendAtTheNextWait)
{
    constexpr std::uint32_t kTarvik30_410 = 117;  // switches RUN/TRANSFER itself, as the user chooses
    std::uint32_t stoppedAt = 0, endedAt = 0;
    std::size_t framesAtStop = 0, framesAtEnd = 0;
    std::string status;
    TransferToSilentTerminal(kTarvik30_410, [&](CDiaTransfer& dialog) {
        ASSERT_TRUE(Control<QCheckBox>(dialog, CDiaTransfer::IDC_AUTO_SWITCH)->isChecked());
        const std::uint32_t start = m_clock.Now();
        Click(dialog, CDiaTransfer::IDC_SEND, [&] {
            // Within the first wait for the terminal's answer.
            if (stoppedAt == 0 && m_clock.Now() - start > 1500) {
                framesAtStop = m_terminal.Terminal().Frames().size();
                stoppedAt = m_clock.Now();
                QTest::mouseClick(Control<QPushButton>(dialog, CDiaTransfer::IDC_STOP), Qt::LeftButton);
            }
        });
        endedAt = m_clock.Now();
        framesAtEnd = m_terminal.Terminal().Frames().size();
        status = Status(dialog);
    });
    ASSERT_NE(stoppedAt, 0u);
    EXPECT_GT(framesAtStop, 0u);
    EXPECT_EQ(framesAtEnd, framesAtStop);
    EXPECT_LE(endedAt - stoppedAt, 1000u);
    EXPECT_EQ(status, "Transmission aborted");
}

// A J50-line terminal sends nothing back and cannot be stopped: the dialog offers neither Receive
// nor Verify, and Stop stays disabled while a send runs.
TEST_F(SilentTerminalTransfer, AJ50TerminalIsOfferedNeitherReceiveVerifyNorStop)
{
    constexpr std::uint32_t kTarvik5 = 87;
    bool stopOffered = false;
    bool sent = false;
    TransferToSilentTerminal(kTarvik5, [&](CDiaTransfer& dialog) {
        EXPECT_FALSE(Control<QPushButton>(dialog, CDiaTransfer::IDC_RECEIVE)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, CDiaTransfer::IDC_VERIFY)->isEnabled());
        EXPECT_TRUE(Control<QPushButton>(dialog, CDiaTransfer::IDC_SEND)->isEnabled());
        // Straight to the send, without the RUN/TRANSFER switching steps.
        if (auto* autoSwitch = Control<QCheckBox>(dialog, CDiaTransfer::IDC_AUTO_SWITCH); autoSwitch->isChecked())
            QTest::mouseClick(autoSwitch, Qt::LeftButton);
        Click(dialog, CDiaTransfer::IDC_SEND, [&] {
            sent = sent || dialog.IsBusy();
            stopOffered = stopOffered || Control<QPushButton>(dialog, CDiaTransfer::IDC_STOP)->isEnabled();
        });
    });
    EXPECT_TRUE(sent);
    EXPECT_FALSE(stopOffered);
}

} // namespace
