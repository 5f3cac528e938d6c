#pragma once

#include "core/AtomicFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The object text form: bracketed sections named by object type, one "key=value" line per field,
// nesting shown by the number of brackets and by four blanks of indent per level.
//
// Writing collects the whole text in memory; Close puts it into the file in one step (a temporary
// file renamed over the old one), so a failure or Abort leaves the old file whole. Reading takes the
// whole file into memory and parses one line at a time. Numbers are read and written with '.' as the
// decimal point whatever the process locale is.
class TextFormFile
{
public:
    TextFormFile();
    ~TextFormFile();
    TextFormFile(const TextFormFile&) = delete;
    TextFormFile& operator=(const TextFormFile&) = delete;

    // Throws FileError when the file cannot be opened (reading) or its folder not written (writing).
    void Open(const std::string& path, bool forReading);
    // Starts reading text held in memory (the clipboard); path names it in messages.
    void OpenText(std::string text, const std::string& path = {});
    // Starts writing into memory only; Text() gives the result.
    void OpenMemory();
    // Writing: puts the text into the file. Throws FileError; the old file then stays as it was.
    void Close();
    // Closes without writing anything.
    void Abort();

    const std::string& Text() const { return m_buffer; }
    const std::string& Path() const { return m_path; }

    void Enter() { ++m_level; }
    void Leave() { if (m_level > 0) --m_level; }
    unsigned GetLevel() const { return m_level; }

    // Writers; a line of any length is written whole.
    bool WriteLine(std::string_view text, unsigned indentLevel);
    bool WriteLineNoIndent(std::string_view text);
    bool WriteBlankLine();
    bool WriteSection(std::string_view keyName);
    bool WriteEntry(std::string_view key, std::string_view value, int repeatIndex = -1);
    bool WriteInt(std::string_view key, std::int32_t value, int repeatIndex = -1);
    bool WriteUInt(std::string_view key, std::uint32_t value, int repeatIndex = -1);
    bool WriteULong(std::string_view key, std::uint32_t value, int repeatIndex = -1);
    bool WriteLong(std::string_view key, std::int32_t value, int repeatIndex = -1);
    bool WriteDouble(std::string_view key, double value, int repeatIndex = -1);
    bool WriteString(std::string_view key, std::string_view value, int repeatIndex = -1);
    bool WriteWString(std::string_view key, std::u16string_view value, int repeatIndex = -1);

    // Reading. NextLine moves to the next line; false at the end of the input or when the user
    // has cancelled the progress window (the next progress report then throws UserCancel).
    bool NextLine();
    bool IsEnd() const { return m_end; }
    bool IsSection() const;
    std::string GetSectionName() const;
    unsigned GetSectionDepth() const;
    bool IsChildSection() const { return GetSectionDepth() > m_level; }
    bool IsBlankLine() const;
    bool IsStopped() const { return false; }
    std::optional<std::string> GetKey() const;
    // The key is name exactly (repeat index -1), or name_N; for N = 0 the plain name matches too.
    bool MatchKey(std::string_view name, int repeatIndex) const;

    // Value readers; false when the current line has no value.
    bool GetValue(std::string& value) const;
    bool ReadInt(std::int32_t& value) const;
    bool ReadUShort(std::uint16_t& value) const;
    bool ReadULong(std::uint32_t& value) const;
    bool ReadDouble(double& value) const;
    bool ReadWString(std::u16string& value) const;

    // Reads past the current section: until the end or a section no deeper than level + 1.
    void SkipSection();

    // The text of a double as written: "%G" when that reads back to the same value, otherwise the
    // shortest form that does.
    static std::string FormatDouble(double value);

private:
    struct ParsedLine;
    const ParsedLine& Parsed() const;
    void StartReading(std::string text, const std::string& path);

    std::string m_path;
    std::unique_ptr<AtomicFileWriter> m_writer;  // while writing to a file
    std::string m_buffer;                        // written text, or the input being read
    std::size_t m_cursor = 0;
    std::string_view m_line;                     // the current line, inside m_buffer
    std::size_t m_lineStart = 0;
    unsigned m_level = 0;
    bool m_reading = false;
    bool m_end = false;
    mutable std::unique_ptr<ParsedLine> m_parsed;  // parsed on first inquiry
};
