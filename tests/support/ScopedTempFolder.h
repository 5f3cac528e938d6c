#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// An empty folder of its own in the temporary directory, named prefix-XXXXXX, removed with
// everything in it when it goes: a test or a fuzz input leaves nothing behind.
class ScopedTempFolder
{
public:
    explicit ScopedTempFolder(const std::string& prefix) : m_path(MakeFolder(prefix)) {}
    ~ScopedTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    static std::filesystem::path MakeFolder(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::filesystem::filesystem_error("no temporary folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        return pattern;
    }

    std::filesystem::path m_path;
};
