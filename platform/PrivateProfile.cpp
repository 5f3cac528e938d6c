#include "platform/PrivateProfile.h"

#include "platform/FilePathText.h"
#include "platform/TextConversion.h"

#include <QCoreApplication>

#include <cctype>
#include <fstream>
#include <string>
#include <utility>

namespace {

std::string_view Trim(std::string_view text)
{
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

std::vector<PrivateProfileEntry> ReadPrivateProfileSection(const std::filesystem::path& file,
                                                           std::string_view section)
{
    std::vector<PrivateProfileEntry> entries;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return entries;
    bool inSection = false;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string_view text = Trim(line);
        if (!text.empty() && text.front() == '[') {
            const std::size_t end = text.find(']');
            inSection = end != std::string_view::npos && AnsiEqualsNoCase(Trim(text.substr(1, end - 1)), section);
            continue;
        }
        const std::size_t equals = text.find('=');
        if (inSection && equals != std::string_view::npos)
            entries.push_back({number, std::string(Trim(text.substr(0, equals))),
                               std::string(Trim(text.substr(equals + 1))), line});
    }
    return entries;
}

std::filesystem::path GetProgramFolder()
{
    if (!ReplacedProgramFolder().empty())
        return ReplacedProgramFolder();
    if (QCoreApplication::instance())
        return std::filesystem::path(FilePathFromQt(QCoreApplication::applicationDirPath()));
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path SetProgramFolder(std::filesystem::path folder)
{
    std::swap(folder, ReplacedProgramFolder());
    return folder;
}
