#include "app/ProgramMain.h"

#include <QCoreApplication>

// The program's interactive start, ended at its first idle moment: what the start-up benchmark
// times against a bare Qt widgets program.
int main(int argc, char* argv[])
{
    return RunProgramMain(argc, argv, [] { QCoreApplication::quit(); });
}
