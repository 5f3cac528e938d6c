#include "core/AtomicFile.h"

#include "platform/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

FileError::Cause CauseOf(int error)
{
    switch (error) {
    case ENOENT: case ENOTDIR: return FileError::Cause::NotFound;
    case EACCES: case EPERM: case EROFS: return FileError::Cause::AccessDenied;
    case ENAMETOOLONG: case EISDIR: case EINVAL: return FileError::Cause::BadPath;
    case ENOSPC: case EDQUOT: return FileError::Cause::DiskFull;
    case EBUSY: case ETXTBSY: return FileError::Cause::Locked;
    default: return FileError::Cause::Generic;
    }
}

[[noreturn]] void ThrowSystemError(const std::string& path, int error)
{
    throw FileError(path, CauseOf(error), std::strerror(error));
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : m_path(std::move(path))
{
    std::filesystem::path target(m_path);
    if (target.filename().empty())
        throw FileError(m_path, FileError::Cause::BadPath);
    // A hidden name beside the target, so the rename stays inside one file system.
    std::string name = target.filename().string();
    name.insert(0, 1, '.');
    name.append(".XXXXXX");
    std::string pattern = (target.parent_path() / name).string();
    m_descriptor = ::mkstemp(pattern.data());
    if (m_descriptor < 0)
        ThrowSystemError(m_path, errno);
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
            ThrowSystemError(m_path, error);
        }
        data.remove_prefix(std::size_t(written));
    }
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old {};
    mode_t mode = ::stat(m_path.c_str(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0666 & ~[] {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }());
    ::fchmod(m_descriptor, mode);
    if (::fsync(m_descriptor) != 0 || ::close(std::exchange(m_descriptor, -1)) != 0) {
        int error = errno;
        Discard();
        ThrowSystemError(m_path, error);
    }
    if (::rename(m_temporaryPath.c_str(), m_path.c_str()) != 0) {
        int error = errno;
        Discard();
        ThrowSystemError(m_path, error);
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

std::string ReadWholeFile(const std::string& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        ThrowSystemError(path, errno);
    std::string content;
    char chunk[65536];
    for (;;) {
        ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            int error = errno;
            ::close(descriptor);
            ThrowSystemError(path, error);
        }
        if (count == 0)
            break;
        content.append(chunk, std::size_t(count));
    }
    ::close(descriptor);
    return content;
}

void WriteFileAtomically(const std::string& path, std::string_view data)
{
    AtomicFileWriter writer(path);
    writer.Commit(data);
}
