#include "core/TextFormFile.h"

#include "core/TextScan.h"

#include "platform/Exceptions.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

struct TextFormFile::ParsedLine
{
    unsigned sectionDepth = 0;
    std::string_view sectionName;
    std::string_view key;
    std::optional<std::string_view> value;
};

namespace {

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && IsBlankOrTab(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string EntryKey(std::string_view key, int repeatIndex)
{
    std::string text(key);
    if (repeatIndex >= 0) {
        text.push_back('_');
        text.append(std::to_string(repeatIndex));
    }
    return text;
}

std::string ToUpper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

TextFormFile::TextFormFile() = default;
TextFormFile::~TextFormFile() = default;

void TextFormFile::Open(const std::string& path, bool forReading)
{
    if (forReading) {
        StartReading(ReadWholeFile(path), path);
        return;
    }
    m_writer = std::make_unique<AtomicFileWriter>(path);
    OpenMemory();
    m_path = path;
}

void TextFormFile::OpenText(std::string text, const std::string& path)
{
    StartReading(std::move(text), path);
}

void TextFormFile::OpenMemory()
{
    m_buffer.clear();
    m_buffer.reserve(409600);
    m_reading = false;
    m_level = 0;
}

void TextFormFile::StartReading(std::string text, const std::string& path)
{
    m_path = path;
    m_buffer = std::move(text);
    m_cursor = 0;
    m_line = {};
    m_level = 0;
    m_reading = true;
    m_end = false;
    m_parsed.reset();
}

void TextFormFile::Close()
{
    if (m_writer) {
        std::unique_ptr<AtomicFileWriter> writer = std::move(m_writer);
        writer->Commit(m_buffer);
    }
    m_reading = false;
}

void TextFormFile::Abort()
{
    if (m_writer)
        m_writer->Discard();
    m_writer.reset();
    m_reading = false;
}

bool TextFormFile::WriteLine(std::string_view text, unsigned indentLevel)
{
    m_buffer.append(std::size_t(indentLevel) * 4, ' ');
    return WriteLineNoIndent(text);
}

bool TextFormFile::WriteLineNoIndent(std::string_view text)
{
    m_buffer.append(text);
    m_buffer.push_back('\n');
    return true;
}

bool TextFormFile::WriteBlankLine()
{
    return WriteLineNoIndent({});
}

bool TextFormFile::WriteSection(std::string_view keyName)
{
    std::string line(m_level + 1, '[');
    line.append(keyName);
    line.append(m_level + 1, ']');
    return WriteLine(line, m_level);
}

bool TextFormFile::WriteEntry(std::string_view key, std::string_view value, int repeatIndex)
{
    std::string line = EntryKey(key, repeatIndex);
    line.push_back('=');
    line.append(value);
    return WriteLine(line, m_level);
}

bool TextFormFile::WriteInt(std::string_view key, std::int32_t value, int repeatIndex)
{
    return WriteEntry(key, std::to_string(value), repeatIndex);
}

bool TextFormFile::WriteUInt(std::string_view key, std::uint32_t value, int repeatIndex)
{
    return WriteEntry(key, std::to_string(value), repeatIndex);
}

bool TextFormFile::WriteULong(std::string_view key, std::uint32_t value, int repeatIndex)
{
    return WriteEntry(key, std::to_string(value), repeatIndex);
}

bool TextFormFile::WriteLong(std::string_view key, std::int32_t value, int repeatIndex)
{
    return WriteEntry(key, std::to_string(value), repeatIndex);
}

bool TextFormFile::WriteDouble(std::string_view key, double value, int repeatIndex)
{
    return WriteEntry(key, FormatDouble(value), repeatIndex);
}

bool TextFormFile::WriteString(std::string_view key, std::string_view value, int repeatIndex)
{
    return WriteEntry(key, value, repeatIndex);
}

bool TextFormFile::WriteWString(std::string_view key, std::u16string_view value, int repeatIndex)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(value.size() * 5);
    for (char16_t unit : value) {
        for (int shift = 12; shift >= 0; shift -= 4)
            text.push_back(kHex[(unit >> shift) & 0xF]);
        text.push_back(' ');
    }
    return WriteEntry(key, text, repeatIndex);
}

std::string TextFormFile::FormatDouble(double value)
{
    std::string text = FormatDoubleG(value);
    std::string_view readBack = text;
    if (ScanDouble(readBack) == value || std::isnan(value))
        return text;
    char shortest[64];
    auto end = std::to_chars(shortest, shortest + sizeof shortest, value);
    return ToUpper(std::string(shortest, end.ptr));
}

bool TextFormFile::NextLine()
{
    m_parsed.reset();
    m_line = {};
    if (!m_reading || m_cursor >= m_buffer.size()) {
        m_end = true;
        return false;
    }
    m_lineStart = m_cursor;
    std::size_t stop = m_buffer.find_first_of("\r\n", m_cursor);
    if (stop == std::string::npos)
        stop = m_buffer.size();
    m_line = std::string_view(m_buffer).substr(m_cursor, stop - m_cursor);
    std::size_t lineFeed = m_buffer.find('\n', stop);
    m_cursor = lineFeed == std::string::npos ? m_buffer.size() : lineFeed + 1;
    return ReportProgress(int(std::min<std::size_t>(m_lineStart, INT_MAX)));
}

const TextFormFile::ParsedLine& TextFormFile::Parsed() const
{
    if (m_parsed)
        return *m_parsed;
    m_parsed = std::make_unique<ParsedLine>();
    std::string_view text = SkipBlanks(m_line);
    if (!text.empty() && text.front() == '[') {
        std::size_t depth = text.find_first_not_of('[');
        depth = depth == std::string_view::npos ? text.size() : depth;
        std::string_view name = text.substr(depth);
        m_parsed->sectionDepth = unsigned(depth);
        m_parsed->sectionName = name.substr(0, name.find(']'));
        return *m_parsed;
    }
    std::size_t keyEnd = 0;
    while (keyEnd < text.size() && text[keyEnd] != '=' && !IsBlankOrTab(text[keyEnd]))
        ++keyEnd;
    std::string_view rest = SkipBlanks(text.substr(keyEnd));
    if (keyEnd > 0 && !rest.empty() && rest.front() == '=') {
        m_parsed->key = text.substr(0, keyEnd);
        std::string_view value = rest.substr(1);
        while (!value.empty() && value.front() == '\t')
            value.remove_prefix(1);
        m_parsed->value = value;
    }
    return *m_parsed;
}

bool TextFormFile::IsSection() const
{
    return !m_end && Parsed().sectionDepth > 0;
}

std::string TextFormFile::GetSectionName() const
{
    return IsSection() ? std::string(Parsed().sectionName) : std::string();
}

unsigned TextFormFile::GetSectionDepth() const
{
    return m_end ? 0 : Parsed().sectionDepth;
}

bool TextFormFile::IsBlankLine() const
{
    return !m_end && m_line.empty();
}

std::optional<std::string> TextFormFile::GetKey() const
{
    if (m_end || Parsed().key.empty())
        return std::nullopt;
    return std::string(Parsed().key);
}

bool TextFormFile::MatchKey(std::string_view name, int repeatIndex) const
{
    if (m_end)
        return false;
    std::string_view key = Parsed().key;
    if (key.empty())
        return false;
    if (repeatIndex < 0)
        return key == name;
    if (key == EntryKey(name, repeatIndex))
        return true;
    return repeatIndex == 0 && key == name;
}

bool TextFormFile::GetValue(std::string& value) const
{
    if (m_end || !Parsed().value)
        return false;
    value.assign(*Parsed().value);
    return true;
}

bool TextFormFile::ReadInt(std::int32_t& value) const
{
    if (m_end || !Parsed().value)
        return false;
    std::string_view text = *Parsed().value;
    value = ScanSigned32(text).value_or(0);
    return true;
}

bool TextFormFile::ReadUShort(std::uint16_t& value) const
{
    if (m_end || !Parsed().value)
        return false;
    std::string_view text = *Parsed().value;
    std::int32_t number = ScanSigned32(text).value_or(0);
    if (number == 0 && ToUpper(std::string(*Parsed().value)) == "TRUE")
        number = 1;
    value = number < 0 || number > 65535 ? 0 : std::uint16_t(number);
    return true;
}

bool TextFormFile::ReadULong(std::uint32_t& value) const
{
    if (m_end || !Parsed().value)
        return false;
    std::string_view text = *Parsed().value;
    std::optional<std::uint32_t> number = ScanUnsigned32(text);
    if (number)
        value = *number;
    return number.has_value();
}

bool TextFormFile::ReadDouble(double& value) const
{
    if (m_end || !Parsed().value)
        return false;
    std::string_view text = *Parsed().value;
    value = ScanDouble(text).value_or(0.0);
    return true;
}

bool TextFormFile::ReadWString(std::u16string& value) const
{
    if (m_end || !Parsed().value)
        return false;
    value.clear();
    std::string_view text = *Parsed().value;
    while (text.size() >= 4) {
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = HexDigit(text[i]);
            if (digit < 0)
                return true;
            unit = char16_t((unit << 4) | digit);
        }
        value.push_back(unit);
        text.remove_prefix(std::min<std::size_t>(5, text.size()));
    }
    return true;
}

void TextFormFile::SkipSection()
{
    while (NextLine() || !m_end) {
        if (IsSection() && GetSectionDepth() <= m_level + 1)
            return;
    }
}
