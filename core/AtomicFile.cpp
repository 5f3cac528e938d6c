#include "core/AtomicFile.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kMaxLinkHops = 40;  // as the system's own limit on links in one lookup
constexpr std::string_view kTemporaryFill = "XXXXXX";

// The path with its symbolic links followed; a dangling link gives the path it names.
std::filesystem::path FollowLinks(const std::string& path)
{
    std::filesystem::path current(path);
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(current, error))
            return current;
        std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error)
            ThrowSystemFileError(path, error.value());
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    ThrowSystemFileError(path, ELOOP);
}

// Refuses, without reading, anything but a regular file of at most kMaxReadFileSize bytes.
void CheckReadable(const std::string& path, const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        throw FileError(path, FileError::Cause::BadPath, "a folder, not a file");
    if (!S_ISREG(status.st_mode))
        throw FileError(path, FileError::Cause::BadPath, "not a regular file");
    if (std::uint64_t(status.st_size) > kMaxReadFileSize)
        throw FileError(path, FileError::Cause::Generic,
                        "larger than any project can be: " + std::to_string(status.st_size) + " bytes");
}

// Opens a file for reading as CheckReadable allows; a FIFO is refused without waiting for a writer.
int OpenRegularFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        ThrowSystemFileError(path, errno);
    struct stat status {};
    try {
        if (::fstat(descriptor, &status) != 0)
            ThrowSystemFileError(path, errno);
        CheckReadable(path, status);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    return descriptor;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : m_path(std::move(path))
{
    const std::filesystem::path target = FollowLinks(m_path);
    if (target.filename().empty())
        throw FileError(m_path, FileError::Cause::BadPath);
    // The rename would replace a read-only file as the folder allows; its own permissions refuse it.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 &&
        ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        throw FileError(m_path, FileError::Cause::AccessDenied, "the file is read-only");
    m_target = target.string();
    // A hidden name beside the target, so the rename stays inside one file system.
    std::string name = target.filename().string();
    name.insert(0, 1, '.');
    name.append(".").append(kTemporaryFill);
    std::string pattern = (target.parent_path() / name).string();
    m_descriptor = ::mkstemp(pattern.data());
    if (m_descriptor < 0)
        ThrowSystemFileError(m_path, errno);
    m_temporaryPath = pattern;
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

void AtomicFileWriter::Commit(std::string_view data)
{
    if (m_descriptor < 0)
        throw FileError(m_path, FileError::Cause::Generic, "already closed");
    while (!data.empty()) {
        ssize_t written = ::write(m_descriptor, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            int error = errno;
            Discard();
            ThrowSystemFileError(m_path, error);
        }
        data.remove_prefix(std::size_t(written));
    }
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old {};
    mode_t mode = ::stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0666 & ~[] {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }());
    ::fchmod(m_descriptor, mode);
    if (::fsync(m_descriptor) != 0 || ::close(std::exchange(m_descriptor, -1)) != 0) {
        int error = errno;
        Discard();
        ThrowSystemFileError(m_path, error);
    }
    if (::rename(m_temporaryPath.c_str(), m_target.c_str()) != 0) {
        int error = errno;
        Discard();
        ThrowSystemFileError(m_path, error);
    }
    m_temporaryPath.clear();
}

void AtomicFileWriter::Discard()
{
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
    if (!m_temporaryPath.empty())
        ::unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
}

bool IsTemporaryNameFill(std::string_view text)
{
    return text.size() == kTemporaryFill.size() && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

std::string TargetOfTemporaryFile(std::string_view fileName)
{
    // "." + a name of at least one character + "." + the fill
    if (fileName.size() < kTemporaryFill.size() + 3 || fileName.front() != '.')
        return {};
    const std::size_t fillStart = fileName.size() - kTemporaryFill.size();
    if (fileName[fillStart - 1] != '.' || !IsTemporaryNameFill(fileName.substr(fillStart)))
        return {};
    return std::string(fileName.substr(1, fillStart - 2));
}

std::string ReadWholeFile(const std::string& path)
{
    const int descriptor = OpenRegularFile(path);
    std::string content;
    char chunk[65536];
    for (;;) {
        ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            int error = errno;
            ::close(descriptor);
            ThrowSystemFileError(path, error);
        }
        if (count == 0)
            break;
        content.append(chunk, std::size_t(count));
        if (content.size() > kMaxReadFileSize) {
            // The file grew while it was read.
            ::close(descriptor);
            throw FileError(path, FileError::Cause::Generic, "larger than any project can be");
        }
    }
    ::close(descriptor);
    return content;
}

void CheckFileForReading(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        CheckReadable(path, status);
}

void WriteFileAtomically(const std::string& path, std::string_view data)
{
    AtomicFileWriter writer(path);
    writer.Commit(data);
}
