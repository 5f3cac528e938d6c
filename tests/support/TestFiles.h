#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The whole contents of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

#ifdef HMI_TEST_DATA_DIR
// The contents of a file of the tests' data folder.
inline std::string ReadData(const std::string& name)
{
    return ReadFile(std::filesystem::path(HMI_TEST_DATA_DIR) / name);
}
#endif
