#include "drivers/LibraryImage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kNativeByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
// Linkers put the program headers right after the header; a library whose headers lie further in is
// taken as damaged.
constexpr std::size_t kHeadSize = 64 * 1024;

// Whether count bytes from offset lie within size bytes, without overflow.
bool Within(std::uint64_t offset, std::uint64_t count, std::uint64_t size)
{
    return offset <= size && count <= size - offset;
}

} // namespace

bool IsWholeLibraryImage(std::string_view head, std::uint64_t fileSize)
{
    Header header;
    if (head.size() < sizeof header || head.size() > fileSize)
        return false;
    std::memcpy(&header, head.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kNativeClass ||
        header.e_ident[EI_DATA] != kNativeByteOrder || header.e_ident[EI_VERSION] != EV_CURRENT ||
        header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 || header.e_phnum == PN_XNUM ||
        !Within(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(ProgramHeader), head.size()))
        return false;
    bool loads = false;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment;
        std::memcpy(&segment, head.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (!Within(segment.p_offset, segment.p_filesz, fileSize))
            return false;
        if (segment.p_type == PT_LOAD) {
            if (segment.p_filesz > segment.p_memsz)
                return false;
            loads = true;
        }
    }
    return loads;
}

bool IsWholeLibraryFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return false;
    struct stat status {};
    std::string head;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        head.resize(std::min<std::uint64_t>(std::uint64_t(status.st_size), kHeadSize));
        std::size_t read = 0;
        while (read < head.size()) {
            const ssize_t count = ::pread(descriptor, head.data() + read, head.size() - read, off_t(read));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            read += std::size_t(count);
        }
        head.resize(read);
    }
    ::close(descriptor);
    return !head.empty() && IsWholeLibraryImage(head, std::uint64_t(status.st_size));
}
