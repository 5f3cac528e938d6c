/*
 * Reads and writes text files line by line in 8-bit or 16-bit form. For reading, Open detects the
 * form from the first bytes, and ReadStringW gets its text through ReadUnit, which turns each of
 * the wide forms into UTF-16 units. For writing, the functions only append to a buffer, and the
 * file is replaced when Close commits it. The 16-bit flag decides which read and write functions
 * work, so it must be set before Open for writing and not changed until Close.
 */
#include "drivers/CStdioFileEx.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/TextConversion.h"

#include <utility>

CStdioFileEx::CStdioFileEx() = default;

CStdioFileEx::~CStdioFileEx()
{
    // Dropping the writer first is what discards an unclosed file; Close would otherwise commit
    // it.
    m_writer.reset();
    Close();
}

CStdioFileEx::WideForm CStdioFileEx::FormOfMark(const unsigned char* bytes, std::size_t count)
{
    // The count is tested before the bytes, since a file shorter than the mark leaves the rest of
    // the array unset.
    if (count >= 2 && bytes[1] == 0xFE)
        return WideForm::Utf16Le;
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return WideForm::Utf16Be;
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return WideForm::Utf8;
    return WideForm::None;
}

bool CStdioFileEx::StartsWithUnicodeMark(const std::string& path)
{
    CStdioFileEx file;
    return file.Open(path, Mode::Read) && file.IsUnicode();
}

bool CStdioFileEx::Open(const std::string& path, Mode mode)
{
    // Closing commits a file still being written, so opening again on the same object finishes the
    // earlier one.
    Close();
    m_error.reset();
    if (mode == Mode::Write) {
        try {
            m_writer = std::make_unique<AtomicFileWriter>(path);
        } catch (const FileError& failure) {
            m_error = failure;
            return false;
        }
        if (m_unicode)
            Write("\xFF\xFE", 2);
        return true;
    }
    m_unicode = false;
    m_form = WideForm::None;
    m_pendingLow = 0;
    // A folder, a FIFO or a device is no text file: refused before it is opened (a FIFO would wait).
    try {
        CheckFileForReading(path);
    } catch (const FileError&) {
        // GetError stays null here, as it reports on writing only.
        return false;
    }
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return false;
    unsigned char mark[3];
    m_form = FormOfMark(mark, std::fread(mark, 1, sizeof mark, m_file));
    m_unicode = m_form != WideForm::None;
    // The mark is read again as text; ReadStringW drops it there.
    SeekToBegin();
    return true;
}

bool CStdioFileEx::Close()
{
    if (m_writer) {
        // Writer and text are moved out before the commit, so the object is closed and its buffer
        // empty even when the commit fails.
        const std::unique_ptr<AtomicFileWriter> writer = std::move(m_writer);
        const std::string written = std::exchange(m_written, std::string());
        try {
            writer->Commit(written);
            return true;
        } catch (const FileError& failure) {
            m_error = failure;
            return false;
        }
    }
    if (!m_file)
        return false;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return closed;
}

void CStdioFileEx::SeekToBegin()
{
    // A held second half belongs to the old position and would otherwise appear in front of the
    // text at the new one.
    m_pendingLow = 0;
    if (m_file)
        std::rewind(m_file);
}

void CStdioFileEx::SeekTo(std::size_t offset)
{
    m_pendingLow = 0;
    if (m_file)
        std::fseek(m_file, long(offset), SEEK_SET);
}

bool CStdioFileEx::Write(const void* data, std::size_t size)
{
    if (!m_writer)
        return false;
    m_written.append(static_cast<const char*>(data), size);
    return true;
}

bool CStdioFileEx::WriteString(std::string_view text)
{
    std::string lines;
    lines.reserve(text.size() + 8);
    for (char c : text) {
        // A CR is added before every LF, even one that already has a CR: CR LF goes out as CR CR
        // LF, and the readers take off just one CR.
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    if (!m_unicode)
        return Write(lines.data(), lines.size());
    return WriteStringW(AnsiToUtf16(lines));
}

bool CStdioFileEx::WriteStringLinesW(std::u16string_view text)
{
    std::u16string lines;
    lines.reserve(text.size() + 8);
    for (char16_t c : text) {
        if (c == u'\n')
            lines += u'\r';
        lines += c;
    }
    return WriteStringW(lines);
}

bool CStdioFileEx::WriteStringW(std::u16string_view text)
{
    if (!m_unicode)
        return false;
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        // Low byte first, whatever the machine's own order: U+20AC becomes AC 20.
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return Write(bytes.data(), bytes.size());
}

bool CStdioFileEx::ReadString(std::string& line)
{
    if (!m_file || m_unicode)
        return false;
    line.clear();
    int c = std::getc(m_file);
    // Tells the end of the file from an empty line: a file ending in LF gives no extra empty line.
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::getc(m_file))
        line += char(c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool CStdioFileEx::ReadStringW(std::u16string& line)
{
    if (!m_file || !m_unicode)
        return false;
    line.clear();
    bool any = false;
    // A CR belongs to the line end only right before LF; anywhere else it is part of the text.
    bool pendingCr = false;
    char16_t unit = 0;
    while (ReadUnit(unit)) {
        any = true;
        if (unit == 0xFEFF)
            continue;
        // The CR held back turned out to be text. For CR CR LF the first CR is added here, the
        // second is dropped before the LF, and the line is CR LF.
        if (pendingCr && unit != u'\n')
            line += u'\r';
        pendingCr = unit == u'\r';
        if (pendingCr)
            continue;
        line += unit;
        if (unit == u'\n')
            break;
    }
    // The file ended right after a CR, so no LF can follow and it is kept as text.
    if (pendingCr)
        line += u'\r';
    return any;
}

bool CStdioFileEx::ReadUnit(char16_t& unit)
{
    if (m_form == WideForm::Utf8)
        return ReadUtf8Unit(unit);
    unsigned char pair[2];
    // A single odd byte at the end of the file is dropped and counts as the end.
    if (std::fread(pair, 1, 2, m_file) != 2)
        return false;
    unit = m_form == WideForm::Utf16Be ? char16_t(pair[1] | (pair[0] << 8)) : char16_t(pair[0] | (pair[1] << 8));
    return true;
}

bool CStdioFileEx::ReadUtf8Unit(char16_t& unit)
{
    // Zero can mean "nothing held", because a second half lies between DC00 and DFFF.
    if (m_pendingLow) {
        unit = std::exchange(m_pendingLow, char16_t(0));
        return true;
    }
    const int lead = std::getc(m_file);
    if (lead == EOF)
        return false;
    constexpr char16_t kReplacement = 0xFFFD;
    // Set in advance, so that each early return below for a broken sequence gives the replacement
    // character.
    unit = kReplacement;
    if (lead < 0x80) {
        unit = char16_t(lead);
        return true;
    }
    // The sequence's length and the smallest character it may carry (shorter forms are refused).
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Length 0 is a continuation byte without a lead; leads above F4 would pass U+10FFFF.
    if (length == 0 || lead > 0xF4)
        return true;
    // The mask keeps the payload bits of the lead. For C3 A9 the length is 2, the mask 1F and the
    // payload 3; adding the six bits 29 gives E9.
    char32_t code = char32_t(lead & (0x7F >> length));
    for (int index = 1; index < length; ++index) {
        const int next = std::getc(m_file);
        if (next == EOF || (next & 0xC0) != 0x80) {
            if (next != EOF)
                std::ungetc(next, m_file);
            return true;
        }
        code = (code << 6) | char32_t(next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Also refuses surrogate values, which are no characters of their own in UTF-8.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return true;
    if (code < 0x10000) {
        unit = char16_t(code);
        return true;
    }
    // Splits the character into a pair, the second half waiting for the next call: U+1F600 leaves
    // F600, which gives D83D and DE00.
    code -= 0x10000;
    unit = char16_t(0xD800 + (code >> 10));
    m_pendingLow = char16_t(0xDC00 + (code & 0x3FF));
    return true;
}

bool CStdioFileEx::ReadRest(std::string& text)
{
    text.clear();
    if (!m_file || m_unicode)
        return false;
    // The file's size is a guess only: it may change while it is read.
    const long start = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    const long end = std::ftell(m_file);
    std::fseek(m_file, start, SEEK_SET);
    std::size_t size = start >= 0 && end > start ? std::size_t(end - start) : 0;
    // One byte more than expected, so that a right guess ends after one read: with 100 bytes left,
    // 100 of 101 are filled and the loop stops. A full buffer means there may be more, so it
    // doubles.
    text.resize(size + 1);
    std::size_t read = 0;
    for (;;) {
        read += std::fread(text.data() + read, 1, text.size() - read, m_file);
        if (read < text.size())
            break;
        text.resize(2 * text.size());
    }
    text.resize(read);
    return true;
}
