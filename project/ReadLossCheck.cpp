#include "project/ReadLossCheck.h"

#include "core/TextFormFile.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Calls each(line, number) for every line of text, numbered from first, without its line break.
template <typename Each>
void ForEachLine(std::string_view text, std::size_t first, const Each& each)
{
    for (std::size_t number = first; !text.empty(); ++number) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        each(line, number);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

std::string_view WithoutIndent(std::string_view line)
{
    return line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
}

// A section line's depth (its opening brackets) and name; depth 0 for any other line.
struct SectionLine
{
    std::size_t depth = 0;
    std::string_view name;
};

SectionLine ParseSectionLine(std::string_view line)
{
    line = WithoutIndent(line);
    const std::size_t depth = std::min(line.find_first_not_of('['), line.size());
    const std::size_t close = line.find(']', depth);
    if (depth == 0 || close == std::string_view::npos)
        return {};
    return {depth, line.substr(depth, close - depth)};
}

// A byte no section name holds: a control byte, a blank or DEL.
bool IsForeignToNames(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

// The name a damaged section name stands for: its bytes that no name holds left out, in lower case.
std::string NameStoodFor(std::size_t depth, std::string_view name)
{
    std::string kept(depth, '[');
    std::copy_if(name.begin(), name.end(), std::back_inserter(kept), [](char c) { return !IsForeignToNames(c); });
    return AnsiToLower(kept);
}

std::string_view KeyOf(std::string_view line)
{
    line = WithoutIndent(line);
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

// One line of a section's entries (any line inside it that is neither blank nor a section line):
// its text without the indent, its key (empty for a line that is no entry) and its number.
struct EntryLine
{
    std::string_view text;
    std::string_view key;
    std::size_t number = 0;
};

EntryLine AsEntryLine(std::string_view line, std::size_t number)
{
    return {WithoutIndent(line), KeyOf(line), number};
}

std::uint64_t Mixed(std::uint64_t value)
{
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ULL;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// Where each section stands in the tree, as one number: its parent's place, its name with the
// letter case ignored (as the reader takes names) and how many sections of that name its parent had
// before it. A section keeps its place however its siblings of other names are ordered.
class SectionPlaces
{
public:
    std::uint64_t Enter(const SectionLine& section)
    {
        while (!m_open.empty() && m_open.back().depth >= section.depth)
            m_open.pop_back();
        const std::uint64_t parent = m_open.empty() ? 0 : m_open.back().place;
        std::uint64_t name = 0xCBF29CE484222325ULL;
        for (const char c : section.name)
            name = (name ^ static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c)) * 0x100000001B3ULL;
        const std::uint64_t sibling = Mixed(parent ^ Mixed(name));
        const std::uint64_t place = Mixed(sibling + ++m_siblingsBefore[sibling]);
        m_open.push_back({section.depth, place});
        return place;
    }

private:
    struct Open
    {
        std::size_t depth;
        std::uint64_t place;
    };
    std::vector<Open> m_open;
    std::unordered_map<std::uint64_t, std::uint32_t> m_siblingsBefore;  // by parent and name
};

std::size_t ShorterSize(std::string_view a, std::string_view b)
{
    return std::min(a.size(), b.size());
}

char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The edits (a letter left out, put in, changed, or two letters swapped) that turn a into b, the
// letter case ignored.
std::size_t EditsBetween(std::string_view a, std::string_view b)
{
    std::vector<std::vector<std::size_t>> edits(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        edits[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        edits[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = Folded(a[i - 1]) == Folded(b[j - 1]);
            edits[i][j] = std::min({edits[i - 1][j] + 1, edits[i][j - 1] + 1, edits[i - 1][j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) && Folded(a[i - 2]) == Folded(b[j - 1]))
                edits[i][j] = std::min(edits[i][j], edits[i - 2][j - 2] + 1);
        }
    return edits[a.size()][b.size()];
}

// Whether a key no field has may be key damaged: cut short, or a letter or two off (one in a short
// key). Keys the file merely adds of its own, or a newer version's, are other words.
bool MayBeDamaged(std::string_view unknown, std::string_view key)
{
    constexpr std::size_t kShortKey = 6;
    constexpr std::size_t kShortestCut = 3;
    if (ShorterSize(unknown, key) >= kShortestCut && (key.starts_with(unknown) || unknown.starts_with(key)))
        return true;
    const std::size_t most = ShorterSize(unknown, key) < kShortKey ? 1 : 2;
    const std::size_t longer = std::max(unknown.size(), key.size());
    return longer - ShorterSize(unknown, key) <= most && EditsBetween(unknown, key) <= most;
}

// An entry of a numbered run: its key around its last number, the number and whether the file's
// section has the entry as the save writes it.
struct RunEntry
{
    std::string_view prefix;
    std::string_view suffix;
    std::uint32_t number = 0;
    bool inFile = false;
    const EntryLine* line = nullptr;
};

std::optional<RunEntry> AsRunEntry(const EntryLine& line, bool inFile)
{
    const std::string_view key = line.key;
    const std::size_t last = key.find_last_of("0123456789");
    if (last == std::string_view::npos)
        return std::nullopt;
    const std::size_t first = key.find_last_not_of("0123456789", last) + 1;  // npos + 1 == 0
    RunEntry entry{key.substr(0, first), key.substr(last + 1), 0, inFile, &line};
    if (std::from_chars(key.data() + first, key.data() + last + 1, entry.number).ec != std::errc())
        return std::nullopt;
    return entry;
}

class ReadLossFinder
{
public:
    ReadLossFinder(std::string_view text, std::size_t firstLine, TextFormLoadReport& report)
        : m_report(report), m_keptLines(report.keptLines.begin(), report.keptLines.end())
    {
        SectionPlaces places;
        Section* current = nullptr;
        ForEachLine(text, firstLine, [&](std::string_view line, std::size_t number) {
            if (WithoutIndent(line).empty())
                return;
            if (const SectionLine section = ParseSectionLine(line); section.depth) {
                if (std::any_of(section.name.begin(), section.name.end(), IsForeignToNames))
                    m_damagedSections.try_emplace(NameStoodFor(section.depth, section.name), line, number);
                const std::size_t at = m_fileEntries.size();
                current = &m_fileSections.try_emplace(places.Enter(section), Section{at, at}).first->second;
            } else if (current) {
                m_fileEntries.push_back(AsEntryLine(line, number));
                current->end = m_fileEntries.size();
            }
        });
    }

    void Check(std::string_view saved)
    {
        SectionPlaces places;
        const Section* file = nullptr;
        std::vector<EntryLine> entries;  // the saved section's
        ForEachLine(saved, 0, [&](std::string_view line, std::size_t) {
            if (WithoutIndent(line).empty())
                return;
            const SectionLine section = ParseSectionLine(line);
            if (!section.depth) {
                entries.push_back(AsEntryLine(line, 0));
                return;
            }
            CheckSection(file, entries);
            entries.clear();
            const auto found = m_fileSections.find(places.Enter(section));
            file = found == m_fileSections.end() ? nullptr : &found->second;
            if (!file)
                CheckAddedSection(section);
        });
        CheckSection(file, entries);
    }

private:
    // A section's entry lines in the file: [begin, end) of m_fileEntries.
    struct Section
    {
        std::size_t begin;
        std::size_t end;
    };

    void CheckAddedSection(const SectionLine& section)
    {
        const auto damaged =
            m_damagedSections.find(AnsiToLower(std::string(section.depth, '[') + std::string(section.name)));
        if (damaged == m_damagedSections.end())
            return;
        m_report.NoteChanged(TextFormLoadReport::Change::SectionNotRead, damaged->second.second,
                             damaged->second.first);
        m_damagedSections.erase(damaged);
    }

    // A saved section against the same section of the file. Where the save writes what the file
    // has, line for line, there is nothing to look at.
    void CheckSection(const Section* section, const std::vector<EntryLine>& saved)
    {
        if (!section)
            return;
        const std::span<const EntryLine> file(m_fileEntries.data() + section->begin, section->end - section->begin);
        if (std::equal(file.begin(), file.end(), saved.begin(), saved.end(),
                       [](const EntryLine& a, const EntryLine& b) { return a.text == b.text; }))
            return;
        std::unordered_map<std::string_view, int> fileLines;
        std::unordered_set<std::string_view> fileKeys;
        for (const EntryLine& line : file) {
            ++fileLines[line.text];
            fileKeys.insert(line.key);
        }
        std::vector<bool> inFile;
        inFile.reserve(saved.size());
        for (const EntryLine& line : saved) {
            const auto found = fileLines.find(line.text);
            inFile.push_back(found != fileLines.end() && found->second-- > 0);
        }
        CheckUnknownBesideAdded(file, saved, fileKeys);
        CheckRuns(file, saved, inFile, fileKeys);
    }

    // An entry of the file that no field took, in a section to which the save adds an entry of a key
    // the file's section lacks, where the unknown key may be that key damaged.
    void CheckUnknownBesideAdded(std::span<const EntryLine> file, const std::vector<EntryLine>& saved,
                                 const std::unordered_set<std::string_view>& fileKeys)
    {
        std::vector<const EntryLine*> added;
        for (const EntryLine& line : saved)
            if (!line.key.empty() && !fileKeys.contains(line.key))
                added.push_back(&line);
        if (added.empty())
            return;
        for (const EntryLine& line : file) {
            if (!m_keptLines.contains(line.number))
                continue;
            // A line that lost its '=' names its key with its first word.
            const std::string_view key =
                line.key.empty() ? line.text.substr(0, line.text.find_first_of(" \t")) : line.key;
            std::string stoodFor;
            for (const EntryLine* entry : added)
                if (MayBeDamaged(key, entry->key))
                    stoodFor.append(stoodFor.empty() ? "" : "\", \"").append(entry->text);
            if (!stoodFor.empty())
                m_report.NoteChanged(TextFormLoadReport::Change::UnknownBesideDefault, line.number, line.text, stoodFor);
        }
    }

    // One the save adds between two the section has, of a key the section does not hold at all, is a
    // gap the read did not fill from the file.
    void CheckRuns(std::span<const EntryLine> file, const std::vector<EntryLine>& saved, const std::vector<bool>& inFile,
                   const std::unordered_set<std::string_view>& fileKeys)
    {
        std::vector<RunEntry> entries;
        for (std::size_t i = 0; i < saved.size(); ++i)
            if (std::optional<RunEntry> entry = AsRunEntry(saved[i], inFile[i]))
                entries.push_back(*entry);
        std::sort(entries.begin(), entries.end(), [](const RunEntry& a, const RunEntry& b) {
            return std::tie(a.prefix, a.suffix, a.number) < std::tie(b.prefix, b.suffix, b.number);
        });
        const auto sameRun = [](const RunEntry& a, const RunEntry& b) {
            return a.prefix == b.prefix && a.suffix == b.suffix;
        };
        for (auto run = entries.begin(); run != entries.end();) {
            const auto end = std::find_if_not(run, entries.end(), [&](const RunEntry& e) { return sameRun(e, *run); });
            bool fileHadBefore = false;
            for (auto entry = run; entry != end; ++entry) {
                if (entry->inFile) {
                    fileHadBefore = true;
                    continue;
                }
                const auto after = std::find_if(entry, end, [](const RunEntry& e) { return e.inFile; });
                if (fileHadBefore && after != end && !fileKeys.contains(entry->line->key))
                    m_report.NoteChanged(TextFormLoadReport::Change::MissingFromRun, LineOf(file, *after->line),
                                         entry->line->text);
            }
            run = end;
        }
    }

    // The number of the section's line that reads as line does.
    static std::size_t LineOf(std::span<const EntryLine> file, const EntryLine& line)
    {
        const auto found =
            std::find_if(file.begin(), file.end(), [&](const EntryLine& fileLine) { return fileLine.text == line.text; });
        return found == file.end() ? 0 : found->number;
    }

    TextFormLoadReport& m_report;
    const std::unordered_set<std::size_t> m_keptLines;  // the file's lines no field took
    std::vector<EntryLine> m_fileEntries;               // every section's, in file order
    std::unordered_map<std::uint64_t, Section> m_fileSections;  // by place
    // The file's damaged section lines by the name they stand for, with their line numbers.
    std::unordered_map<std::string, std::pair<std::string_view, std::size_t>> m_damagedSections;
};

} // namespace

void NoteLinesLostByRead(std::string_view text, std::size_t firstLine, std::string_view saved,
                         TextFormLoadReport& report)
{
    ReadLossFinder(text, firstLine, report).Check(saved);
}
