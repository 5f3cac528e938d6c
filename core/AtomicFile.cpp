#include "core/AtomicFile.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kMaxLinkHops = 40;  // as the system's own limit on links in one lookup
constexpr std::string_view kRandomPart = "XXXXXX";
constexpr char kFillMark = '~';
constexpr std::size_t kFillSize = kRandomPart.size() + 2;
// A new temporary file that a resave took for an abandoned one in the moment before it was locked
// is made again under another name.
constexpr int kCreateAttempts = 3;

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

// What a path that is no regular file names, in words.
std::string KindOfNonRegular(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a regular file";
    if (S_ISSOCK(mode))
        return "a socket, not a regular file";
    return "not a regular file";
}

// Refuses, without reading, anything but a regular file of at most kMaxReadFileSize bytes.
void CheckReadable(const std::string& path, const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        throw FileError(path, FileError::Cause::BadPath, "a folder, not a file");
    if (!S_ISREG(status.st_mode))
        throw FileError(path, FileError::Cause::BadPath, KindOfNonRegular(status.st_mode));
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

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Creates a file from pattern (its random part followed by suffixSize characters) and locks it; -1
// with errno set when it cannot be made. The lock is taken on the file that still has the name.
int CreateLockedFile(std::string& pattern, int suffixSize)
{
    const std::string unfilled = pattern;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        pattern = unfilled;
        const int descriptor = ::mkostemps(pattern.data(), suffixSize, O_CLOEXEC);
        if (descriptor < 0)
            return -1;
        if (::flock(descriptor, LOCK_EX) != 0) {
            const int error = errno;
            ::unlink(pattern.c_str());
            ::close(descriptor);
            errno = error;
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(descriptor, &opened) == 0 && ::lstat(pattern.c_str(), &named) == 0 && SameFile(opened, named))
            return descriptor;
        ::close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : AtomicFileWriter(std::move(path), {})
{
}

AtomicFileWriter::AtomicFileWriter(std::string path, TemporaryName temporaryName) : m_path(std::move(path))
{
    const std::filesystem::path target = FollowLinks(m_path);
    if (target.filename().empty())
        throw FileError(m_path, FileError::Cause::BadPath);
    // The rename would replace a read-only file as the folder allows; its own permissions refuse it.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            throw FileError(m_path, FileError::Cause::BadPath, "a folder, not a file");
        if ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            throw FileError(m_path, FileError::Cause::AccessDenied, "the file is read-only");
    }
    m_target = target.string();
    // A hidden name beside the target, so the rename stays inside one file system.
    std::string name(temporaryName.prefix);
    if (name.empty())
        name.append(1, '.').append(target.filename().string()).append(1, '.');
    name.append(1, kFillMark).append(kRandomPart).append(1, kFillMark).append(temporaryName.suffix);
    std::string pattern = (target.parent_path() / name).string();
    m_descriptor = CreateLockedFile(pattern, int(temporaryName.suffix.size()) + 1);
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
    CommitWritten();
}

void AtomicFileWriter::CommitWritten()
{
    if (m_descriptor < 0)
        throw FileError(m_path, FileError::Cause::Generic, "already closed");
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old {};
    mode_t mode = ::stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0666 & ~[] {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }());
    ::fchmod(m_descriptor, mode);
    // Renamed while still locked: a resave never takes the file for an abandoned one.
    if (::fsync(m_descriptor) != 0 || ::rename(m_temporaryPath.c_str(), m_target.c_str()) != 0) {
        int error = errno;
        Discard();
        ThrowSystemFileError(m_path, error);
    }
    m_temporaryPath.clear();
    if (::close(std::exchange(m_descriptor, -1)) != 0)
        ThrowSystemFileError(m_path, errno);
}

void AtomicFileWriter::Discard()
{
    // Removed before the lock goes with the descriptor.
    if (!m_temporaryPath.empty())
        ::unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
}

bool IsTemporaryNameFill(std::string_view text)
{
    return text.size() == kFillSize && text.front() == kFillMark && text.back() == kFillMark &&
           std::all_of(text.begin() + 1, text.end() - 1, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

std::string TargetOfTemporaryFile(std::string_view fileName)
{
    // "." + a name of at least one character + "." + the fill
    if (fileName.size() < kFillSize + 3 || fileName.front() != '.')
        return {};
    const std::size_t fillStart = fileName.size() - kFillSize;
    if (fileName[fillStart - 1] != '.' || !IsTemporaryNameFill(fileName.substr(fillStart)))
        return {};
    return std::string(fileName.substr(1, fillStart - 2));
}

TemporaryRemoval RemoveAbandonedTemporary(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ENOENT)
            return TemporaryRemoval::Gone;
        // A link is never a writer's temporary file.
        if (errno == ELOOP)
            return TemporaryRemoval::InUse;
        ThrowSystemFileError(path, errno);
    }
    struct DescriptorCloser
    {
        int descriptor;
        ~DescriptorCloser() { ::close(descriptor); }
    } closer{descriptor};
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0)
        ThrowSystemFileError(path, errno);
    if (!S_ISREG(opened.st_mode))
        return TemporaryRemoval::InUse;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return TemporaryRemoval::InUse;
        ThrowSystemFileError(path, errno);
    }
    // The writer renames its file while it holds the lock: a name that now names another file was
    // given up by a writer that finished.
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !SameFile(opened, named))
        return TemporaryRemoval::Gone;
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT)
            return TemporaryRemoval::Gone;
        ThrowSystemFileError(path, errno);
    }
    return TemporaryRemoval::Removed;
}

namespace {

// Reads the file from its start until its end or more than limit bytes.
std::string ReadUpTo(const std::string& path, std::uint64_t limit)
{
    const int descriptor = OpenRegularFile(path);
    std::string content;
    char chunk[65536];
    while (content.size() <= limit) {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(sizeof chunk, limit + 1 - content.size()));
        ssize_t count = ::read(descriptor, chunk, wanted);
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
    }
    ::close(descriptor);
    return content;
}

} // namespace

std::string ReadWholeFile(const std::string& path)
{
    std::string content = ReadUpTo(path, kMaxReadFileSize);
    // The file grew while it was read.
    if (content.size() > kMaxReadFileSize)
        throw FileError(path, FileError::Cause::Generic, "larger than any project can be");
    return content;
}

std::string ReadFileHead(const std::string& path, std::size_t size)
{
    std::string head = ReadUpTo(path, size);
    head.resize(std::min(head.size(), size));
    return head;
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
