#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "dialogs/transfer/CDiaComParam.h"
#include "dialogs/transfer/CDiaTransfer.h"
#include "uikit/DialogBuilder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// The transfer, comm settings, project test and transfer file commands of the running program.
namespace {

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

} // namespace
