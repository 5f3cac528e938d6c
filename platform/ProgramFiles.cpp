/*
 * Takes the running program's path from /proc/self/exe; only when its file name matches does
 * "/build/x/helper" become "helper" in that program's folder.
 */
#include "platform/ProgramFiles.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string FileBesideProgram(const std::string& builtPath)
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && self.filename() == HMI_PROGRAM_FILE_NAME)
        return (self.parent_path() / fs::path(builtPath).filename()).string();
    return builtPath;
}
