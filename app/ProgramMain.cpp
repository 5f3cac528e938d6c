#include "app/ProgramMain.h"

#include "app/COstWinApp.h"
#include "app/ProgramApplication.h"
#include "app/QtUserInteraction.h"
#include "platform/PumpHook.h"

#include <QAbstractEventDispatcher>

#include <csignal>
#include <string>
#include <vector>

int RunProgramMain(int argc, char* argv[], const std::function<void()>& atFirstIdle, UserInteraction* answers)
{
    // A file-size limit then fails the write that passes it (EFBIG), which the writer reports,
    // instead of ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    ProgramApplication application(argc, argv);
    // What the application left of the command line, the system's bytes: a file named in bytes
    // that are no UTF-8 stays whole.
    const std::vector<std::string> arguments(argv, argv + argc);
    QApplication::setApplicationName(QStringLiteral(HMI_APP_TITLE));

    QtUserInteraction userInteraction;
    SetUserInteraction(answers ? answers : &userInteraction);
    SetPumpHook([] { QCoreApplication::processEvents(); });

    // A start-up that fails (no drivers) ends the program with an error; a command-line print ends
    // it with the print's status.
    int result = 1;
    {
        COstWinApp app;
        if (app.InitInstance(arguments)) {
            if (atFirstIdle)
                QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                 &application, atFirstIdle, Qt::SingleShotConnection);
            result = QApplication::exec();
            if (result == 0)
                result = app.ResaveStatus();
        } else {
            result = app.StartStatus();
        }
        app.ExitInstance();
    }
    SetPumpHook({});
    SetUserInteraction(nullptr);
    return result;
}
