#include "app/COstWinApp.h"
#include "app/QtUserInteraction.h"
#include "platform/PumpHook.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(HMI_APP_TITLE));

    QtUserInteraction userInteraction;
    SetUserInteraction(&userInteraction);
    SetPumpHook([] { QCoreApplication::processEvents(); });

    int result = 0;
    {
        COstWinApp app;
        if (app.InitInstance(QApplication::arguments()))
            result = QApplication::exec();
        app.ExitInstance();
    }
    SetPumpHook({});
    SetUserInteraction(nullptr);
    return result;
}
