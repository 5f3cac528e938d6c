/*
 * Identifies a plug-in file, either cheaply by its stamp or fully by reading it through. The full
 * read takes the stamp from the open descriptor, feeds every byte to the hash while keeping the
 * head for the ELF check, then takes the stamp again to notice a change in between.
 */
#include "drivers/PlugInFile.h"

#include "drivers/LibraryImage.h"
#include "drivers/Sha256.h"
#include "platform/ScopedDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Linkers put the program headers right after the header; LibraryImage reads no further.
constexpr std::size_t kHeadSize = 64 * 1024;

std::int64_t Nanoseconds(const timespec& time)
{
    // Widened before multiplying, so the product is formed in 64 bits: 1 s and 500000000 ns give
    // 1500000000.
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

PlugInFileStamp StampOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino, std::uint64_t(status.st_size), Nanoseconds(status.st_mtim),
            Nanoseconds(status.st_ctim)};
}

} // namespace

std::optional<PlugInFileStamp> StampOfPlugIn(const std::string& path)
{
    struct stat status {};
    if (path.find('/') == std::string::npos || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return StampOf(status);
}

std::optional<PlugInFileContent> ReadPlugInFile(const std::string& path)
{
    if (path.find('/') == std::string::npos)
        return std::nullopt;
    // Not blocking: a FIFO put in a plug-in's place must not hang the scan before fstat tells it.
    const ScopedDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    // Taken from the descriptor and not the path, so it describes the very file being read even if
    // the path is pointed at another one meanwhile.
    struct stat before {};
    if (file.Get() < 0 || ::fstat(file.Get(), &before) != 0 || !S_ISREG(before.st_mode))
        return std::nullopt;
    Sha256 hash;
    std::string head;
    std::uint64_t total = 0;
    for (char buffer[64 * 1024];;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        // A signal that interrupts the read is no failure; the same read is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        hash.Add(buffer, std::size_t(count));
        if (head.size() < kHeadSize)
            head.append(buffer, std::min(std::size_t(count), kHeadSize - head.size()));
        total += std::uint64_t(count);
    }
    struct stat after {};
    // Equal stamps and a byte count matching the size tie the hash to one state of the file.
    // Otherwise a hash of mixed old and new bytes could be kept under a valid stamp.
    if (::fstat(file.Get(), &after) != 0 || !(StampOf(after) == StampOf(before)) || total != std::uint64_t(after.st_size))
        return std::nullopt;
    return PlugInFileContent{StampOf(before), hash.HexResult(),
                             IsWholeLibraryImage(head, total)};
}
