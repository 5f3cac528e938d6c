#include "drivers/CStdioFileEx.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/TextConversion.h"

#include <utility>

CStdioFileEx::CStdioFileEx() = default;

CStdioFileEx::~CStdioFileEx()
{
    m_writer.reset();
    Close();
}

bool CStdioFileEx::Open(const std::string& path, Mode mode)
{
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
    // A folder, a FIFO or a device is no text file: refused before it is opened (a FIFO would wait).
    try {
        CheckFileForReading(path);
    } catch (const FileError&) {
        return false;
    }
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return false;
    unsigned char mark[2];
    m_unicode = std::fread(mark, 1, 2, m_file) == 2 && mark[1] == 0xFE;
    SeekToBegin();
    return true;
}

bool CStdioFileEx::Close()
{
    if (m_writer) {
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
    if (m_file)
        std::rewind(m_file);
}

void CStdioFileEx::SeekTo(std::size_t offset)
{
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
    unsigned char pair[2];
    while (std::fread(pair, 1, 2, m_file) == 2) {
        any = true;
        const char16_t unit = char16_t(pair[0] | (pair[1] << 8));
        if (unit == 0xFEFF)
            continue;
        if (pendingCr && unit != u'\n')
            line += u'\r';
        pendingCr = unit == u'\r';
        if (pendingCr)
            continue;
        line += unit;
        if (unit == u'\n')
            break;
    }
    if (pendingCr)
        line += u'\r';
    return any;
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
