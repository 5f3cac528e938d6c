#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/stat.h>

// The whole contents of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Which file a path names: a file written anew (renamed over the old one) gets another.
inline ino_t FileIdentity(const std::filesystem::path& path)
{
    struct stat status = {};
    ::stat(path.c_str(), &status);
    return status.st_ino;
}

// The first line that differs between two texts, both forms with its number; empty when the
// texts are equal.
inline std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream left(a);
    std::istringstream right(b);
    std::string leftLine;
    std::string rightLine;
    for (int number = 1;; ++number) {
        const bool moreLeft = bool(std::getline(left, leftLine));
        const bool moreRight = bool(std::getline(right, rightLine));
        if (!moreLeft && !moreRight)
            return {};
        if (moreLeft != moreRight || leftLine != rightLine)
            return std::to_string(number) + ": " + (moreLeft ? leftLine : "(end)") + " | "
                   + (moreRight ? rightLine : "(end)");
    }
}

#ifdef HMI_TEST_DATA_DIR
// The contents of a file of the tests' data folder.
inline std::string ReadData(const std::string& name)
{
    return ReadFile(std::filesystem::path(HMI_TEST_DATA_DIR) / name);
}
#endif
