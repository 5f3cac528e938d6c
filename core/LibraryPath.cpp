#include "core/LibraryPath.h"

#include "platform/PrivateProfile.h"

#include <system_error>

namespace {

constexpr std::string_view kLibraryFolder = "LIB";
constexpr std::string_view kColorFolder = "COLOR";

} // namespace

std::size_t LibraryPath::GetColorFolder(std::string_view familyName)
{
    m_path = GetProgramFolder() / kLibraryFolder / familyName / kColorFolder;
    if (GetLength() >= kMaxPath)
        m_path.clear();
    return GetLength();
}

std::size_t LibraryPath::CreateColorFolder(std::string_view familyName)
{
    m_path = GetProgramFolder();
    for (std::string_view name : {kLibraryFolder, familyName, kColorFolder})
        if (!AppendFolder(name)) {
            m_path.clear();
            break;
        }
    return GetLength();
}

bool LibraryPath::AppendFolder(std::string_view name)
{
    std::filesystem::path longer = m_path / name;
    if (longer.native().size() >= kMaxPath)
        return false;
    std::error_code error;
    if (!std::filesystem::create_directory(longer, error) && !std::filesystem::is_directory(longer, error))
        return false;
    m_path = std::move(longer);
    return true;
}
