/*
 * Reads and writes tables of one record a line with fields split at a separator, for I/O name
 * lists and translation texts. An object is open for one direction at a time, and the readers and
 * writers answer false in the other. Separator detection and node lists share one copy of an 8-bit
 * file's text, which is let go before the file itself is read on or closed. A name import splits
 * and converts the fields, gathers the accepted ones in a text store and appends them to the list
 * at the end. A text import reads row by row and adds each accepted row straight to the table.
 */
#include "model/CTextTableFile.h"

#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "drivers/DriverDll.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "platform/Exceptions.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <type_traits>

namespace {

constexpr unsigned kIdsCouldNotOpenFile = 21304;
constexpr unsigned kIdsUnicodeToAnsiWarning = 904;

// Works on 8-bit and 16-bit lines, with or without their LF. A line holding just blanks is not
// blank here and goes on as data, and "//" counts only at the very start of the line.
template <class Text>
bool IsCommentOrBlank(const Text& line)
{
    using Char = typename Text::value_type;
    if (line.empty() || (line.size() == 1 && line[0] == Char('\n')))
        return true;
    return line.size() >= 2 && line[0] == Char('/') && line[1] == Char('/');
}

// Where the field at column starts; npos when the line has fewer fields.
template <class Text>
std::size_t FieldStart(const Text& line, int column, typename Text::value_type separator)
{
    // For "a;b;c" and column 3 the separators at 1 and 3 move start to 2 and then 4. A line ending
    // in a separator gives start equal to its size, which is an empty last field and not a missing
    // one.
    std::size_t start = 0;
    for (int n = 1; n < column; ++n) {
        start = line.find(separator, start);
        if (start == Text::npos)
            return start;
        ++start;
    }
    return start;
}

// The field at column as it stands: up to the next separator, LF or the end of the line.
template <class Text>
Text RawField(const Text& line, int column, typename Text::value_type separator)
{
    using Char = typename Text::value_type;
    // FieldStart would answer 0, the first field, for a column of 0 or below, so such columns are
    // turned away here.
    const std::size_t start = column > 0 ? FieldStart(line, column, separator) : Text::npos;
    if (start == Text::npos || start > line.size())
        return {};
    std::size_t end = start;
    while (end < line.size() && line[end] != separator && line[end] != Char('\n'))
        ++end;
    return line.substr(start, end - start);
}

// A text-table field: a quoted text runs to its closing quote, so a separator inside it does not
// split, and doubled quotes inside it stand for one. Anything else is taken as it stands, losing
// a quote at each end when it has both.
template <class Text>
Text QuotedField(const Text& line, int column, typename Text::value_type separator)
{
    using Char = typename Text::value_type;
    const Char quote = Char('"');
    // The field starts are found quote by quote, so that earlier quoted fields split correctly.
    std::size_t start = 0;
    for (int n = 1; column > 0; ++n) {
        if (start > line.size())
            return {};
        Text text;
        std::size_t end = start;
        bool quoted = false;
        // Trace for "a;b";c with its quotes: the quote at 4 is followed by the separator, so end
        // becomes 5 and the next field starts at 6. The separator at 2 is just text.
        if (start < line.size() && line[start] == quote) {
            for (std::size_t i = start + 1; i < line.size(); ++i) {
                if (line[i] != quote) {
                    text += line[i];
                    continue;
                }
                if (i + 1 < line.size() && line[i + 1] == quote) {
                    text += quote;
                    ++i;
                    continue;
                }
                // A quote closes the field only before a separator, LF or the line's end.
                // Otherwise the scan is given up with quoted still false, and the field is read
                // again from start as plain text.
                if (i + 1 == line.size() || line[i + 1] == separator || line[i + 1] == Char('\n')) {
                    quoted = true;
                    end = i + 1;
                }
                break;
            }
        }
        // Reached for plain fields and for those whose quoting did not work out. The text gathered
        // so far is replaced, and separators split again: "a"b"  loses its outer quotes and gives
        // a"b, while a quote that is never closed stays in the text.
        if (!quoted) {
            while (end < line.size() && line[end] != separator && line[end] != Char('\n'))
                ++end;
            text = line.substr(start, end - start);
            if (text.size() >= 2 && text.front() == quote && text.back() == quote)
                text = text.substr(1, text.size() - 2);
        }
        if (n == column)
            return text;
        // The field ended at LF or the line's end before the wanted column was reached, so that
        // column is missing and gives an empty text.
        if (end >= line.size() || line[end] != separator)
            return {};
        start = end + 1;
    }
    return {};
}

// The counterpart of QuotedField: a"b becomes "a""b", which reads back as a"b.
template <class Text>
Text Quoted(const Text& text)
{
    using Char = typename Text::value_type;
    Text result(1, Char('"'));
    for (Char c : text) {
        result += c;
        if (c == Char('"'))
            result += c;
    }
    result += Char('"');
    return result;
}

// Removes blanks only, so TABs stay. The result is a view into the text given and lives no longer
// than it.
std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A text shorter than start simply compares unequal, because substr stops at its end; an empty
// start matches everything.
bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// The line of text that starts at next, without its line end (LF, or CR LF) as ReadString gives
// it; next moves on to the line after it. False at the end of text.
bool SplitLine(std::string_view text, std::size_t& next, std::string_view& line)
{
    if (next >= text.size())
        return false;
    const std::string_view rest = text.substr(next);
    const std::size_t end = rest.find('\n');
    line = rest.substr(0, end);
    // A text ending in LF gives no extra empty line: next then equals the size and the following
    // call answers false. An empty line in the middle is still given as a line.
    next = end == rest.npos ? text.size() : next + end + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

// A line gives a name when it has a name and an address; an address the driver cannot hold is
// refused whole: a cut one would name another signal.
bool IsTaken(std::string_view name, std::string_view address, std::size_t maxAddress)
{
    // A maxAddress of 0 means no limit. With a limit of 8, an address of 8 characters is taken and
    // one of 9 is refused.
    return !name.empty() && !address.empty() && !(maxAddress && address.size() > maxAddress);
}

} // namespace

CTextTableFile::~CTextTableFile() = default;

bool CTextTableFile::OpenWrite(const std::string& path)
{
    // An object that is already open keeps its file and the new path is not looked at. The answer
    // is then still true, so the direction is checked again by each writer.
    if (!m_reading && !m_writing && m_file.Open(path, CStdioFileEx::Mode::Write)) {
        m_open = true;
        m_writing = true;
    }
    return m_open;
}

bool CTextTableFile::OpenRead(const std::string& path)
{
    if (!m_open) {
        if (!m_file.Open(path, CStdioFileEx::Mode::Read)) {
            ShowMessage(LoadResString(kIdsCouldNotOpenFile), {}, MessageIcon::Exclamation);
            return false;
        }
        m_open = true;
        m_reading = true;
        // With an error code, file_size reports a failure there instead of throwing; the size is
        // then kept as 0 and the open still succeeds.
        std::error_code unknown;
        const std::uintmax_t bytes = std::filesystem::file_size(path, unknown);
        m_fileBytes = unknown ? 0 : std::size_t(bytes);
    }
    return m_reading;
}

bool CTextTableFile::Close()
{
    // Has to come before m_file is closed, since letting the lines go moves the file's position.
    DropKeptLines();
    const bool wasOpen = m_open;
    const bool closed = m_file.Close();
    m_open = m_writing = m_reading = false;
    return wasOpen && closed;
}

std::u16string CTextTableFile::WriteFailureText() const
{
    std::u16string text = AnsiToUtf16(LoadResString(kIdsCouldNotOpenFile));
    if (const FileError* error = m_file.GetError())
        text.append(u"\n").append(ErrorMessage(*error));
    return text;
}

// The first call reads the whole file, later ones only go back to its first line. m_linesEnd is
// kept across passes, so it marks the furthest line that any of them reached.
void CTextTableFile::RewindLines()
{
    if (!m_textKept) {
        m_file.SeekToBegin();
        m_file.ReadRest(m_text);
        m_textKept = true;
        m_linesEnd = 0;
    }
    m_nextLine = 0;
}

// The line is a view into m_text and is valid only until the kept text is let go or taken.
bool CTextTableFile::NextLine(std::string_view& line)
{
    const bool found = SplitLine(m_text, m_nextLine, line);
    m_linesEnd = std::max(m_linesEnd, m_nextLine);
    return found;
}

std::string CTextTableFile::TakeText()
{
    RewindLines();
    // Set before the text is moved out, because its size is gone afterwards and DropKeptLines uses
    // this value to place the file at its end.
    m_linesEnd = m_text.size();
    std::string text = std::move(m_text);
    DropKeptLines();
    return text;
}

void CTextTableFile::DropKeptLines()
{
    // Without kept text the file's position is left alone. Close and File() can therefore call
    // this at any time without disturbing someone who reads line by line.
    if (!m_textKept)
        return;
    m_file.SeekTo(m_linesEnd);
    m_text.clear();
    m_text.shrink_to_fit();
    m_textKept = false;
    m_nextLine = m_linesEnd = 0;
}

void CTextTableFile::SetColumns(int name, int address, int comment)
{
    m_nameColumn = name;
    m_addressColumn = address;
    m_commentColumn = comment;
}

// The writing direction, from project text to file text; FromFile is its inverse. Without
// SetOemConversion both hand the text on unchanged.
std::string CTextTableFile::ForFile(const std::string& text) const
{
    return m_oem ? OemToAnsi(text) : text;
}

std::string CTextTableFile::FromFile(const std::string& text) const
{
    return m_oem ? AnsiToOem(text) : text;
}

std::string CTextTableFile::GetField(std::string_view line, int column) const
{
    return std::string(RawField(line, column, m_separator));
}

std::u16string CTextTableFile::GetFieldW(const std::u16string& line, int column) const
{
    // The separator goes through unsigned char because a signed char above 127 would be
    // sign-extended: 0xA7 would become 0xFFA7 and match nothing, instead of 0x00A7.
    return RawField(line, column, char16_t(static_cast<unsigned char>(m_separator)));
}

// The result starts with a blank, and missing fields add one too. Fields 2 to 4 of "N;MW;10" give
// " MW 10 ", so the caller trims it.
std::string CTextTableFile::JoinFields(std::string_view line, int first, int last) const
{
    std::string joined;
    for (int column = first; column <= last; ++column)
        joined += ' ' + GetField(line, column);
    return joined;
}

bool CTextTableFile::ExportNameFile(const std::string& programName, const std::string& versionText,
                                    const DIONamingContainer* list)
{
    if (!CanWrite() || !list)
        return false;
    // The line is as wide as the highest column in use, and unassigned columns stay empty. Address
    // 1, name 3 and comment 0 with ";" give "A;;N". When two share a number, the address goes
    // before the name and the name before the comment.
    const int columns = std::max({m_nameColumn, m_addressColumn, m_commentColumn, 0});
    const auto line = [&](const std::string& address, const std::string& name, const std::string& comment) {
        std::string text;
        for (int column = 1; column <= columns; ++column) {
            if (column > 1)
                text += m_separator;
            text += column == m_addressColumn ? address
                    : column == m_nameColumn  ? name
                    : column == m_commentColumn ? comment
                                                : std::string();
        }
        return text + '\n';
    };
    bool ok = m_file.WriteString("// Name file exported from " + programName + " " + versionText + "\n");
    // The write stands before "&& ok", so it is still made after an earlier failure; ok only
    // remembers that one of them failed.
    ok = m_file.WriteString("// " + line("Address", "Name", "Comment")) && ok;
    for (const auto& child : list->Children()) {
        const auto& record = static_cast<const DIONaming&>(*child);
        ok = m_file.WriteString(line(ForFile(record.GetAddress()), ForFile(record.GetName()),
                                     ForFile(record.GetComment()))) &&
             ok;
    }
    return m_file.WriteString("\n") && ok;
}

bool CTextTableFile::ImportNameFile(DIONamingContainer* list, int layout)
{
    // The names reach the list only after the whole file has been read. For a node list, however,
    // the header step may already have deleted old names from it.
    IONameTexts texts;
    if (!ReadNameFile(list, layout, texts))
        return false;
    list->AppendNew(texts);
    return true;
}

bool CTextTableFile::ReadNameFile(DIONamingContainer* list, int layout, IONameTexts& texts)
{
    if (!CanRead() || !list)
        return false;
    m_lineCount = 0;
    m_rejectedCount = 0;
    auto* driver = dynamic_cast<DriverDll*>(GetControllerDriver(list->GetController()));
    // Without a controller driver of this type the limit is 0, and addresses of any length are
    // taken.
    const std::size_t maxAddress = driver ? driver->MaxLenAddress() : 0;
    if (layout == kNodeList) {
        ReadNodeList(*list, driver, maxAddress, texts);
        return m_open;
    }

    // The file's text becomes the texts' own: each field is converted where it stands and taken
    // as a part of it, so that neither a line nor a field is copied.
    const std::span<char> text = texts.Adopt(TakeText());
    const std::string_view lines(text.data(), text.size());
    const auto convert = [&](std::string_view field) {
        if (!field.empty())
            AnsiToOemInPlace(text.subspan(std::size_t(field.data() - lines.data()), field.size()));
    };
    std::size_t next = 0;
    std::string_view line;
    while (SplitLine(lines, next, line)) {
        if (IsCommentOrBlank(line))
            continue;
        // Counts refused lines too, so the accepted ones are the difference between the two
        // counters.
        ++m_lineCount;
        if (layout == kDeclarationList && !StartsWith(line, "VAR_GLOBAL")) {
            ++m_rejectedCount;
            continue;
        }
        // The three fields are cut before any of them is converted, so the separator is looked for
        // in the file's own bytes and not in converted ones.
        const std::string_view name = RawField(line, m_nameColumn, m_separator);
        const std::string_view address = RawField(line, m_addressColumn, m_separator);
        const std::string_view comment = RawField(line, m_commentColumn, m_separator);
        // Two columns of one number are one field, converted once.
        if (m_oem) {
            convert(name);
            if (address.data() != name.data())
                convert(address);
            if (comment.data() != name.data() && comment.data() != address.data())
                convert(comment);
        }
        // An address of blanks alone becomes empty here and the line is refused. The name is
        // passed on with its blanks.
        const std::string_view trimmed = Trim(address);
        if (!IsTaken(name, trimmed, maxAddress)) {
            ++m_rejectedCount;
            continue;
        }
        texts.AddParts(name, trimmed, comment);
    }
    return m_open;
}

void CTextTableFile::ReadNodeList(DIONamingContainer& list, DriverDll* driver, std::size_t maxAddress,
                                  IONameTexts& texts)
{
    std::string prefix;
    ReadNodeHeader(list, driver, prefix);
    std::string_view line;
    std::string name, address, comment;
    while (NextLine(line)) {
        if (IsCommentOrBlank(line))
            continue;
        ++m_lineCount;
        // Header lines can stand anywhere in the file. They add to the line count but not to the
        // rejected ones.
        if (line.find("node:") != line.npos || line.find("checksum:") != line.npos)
            continue;
        // Name and address belong to the node: its prefix goes before each, when there is one.
        name = FromFile(GetField(line, m_nameColumn));
        // An address takes three fields in this layout, which is why the comment is read two
        // columns further on. With columns 1, 2, 3, ";" as separator and node 7, "N;A;1;2;text"
        // gives the name "7:N", the address "7:A 1 2" and the comment "text".
        address = Trim(JoinFields(line, m_addressColumn, m_addressColumn + 2));
        // An empty name or address gets no prefix; with one it would no longer be empty and
        // IsTaken would accept the line.
        if (!name.empty())
            name = prefix + name;
        if (!address.empty())
            address = FromFile(prefix + address);
        comment = FromFile(GetField(line, m_commentColumn + 2));
        const std::string_view trimmed = Trim(address);
        if (!IsTaken(name, trimmed, maxAddress)) {
            ++m_rejectedCount;
            continue;
        }
        texts.Add(name, trimmed, comment);
    }
}

void CTextTableFile::ReadNodeHeader(DIONamingContainer& list, DriverDll* driver, std::string& prefix)
{
    std::string configName, configValue;
    if (driver) {
        // String 0 is fetched before the update starts and set again as the first one within it,
        // so it is part of the new strings.
        driver->GetConfigurationString(0, configName, configValue);
        driver->StartConfigurationStrings();
        driver->SetConfigurationString(configName, configValue);
    }
    bool nodeSeen = false;
    bool checksumSeen = false;
    std::string checksum;
    std::string_view line;
    RewindLines();
    // Stops as soon as both lines are found, and otherwise runs to the end of the file. Only the
    // first line of each kind is used.
    while ((!nodeSeen || !checksumSeen) && NextLine(line)) {
        if (!nodeSeen && line.find("node:") != line.npos) {
            nodeSeen = true;
            // Cuts the first five characters, so "node:12" gives "12"; the checksum line loses
            // nine in the same way.
            m_nodeName = line.substr(std::min<std::size_t>(5, line.size()));
        } else if (!checksumSeen && line.find("checksum:") != line.npos) {
            checksumSeen = true;
            checksum = line.substr(std::min<std::size_t>(9, line.size()));
        }
    }
    // Whichever of the two lines comes first, the node's strings name this file's node, and only
    // the list's names of that node make way for the import.
    if (nodeSeen) {
        // The colon ends the node's name, so the prefix "1:" does not match names of node 12 such
        // as "12:X" when old names are removed.
        prefix = m_nodeName + ":";
        if (driver) {
            driver->SetConfigurationString(m_nodeName + "_N", m_nodeName);
            if (checksumSeen)
                driver->SetConfigurationString(m_nodeName + "_C", checksum);
        }
        // Without a checksum line the old names of the node stay in the list, and the import only
        // adds to them.
        if (checksumSeen) {
            DContainer::Position position;
            for (DBase* child = list.GetFirst(position); child;) {
                DContainer::Position doomed = position;
                // The walk moves on before the entry is deleted, because it could not go on from a
                // deleted position.
                child = list.GetNext(position);
                if (StartsWith(static_cast<DIONaming&>(*list.GetAt(doomed)).GetName(), prefix))
                    list.DeleteAt(doomed);
            }
        }
    }
    // The update is ended whatever the file held, so the driver is never left inside one.
    if (driver)
        driver->EndConfigurationStrings();
    // The search may have run past data lines, even to the end of the file, so the names are read
    // from the first line again.
    RewindLines();
}

bool CTextTableFile::DetectSeparator(char& separator)
{
    if (!CanRead())
        return false;
    // Every ASCII character is counted, each by its own counter: one step per character.
    std::array<std::size_t, 128> counts{};
    const auto count = [&](auto& line) {
        for (auto c : line) {
            // Unsigned, so that an 8-bit character above 127 becomes a number beyond the counters
            // and is passed over instead of being a negative index.
            const auto unit = static_cast<std::make_unsigned_t<decltype(c)>>(c);
            if (unit < counts.size())
                ++counts[unit];
        }
    };
    std::u16string wideLine;
    if (m_file.IsUnicode()) {
        m_file.SeekToBegin();
        while (m_file.ReadStringW(wideLine) && !(wideLine.empty() || wideLine == u"\n"))
            count(wideLine);
    } else {
        std::string_view line;
        RewindLines();
        // Counting ends at the first empty line or the end of the file; comment lines before it
        // are counted as well.
        while (NextLine(line) && !line.empty())
            count(line);
    }
    // On a tie TAB wins, then ";", and a blank wins over ",". "a; b; c" has two of each and gives
    // ";". With none of the four the separator is 0 and the answer is still true, so the caller
    // has to look at it.
    const std::size_t tabs = counts['\t'], semicolons = counts[';'], commas = counts[','], blanks = counts[' '];
    if (tabs + semicolons + commas + blanks == 0)
        separator = 0;
    else if (tabs >= semicolons && tabs >= commas && tabs >= blanks)
        separator = '\t';
    else if (semicolons >= commas && semicolons >= blanks)
        separator = ';';
    else
        separator = commas > blanks ? ',' : ' ';
    return m_open;
}

// Fills only the text that matches the file's width and leaves the file just after that line,
// where ImportTexts reads on.
bool CTextTableFile::ReadFirstDataLine(std::string& line, std::u16string& wideLine)
{
    if (!CanRead())
        return false;
    // Its callers read on from the file itself.
    DropKeptLines();
    m_file.SeekToBegin();
    if (m_file.IsUnicode()) {
        while (m_file.ReadStringW(wideLine))
            if (!IsCommentOrBlank(wideLine))
                return true;
        return false;
    }
    while (m_file.ReadString(line))
        if (!IsCommentOrBlank(line))
            return true;
    return false;
}

// Sets only the text of the file's width and leaves the other as it was.
bool CTextTableFile::GetTextField(const std::string& line, const std::u16string& wideLine, std::string& text,
                                  std::u16string& wideText, int column) const
{
    if (m_file.IsUnicode()) {
        wideText = QuotedField(wideLine, column, char16_t(static_cast<unsigned char>(m_separator)));
        return !wideText.empty();
    }
    text = QuotedField(line, column, m_separator);
    return !text.empty();
}

bool CTextTableFile::ImportTexts(DTextLibraryTable* table, int textColumn)
{
    if (!CanRead() || !table)
        return false;
    const bool wideFile = m_file.IsUnicode();
    if (wideFile && !table->IsUniCode())
        ShowMessage(LoadResString(kIdsUnicodeToAnsiWarning), {}, MessageIcon::Information, MessageButtons::OkCancel);
    m_lineCount = 0;
    m_rejectedCount = 0;
    std::string line;
    std::u16string wideLine;
    // The first data line is the heading: it is read past without being counted. A file without
    // one adds nothing and is still a success.
    if (!ReadFirstDataLine(line, wideLine))
        return m_open;
    DTextLibraryTextLang entry;
    while (wideFile ? m_file.ReadStringW(wideLine) : m_file.ReadString(line)) {
        if (wideFile ? IsCommentOrBlank(wideLine) : IsCommentOrBlank(line))
            continue;
        ++m_lineCount;
        std::string key, text;
        std::u16string wideKey, wideText;
        GetTextField(line, wideLine, key, wideKey, m_nameColumn);
        GetTextField(line, wideLine, text, wideText, textColumn);
        // The key is checked and stored as 8-bit text, whatever the file's width.
        if (wideFile)
            key = Utf16ToAnsi(wideKey);
        if (!entry.m_no.IsValidText(key) || key.empty()) {
            ++m_rejectedCount;
            continue;
        }
        entry.m_no.SetText(key);
        // The entry is used again for each row, so the text the table does not use is emptied
        // every time. A row whose text is empty is still added.
        if (table->IsUniCode()) {
            entry.m_textW.SetWideText(wideFile ? wideText : AnsiToUtf16(text));
            entry.m_text.SetText("");
        } else {
            // Text from a 16-bit file is brought to OEM in any case, while 8-bit text is converted
            // only after SetOemConversion.
            entry.m_text.SetText(wideFile ? AnsiToOem(Utf16ToAnsi(wideText)) : FromFile(text));
            entry.m_textW.SetWideText(u"");
        }
        entry.m_uniCode.SetValue(table->IsUniCode());
        table->AddText(entry);
    }
    return m_open;
}

// The separator follows the last field of a row too, so a row built field by field ends with one
// before WriteLineEnd.
bool CTextTableFile::WriteField(const std::string& text)
{
    return CanWrite() && m_file.WriteString(ForFile(text) + m_separator);
}

bool CTextTableFile::WriteQuotedField(const std::string& text)
{
    // Converted first and quoted afterwards, so the quotes are doubled in the text as it stands in
    // the file.
    return CanWrite() && m_file.WriteString(Quoted(ForFile(text)) + m_separator);
}

// The 16-bit text is written without OEM conversion, whatever SetOemConversion says.
bool CTextTableFile::WriteQuotedFieldW(const std::u16string& text)
{
    return CanWrite() && m_file.WriteStringLinesW(Quoted(text) + char16_t(static_cast<unsigned char>(m_separator)));
}

bool CTextTableFile::WriteLineEnd()
{
    return CanWrite() && m_file.WriteString("\n");
}

// Writes the three fields in the order given, whatever SetColumns says, unquoted and without a
// separator after the last.
bool CTextTableFile::WriteRow(const std::string& a, const std::string& b, const std::string& c)
{
    return CanWrite() && m_file.WriteString(ForFile(a) + m_separator + ForFile(b) + m_separator + ForFile(c) + "\n");
}
