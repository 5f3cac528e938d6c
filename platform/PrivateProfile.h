#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reads initialisation-format files ("[Section]" lines and "key=value" lines) as the program's own
// data files use them (colour schemes). Section and key names are compared without regard to case.

// A "key=value" line of a section.
struct PrivateProfileEntry
{
    std::size_t line;   // counted from 1
    std::string key;    // without the blanks around it
    std::string value;  // without the blanks around it
    std::string text;   // the line as it stands, without its line end
};
// The entry lines of every part of the file headed by section, in file order; none when the file
// or the section is missing. The first entry of a key is the one that counts.
std::vector<PrivateProfileEntry> ReadPrivateProfileSection(const std::filesystem::path& file,
                                                           std::string_view section);

// The folder the program runs from, or the one SetProgramFolder put in its place.
std::filesystem::path GetProgramFolder();
// Puts folder in place of the program's folder (an empty path gives the program's own back) and
// hands back the one it replaces, so that whoever sets it can restore it.
std::filesystem::path SetProgramFolder(std::filesystem::path folder);
