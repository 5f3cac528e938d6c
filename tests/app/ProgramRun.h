#pragma once

#include <QStringList>

#include <string>

// How a run of the program itself ended: its status, what it wrote on standard error and the most
// memory it held.
struct ProgramRun
{
    bool ended = false;  // on its own, within the time allowed
    int status = -1;
    std::string errors;
    long peakKilobytes = 0;  // its peak resident set
};

// Runs the program with these arguments after its name, with the test's settings folder, without a
// display and without a print server, so the machine's printers stay out of it. File permissions
// hold for it even where the tests run as root: it runs without the capabilities that pass them by.
ProgramRun RunProgram(const QStringList& arguments);
