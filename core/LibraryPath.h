#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// Folders of the "LIB" library for one terminal family, such as its colour folder
// LIB/<family>/COLOR. There are two libraries of the same layout: the program's, beside the
// program, which the program only reads (what it ships), and the user's, in the user's data folder,
// where the files the user makes go. Paths are kept below the 260 characters that the library
// folders allow; a length of 0 means the path could not be built.
class LibraryPath
{
public:
    static constexpr std::size_t kMaxPath = 260;

    enum class Library { Program, User };

    // The user's data folder of the program: the program's folder word under $XDG_DATA_HOME, or
    // under ~/.local/share when that is unset or not absolute; empty without either.
    static std::filesystem::path UserDataFolder();

    // Builds the family's colour folder without creating anything; its length, 0 when too long.
    std::size_t GetColorFolder(std::string_view familyName, Library library);
    // The same folder, creating each missing folder on the way (the user's data folder too); its
    // length, 0 when a folder cannot be made (the program folder is missing, or something else
    // stands in a folder's place) or the path grows too long.
    std::size_t CreateColorFolder(std::string_view familyName, Library library);
    // The colour file of that name to read: the user's when it is there, else the program's, which
    // may be missing too; its length, 0 when neither folder can be built (the
    // 260-character limit holds for the folders).
    std::size_t FindColorFile(std::string_view familyName, const std::filesystem::path& fileName);

    const std::filesystem::path& GetPath() const { return m_path; }
    std::size_t GetLength() const { return m_path.native().size(); }

private:
    static std::filesystem::path Root(Library library);
    // Appends name to the path and makes the folder; false, path unchanged, when it cannot.
    bool AppendFolder(std::string_view name);

    std::filesystem::path m_path;
};
