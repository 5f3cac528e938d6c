#include "project/ReadLossCheck.h"

#include "core/TextFormFile.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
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

// An entry of a numbered run: its key around its last number, the number and whether the file has
// the entry as the save writes it.
struct RunEntry
{
    std::string_view prefix;
    std::string_view suffix;
    std::uint32_t number = 0;
    bool inFile = false;
    std::string_view line;
};

std::optional<RunEntry> AsRunEntry(std::string_view line, bool inFile)
{
    const std::string_view key = KeyOf(line);
    const std::size_t last = key.find_last_of("0123456789");
    if (last == std::string_view::npos)
        return std::nullopt;
    const std::size_t first = key.find_last_not_of("0123456789", last) + 1;  // npos + 1 == 0
    RunEntry entry{key.substr(0, first), key.substr(last + 1), 0, inFile, line};
    if (std::from_chars(key.data() + first, key.data() + last + 1, entry.number).ec != std::errc())
        return std::nullopt;
    return entry;
}

class ReadLossFinder
{
public:
    ReadLossFinder(std::string_view text, std::size_t firstLine, TextFormLoadReport& report)
        : m_text(text), m_firstLine(firstLine), m_report(report)
    {
        ForEachLine(text, firstLine, [this](std::string_view line, std::size_t number) {
            if (WithoutIndent(line).empty())
                return;
            auto& [count, first] = m_fileLines[line];
            if (count++ == 0)
                first = number;
            if (const SectionLine section = ParseSectionLine(line);
                section.depth && std::any_of(section.name.begin(), section.name.end(), IsForeignToNames))
                m_damagedSections.try_emplace(NameStoodFor(section.depth, section.name), line, number);
        });
    }

    void Check(std::string_view saved)
    {
        ForEachLine(saved, 0, [this](std::string_view line, std::size_t) {
            if (WithoutIndent(line).empty())
                return;
            const bool inFile = TakeFromFile(line);
            if (const SectionLine section = ParseSectionLine(line); section.depth) {
                CheckRuns();
                if (!inFile)
                    CheckAddedSection(section);
            } else if (std::optional<RunEntry> entry = AsRunEntry(line, inFile)) {
                m_runEntries.push_back(*entry);
            }
        });
        CheckRuns();
    }

private:
    bool TakeFromFile(std::string_view line)
    {
        const auto found = m_fileLines.find(line);
        if (found == m_fileLines.end() || found->second.first == 0)
            return false;
        --found->second.first;
        return true;
    }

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

    // The entries of the saved section just ended: one the save adds between two the file has, of
    // a key the file does not hold at all, is a gap the read did not fill from the file.
    void CheckRuns()
    {
        std::sort(m_runEntries.begin(), m_runEntries.end(), [](const RunEntry& a, const RunEntry& b) {
            return std::tie(a.prefix, a.suffix, a.number) < std::tie(b.prefix, b.suffix, b.number);
        });
        const auto sameRun = [](const RunEntry& a, const RunEntry& b) {
            return a.prefix == b.prefix && a.suffix == b.suffix;
        };
        for (auto run = m_runEntries.begin(); run != m_runEntries.end();) {
            const auto end =
                std::find_if_not(run, m_runEntries.end(), [&](const RunEntry& e) { return sameRun(e, *run); });
            bool fileHadBefore = false;
            for (auto entry = run; entry != end; ++entry) {
                if (entry->inFile) {
                    fileHadBefore = true;
                    continue;
                }
                const auto after = std::find_if(entry, end, [](const RunEntry& e) { return e.inFile; });
                if (fileHadBefore && after != end && !FileHoldsKey(KeyOf(entry->line)))
                    m_report.NoteChanged(TextFormLoadReport::Change::MissingFromRun,
                                         m_fileLines.at(after->line).second, entry->line);
            }
            run = end;
        }
        m_runEntries.clear();
    }

    // Whether any entry line of the file gives key; the keys are gathered the first time asked.
    bool FileHoldsKey(std::string_view key)
    {
        if (m_fileKeys.empty())
            ForEachLine(m_text, m_firstLine, [this](std::string_view line, std::size_t) {
                if (const std::string_view fileKey = KeyOf(line); !fileKey.empty())
                    m_fileKeys.insert(fileKey);
            });
        return m_fileKeys.contains(key);
    }

    std::string_view m_text;
    std::size_t m_firstLine;
    TextFormLoadReport& m_report;
    // Each line of the file not yet met in the save: how many times it stands, and its first line.
    std::unordered_map<std::string_view, std::pair<int, std::size_t>> m_fileLines;
    // The file's damaged section lines by the name they stand for, with their line numbers.
    std::unordered_map<std::string, std::pair<std::string_view, std::size_t>> m_damagedSections;
    std::vector<RunEntry> m_runEntries;  // the numbered entries of the saved section being read
    std::unordered_set<std::string_view> m_fileKeys;
};

} // namespace

void NoteLinesLostByRead(std::string_view text, std::size_t firstLine, std::string_view saved,
                         TextFormLoadReport& report)
{
    ReadLossFinder(text, firstLine, report).Check(saved);
}
