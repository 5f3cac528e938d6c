// Writing the text form: its lines, sections and entries, and the parts kept from the file read.
#include "core/TextFormFile.h"

#include "core/TextFormFileParts.h"
#include "core/TextScan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

using namespace TextFormFileParts;

namespace {

std::size_t g_lastWrittenSize = 0;           // the size of the last text written

// Copies size characters. Keys and values are short: up to 16 characters are copied in place with
// two words that may overlap, without a library call, and without a call of its own: every entry
// line copies its indent, key and value this way.
[[gnu::always_inline]] inline void CopyChars(char* to, const char* from, std::size_t size)
{
    if (size > 16) {
        std::memcpy(to, from, size);
    } else if (size >= 8) {
        const std::uint64_t head = LoadWord(from);
        const std::uint64_t tail = LoadWord(from + size - 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + size - 8, &tail, 8);
    } else if (size >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + size - 4, &tail, 4);
    } else {
        for (std::size_t i = 0; i < size; ++i)
            to[i] = from[i];
    }
}

// size times c; sections and blank lines repeat a character a few times, written in place with
// two stores that may overlap.
char* FillChars(char* to, char c, std::size_t size)
{
    const std::uint64_t word = kOnes * std::uint8_t(c);
    if (size > 8) {
        std::memset(to, c, size);
    } else if (size >= 4) {
        std::memcpy(to, &word, 4);
        std::memcpy(to + size - 4, &word, 4);
    } else if (size >= 2) {
        std::memcpy(to, &word, 2);
        std::memcpy(to + size - 2, &word, 2);
    } else if (size == 1) {
        *to = c;
    }
    return to + size;
}

// Plain decimal notation ("-12.5", "0.001") of at most six significant digits.
bool IsShortPlainDecimal(const char* first, const char* last)
{
    if (first != last && *first == '-')
        ++first;
    while (first != last && (*first == '0' || *first == '.'))
        ++first;
    int digits = 0;
    for (; first != last; ++first) {
        if (*first >= '0' && *first <= '9')
            ++digits;
        else if (*first != '.')
            return false;
    }
    return digits <= 6;
}

// Values of at most six digits in plain notation from 1E-4 up to 1E6, the common ones: the value
// scaled by ten until it is a whole number that divides back to the value exactly reads back from
// those digits (division and reading both round correctly), and the first such scale gives the
// fewest digits, as the shortest text and "%G" both have them. Null when the value is not of
// that kind (or the scaling rounded to a near miss): the general way answers then.
char* FormatShortPlainDouble(double value, char* out)
{
    static constexpr double kScales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e6))
        return nullptr;
    int decimals = 0;
    std::uint32_t digits = 0;
    for (;; ++decimals) {
        if (decimals == int(std::size(kScales)))
            return nullptr;
        const double scaled = magnitude * kScales[decimals];
        if (scaled >= 1e6)
            return nullptr;
        digits = std::uint32_t(scaled);
        if (double(digits) == scaled && double(digits) / kScales[decimals] == magnitude)
            break;
    }
    while (decimals > 0 && digits % 10 == 0) {
        digits /= 10;
        --decimals;
    }
    if (value < 0)
        *out++ = '-';
    char text[16];
    char* const end = std::to_chars(text, text + sizeof text, digits).ptr;
    // Neither less than nothing nor more than text holds; saying so keeps the compiler from doubting
    // the copies' sizes.
    const int length = std::clamp(int(end - text), 0, int(sizeof text));
    if (length <= decimals) {
        // "0." and the zeros before the first digit.
        *out++ = '0';
        *out++ = '.';
        for (int zero = length; zero < decimals; ++zero)
            *out++ = '0';
        CopyChars(out, text, std::size_t(length));
        return out + length;
    }
    CopyChars(out, text, std::size_t(length - decimals));
    out += length - decimals;
    if (decimals > 0) {
        *out++ = '.';
        CopyChars(out, end - decimals, std::size_t(decimals));
        out += decimals;
    }
    return out;
}

// The text of a double as the text form writes it (see TextFormFile::FormatDouble) into out, which
// has room for kDoubleTextSize characters; the end of the text.
char* FormatTextFormDouble(double value, char* out)
{
    if (char* end = FormatShortPlainDouble(value, out))
        return end;
    // Most values are short: when the shortest text that reads back is plain notation of at most
    // six digits from 1E-4 up, "%G" prints exactly those digits (a double is far closer to them than
    // to any other six-digit number).
    char* end = std::to_chars(out, out + kDoubleTextSize, value).ptr;
    if ((value == 0 || std::fabs(value) >= 1e-4) && IsShortPlainDecimal(out, end))
        return end;
    end = FormatDoubleG(value, out);
    std::string_view readBack(out, std::size_t(end - out));
    if (ScanDouble(readBack) == value || std::isnan(value))
        return end;
    end = std::to_chars(out, out + kDoubleTextSize, value).ptr;
    for (char* c = out; c != end; ++c)
        *c = char(std::toupper(static_cast<unsigned char>(*c)));
    return end;
}

} // namespace

void TextFormFile::FinishWriting()
{
    EndKeptLines();
    while (!m_keptFrames.empty())
        WriteKeptBefore(m_keptFrames.back().depth);
    FlushBlankLines();
    if (!m_fileBuffer) {
        m_buffer.resize(m_written);
        m_out = m_buffer.data();
        m_room = m_written;
    }
    g_lastWrittenSize = m_written;
}

// The buffer starts as large as the last text written was (a project is saved again and again),
// and at least one step; it doubles when that is not enough. Text for a file goes to a buffer of
// its own, which is not cleared as it grows (a string clears every character it grows by); text
// kept in memory is the string itself.
void TextFormFile::GrowBuffer(std::size_t needed)
{
    const std::size_t first = m_room == 0 ? std::max(kWriteChunk, g_lastWrittenSize + g_lastWrittenSize / 16) : 0;
    const std::size_t size = std::max({needed, m_room * 2, first});
    if (m_writer) {
        std::unique_ptr<char[]> grown(new char[size]);
        if (m_written)
            std::memcpy(grown.get(), m_fileBuffer.get(), m_written);
        m_fileBuffer = std::move(grown);
        m_out = m_fileBuffer.get();
    } else {
        m_buffer.resize(size);
        m_out = m_buffer.data();
    }
    m_room = size;
}

inline char* TextFormFile::Room(std::size_t size)
{
    if (m_room - m_written < size)
        GrowBuffer(m_written + size);
    char* at = m_out + m_written;
    m_written += size;
    return at;
}

void TextFormFile::Append(std::string_view text)
{
    if (!text.empty())
        std::memcpy(Room(text.size()), text.data(), text.size());
}

void TextFormFile::FlushBlankLinesNow()
{
    FillChars(Room(m_pendingBlankLines), '\n', m_pendingBlankLines);
    m_pendingBlankLines = 0;
}

// Every line comes this way: inline, and the indent of the common shallow levels is put in with one
// or two stores rather than four blanks at a time.
inline char* TextFormFile::BeginLine(unsigned indentLevel, std::size_t size)
{
    FlushBlankLines();
    const std::size_t indent = std::size_t(indentLevel) * 4;
    char* at = Room(indent + size);
    if (indent <= 16) {
        static constexpr char kBlanks[] = "                ";
        CopyChars(at, kBlanks, indent);
        return at + indent;
    }
    return FillChars(at, ' ', indent);
}

bool TextFormFile::WriteLine(std::string_view text, unsigned indentLevel)
{
    char* at = BeginLine(indentLevel, text.size() + 1);
    CopyChars(at, text.data(), text.size());
    at[text.size()] = '\n';
    return true;
}

bool TextFormFile::WriteLineNoIndent(std::string_view text)
{
    return WriteLine(text, 0);
}

// Blank lines wait until the next line is written: kept sections due before that line go in
// front of them, where the reader found them.
bool TextFormFile::WriteBlankLine()
{
    ++m_pendingBlankLines;
    return true;
}

bool TextFormFile::WriteSection(std::string_view keyName)
{
    EndKeptLines();
    const unsigned depth = m_level + 1;
    if (!m_keptFrames.empty())
        WriteKeptBefore(depth);
    char* at = BeginLine(m_level, std::size_t(depth) * 2 + keyName.size() + 1);
    at = FillChars(at, '[', depth);
    CopyChars(at, keyName.data(), keyName.size());
    at = FillChars(at + keyName.size(), ']', depth);
    *at = '\n';
    return true;
}

void TextFormFile::WriteKeptSections(const std::vector<KeptSection>* kept)
{
    if (!kept || kept->empty())
        return;
    if (std::any_of(kept->begin(), kept->end(), [](const KeptSection& part) { return !part.entryLine; }))
        m_keptFrames.push_back({m_level + 1, kept, 0, 0});
    if (std::any_of(kept->begin(), kept->end(), [](const KeptSection& part) { return part.entryLine; })) {
        m_keptLinesOf = kept;
        m_nextKeptLine = 0;
        m_entriesWritten = 0;
    }
}

// Written as they stood, indent and all, before the pending blank lines that lead to the next
// section.
void TextFormFile::WriteKeptLinesBefore(unsigned entries)
{
    for (; m_nextKeptLine < m_keptLinesOf->size(); ++m_nextKeptLine) {
        const KeptSection& part = (*m_keptLinesOf)[m_nextKeptLine];
        if (!part.entryLine)
            continue;
        if (part.position >= entries)
            return;
        Append(part.text);
        Append("\n");
    }
}

void TextFormFile::WriteKeptBefore(unsigned depth)
{
    // Objects that end here (the previous sibling and its descendants) finish with their kept
    // sections that no nested section followed.
    while (!m_keptFrames.empty() && m_keptFrames.back().depth >= depth) {
        KeptFrame& frame = m_keptFrames.back();
        for (; frame.next < frame.kept->size(); ++frame.next)
            WriteKept((*frame.kept)[frame.next]);
        m_keptFrames.pop_back();
    }
    // The parent's kept sections that stood before this nested section.
    if (!m_keptFrames.empty() && m_keptFrames.back().depth + 1 == depth) {
        KeptFrame& frame = m_keptFrames.back();
        for (; frame.next < frame.kept->size() &&
               ((*frame.kept)[frame.next].entryLine || (*frame.kept)[frame.next].position <= frame.written);
             ++frame.next)
            WriteKept((*frame.kept)[frame.next]);
        ++frame.written;
    }
}

void TextFormFile::WriteKept(const KeptSection& section)
{
    if (section.entryLine)
        return;
    FillChars(Room(section.blankLinesBefore), '\n', section.blankLinesBefore);
    Append(section.text);
    if (!section.text.empty() && section.text.back() != '\n')
        Append("\n");
}

// "key=" or "key_N=" at the current level, with room for valueSize more characters and the line
// end after it; the place for the value.
char* TextFormFile::BeginEntry(std::string_view key, int repeatIndex, std::size_t valueSize)
{
    if (m_keptLinesOf)
        WriteKeptLinesBefore(m_entriesWritten++ + 1);
    char digits[16];
    std::size_t digitCount = 0;
    if (repeatIndex >= 0)
        digitCount = std::size_t(std::to_chars(digits, digits + sizeof digits, repeatIndex).ptr - digits);
    char* at = BeginLine(m_level, key.size() + (repeatIndex >= 0 ? digitCount + 1 : 0) + 1 + valueSize + 1);
    CopyChars(at, key.data(), key.size());
    at += key.size();
    if (repeatIndex >= 0) {
        *at++ = '_';
        CopyChars(at, digits, digitCount);
        at += digitCount;
    }
    *at++ = '=';
    at[valueSize] = '\n';
    return at;
}

bool TextFormFile::WriteEntry(std::string_view key, std::string_view value, int repeatIndex)
{
    char* at = BeginEntry(key, repeatIndex, value.size());
    CopyChars(at, value.data(), value.size());
    return true;
}

bool TextFormFile::WriteNumberEntry(std::string_view key, std::int64_t value, int repeatIndex)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return WriteEntry(key, std::string_view(digits, std::size_t(end - digits)), repeatIndex);
}

bool TextFormFile::WriteInt(std::string_view key, std::int32_t value, int repeatIndex)
{
    return WriteNumberEntry(key, value, repeatIndex);
}

bool TextFormFile::WriteUInt(std::string_view key, std::uint32_t value, int repeatIndex)
{
    return WriteNumberEntry(key, value, repeatIndex);
}

bool TextFormFile::WriteULong(std::string_view key, std::uint32_t value, int repeatIndex)
{
    return WriteNumberEntry(key, value, repeatIndex);
}

bool TextFormFile::WriteLong(std::string_view key, std::int32_t value, int repeatIndex)
{
    return WriteNumberEntry(key, value, repeatIndex);
}

bool TextFormFile::WriteDouble(std::string_view key, double value, int repeatIndex)
{
    char text[kDoubleTextSize];
    return WriteEntry(key, std::string_view(text, std::size_t(FormatTextFormDouble(value, text) - text)), repeatIndex);
}

bool TextFormFile::WriteString(std::string_view key, std::string_view value, int repeatIndex)
{
    return WriteEntry(key, value, repeatIndex);
}

bool TextFormFile::WriteWString(std::string_view key, std::u16string_view value, int repeatIndex)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    char* out = BeginEntry(key, repeatIndex, value.size() * 5);
    for (char16_t unit : value) {
        for (int shift = 12; shift >= 0; shift -= 4)
            *out++ = kHex[(unit >> shift) & 0xF];
        *out++ = ' ';
    }
    return true;
}

std::string TextFormFile::FormatDouble(double value)
{
    char text[kDoubleTextSize];
    return std::string(text, FormatTextFormDouble(value, text));
}
