/*
 * Checks from a file's first bytes and its length that the ELF segments it lists lie inside it.
 * The header is judged first, because the position and number of the program headers come from it;
 * each of those is then compared with the file's length.
 */
#include "drivers/LibraryImage.h"

#include <cstring>
#include <elf.h>
#include <link.h>

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kNativeByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
// Whether count bytes from offset lie within size bytes, without overflow.
bool Within(std::uint64_t offset, std::uint64_t count, std::uint64_t size)
{
    // The subtraction cannot wrap once offset <= size holds, whereas offset + count could. With
    // offset 100, count 50 and size 120, 50 is compared with 20 and refused.
    return offset <= size && count <= size - offset;
}

} // namespace

bool IsWholeLibraryImage(std::string_view head, std::uint64_t fileSize)
{
    Header header;
    if (head.size() < sizeof header || head.size() > fileSize)
        return false;
    // Copied out because the bytes of a string_view need not be aligned for the struct.
    std::memcpy(&header, head.data(), sizeof header);
    // PN_XNUM means the real count is stored elsewhere, so such a header is refused. The table
    // must lie within head, not merely within the file, since the loop reads it from there.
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
    // An image without a single PT_LOAD segment has nothing to map and does not count as a
    // library.
    return loads;
}
