#pragma once

#include "drivers/CStdioFileEx.h"

#include <cstddef>
#include <string>
#include <string_view>

class DIONamingContainer;
class IONameTexts;
class DTextLibraryTable;
class DriverDll;

// A text table file: one record a line, fields split at one separator character, lines beginning
// with "//" and blank lines ignored. It writes and reads the I/O name lists of the controllers
// (export, and import in three line layouts) and the text tables exchanged for translation, in
// 8-bit or 16-bit text. Column numbers count from 1; a column of 0 or below is an empty field.
class CTextTableFile
{
public:
    // The line layouts of an I/O name import.
    enum Layout { kColumnList = 0, kNodeList = 1, kDeclarationList = 2 };

    CTextTableFile() = default;
    // A file being written that was not closed is not written.
    ~CTextTableFile();
    CTextTableFile(const CTextTableFile&) = delete;
    CTextTableFile& operator=(const CTextTableFile&) = delete;

    // The file: set its 16-bit flag before OpenWrite for a 16-bit file. Reading it directly moves
    // it past the lines kept for the next pass (see NextLine): they are let go.
    CStdioFileEx& File()
    {
        DropKeptLines();
        return m_file;
    }

    // Creates the file for writing when not open; answers whether it is open.
    bool OpenWrite(const std::string& path);
    // Opens the file for reading when not open; says "Could not open file." and answers false
    // when it cannot.
    bool OpenRead(const std::string& path);
    // Closes the file; a file written is put in its place whole only now. False when it was not
    // open or could not be written whole (the old file then stays as it was).
    bool Close();
    // What a failed write tells the user: "Could not open file." and, where known, the file in its
    // own letters and why.
    std::u16string WriteFailureText() const;
    bool IsOpen() const { return m_open; }
    // The size of the file opened for reading, as it was when opened; 0 when unknown.
    std::size_t GetFileBytes() const { return m_fileBytes; }

    void SetSeparator(char separator) { m_separator = separator; }
    void SetColumns(int name, int address, int comment);
    // Texts are converted from OEM to ANSI on writing and back on reading (project texts are OEM).
    void SetOemConversion() { m_oem = true; }

    // The lines an import took up and the ones it refused.
    std::size_t GetLineCount() const { return m_lineCount; }
    std::size_t GetRejectedCount() const { return m_rejectedCount; }

    // Two comment lines (program and version, the column headings), one line per record, an
    // empty last line. False unless open for writing with a list, or when a write failed.
    bool ExportNameFile(const std::string& programName, const std::string& versionText,
                        const DIONamingContainer* list);
    // Adds the file's names to the list; lines without name or address, or with an address longer
    // than the driver takes, are counted as rejected. False unless open for reading with a list.
    bool ImportNameFile(DIONamingContainer* list, int layout);
    // Reads the names that ImportNameFile would add into texts instead, for the list's controller;
    // only a node list's header changes the list (the node's old names make way).
    bool ReadNameFile(DIONamingContainer* list, int layout, IONameTexts& texts);
    // The separator the file's first lines use most: TAB, ";", "," or blank; 0 for none.
    bool DetectSeparator(char& separator);

    // The first line that is neither a comment nor blank, into line or, for a 16-bit file, into
    // wideLine; false at the end of the file.
    bool ReadFirstDataLine(std::string& line, std::u16string& wideLine);
    // The unquoted field of the line at the column; false when it is empty.
    bool GetTextField(const std::string& line, const std::u16string& wideLine, std::string& text,
                      std::u16string& wideText, int column) const;
    // Adds the file's texts, one row a number after the heading row, to a language table; numbers
    // the table has keep their text. Lines whose number is not valid are counted as rejected.
    bool ImportTexts(DTextLibraryTable* table, int textColumn);

    // The row writers: a field and the separator, a quoted field (quotes inside doubled), a line end.
    bool WriteField(const std::string& text);
    bool WriteQuotedField(const std::string& text);
    bool WriteQuotedFieldW(const std::u16string& text);
    bool WriteLineEnd();
    bool WriteRow(const std::string& a, const std::string& b, const std::string& c);

    // The field at the column as it stands, up to the next separator, LF or the line's end.
    std::string GetField(std::string_view line, int column) const;
    std::u16string GetFieldW(const std::u16string& line, int column) const;
    // The fields first to last, each after one blank.
    std::string JoinFields(std::string_view line, int first, int last) const;

private:
    bool CanWrite() const { return m_open && m_writing; }
    bool CanRead() const { return m_open && m_reading; }
    std::string ForFile(const std::string& text) const;
    std::string FromFile(const std::string& text) const;
    // The passes over an 8-bit file's lines from its start: separator detection, then the name
    // import. The first pass reads the whole file in one go; the lines are found in that text, and
    // the next pass reads them from it again instead of reading the file. Any other read or move
    // of the file lets the text go first, leaving the file after the last line a pass read.
    void RewindLines();
    // The next line without its line end (LF, or CR LF), as ReadString gives it.
    bool NextLine(std::string_view& line);
    void DropKeptLines();
    // The file's text, let go for a pass that keeps it; the file stands at its end, as after a
    // pass over all its lines.
    std::string TakeText();
    // The names of a node list: its header first, then its lines, each name copied with the
    // node's prefix.
    void ReadNodeList(DIONamingContainer& list, DriverDll* driver, std::size_t maxAddress, IONameTexts& texts);
    // Reads the node and checksum lines of a node list, hands them to the driver and removes the
    // list's names of that node; the file is rewound afterwards.
    void ReadNodeHeader(DIONamingContainer& list, DriverDll* driver, std::string& prefix);

    CStdioFileEx m_file;
    bool m_open = false;
    bool m_writing = false;
    bool m_reading = false;
    bool m_oem = false;
    char m_separator = '\t';
    int m_nameColumn = 1;
    int m_addressColumn = 2;
    int m_commentColumn = 3;
    std::size_t m_lineCount = 0;
    std::size_t m_rejectedCount = 0;
    std::string m_nodeName = "0";
    bool m_textKept = false;     // the file's text was read for the passes
    std::string m_text;          // the 8-bit file's text, whole
    std::size_t m_nextLine = 0;  // where the line NextLine reads next starts in m_text
    std::size_t m_linesEnd = 0;  // where the last line any pass read ends in m_text
    std::size_t m_fileBytes = 0;          // the size of the file opened for reading
};
