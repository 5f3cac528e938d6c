#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

// A bare Qt widgets program that shows what any start shows: a main window with a menu bar and one
// line of text, so that it pays the first font load as the program does; it ends at its first idle
// moment. The start-up benchmark times the program's start against it.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.setCentralWidget(new QLabel(QStringLiteral("Ready"), &window));
    window.show();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &application,
                     [] { QCoreApplication::quit(); }, Qt::SingleShotConnection);
    return QApplication::exec();
}
