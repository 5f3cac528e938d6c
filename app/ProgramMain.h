#pragma once

#include <functional>

class UserInteraction;

// The program's whole run, as main() runs it: the application, the user interaction the program
// answers with, the start-up, the event loop and the exit. Its exit status: the status of a start
// that ended at once (no drivers, a usage error, a command-line print), else that of a resave.
// atFirstIdle, when given, runs the first time the event loop has nothing left to do; the start-up
// benchmark ends the program there. answers, when given, answers the program's messages and
// questions in place of its boxes and dialogs (the program tests' interactive starts).
int RunProgramMain(int argc, char* argv[], const std::function<void()>& atFirstIdle = {},
                   UserInteraction* answers = nullptr);
