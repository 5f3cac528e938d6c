#include "app/COstWinApp.h"
#include "app/QtUserInteraction.h"
#include "platform/PumpHook.h"
#include "render/painters/DrawingEnvironment.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(HMI_APP_TITLE));

    QtUserInteraction userInteraction;
    SetUserInteraction(&userInteraction);
    SetPumpHook([] { QCoreApplication::processEvents(); });
    // What the terminal models and the model ask of the drawing layers, for the program's life.
    const DrawingEnvironment drawing;

    // A start-up that fails (no drivers, a print request) ends the program with an error.
    int result = 1;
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
