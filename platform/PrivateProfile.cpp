/*
 * Parses one section out of text already in memory, and finds the folder the program runs from.
 * The parser makes a single pass, with inSection carrying over from each heading to the lines
 * below it. The program's folder can be replaced for the whole process through one static path.
 */
#include "platform/PrivateProfile.h"

#include "platform/FilePathText.h"
#include "platform/TextConversion.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace {

std::string_view Trim(std::string_view text)
{
    // isspace needs a value of unsigned char; a letter above 127 could be negative as a plain
    // char.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::filesystem::path& ReplacedProgramFolder()
{
    static std::filesystem::path folder;
    return folder;
}

} // namespace

PrivateProfileSection ParsePrivateProfileSection(std::string_view text, std::string_view section)
{
    PrivateProfileSection result;
    bool inSection = false;
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // A last line without a line end has end == text.size(), so end + 1 must be capped: "a=1"
        // removes 3, not 4.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const std::size_t close = trimmed.find(']');
            // A heading without its "]" matches nothing and so ends the section before it.
            inSection =
                close != std::string_view::npos && AnsiEqualsNoCase(Trim(trimmed.substr(1, close - 1)), section);
            result.found = result.found || inSection;
            continue;
        }
        if (!inSection || trimmed.empty() || trimmed.front() == ';')
            continue;
        // The first "=" divides the line: "a = b=c" gives key "a" and value "b=c".
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos)
            result.otherLines.push_back({number, {}, {}, std::string(line)});
        else
            result.entries.push_back({number, std::string(Trim(trimmed.substr(0, equals))),
                                      std::string(Trim(trimmed.substr(equals + 1))), std::string(line)});
    }
    return result;
}

std::filesystem::path GetProgramFolder()
{
    if (!ReplacedProgramFolder().empty())
        return ReplacedProgramFolder();
    // Qt knows the program's folder only once the application object exists; before that the /proc
    // link answers.
    if (QCoreApplication::instance())
        return std::filesystem::path(FilePathFromQt(QCoreApplication::applicationDirPath()));
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path SetProgramFolder(std::filesystem::path folder)
{
    // After the swap the parameter holds the replaced folder.
    std::swap(folder, ReplacedProgramFolder());
    return folder;
}
