#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>

// A bare Qt widgets program: one window shown, ended at its first idle moment. The start-up
// benchmark times the program's start against it.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &application,
                     [] { QCoreApplication::quit(); }, Qt::SingleShotConnection);
    return QApplication::exec();
}
