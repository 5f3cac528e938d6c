#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// Folders below the program's "LIB" folder for one terminal family, such as its colour folder
// LIB/<family>/COLOR. Paths are kept below the 260 characters that the library folders allow; a
// length of 0 means the path could not be built.
class LibraryPath
{
public:
    static constexpr std::size_t kMaxPath = 260;

    // Builds the family's colour folder without creating anything; its length, 0 when too long.
    std::size_t GetColorFolder(std::string_view familyName);
    // The same folder, creating each missing folder on the way; its length, 0 when a folder cannot
    // be made (its parent is missing, or something else stands in its place) or the path grows too long.
    std::size_t CreateColorFolder(std::string_view familyName);

    const std::filesystem::path& GetPath() const { return m_path; }
    std::size_t GetLength() const { return m_path.native().size(); }

private:
    // Appends name to the path and makes the folder; false, path unchanged, when it cannot.
    bool AppendFolder(std::string_view name);

    std::filesystem::path m_path;
};
