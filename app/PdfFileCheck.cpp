/*
 * Judges a PDF's completeness from two short reads: the tail yields the table offset, and the
 * bytes at that offset must be the table keyword. A failure to open, read or parse gives false.
 */
#include "app/PdfFileCheck.h"

#include <charconv>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The end of a file holds the offset of its table within this many bytes.
constexpr std::size_t kTailSize = 1024;
constexpr std::string_view kTableStart = "xref";
constexpr std::string_view kTableOffset = "startxref";
constexpr std::string_view kEnd = "%%EOF";

// Up to size bytes of the file from offset.
std::string ReadAt(int descriptor, off_t offset, std::size_t size)
{
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        // pread may deliver fewer bytes than asked, so the loop goes on until end of file or an
        // error; the result is then shorter than size.
        const ssize_t count = ::pread(descriptor, bytes.data() + got, size - got, offset + off_t(got));
        if (count <= 0)
            break;
        got += std::size_t(count);
    }
    bytes.resize(got);
    return bytes;
}

std::string_view TrimmedEnd(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

// The offset the tail names for the table; -1 when the tail is not a finished file's.
long long TableOffset(std::string_view tail)
{
    tail = TrimmedEnd(tail);
    if (!tail.ends_with(kEnd))
        return -1;
    tail = TrimmedEnd(tail.substr(0, tail.size() - kEnd.size()));
    // The last occurrence counts, as a PDF with appended updates holds several. A tail of
    // startxref, 416 and %%EOF on separate lines gives 416.
    const std::size_t keyword = tail.rfind(kTableOffset);
    if (keyword == std::string_view::npos)
        return -1;
    std::string_view number = tail.substr(keyword + kTableOffset.size());
    while (!number.empty() && (number.front() == '\n' || number.front() == '\r' || number.front() == ' '))
        number.remove_prefix(1);
    long long offset = -1;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), offset);
    return error == std::errc() && end == number.data() + number.size() ? offset : -1;
}

} // namespace

bool IsWholePdfFile(const std::string& path)
{
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the regular-file test below
    // then turns it away.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return false;
    struct stat status {};
    bool whole = false;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t size = status.st_size;
        // A file of 5000 bytes is read from 3976, one of 600 bytes from 0.
        const off_t tailStart = size > off_t(kTailSize) ? size - off_t(kTailSize) : 0;
        const long long offset = TableOffset(ReadAt(descriptor, tailStart, std::size_t(size - tailStart)));
        whole = offset >= 0 && offset < size && ReadAt(descriptor, off_t(offset), kTableStart.size()) == kTableStart;
    }
    ::close(descriptor);
    return whole;
}
