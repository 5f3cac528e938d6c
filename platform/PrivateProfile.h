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
// The lines of every part of a file's text headed by one section, in file order.
struct PrivateProfileSection
{
    bool found = false;                          // a line heads the section
    std::vector<PrivateProfileEntry> entries;    // its "key=value" lines; the first of a key counts
    std::vector<PrivateProfileEntry> otherLines; // its lines that are neither blank, a comment (';') nor an entry
};
PrivateProfileSection ParsePrivateProfileSection(std::string_view text, std::string_view section);

// The folder the program runs from, or the one SetProgramFolder put in its place.
std::filesystem::path GetProgramFolder();
// Puts folder in place of the program's folder (an empty path gives the program's own back) and
// hands back the one it replaces, so that whoever sets it can restore it.
std::filesystem::path SetProgramFolder(std::filesystem::path folder);
