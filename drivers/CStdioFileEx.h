#pragma once

#include "platform/Exceptions.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class AtomicFileWriter;

// A text file of lines that end with CR LF, in 8-bit ANSI text or in 16-bit text (UTF-16
// little-endian, starting with the bytes FF FE). Writing takes the 16-bit flag set before Open;
// reading finds it from the file's byte-order mark: a file whose second byte is FE is read as
// UTF-16 little-endian, one beginning FE FF as UTF-16 big-endian and one beginning EF BB BF as
// UTF-8; each of them gives 16-bit text, any other file is read as 8-bit text.
//
// A file written is put in its place whole, as every file the program writes: the lines gather in
// memory and Close hands them to the atomic writer, so a failed write leaves the old file as it
// was, and a target that is no regular file (a FIFO, a device, also through links) is refused at
// Open without being opened. A writer never closed is discarded.
class CStdioFileEx
{
public:
    enum class Mode { Read, Write };
    enum class WideForm { None, Utf16Le, Utf16Be, Utf8 };

    // The form of text that a file's first bytes announce.
    static WideForm FormOfMark(const unsigned char* bytes, std::size_t count);
    // Whether the file at path begins with a byte-order mark, so that it is read as 16-bit text;
    // false too for a file that cannot be read.
    static bool StartsWithUnicodeMark(const std::string& path);

    CStdioFileEx();
    ~CStdioFileEx();
    CStdioFileEx(const CStdioFileEx&) = delete;
    CStdioFileEx& operator=(const CStdioFileEx&) = delete;

    void SetUnicode(bool unicode) { m_unicode = unicode; }
    bool IsUnicode() const { return m_unicode; }

    // Writing makes the file's temporary beside it (a 16-bit file begins with FF FE); false when it
    // cannot be made, or for reading when the path names no regular file or one too large to be a
    // text table. GetError says why a write failed.
    bool Open(const std::string& path, Mode mode);
    // False when the file was not open or could not be written whole.
    bool Close();
    bool IsOpen() const { return m_file != nullptr || m_writer != nullptr; }
    // Why the last Open for writing or its Close failed; null when it did not.
    const FileError* GetError() const { return m_error ? &*m_error : nullptr; }
    void SeekToBegin();
    // Moves to the byte offset from the file's start.
    void SeekTo(std::size_t offset);

    // 8-bit text; every LF is written as CR LF. A 16-bit file takes it as ANSI text.
    bool WriteString(std::string_view text);
    // 16-bit text as it stands (16-bit files only); WriteStringLinesW writes every LF as CR LF, as
    // WriteString does, so that a text's own CR LF comes back whole.
    bool WriteStringW(std::u16string_view text);
    bool WriteStringLinesW(std::u16string_view text);
    // The next 8-bit line without its line end; false at the end of the file or on a 16-bit file.
    bool ReadString(std::string& line);
    // The next 16-bit line with its LF, without the CR before that LF and without byte-order marks;
    // a CR anywhere else is kept. A last line without LF is read too. False at the end of the file
    // or on an 8-bit file.
    bool ReadStringW(std::u16string& line);
    // The 8-bit file's bytes from where it stands to its end, into text, in one read rather than
    // line by line; false on a 16-bit file or one not open.
    bool ReadRest(std::string& text);

private:
    bool Write(const void* data, std::size_t size);
    // The next UTF-16 unit of a 16-bit file in its form; false at the end of the file.
    bool ReadUnit(char16_t& unit);
    // A character of a UTF-8 file as one or two UTF-16 units; a broken sequence gives U+FFFD.
    bool ReadUtf8Unit(char16_t& unit);

    std::FILE* m_file = nullptr;                 // reading
    std::unique_ptr<AtomicFileWriter> m_writer;  // writing
    std::string m_written;                       // writing: the bytes for the file
    std::optional<FileError> m_error;
    bool m_unicode = false;
    WideForm m_form = WideForm::None;  // of the file being read
    char16_t m_pendingLow = 0;         // the second half of a UTF-8 character beyond 16 bits
};
