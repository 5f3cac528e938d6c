#pragma once

#include <string>

// A file the build puts beside the program (a helper program, a module): beside the running
// program when the running program is the program itself; else builtPath, the one the build made,
// for the build's other programs (the tests', the benchmarks'), which run from folders of their own.
// Never a file of the current folder or of a folder the environment names.
std::string FileBesideProgram(const std::string& builtPath);
