#pragma once

#include <QApplication>

#include <exception>
#include <string_view>

// The program's application object. An exception that escapes an event handler is a fault, but it
// does not end the program: it is reported as an internal error naming what the user did, and the
// program goes on with its projects open, so that the work in them can be saved.
class ProgramApplication final : public QApplication
{
public:
    ProgramApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Reports the failure as the internal error of the command or action named; a Cancel that reached
// this far only ends what was cancelled.
void ReportInternalError(std::u16string_view action, std::exception_ptr failure);
