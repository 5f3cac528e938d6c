#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
// display and without a print server, so the machine's printers stay out of it; in workingFolder
// when one is given, else in the test's own. File permissions hold for it even where the tests run
// as root: it runs without the capabilities that pass them by.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder = {});

// One run of the program: its arguments (the system's bytes), the folder it runs in (empty: the test's own), how long
// after the others it starts, and the program's file (empty: the one the build made).
struct ProgramInvocation
{
    std::vector<std::string> arguments;
    std::filesystem::path workingFolder;
    int startDelayMs = 0;
    std::filesystem::path program = {};
    std::filesystem::path settingsFolder{};  // empty: the test's own
    rlim_t fileSizeLimit = RLIM_INFINITY;   // the most a file it writes may hold (a "ulimit -f")
};
// The runs, all started at once and each let run to its end, as RunProgram runs one.
std::vector<ProgramRun> RunProgramsAtOnce(const std::vector<ProgramInvocation>& invocations);

// The lines of a run's standard error.
std::vector<std::string> Lines(const std::string& text);
// The lines of a run's standard error about one file.
std::vector<std::string> LinesAbout(const std::string& errors, const std::filesystem::path& path);
// The text with each "{}" replaced by folder.
std::string InFolder(std::string text, const std::filesystem::path& folder);
// What the program says after a usage error.
std::string Usage();

// What the interactive start (HMI_INTERACTIVE_START) wrote on standard error: the lines of what it
// told, and the libraries it held at its first idle moment.
struct InteractiveStartLines
{
    std::vector<std::string> told;
    std::vector<std::string> held;
};
InteractiveStartLines SplitInteractiveStartLines(const std::string& errors);

// A file of a folder, with its contents, the file it is (a write makes a new one), its owner and its
// number of names.
struct FolderFile
{
    std::string content;
    ino_t identity = 0;
    uid_t owner = 0;
    nlink_t links = 0;
    bool operator==(const FolderFile&) const = default;
};
// Every entry of a folder by name; links and folders are not followed.
std::map<std::string, FolderFile> FolderFiles(const std::filesystem::path& folder);
