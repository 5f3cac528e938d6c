#pragma once

#include "tests/support/ScopedTempFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// A scratch folder of one input, for the readers that take a path: empty for the input and removed
// with everything in it when the input is done, so that neither the fuzzer nor a replay leaves files
// behind.
class FuzzFolder
{
public:
    const std::filesystem::path& Path() const { return m_folder.Path(); }
    // Writes the bytes to a file of that name in the folder; its path.
    std::string File(const std::string& name, const std::uint8_t* data, std::size_t size) const
    {
        const std::filesystem::path path = Path() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return path.string();
    }

private:
    const ScopedTempFolder m_folder{"hmi-fuzz"};
};
