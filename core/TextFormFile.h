#pragma once

#include "platform/AtomicFile.h"
#include "core/TextFileForm.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A part of an object's text the reader kept without understanding it, as it stood in the file:
// a nested section it could not build (no class for its kind, a kind its owner does not take, or
// a name no kind has), from its section line to its last non-blank line, placed among the owner's
// nested sections (position: the number of nested sections written before it); or an entry line
// that no field of the object has (entryLine), placed among the object's entries (position: the
// number of entries written before it).
struct KeptSection
{
    std::string text;
    unsigned position = 0;
    bool entryLine = false;
    unsigned blankLinesBefore = 1;  // a section's, as the file had them
};

// What a read kept without understanding it, what it had to leave out and what it read otherwise
// than the file says.
struct TextFormLoadReport
{
    enum class Skip { WrongLevel, DamagedName, EndsInsideSection };
    // A value the save writes otherwise than the file has it: a number out of its field's range or
    // not a number, a value the field does not accept, a key or part given twice (the last one
    // counts), any other line the save does not write back as it stands (a field the terminal
    // model does not offer, an object the project changed to fit its terminal), a key holding a NUL
    // (which the save leaves out), a block number that a block before it has or that lies outside
    // the range of block numbers (that block is kept as it stands, not read), a section under a
    // damaged name beside which the save adds the part that name gives with its defaults, an entry
    // missing from a numbered run that the save adds, an entry no field has beside which the save
    // adds an entry its part lacks (the one may be the other damaged), a number a numbered list had
    // before (that entry is kept as it stands, not read), a numbered list out of ascending order
    // (read, and saved, in order), a line ending otherwise than most of the file's lines (the save
    // ends every line as most of them end), controller 1's clock where the driver of controller 1
    // cannot give it.
    enum class Change {
        ValueReplaced, ValueRefused, RepeatedKey, RepeatedSection, NotSaved, NulInKey, RepeatedBlockNumber,
        BlockNumberOutOfRange, SectionNotRead, MissingFromRun, UnknownBesideDefault, RepeatedNumber, OutOfOrder,
        MixedLineEnds, ClockNotGivenByDriver
    };
    struct Skipped
    {
        Skip reason;
        std::size_t line;  // 1-based
        std::string text;  // the line, cut short
    };
    struct Changed
    {
        Change reason;
        std::size_t line;  // 1-based; 0 when the change has no line of its own
        std::string text;  // the line, cut short, or what was changed
        std::string saved; // the value the save writes instead, where the line's was replaced; the
                           // range of the numbers taken, for a block number out of it
    };
    static constexpr std::size_t kMaxListed = 100;

    std::vector<std::string> keptKinds;  // the section names kept verbatim, each once
    std::vector<std::string> keptKeys;   // the keys of entry lines kept verbatim, each once
    std::unordered_set<std::string> keptKeyIndex;  // the same keys, to find one
    std::vector<Skipped> skipped;        // the first kMaxListed of skippedCount
    std::size_t skippedCount = 0;
    std::vector<Changed> changed;        // the first kMaxListed of changedCount
    std::size_t changedCount = 0;
    std::vector<std::size_t> notedLines;  // the line of every skip and change noted, listed or not
    std::vector<std::size_t> keptLines;   // the line of every entry line kept without a field taking it
    std::string missingColorScheme;      // the scheme the project names but whose file is missing
    std::vector<std::string> colorSchemeProblems;  // values of the scheme's file it did not take, a line each

    bool DroppedData() const { return skippedCount > 0; }
    bool ChangedData() const { return changedCount > 0; }
    // Whether saving over the file writes something else than it holds.
    bool SaveChangesFile() const { return DroppedData() || ChangedData(); }
    // Whether the report warns: besides a save that changes the file, a colour scheme the project
    // could not take whole.
    bool Warns() const { return SaveChangesFile() || !missingColorScheme.empty() || !colorSchemeProblems.empty(); }
    bool Empty() const
    {
        return keptKinds.empty() && keptKeys.empty() && skippedCount == 0 && changedCount == 0 &&
               missingColorScheme.empty() && colorSchemeProblems.empty();
    }
    void NoteKept(std::string_view kind);
    void NoteKeptKey(std::string_view key);
    void NoteSkipped(Skip reason, std::size_t line, std::string_view text);
    void NoteChanged(Change reason, std::size_t line, std::string_view text, std::string_view saved = {});
    // Forgetting what was noted since a mark: a part read through and then kept whole.
    struct Mark
    {
        std::size_t kept, keys, listed, skipped, listedChanges, changes, keptLineCount;
    };
    Mark GetMark() const
    {
        return {keptKinds.size(), keptKeys.size(), skipped.size(), skippedCount, changed.size(), changedCount,
                keptLines.size()};
    }
    void Rewind(const Mark& mark);
    // The message for the user: the kinds and keys kept, what was left out and where, what was
    // read otherwise than the file has it; empty when there is nothing to say. Each list shows its
    // first lines and ends with the count of the others.
    std::string Describe() const;
    // What the run that reads the log does with the project: the lines that say what the save
    // writes say, for a print, what it prints.
    enum class Purpose { Resave, Print };
    // The same, one line for each thing said, for a log; each list cut after kMaxListed lines.
    std::vector<std::string> DescribeLines(Purpose purpose = Purpose::Resave) const;
};

// The object text form: bracketed sections named by object type, one "key=value" line per field,
// nesting shown by the number of brackets and by four blanks of indent per level.
//
// Writing appends to one buffer in memory; Close puts it into the file in one step (a temporary
// file renamed over the old one), so a failure or Abort leaves the old file whole. Reading takes the
// whole file into memory and parses one line at a time in place, past a UTF-8 byte-order mark at its
// start. Lines are written with LF and read ending in LF or CR LF; a file is written in the form
// SetForm gives (a file read and written again keeps its own, ReadForm). Numbers are read and
// written with '.' as the decimal point whatever the process locale is.
//
// Kept parts: an object hands its kept parts to the writer after its section line; kept entry
// lines are written back among its entries and kept sections among its nested sections, at their
// places, each section preceded by a blank line as every nested section is, so a file read and
// written again comes back byte for byte.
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

    // The text written so far (complete once the writer is done, its lines ending in LF), or the
    // input being read.
    const std::string& Text();
    // Reading: the form of the text read. Lines that end both ways take the way most of them end
    // (LF where as many end each way); the first line that ends otherwise is noted in the report.
    TextFileForm ReadForm();
    // Writing: the form Close puts the text into the file in.
    void SetForm(TextFileForm form) { m_form = form; }
    const std::string& Path() const { return m_path; }

    // One nesting level deeper. While reading, a level deeper than any project nests is refused
    // with a FileError naming the line.
    void Enter();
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
    // The kept parts of the object whose section line was just written (borrowed until the
    // object's nested sections are written).
    void WriteKeptSections(const std::vector<KeptSection>* kept);

    // Reading. NextLine moves to the next line; false at the end of the input or when the user
    // has cancelled the progress window (the next progress report then throws UserCancel). The
    // progress window hears of the first line, then of every kProgressLines-th line or of the
    // first line after another kProgressBytes.
    static constexpr unsigned kProgressLines = 64;
    static constexpr std::size_t kProgressBytes = 65536;
    bool NextLine();
    bool IsEnd() const { return m_end; }
    bool IsSection() const { return !m_end && Parsed().sectionDepth > 0; }
    std::string GetSectionName() const;
    std::string_view GetSectionNameView() const { return IsSection() ? Parsed().sectionName : std::string_view(); }
    unsigned GetSectionDepth() const { return m_end ? 0 : Parsed().sectionDepth; }
    // A section line whose name is empty or not closed by ']'.
    bool IsDamagedSection() const;
    bool IsChildSection() const { return GetSectionDepth() > m_level; }
    bool IsBlankLine() const { return !m_end && m_line.empty(); }
    bool IsStopped() const { return false; }
    std::optional<std::string> GetKey() const;
    std::string_view GetKeyView() const { return m_end ? std::string_view() : Parsed().key; }
    // The key is name exactly (repeat index -1), or name_N; for N = 0 the plain name matches too.
    bool MatchKey(std::string_view name, int repeatIndex) const
    {
        if (m_end)
            return false;
        const std::string_view key = Parsed().key;
        if (repeatIndex < 0 || key.size() == name.size())
            return !key.empty() && repeatIndex <= 0 && key.size() == name.size() &&
                   SameChars(key.data(), name.data(), key.size());
        return MatchNumberedKey(key, name, repeatIndex);
    }
    // The current line as it stands, without its line end; its number, counted from 1.
    std::string_view GetLine() const { return m_line; }
    std::size_t GetLineNumber() const { return m_lineNumber; }

    // Value readers; false when the current line has no value.
    bool GetValue(std::string& value) const;
    std::optional<std::string_view> GetValueView() const
    {
        return m_end ? std::nullopt : Parsed().value;
    }
    bool ReadInt(std::int32_t& value) const;
    bool ReadUShort(std::uint16_t& value) const;
    bool ReadULong(std::uint32_t& value) const;
    bool ReadDouble(double& value) const;
    bool ReadWString(std::u16string& value) const;

    // Reads past the current section: until the end or a section no deeper than level + 1.
    void SkipSection();
    // At a section line: reads past it as SkipSection does and gives its text for keeping.
    std::string CaptureSection();
    // The text from the line that started at offset start up to the current line, without the
    // blank lines at its end: a section read through and refused afterwards.
    std::string TextSince(std::size_t start) const;
    std::size_t GetLineStart() const { return m_lineStart; }
    // The number of blank lines right before the line that starts at offset.
    unsigned BlankLinesBefore(std::size_t offset) const;

    // What this read kept and left out.
    TextFormLoadReport& Report() { return m_report; }
    // Notes that the current line's value is read otherwise than it stands (a field reading its
    // value notes it; the reading itself goes on unchanged).
    void NoteReplacedValue(std::string_view saved) const;
    // An object's entries start: no key has been read for it yet.
    void StartEntries() { m_seenKeys.Clear(); }
    // Whether field took the current line's key before among the object's entries with another
    // value (the value read last counts); records it.
    bool IsRepeatedKey(const void* field) { return !m_seenKeys.Add(field, GetKeyView(), GetValueView().value_or("")); }

    // The text of a double as written: "%G" when that reads back to the same value, otherwise the
    // shortest form that does.
    static std::string FormatDouble(double value);

private:
    struct ParsedLine
    {
        unsigned sectionDepth = 0;
        bool damaged = false;
        std::string_view sectionName;
        std::string_view key;
        std::optional<std::string_view> value;
    };
    // A written object with kept sections: its section depth, its kept sections, the next one
    // due and the number of its nested sections written so far.
    struct KeptFrame
    {
        unsigned depth;
        const std::vector<KeptSection>* kept;
        std::size_t next;
        unsigned written;
    };

    // The fields and keys of one object's entries, in a table that is emptied without freeing it.
    class SeenKeys
    {
    public:
        void Clear()
        {
            ++m_generation;
            m_count = 0;
        }
        // False when field and key are in the table already with another value; adds them or
        // takes the value. A field met first in the object (the common case) is added in place.
        bool Add(const void* field, std::string_view key, std::string_view value)
        {
            if (m_count < m_room) {
                Slot& slot = m_slots[SlotOf(field)];
                if (slot.generation != m_generation) {
                    slot = {m_generation, field, key, value};
                    ++m_count;
                    return true;
                }
            }
            return AddProbing(field, key, value);
        }

    private:
        struct Slot
        {
            std::uint32_t generation = 0;
            const void* field = nullptr;
            std::string_view key;
            std::string_view value;
        };
        // The first slot to look at for field: hashed by the field alone, as a field takes one or
        // two keys, and hashing the key's characters for every line would cost more than the few
        // extra comparisons.
        std::size_t SlotOf(const void* field) const
        {
            return std::size_t((reinterpret_cast<std::uintptr_t>(field) >> 4) * 0x9E3779B97F4A7C15u >> 32) & m_mask;
        }
        bool AddProbing(const void* field, std::string_view key, std::string_view value);
        void Grow();
        std::vector<Slot> m_slots = std::vector<Slot>(64);
        // Kept beside the table: its size is not worked out again for every line.
        std::size_t m_mask = 63;
        std::size_t m_room = 32;  // entries taken before the table grows: half its slots
        std::uint32_t m_generation = 1;
        std::size_t m_count = 0;
    };

    const ParsedLine& Parsed() const { return m_parsed; }
    // Whether a and b hold the same size characters; keys are short and compared in place, a word
    // at a time, without a library call.
    static bool SameChars(const char* a, const char* b, std::size_t size)
    {
        if (size > 16)
            return std::memcmp(a, b, size) == 0;
        if (size >= 8)
            return ((Word<std::uint64_t>(a) ^ Word<std::uint64_t>(b)) |
                    (Word<std::uint64_t>(a + size - 8) ^ Word<std::uint64_t>(b + size - 8))) == 0;
        if (size >= 4)
            return ((Word<std::uint32_t>(a) ^ Word<std::uint32_t>(b)) |
                    (Word<std::uint32_t>(a + size - 4) ^ Word<std::uint32_t>(b + size - 4))) == 0;
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    template <typename T>
    static T Word(const char* at)
    {
        T word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    // Splits the line starting at begin into indent, section or key and value, in one pass over
    // its characters; the line's end (its first CR or LF, or end).
    const char* ScanLine(const char* begin, const char* end);
    // The common lines, split in place; their end, or null for any other line.
    const char* SplitCommonLine(const char* begin, const char* end);
    const char* SplitCommonSection(const char* begin, int bracketAt);
    // NextLine for every line (a line ending in CR, an indent of tabs, the end ...).
    bool NextLineOfAnyKind();
    // Counts the line read; whether the progress window hears of it.
    bool IsProgressDue() { return ++m_linesSinceProgress >= kProgressLines || m_lineStart >= m_nextProgress; }
    bool ReportReadProgress();
    // key is name_N for N = repeatIndex. The one-digit numbers of field groups are told in place.
    static bool MatchNumberedKey(std::string_view key, std::string_view name, int repeatIndex)
    {
        if (unsigned(repeatIndex) > 9)
            return MatchLongNumberedKey(key, name, repeatIndex);
        return key.size() == name.size() + 2 && key[name.size()] == '_' && key.back() == char('0' + repeatIndex) &&
               SameChars(key.data(), name.data(), name.size());
    }
    static bool MatchLongNumberedKey(std::string_view key, std::string_view name, int repeatIndex);
    void StartReading(std::string text, const std::string& path);
    // Writing: size more characters at the end of the text, and where they go.
    char* Room(std::size_t size);
    void GrowBuffer(std::size_t needed);
    void Append(std::string_view text);
    char* BeginLine(unsigned indentLevel, std::size_t size);
    char* BeginEntry(std::string_view key, int repeatIndex, std::size_t valueSize);
    bool WriteNumberEntry(std::string_view key, std::int64_t value, int repeatIndex);
    void FlushBlankLines()
    {
        if (m_pendingBlankLines)
            FlushBlankLinesNow();
    }
    void FlushBlankLinesNow();
    // Before a section line of depth: the kept sections that come before it.
    void WriteKeptBefore(unsigned depth);
    void WriteKept(const KeptSection& section);
    // The kept entry lines of the object being written that come before its entry number entries.
    void WriteKeptLinesBefore(unsigned entries);
    void EndKeptLines()
    {
        if (m_keptLinesOf)
            WriteKeptLinesBefore(UINT_MAX);
        m_keptLinesOf = nullptr;
    }
    void FinishWriting();

    std::string m_path;
    std::unique_ptr<AtomicFileWriter> m_writer;  // while writing to a file
    TextFileForm m_form;                         // writing to a file
    static constexpr std::size_t kWriteChunk = 409600;
    std::string m_buffer;                        // written text (its first m_written characters), or the input being read
    std::unique_ptr<char[]> m_fileBuffer;        // writing to a file: the text written
    char* m_out = nullptr;                       // writing: the text written, in m_buffer or m_fileBuffer
    std::size_t m_room = 0;                      // writing: the characters m_out holds
    std::size_t m_written = 0;
    std::size_t m_cursor = 0;
    std::string_view m_line;                     // the current line, inside m_buffer
    std::size_t m_lineStart = 0;
    std::size_t m_lineNumber = 0;
    std::size_t m_nextProgress = 0;              // reading: the offset of the next progress report
    unsigned m_linesSinceProgress = 0;
    unsigned m_level = 0;
    unsigned m_pendingBlankLines = 0;            // writing: blank lines not yet in the buffer
    bool m_reading = false;
    bool m_end = false;
    ParsedLine m_parsed;                         // the current line's parts
    std::vector<KeptFrame> m_keptFrames;
    const std::vector<KeptSection>* m_keptLinesOf = nullptr;  // writing: the object whose entries are written
    std::size_t m_nextKeptLine = 0;
    unsigned m_entriesWritten = 0;
    SeenKeys m_seenKeys;
    // Noting what a read changed is no change of the reading: const readers of fields note too.
    mutable TextFormLoadReport m_report;
};
