/*
 * Builds the path of a family's color folder under the user's data folder or the program's, and
 * picks the color file from them. The result stays in m_path, and a cleared path means failure.
 * CreateColorFolder makes missing folders; the other methods only look.
 */
#include "core/LibraryPath.h"

#include "platform/PrivateProfile.h"
#include "platform/Profile.h"

#include <cstdlib>
#include <system_error>

namespace {

constexpr std::string_view kLibraryFolder = "LIB";
constexpr std::string_view kColorFolder = "COLOR";

} // namespace

std::filesystem::path LibraryPath::UserDataFolder()
{
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is ignored and HOME is tried instead; with neither, the result
    // stays empty.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && std::filesystem::path(data).is_absolute())
        base = data;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    return base.empty() ? base : base / Profile::kUserFolderWord;
}

std::filesystem::path LibraryPath::Root(Library library)
{
    return library == Library::User ? UserDataFolder() : GetProgramFolder();
}

std::size_t LibraryPath::GetColorFolder(std::string_view familyName, Library library)
{
    m_path = Root(library);
    // An empty root must stay empty, or the joined names would form a path relative to the working
    // directory.
    if (!m_path.empty())
        m_path = m_path / kLibraryFolder / familyName / kColorFolder;
    if (GetLength() >= kMaxPath)
        m_path.clear();
    return GetLength();
}

std::size_t LibraryPath::CreateColorFolder(std::string_view familyName, Library library)
{
    m_path = Root(library);
    // create_directories also returns false for a folder already there, so is_directory has to
    // tell that case from a failure.
    std::error_code error;
    // The user's data folder is made when missing; the program's folder must be there.
    if (m_path.empty() || m_path.native().size() >= kMaxPath ||
        (library == Library::User && !std::filesystem::create_directories(m_path, error) &&
         !std::filesystem::is_directory(m_path, error))) {
        m_path.clear();
        return 0;
    }
    // A failure clears the path, but folders made so far remain on disk.
    for (std::string_view name : {kLibraryFolder, familyName, kColorFolder})
        if (!AppendFolder(name)) {
            m_path.clear();
            break;
        }
    return GetLength();
}

std::size_t LibraryPath::FindColorFile(std::string_view familyName, const std::filesystem::path& fileName)
{
    std::error_code error;
    // The order matters: GetColorFolder sets m_path before exists reads it, and the second call
    // replaces it only when the user's folder lacks the file. The program's path is given without
    // checking that the file exists.
    const bool own = GetColorFolder(familyName, Library::User) != 0 && std::filesystem::exists(m_path / fileName, error);
    if (own || GetColorFolder(familyName, Library::Program) != 0)
        m_path /= fileName;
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
