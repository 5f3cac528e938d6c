#include "platform/AtomicFile.h"

#include "platform/ByteHash.h"
#include "platform/Exceptions.h"
#include "platform/ScopedDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <span>
#include <sys/random.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kMaxLinkHops = 40;  // as the system's own limit on links in one lookup
// The longest name of one entry the file systems in use take.
constexpr std::size_t kMaxNameBytes = 255;
constexpr char kFillMark = '~';
constexpr std::size_t kRandomSize = 6;
constexpr std::size_t kSignatureSize = 4;
constexpr std::size_t kFillSize = 1 + kRandomSize + kSignatureSize + 1;
constexpr std::string_view kAlphanumerics = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Sets the writer's signature apart from any other hash of the same bytes.
constexpr std::uint64_t kSignatureSeed = 0x7A5D'1C0A'7E3B'9F21ULL;
// A new temporary file that a resave took for an abandoned one in the moment before it was locked,
// or a name taken already, is made again under another name.
constexpr int kCreateAttempts = 8;
constexpr std::size_t kCopyChunk = 1 << 16;
// How far past its end a temporary file that came out short is written to learn why.
constexpr std::size_t kShortWriteProbe = 1 << 20;

bool IsAlphanumeric(char c)
{
    return kAlphanumerics.find(c) != std::string_view::npos;
}

// Four letters or digits from a hash of the name around them.
std::string Signature(std::string_view before, std::string_view random, std::string_view after)
{
    std::string named;
    named.append(before).append(1, kFillMark).append(random).append(1, kFillMark).append(after);
    std::uint64_t hash = HashBytes(std::as_bytes(std::span(named.data(), named.size())), kSignatureSeed);
    std::string signature;
    for (std::size_t i = 0; i < kSignatureSize; ++i, hash /= kAlphanumerics.size())
        signature.append(1, kAlphanumerics[hash % kAlphanumerics.size()]);
    return signature;
}

// Six letters or digits from the system's random source.
std::string RandomPart()
{
    unsigned char bytes[kRandomSize];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t count = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (count > 0)
            got += std::size_t(count);
        else if (errno != EINTR)
            break;
    }
    std::string random;
    for (std::size_t i = 0; i < kRandomSize; ++i)
        random.append(1, kAlphanumerics[(i < got ? bytes[i] : std::random_device()()) % kAlphanumerics.size()]);
    return random;
}

// At most size bytes of a name, not cutting a UTF-8 letter in two.
std::string_view NameHead(std::string_view name, std::size_t size)
{
    if (name.size() <= size)
        return name;
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
        --size;
    return name.substr(0, size);
}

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

// Creates a file of a fresh name (before + the fill + after) in folder and locks it; -1 with errno
// set when it cannot be made. The lock is taken on the file that still has the name.
int CreateLockedFile(const std::filesystem::path& folder, std::string_view before, std::string_view after,
                     std::string& path)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        path = (folder / WriterTemporaryName(before, RandomPart(), after)).string();
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (::flock(descriptor, LOCK_EX) != 0) {
            const int error = errno;
            ::unlink(path.c_str());
            ::close(descriptor);
            errno = error;
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named))
            return descriptor;
        ::close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

// Writes all of data at offset; false with errno set when the system took less.
bool WriteAllAt(int descriptor, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        const ssize_t written = ::pwrite(descriptor, data.data(), data.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data.remove_prefix(std::size_t(written));
        offset += written;
    }
    return true;
}

// Reads up to size bytes at offset; the count read, or -1 with errno set.
ssize_t ReadAt(int descriptor, char* buffer, std::size_t size, off_t offset)
{
    ssize_t count;
    do
        count = ::pread(descriptor, buffer, size, offset);
    while (count < 0 && errno == EINTR);
    return count;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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
    m_target = target.string();
    CheckTarget(m_target);
    // A hidden name beside the target, so the rename stays inside one file system.
    std::string before(temporaryName.prefix);
    if (before.empty()) {
        const std::size_t room = kMaxNameBytes - kFillSize - temporaryName.suffix.size() - 2;
        before.append(1, '.').append(NameHead(target.filename().string(), room)).append(1, '.');
    }
    m_descriptor = CreateLockedFile(target.parent_path(), before, temporaryName.suffix, m_temporaryPath);
    if (m_descriptor < 0) {
        m_temporaryPath.clear();
        ThrowSystemFileError(m_path, errno);
    }
    try {
        TakeOwnerOfTarget();
    } catch (...) {
        Discard();
        throw;
    }
}

// Only a regular file is written over; the rename would replace a read-only file as the folder
// allows, so its own permissions refuse it.
void AtomicFileWriter::CheckTarget(const std::string& target)
{
    if (::stat(target.c_str(), &m_existing) != 0) {
        if (errno != ENOENT)
            ThrowSystemFileError(m_path, errno);
        return;
    }
    m_exists = true;
    if (S_ISDIR(m_existing.st_mode))
        throw FileError(m_path, FileError::Cause::BadPath, "a folder, not a file");
    if (!S_ISREG(m_existing.st_mode)) {
        if (target == m_path)
            throw FileError(m_path, FileError::Cause::BadPath, KindOfNonRegular(m_existing.st_mode));
        throw FileError(m_path, FileError::Cause::BadPath,
                        KindOfNonRegular(m_existing.st_mode) + ", reached through a link: ", target);
    }
    if ((m_existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
        throw FileError(m_path, FileError::Cause::AccessDenied, "the file is read-only");
}

// The new file gets the old one's owner and group; where the system does not allow it, the save is
// refused rather than leave the file to this process's user. A file written in place keeps its own.
void AtomicFileWriter::TakeOwnerOfTarget()
{
    if (!m_exists || m_existing.st_nlink > 1)
        return;
    struct stat temporary {};
    if (::fstat(m_descriptor, &temporary) != 0)
        ThrowSystemFileError(m_path, errno);
    if (temporary.st_uid == m_existing.st_uid && temporary.st_gid == m_existing.st_gid)
        return;
    if (::fchown(m_descriptor, m_existing.st_uid, m_existing.st_gid) != 0)
        throw FileError(m_path, FileError::Cause::AccessDenied,
                        "the file belongs to user " + std::to_string(m_existing.st_uid) + " and group " +
                            std::to_string(m_existing.st_gid) + ", which a save by this user cannot keep");
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

void AtomicFileWriter::Fail(int error)
{
    Discard();
    ThrowSystemFileError(m_path, error);
}

void AtomicFileWriter::Commit(std::string_view data)
{
    if (m_descriptor < 0)
        throw FileError(m_path, FileError::Cause::Generic, "already closed");
    if (!WriteAllAt(m_descriptor, data, 0))
        Fail(errno);
    CommitWritten();
}

void AtomicFileWriter::CommitWritten()
{
    if (m_descriptor < 0)
        throw FileError(m_path, FileError::Cause::Generic, "already closed");
    // Synced, and closed once through a second descriptor so that what a close reports (a network
    // file system's late write error) is heard while the lock stays with the first.
    if (::fsync(m_descriptor) != 0)
        Fail(errno);
    if (const int closing = ::dup(m_descriptor); closing < 0 || ::close(closing) != 0)
        Fail(errno);
    if (m_exists && m_existing.st_nlink > 1) {
        WriteTargetInPlace();
        return;
    }
    // Keep the permissions of the file being replaced; a new file gets the usual ones. Set after
    // the owner: a change of owner clears the set-id bits.
    if (::fchmod(m_descriptor, m_exists ? (m_existing.st_mode & 07777) : NewFileMode()) != 0)
        Fail(errno);
    // The target is looked at again just before it is replaced: what was put there since the
    // writer began is refused as at the start.
    struct stat now {};
    if (::stat(m_target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        Discard();
        throw FileError(m_path, FileError::Cause::BadPath, KindOfNonRegular(now.st_mode));
    }
    // Renamed while still locked: a resave never takes the file for an abandoned one.
    if (::rename(m_temporaryPath.c_str(), m_target.c_str()) != 0)
        Fail(errno);
    m_temporaryPath.clear();
    ::close(std::exchange(m_descriptor, -1));
}

// A file of several names: its bytes are replaced where they are, from the temporary file, which
// stays complete on disk until the file was read back the same. Room for the new size is taken
// first, so a full disk refuses the save before the file is touched.
void AtomicFileWriter::WriteTargetInPlace()
{
    struct stat temporary {};
    if (::fstat(m_descriptor, &temporary) != 0)
        Fail(errno);
    const int target = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (target < 0)
        Fail(errno);
    struct TargetCloser
    {
        int descriptor;
        ~TargetCloser() { ::close(descriptor); }
    } closer{target};
    struct stat opened {};
    if (::fstat(target, &opened) != 0)
        Fail(errno);
    if (!SameFile(opened, m_existing) || !S_ISREG(opened.st_mode)) {
        Discard();
        throw FileError(m_path, FileError::Cause::Generic, "the file was replaced while it was being saved");
    }
    if (temporary.st_size > opened.st_size) {
        const int error = ::posix_fallocate(target, 0, temporary.st_size);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL)
            Fail(error);
    }
    std::string chunk(kCopyChunk, '\0');
    std::string check(kCopyChunk, '\0');
    const auto copy = [&]() -> int {
        for (off_t offset = 0; offset < temporary.st_size;) {
            const ssize_t count = ReadAt(m_descriptor, chunk.data(), chunk.size(), offset);
            if (count <= 0)
                return count < 0 ? errno : EIO;
            if (!WriteAllAt(target, std::string_view(chunk.data(), std::size_t(count)), offset))
                return errno;
            offset += count;
        }
        if (::ftruncate(target, temporary.st_size) != 0 || ::fsync(target) != 0)
            return errno;
        for (off_t offset = 0; offset < temporary.st_size;) {
            const ssize_t count = ReadAt(m_descriptor, chunk.data(), chunk.size(), offset);
            if (count <= 0 || ReadAt(target, check.data(), std::size_t(count), offset) != count)
                return EIO;
            if (std::memcmp(chunk.data(), check.data(), std::size_t(count)) != 0)
                return EIO;
            offset += count;
        }
        return 0;
    };
    if (const int error = copy(); error != 0) {
        // The file may be part old, part new: the complete new content stays in the temporary file.
        const std::string kept = std::exchange(m_temporaryPath, std::string());
        ::close(std::exchange(m_descriptor, -1));
        throw FileError(m_path, FileError::Cause::Generic,
                        std::string(std::strerror(error)) + "; the file was written in place and may be damaged, "
                            "its new content is kept in ",
                        kept);
    }
    Discard();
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

FileError AtomicFileWriter::WhyWritesFellShort()
{
    int error = 0;
    struct stat written {};
    if (m_descriptor >= 0 && ::fstat(m_descriptor, &written) == 0) {
        const std::string block(kShortWriteProbe, '\0');
        if (!WriteAllAt(m_descriptor, block, written.st_size) || ::fsync(m_descriptor) != 0)
            error = errno;
    }
    Discard();
    if (error != 0)
        return SystemFileError(m_path, error);
    return FileError(m_path, FileError::Cause::Generic, "the file was not written completely");
}

std::string WriterTemporaryName(std::string_view before, std::string_view random, std::string_view after)
{
    std::string name(before);
    name.append(1, kFillMark).append(random).append(Signature(before, random, after)).append(1, kFillMark);
    return name.append(after);
}

bool IsWriterTemporaryName(std::string_view fileName)
{
    for (std::size_t at = 0; at + kFillSize <= fileName.size(); ++at) {
        const std::string_view fill = fileName.substr(at, kFillSize);
        if (fill.front() != kFillMark || fill.back() != kFillMark ||
            !std::all_of(fill.begin() + 1, fill.end() - 1, IsAlphanumeric))
            continue;
        const std::string_view before = fileName.substr(0, at);
        const std::string_view after = fileName.substr(at + kFillSize);
        if (Signature(before, fill.substr(1, kRandomSize), after) == fill.substr(1 + kRandomSize, kSignatureSize))
            return true;
    }
    return false;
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
    const ScopedDescriptor closer(descriptor);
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
