#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A scratch folder of one input, for the readers that take a path: made empty for the input and
// removed with everything in it when the input is done, so that neither the fuzzer nor a replay
// leaves files behind.
class FuzzFolder
{
public:
    FuzzFolder()
        : m_path(std::filesystem::temp_directory_path() / ("hmi-fuzz-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes the bytes to a file of that name in the folder; its path.
    std::string File(const std::string& name, const std::uint8_t* data, std::size_t size) const
    {
        const std::filesystem::path path = m_path / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return path.string();
    }

private:
    std::filesystem::path m_path;
};
