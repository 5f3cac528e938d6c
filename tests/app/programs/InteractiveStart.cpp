// The program's interactive start, for the tests that run the program in a process of its own: what
// the program would show in a box is a line on standard error instead and each question takes its
// default answer, as in a command-line run. At its first idle moment it opens the links module when
// its first argument is "--open-link" (a line tells why it could not), writes "holds <file>" for
// each library mapped into it, and ends. What Qt itself says (the offscreen platform's warnings)
// is not the program's and goes nowhere.
#include "app/BatchUserInteraction.h"
#include "app/ProgramMain.h"
#include "platform/TextConversion.h"
#include "transfer/LinkModule.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace {

constexpr const char* kOpenLink = "--open-link";

void TellHeldLibraries()
{
    std::set<std::string> libraries;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (const std::size_t path = line.find('/'); path != std::string::npos && line.find(".so", path) != std::string::npos)
            libraries.insert(line.substr(path));
    for (const std::string& library : libraries)
        std::cerr << "holds " << library << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    const bool openLink = argc > 1 && std::strcmp(argv[1], kOpenLink) == 0;
    if (openLink) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    BatchUserInteraction answers(std::cerr);
    return RunProgramMain(
        argc, argv,
        [openLink] {
            if (openLink && !GetLinkDevices())
                std::cerr << Utf16ToUtf8(LinkModuleFailure()) << '\n';
            TellHeldLibraries();
            QCoreApplication::quit();
        },
        &answers);
}
