#include "app/QtUserInteraction.h"
#include "platform/PumpHook.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(HMI_APP_TITLE));

    QtUserInteraction userInteraction;
    SetUserInteraction(&userInteraction);
    SetPumpHook([] { QCoreApplication::processEvents(); });

    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral(HMI_APP_TITLE));
    mainWindow.resize(1024, 768);
    mainWindow.show();

    int result = QApplication::exec();
    SetPumpHook({});
    SetUserInteraction(nullptr);
    return result;
}
