#include "core/TextFormFile.h"

#include "core/Archive.h"
#include "core/StringTable.h"
#include "core/TextScan.h"

#include "platform/Exceptions.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned kIdsKeptSections = 9001;
constexpr unsigned kIdsSkippedParts = 9002;
constexpr unsigned kIdsSkipWrongLevel = 9004;
constexpr unsigned kIdsSkipDamagedName = 9005;
constexpr unsigned kIdsSkipEndsInsideSection = 9006;
constexpr unsigned kIdsMoreSkipped = 9007;
constexpr unsigned kIdsChangedValues = 9040;
constexpr unsigned kIdsChangeReplaced = 9041;
constexpr unsigned kIdsChangeRefused = 9042;
constexpr unsigned kIdsChangeRepeatedKey = 9043;
constexpr unsigned kIdsChangeRepeatedSection = 9044;
constexpr unsigned kIdsChangeNotSaved = 9049;
constexpr unsigned kIdsChangeNulInKey = 60701;
constexpr unsigned kIdsChangeRepeatedBlockNumber = 9051;
constexpr unsigned kIdsChangeBlockNumberOutOfRange = 9058;
constexpr unsigned kIdsChangeSectionNotRead = 9060;
constexpr unsigned kIdsChangeMissingFromRun = 9062;
constexpr unsigned kIdsKeptKeys = 9046;
constexpr unsigned kIdsMissingColorScheme = 9047;
constexpr unsigned kIdsColorSchemeProblems = 9050;
// The texts that say what a save writes, and those that say the same of a print.
constexpr std::pair<unsigned, unsigned> kPrintWordings[] = {
    {kIdsKeptSections, 9052}, {kIdsKeptKeys, 9053},   {kIdsChangeReplaced, 9054},
    {kIdsChangeRefused, 9055}, {kIdsChangeNotSaved, 9056}, {kIdsChangeRepeatedBlockNumber, 9057},
    {kIdsChangeBlockNumberOutOfRange, 9059}, {kIdsChangeSectionNotRead, 9061}, {kIdsChangeMissingFromRun, 9063}};
std::size_t g_lastWrittenSize = 0;           // the size of the last text written
constexpr std::size_t kLinesShown = 10;       // skipped lines named in the message
constexpr std::size_t kLineTextShown = 60;    // characters of a skipped line quoted

// A name as a message quotes it: whole when short, else its first bytes and its length, so that a
// line of a message stays readable whatever a file holds.
std::string QuotedName(std::string_view name)
{
    if (name.size() <= kLineTextShown)
        return std::string(name);
    return std::string(name.substr(0, kLineTextShown)) + "... (" + std::to_string(name.size()) + " bytes)";
}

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

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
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

// A line is blank when it holds nothing but its line end.
bool IsBlankLineText(std::string_view line)
{
    return line.empty() || line == "\r";
}

// Lines are short and scanned eight characters at a time: a word of eight characters, and the
// characters in it that equal c, marked by their high bits.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;

std::uint64_t LoadWord(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

std::uint64_t Equal(std::uint64_t word, char c)
{
    const std::uint64_t x = word ^ (kOnes * std::uint8_t(c));
    return ~(((x & kLowBits) + kLowBits) | x) & ~kLowBits;
}

// The character of the lowest mark.
const char* FirstMarked(const char* word, std::uint64_t marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return word + std::countr_zero(marks) / 8;
    else
        return word + std::countl_zero(marks) / 8;
}

// The first CR or LF from first on; last when there is none.
const char* FindLineEnd(const char* first, const char* last)
{
    for (; last - first >= 8; first += 8) {
        const std::uint64_t word = LoadWord(first);
        if (const std::uint64_t marks = Equal(word, '\n') | Equal(word, '\r'))
            return FirstMarked(first, marks);
    }
    while (first != last && *first != '\n' && *first != '\r')
        ++first;
    return first;
}

// The first character from first on that is not a blank or a tab (the indent's end).
const char* SkipIndent(const char* first, const char* last)
{
    for (; last - first >= 8; first += 8) {
        const std::uint64_t word = LoadWord(first);
        if (const std::uint64_t marks = ~(Equal(word, ' ') | Equal(word, '\t')) & ~kLowBits)
            return FirstMarked(first, marks);
    }
    while (first != last && IsBlankOrTab(*first))
        ++first;
    return first;
}

// The first '=', blank, tab, CR or LF from first on (a key's end, or the line's when it has no key).
const char* FindKeyOrLineEnd(const char* first, const char* last)
{
    for (; last - first >= 8; first += 8) {
        const std::uint64_t word = LoadWord(first);
        if (const std::uint64_t marks = Equal(word, '=') | Equal(word, ' ') | Equal(word, '\t') |
                                        Equal(word, '\n') | Equal(word, '\r'))
            return FirstMarked(first, marks);
    }
    while (first != last && *first != '=' && !IsBlankOrTab(*first) && *first != '\n' && *first != '\r')
        ++first;
    return first;
}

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

void TextFormLoadReport::NoteKept(std::string_view kind)
{
    if (std::find(keptKinds.begin(), keptKinds.end(), kind) == keptKinds.end())
        keptKinds.emplace_back(kind);
}

void TextFormLoadReport::NoteKeptKey(std::string_view key)
{
    // Keys are listed as they are shown, cut short: a long key is compared in that form too.
    std::string shown = QuotedName(key);
    if (keptKeyIndex.insert(shown).second)
        keptKeys.push_back(std::move(shown));
}

void TextFormLoadReport::NoteSkipped(Skip reason, std::size_t line, std::string_view text)
{
    ++skippedCount;
    notedLines.push_back(line);
    if (skipped.size() < kMaxListed)
        skipped.push_back({reason, line, std::string(text.substr(0, kLineTextShown))});
}

void TextFormLoadReport::NoteChanged(Change reason, std::size_t line, std::string_view text, std::string_view saved)
{
    ++changedCount;
    notedLines.push_back(line);
    if (changed.size() < kMaxListed)
        changed.push_back({reason, line, std::string(SkipBlanks(text).substr(0, kLineTextShown)),
                           std::string(saved.substr(0, kLineTextShown))});
}

void TextFormLoadReport::Rewind(const Mark& mark)
{
    keptKinds.resize(std::min(keptKinds.size(), mark.kept));
    while (keptKeys.size() > mark.keys) {
        keptKeyIndex.erase(keptKeys.back());
        keptKeys.pop_back();
    }
    skipped.resize(std::min(skipped.size(), mark.listed));
    skippedCount = std::min(skippedCount, mark.skipped);
    changed.resize(std::min(changed.size(), mark.listedChanges));
    changedCount = std::min(changedCount, mark.changes);
    notedLines.resize(std::min(notedLines.size(), skippedCount + changedCount));
}

namespace {

// The text of id as the log of a run for purpose words it.
std::string WordedFor(TextFormLoadReport::Purpose purpose, unsigned id)
{
    if (purpose == TextFormLoadReport::Purpose::Print)
        for (const auto& [saved, printed] : kPrintWordings)
            if (saved == id)
                return LoadResString(printed);
    return LoadResString(id);
}

std::string SkippedLine(const TextFormLoadReport::Skipped& entry)
{
    using Skip = TextFormLoadReport::Skip;
    const unsigned reason = entry.reason == Skip::WrongLevel    ? kIdsSkipWrongLevel
                            : entry.reason == Skip::DamagedName ? kIdsSkipDamagedName
                                                                : kIdsSkipEndsInsideSection;
    std::string text = std::to_string(entry.line) + ": " + LoadResString(reason);
    if (!entry.text.empty())
        text.append(" \"").append(SkipBlanks(entry.text)).append("\"");
    return text;
}

std::string ChangedLineFor(TextFormLoadReport::Purpose purpose, const TextFormLoadReport::Changed& entry)
{
    using Change = TextFormLoadReport::Change;
    static constexpr std::pair<Change, unsigned> kReasons[] = {
        {Change::ValueReplaced, kIdsChangeReplaced},         {Change::ValueRefused, kIdsChangeRefused},
        {Change::RepeatedKey, kIdsChangeRepeatedKey},        {Change::RepeatedSection, kIdsChangeRepeatedSection},
        {Change::NotSaved, kIdsChangeNotSaved},            {Change::NulInKey, kIdsChangeNulInKey},
        {Change::RepeatedBlockNumber, kIdsChangeRepeatedBlockNumber},
        {Change::BlockNumberOutOfRange, kIdsChangeBlockNumberOutOfRange},
        {Change::SectionNotRead, kIdsChangeSectionNotRead}, {Change::MissingFromRun, kIdsChangeMissingFromRun}};
    const auto* reason = std::find_if(std::begin(kReasons), std::end(kReasons),
                                      [&entry](const auto& row) { return row.first == entry.reason; });
    std::string text = entry.line ? std::to_string(entry.line) + ": " : std::string();
    std::string said = WordedFor(purpose, reason->second);
    if (entry.reason == Change::BlockNumberOutOfRange)
        if (const std::size_t at = said.find("%1"); at != std::string::npos)
            said.replace(at, 2, entry.saved);
    text.append("\"").append(entry.text).append("\" ").append(said);
    if (entry.reason == Change::ValueReplaced || entry.reason == Change::ValueRefused)
        text.append(" \"").append(entry.saved).append("\"");
    return text;
}

std::string ChangedLine(const TextFormLoadReport::Changed& entry)
{
    return ChangedLineFor(TextFormLoadReport::Purpose::Resave, entry);
}

std::string WithArgument(unsigned id, const std::string& argument)
{
    std::string text = LoadResString(id);
    if (auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

// "and N more" for the entries of a list not shown.
std::string MoreLine(std::size_t notShown)
{
    return WithArgument(kIdsMoreSkipped, std::to_string(notShown));
}

std::string Same(const std::string& text)
{
    return text;
}

// One list of the message: its heading (none: 0) and its first kLinesShown of count lines, the last
// one saying how many more there are.
template <typename Entry, typename Format>
void AppendListed(std::string& text, unsigned heading, const std::vector<Entry>& entries, std::size_t count,
                  Format format)
{
    if (count == 0)
        return;
    if (!text.empty())
        text.append("\n\n");
    const std::string indent = heading ? "\n    " : "\n";
    if (heading)
        text.append(LoadResString(heading));
    const std::size_t shown = std::min({entries.size(), count, kLinesShown});
    for (std::size_t i = 0; i < shown; ++i)
        text.append(heading || i > 0 ? indent : "").append(format(entries[i]));
    if (count > shown)
        text.append(indent).append(MoreLine(count - shown));
}

// One list of the log: a line for each of its first kMaxListed of count entries, the heading on
// each when it is not part of the entry's line, and a last line with the heading saying how many
// more there are.
template <typename Entry, typename Format>
void AddLines(std::vector<std::string>& lines, const std::string& heading, bool headingOnEach,
              const std::vector<Entry>& entries, std::size_t count, Format format)
{
    const std::size_t listed = std::min({entries.size(), count, TextFormLoadReport::kMaxListed});
    for (std::size_t i = 0; i < listed; ++i)
        lines.push_back(headingOnEach ? heading + " " + format(entries[i]) : format(entries[i]));
    if (count > listed)
        lines.push_back(heading + " " + MoreLine(count - listed));
}

} // namespace

std::string TextFormLoadReport::Describe() const
{
    std::string text;
    AppendListed(text, kIdsKeptSections, keptKinds, keptKinds.size(), QuotedName);
    AppendListed(text, kIdsKeptKeys, keptKeys, keptKeys.size(), Same);
    AppendListed(text, kIdsSkippedParts, skipped, skippedCount, SkippedLine);
    AppendListed(text, kIdsChangedValues, changed, changedCount, ChangedLine);
    if (!missingColorScheme.empty()) {
        if (!text.empty())
            text.append("\n\n");
        text.append(WithArgument(kIdsMissingColorScheme, missingColorScheme));
    }
    AppendListed(text, 0, colorSchemeProblems, colorSchemeProblems.size(), Same);
    return text;
}

std::vector<std::string> TextFormLoadReport::DescribeLines(Purpose purpose) const
{
    std::vector<std::string> lines;
    const auto changedLine = [purpose](const Changed& entry) { return ChangedLineFor(purpose, entry); };
    AddLines(lines, WordedFor(purpose, kIdsKeptSections), true, keptKinds, keptKinds.size(), QuotedName);
    AddLines(lines, WordedFor(purpose, kIdsKeptKeys), true, keptKeys, keptKeys.size(), Same);
    AddLines(lines, LoadResString(kIdsSkippedParts), false, skipped, skippedCount, SkippedLine);
    AddLines(lines, LoadResString(kIdsChangedValues), false, changed, changedCount, changedLine);
    if (!missingColorScheme.empty())
        lines.push_back(WithArgument(kIdsMissingColorScheme, missingColorScheme));
    AddLines(lines, LoadResString(kIdsColorSchemeProblems), false, colorSchemeProblems, colorSchemeProblems.size(),
             Same);
    return lines;
}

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
    m_fileBuffer.reset();
    m_out = nullptr;
    m_room = 0;
    m_written = 0;
    m_reading = false;
    m_level = 0;
    m_pendingBlankLines = 0;
    m_keptFrames.clear();
    m_keptLinesOf = nullptr;
}

void TextFormFile::StartReading(std::string text, const std::string& path)
{
    m_path = path;
    m_buffer = std::move(text);
    m_cursor = 0;
    m_line = {};
    m_lineStart = 0;
    m_lineNumber = 0;
    m_nextProgress = 0;
    m_linesSinceProgress = kProgressLines;
    m_level = 0;
    m_reading = true;
    m_end = false;
    m_parsed = ParsedLine{};
    m_report = {};
    m_seenKeys.Clear();  // its keys point into the text read before
    // Every line the writer makes ends with a line feed: a file without one at its end was cut off.
    if (!m_buffer.empty() && m_buffer.back() != '\n') {
        const std::size_t lastLine = m_buffer.rfind('\n') + 1;  // 0 when there is no line feed
        const std::size_t line = std::size_t(std::count(m_buffer.begin(), m_buffer.end(), '\n')) + 1;
        m_report.NoteSkipped(TextFormLoadReport::Skip::EndsInsideSection, line,
                             std::string_view(m_buffer).substr(lastLine));
    }
}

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

const std::string& TextFormFile::Text()
{
    if (!m_reading) {
        FinishWriting();
        if (m_fileBuffer)
            m_buffer.assign(m_out, m_written);
    }
    return m_buffer;
}

void TextFormFile::Close()
{
    if (m_writer) {
        FinishWriting();
        std::unique_ptr<AtomicFileWriter> writer = std::move(m_writer);
        writer->Commit(m_fileBuffer ? std::string_view(m_out, m_written) : std::string_view(m_buffer));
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

void TextFormFile::Enter()
{
    if (m_reading && m_level >= unsigned(Archive::kMaxNesting))
        throw FileError(m_path, FileError::Cause::Generic,
                        "sections nested too deeply at line " + std::to_string(m_lineNumber));
    ++m_level;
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

void TextFormFile::NoteReplacedValue(std::string_view saved) const
{
    m_report.NoteChanged(TextFormLoadReport::Change::ValueReplaced, m_lineNumber, m_line, saved);
}

bool TextFormFile::SeenKeys::AddProbing(const void* field, std::string_view key, std::string_view value)
{
    if (m_count >= m_room)
        Grow();
    for (std::size_t at = SlotOf(field);; at = (at + 1) & m_mask) {
        Slot& slot = m_slots[at];
        if (slot.generation != m_generation) {
            slot = {m_generation, field, key, value};
            ++m_count;
            return true;
        }
        if (slot.field == field && slot.key == key)
            return std::exchange(slot.value, value) == value;
    }
}

void TextFormFile::SeenKeys::Grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    m_room = m_slots.size() / 2;
    const std::uint32_t generation = m_generation;
    m_count = 0;
    for (const Slot& slot : old)
        if (slot.generation == generation)
            AddProbing(slot.field, slot.key, slot.value);
}

std::string TextFormFile::FormatDouble(double value)
{
    char text[kDoubleTextSize];
    return std::string(text, FormatTextFormDouble(value, text));
}

namespace {

#ifdef __SSE2__
// The characters among 16 that equal c, as the low 16 bits of a mask.
unsigned Marks16(__m128i chars, char c)
{
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, _mm_set1_epi8(c))));
}

// The line ends (CR or LF) among 16 characters.
unsigned LineEnds16(__m128i chars)
{
    return unsigned(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(chars, _mm_set1_epi8('\r')))));
}

// The blanks and control characters (up to ' ') among 16 characters.
unsigned Controls16(__m128i chars)
{
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chars, _mm_set1_epi8(' ')), chars)));
}
#endif

} // namespace

// The common lines, split without a call from one look at their indent and one to three at the 48
// characters from their first non-blank on: an entry "blanks key=value" with its indent within 32
// characters and its '=' among the first 16 from the key, a section line "blanks [[name]]" with its
// '[' among the first 16, and the blank line, each ending in a line feed. Sets the line's parts and
// gives its end; null for any other line (an indent of tabs, a key holding a blank or a control
// character, a tab after '=', a line ending in a carriage return ...), which ScanLine splits.
inline const char* TextFormFile::SplitCommonLine([[maybe_unused]] const char* begin, [[maybe_unused]] const char* end)
{
#ifdef __SSE2__
    if (end - begin < 80)
        return nullptr;
    std::uint32_t nonBlanks = ~Marks16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(begin)), ' ') & 0xFFFFu;
    int keyAt = 0;
    if (nonBlanks != 0) {
        keyAt = std::countr_zero(nonBlanks);
    } else {
        nonBlanks = ~Marks16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + 16)), ' ') & 0xFFFFu;
        if (nonBlanks == 0)
            return nullptr;
        keyAt = 16 + std::countr_zero(nonBlanks);
    }
    if (begin[keyAt] == '[')
        return keyAt < 16 ? SplitCommonSection(begin, keyAt) : nullptr;
    if (begin[0] == '\n') {
        m_parsed = ParsedLine{};
        return begin;
    }
    // The key: at least one character, none of them a blank or a control character, up to '='.
    const char* const key = begin + keyAt;
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    const std::uint32_t equals = Marks16(head, '=');
    if (equals == 0)
        return nullptr;
    const int equalAt = std::countr_zero(equals);
    if (equalAt == 0 || (Controls16(head) & ((1u << equalAt) - 1)) != 0 || key[equalAt + 1] == '\t')
        return nullptr;
    int endAt = 0;
    if (const std::uint32_t ends = LineEnds16(head) & (~0u << equalAt)) {
        endAt = std::countr_zero(ends);
    } else if (const std::uint32_t next = LineEnds16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16)))) {
        endAt = 16 + std::countr_zero(next);
    } else if (const std::uint32_t last = LineEnds16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 32)))) {
        endAt = 32 + std::countr_zero(last);
    } else {
        return nullptr;
    }
    const char* const lineEnd = key + endAt;
    if (*lineEnd != '\n')
        return nullptr;
    m_parsed.sectionDepth = 0;
    m_parsed.key = std::string_view(key, std::size_t(equalAt));
    m_parsed.value = std::string_view(key + equalAt + 1, std::size_t(endAt - equalAt - 1));
    return lineEnd;
#else
    return nullptr;
#endif
}

// The section line whose first '[' stands at bracketAt, as ScanLine reads it: the run of '[' is its
// depth, the name runs up to the first ']' (the rest of the line is not read); a name that is empty
// or not closed is damaged.
inline const char* TextFormFile::SplitCommonSection([[maybe_unused]] const char* begin, [[maybe_unused]] int bracketAt)
{
#ifdef __SSE2__
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
    const int nameAt = bracketAt + std::countr_one(Marks16(low, '[') >> bracketAt);
    if (nameAt >= 16)
        return nullptr;
    std::uint32_t ends = LineEnds16(low) & (~0u << nameAt);
    std::uint32_t closes = Marks16(low, ']');
    if (ends == 0) {
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + 16));
        ends = LineEnds16(high) << 16;
        closes |= Marks16(high, ']') << 16;
    }
    if (ends == 0)
        return nullptr;
    const int endAt = std::countr_zero(ends);
    if (begin[endAt] != '\n')
        return nullptr;
    const std::uint32_t namedCloses = closes & (~0u << nameAt) & ((1u << endAt) - 1);
    const int closeAt = namedCloses != 0 ? std::countr_zero(namedCloses) : endAt;
    m_parsed.sectionDepth = unsigned(nameAt - bracketAt);
    m_parsed.sectionName = std::string_view(begin + nameAt, std::size_t(closeAt - nameAt));
    m_parsed.damaged = closeAt == endAt || closeAt == nameAt;
    m_parsed.key = {};
    m_parsed.value.reset();
    return begin + endAt;
#else
    return nullptr;
#endif
}

// Most lines are split here without a call, and nothing more is done for them than the line
// needs. Any other line, and the end, take NextLineOfAnyKind.
bool TextFormFile::NextLine()
{
    const std::size_t start = m_cursor;
    const char* lineEnd = nullptr;
    if (!m_reading || start >= m_buffer.size() ||
        !(lineEnd = SplitCommonLine(m_buffer.data() + start, m_buffer.data() + m_buffer.size())))
        return NextLineOfAnyKind();
    m_line = std::string_view(m_buffer.data() + start, std::size_t(lineEnd - (m_buffer.data() + start)));
    m_lineStart = start;
    ++m_lineNumber;
    m_cursor = start + m_line.size() + 1;
    return !IsProgressDue() || ReportReadProgress();
}

bool TextFormFile::NextLineOfAnyKind()
{
    m_parsed = ParsedLine{};
    m_line = {};
    if (!m_reading || m_cursor >= m_buffer.size()) {
        m_end = true;
        return false;
    }
    m_lineStart = m_cursor;
    ++m_lineNumber;
    const char* const begin = m_buffer.data() + m_cursor;
    const char* const end = m_buffer.data() + m_buffer.size();
    // A line ends at its first CR or LF; the rest up to the LF is not read.
    const char* lineEnd = ScanLine(begin, end);
    m_line = std::string_view(begin, std::size_t(lineEnd - begin));
    if (lineEnd != end && *lineEnd == '\r') {
        const void* lineFeed = std::memchr(lineEnd, '\n', std::size_t(end - lineEnd));
        lineEnd = lineFeed ? static_cast<const char*>(lineFeed) : end;
    }
    m_cursor = lineEnd == end ? m_buffer.size() : std::size_t(lineEnd - m_buffer.data()) + 1;
    return !IsProgressDue() || ReportReadProgress();
}

bool TextFormFile::ReportReadProgress()
{
    m_linesSinceProgress = 0;
    m_nextProgress = m_lineStart + kProgressBytes;
    return ReportProgress(int(std::min<std::size_t>(m_lineStart, INT_MAX)));
}


// Each character is looked at once: the indent, then the key up to '=' or a blank, then the value
// up to the line end. Kept out of NextLine, which splits the common short entries itself.
[[gnu::noinline]] const char* TextFormFile::ScanLine(const char* begin, const char* end)
{
    // The blank line before each nested section has nothing to split.
    if (*begin == '\n' || *begin == '\r')
        return begin;
    const char* const start = SkipIndent(begin, end);
    if (start != end && *start == '[') {
        const char* const lineEnd = FindLineEnd(start, end);
        const char* name = start;
        while (name != lineEnd && *name == '[')
            ++name;
        const char* close = name;
        while (close != lineEnd && *close != ']')
            ++close;
        m_parsed.sectionDepth = unsigned(std::min<std::size_t>(std::size_t(name - start), UINT_MAX));
        m_parsed.sectionName = std::string_view(name, std::size_t(close - name));
        m_parsed.damaged = close == lineEnd || close == name;
        return lineEnd;
    }
    const char* const keyEnd = FindKeyOrLineEnd(start, end);
    const char* at = keyEnd;
    while (at != end && IsBlankOrTab(*at))
        ++at;
    if (at == end || *at != '=')
        return FindLineEnd(at, end);
    const char* value = at + 1;
    while (value != end && *value == '\t')
        ++value;
    const char* const lineEnd = FindLineEnd(value, end);
    if (keyEnd != start) {
        m_parsed.key = std::string_view(start, std::size_t(keyEnd - start));
        m_parsed.value = std::string_view(value, std::size_t(lineEnd - value));
    }
    return lineEnd;
}

std::string TextFormFile::GetSectionName() const
{
    return std::string(GetSectionNameView());
}

bool TextFormFile::IsDamagedSection() const
{
    return IsSection() && Parsed().damaged;
}

std::optional<std::string> TextFormFile::GetKey() const
{
    if (m_end || Parsed().key.empty())
        return std::nullopt;
    return std::string(Parsed().key);
}

bool TextFormFile::MatchLongNumberedKey(std::string_view key, std::string_view name, int repeatIndex)
{
    if (key.size() <= name.size() + 1 || key.compare(0, name.size(), name) != 0 || key[name.size()] != '_')
        return false;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, repeatIndex).ptr;
    return key.substr(name.size() + 1) == std::string_view(digits, std::size_t(end - digits));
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
    if (number == 0 && EqualsNoCase(*Parsed().value, "TRUE"))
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

std::string TextFormFile::CaptureSection()
{
    const std::size_t start = m_lineStart;
    SkipSection();
    return TextSince(start);
}

unsigned TextFormFile::BlankLinesBefore(std::size_t offset) const
{
    unsigned count = 0;
    std::string_view before = std::string_view(m_buffer).substr(0, offset);
    while (!before.empty() && before.back() == '\n') {
        before.remove_suffix(1);
        const std::size_t lineStart = before.rfind('\n') + 1;  // 0 when there is none before
        if (!IsBlankLineText(before.substr(lineStart)))
            break;
        ++count;
        before = before.substr(0, lineStart);
    }
    return count;
}

std::string TextFormFile::TextSince(std::size_t start) const
{
    std::size_t end = m_end ? m_buffer.size() : m_lineStart;
    // Without the blank lines at its end: the writer puts them back in front of what follows.
    while (end > start) {
        const std::size_t contentEnd = m_buffer[end - 1] == '\n' ? end - 1 : end;
        std::size_t begin = contentEnd;
        while (begin > start && m_buffer[begin - 1] != '\n')
            --begin;
        if (!IsBlankLineText(std::string_view(m_buffer).substr(begin, contentEnd - begin)))
            break;
        end = begin;
    }
    return m_buffer.substr(start, end - start);
}
