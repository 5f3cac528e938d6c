/*
 * Remembers what was found out about each driver library, per path and application flags, and
 * carries it between runs as text. An entry counts only while the file's stamp and content hash
 * are unchanged. Format writes one line per entry with a keyed seal over its fields, and Parse
 * takes back only lines that are well formed and whose seal it can reproduce with the same key. A
 * line that fails is dropped by itself, so its library merely counts as not yet judged.
 */
#include "drivers/DriverVerdictCache.h"

#include <QByteArray>
#include <QMessageAuthenticationCode>

#include <charconv>
#include <iterator>

namespace {

// Parse gives an empty cache unless the first line equals this text exactly. Changing it makes
// every file written before count as empty, which is the way to retire an old line layout.
constexpr std::string_view kFormLine = "driver-probe-verdicts 4";
// Stands in for the answers of a verdict that has none, because an empty field would upset the
// splitting at blanks.
constexpr std::string_view kNoAnswers = "-";
constexpr std::size_t kHashDigits = 64;  // SHA-256 in hex
// Unjudged has no word here: WordOf would give an empty text for it, and Format leaves such
// entries out beforehand.
constexpr std::pair<DriverVerdict, std::string_view> kVerdictWords[] = {
    {DriverVerdict::Failed, "failed"}, {DriverVerdict::NoDriver, "no-driver"}, {DriverVerdict::Driver, "driver"}};

std::string_view WordOf(DriverVerdict verdict)
{
    for (const auto& [known, word] : kVerdictWords)
        if (known == verdict)
            return word;
    return {};
}

std::optional<DriverVerdict> VerdictOf(std::string_view word)
{
    for (const auto& [verdict, known] : kVerdictWords)
        if (known == word)
            return verdict;
    return std::nullopt;
}

// The text up to the next blank, taken off text; empty when there is no blank.
std::string_view NextField(std::string_view& text)
{
    const std::size_t blank = text.find(' ');
    // Without a blank nothing is taken off, so in a line that is too short the later fields come
    // out empty and Parse rejects it.
    if (blank == std::string_view::npos)
        return {};
    const std::string_view field = text.substr(0, blank);
    text.remove_prefix(blank + 1);
    return field;
}

// A whole field of decimal digits (a minus first where T has a sign).
template <typename T>
std::optional<T> Number(std::string_view field)
{
    T value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end is checked because from_chars stops quietly at the first foreign character: "12x"
    // would otherwise pass as 12. Numbers too large for T are refused through the error code.
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

// Only lower-case digits are accepted, and the hash is later compared as text.
bool IsHash(std::string_view field)
{
    return field.size() == kHashDigits &&
           field.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The fields a seal covers, in line order, the seal left out.
std::string SealedFields(std::string_view verdict, std::uint32_t appFlags, const PlugInFileStamp& stamp,
                         std::string_view hash, std::string_view answers, std::string_view path)
{
    // Format and Parse both build the sealed text here, so the two cannot drift apart. The path
    // comes last because it may contain blanks, while the fields before it are split at them.
    std::string text(verdict);
    for (const std::string& number : {std::to_string(appFlags), std::to_string(stamp.device),
                                      std::to_string(stamp.inode), std::to_string(stamp.size),
                                      std::to_string(stamp.modified), std::to_string(stamp.changed)})
        text.append(" ").append(number);
    return text.append(" ").append(hash).append(" ").append(answers).append(" ").append(path);
}

// An HMAC with SHA-256, written as 64 lower-case hex digits.
std::string SealOf(std::string_view fields, std::string_view key)
{
    return QMessageAuthenticationCode::hash(QByteArray(fields.data(), qsizetype(fields.size())),
                                            QByteArray(key.data(), qsizetype(key.size())),
                                            QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

} // namespace

const DriverVerdictCache::Entry* DriverVerdictCache::FindEntry(const std::string& path,
                                                               const PlugInFileContent& content,
                                                               std::uint32_t appFlags) const
{
    const auto found = m_verdicts.find({path, appFlags});
    // A changed stamp is enough to disregard the entry, even if the hash still agrees, and the
    // reverse. The outdated entry stays in the map until Set replaces it.
    if (found == m_verdicts.end() || !(found->second.stamp == content.stamp) || found->second.hash != content.hash)
        return nullptr;
    return &found->second;
}

std::optional<DriverVerdict> DriverVerdictCache::Find(const std::string& path, const PlugInFileContent& content,
                                                      std::uint32_t appFlags) const
{
    const Entry* entry = FindEntry(path, content, appFlags);
    return entry ? std::optional(entry->verdict) : std::nullopt;
}

// Nothing can mean either no valid entry or an entry without answers; Find tells the two apart.
std::optional<DriverAnswers> DriverVerdictCache::FindAnswers(const std::string& path,
                                                             const PlugInFileContent& content,
                                                             std::uint32_t appFlags) const
{
    const Entry* entry = FindEntry(path, content, appFlags);
    return entry ? entry->answers : std::nullopt;
}

void DriverVerdictCache::Set(const std::string& path, const PlugInFileContent& content, std::uint32_t appFlags,
                             DriverVerdict verdict, std::optional<DriverAnswers> answers)
{
    // Keeps the rule that only a Driver verdict carries answers, which Parse and Format both
    // check. The map is sorted by path and then flags, so the loop below starts at flags 0 and
    // meets all entries of this path in a row. If flags 1 and 3 hold an old hash, a call for flags
    // 1 removes both and stores one.
    if (verdict != DriverVerdict::Driver)
        answers.reset();
    // The verdicts of the file's content before hold no more, under any flags.
    for (auto entry = m_verdicts.lower_bound({path, 0}); entry != m_verdicts.end() && entry->first.first == path;)
        entry = entry->second.stamp == content.stamp && entry->second.hash == content.hash ? std::next(entry)
                                                                                        : m_verdicts.erase(entry);
    m_verdicts.insert_or_assign({path, appFlags}, Entry{content.stamp, content.hash, verdict, std::move(answers)});
}

void DriverVerdictCache::Merge(const DriverVerdictCache& older)
{
    // insert leaves existing keys alone, so this cache's own entries win over the older ones.
    m_verdicts.insert(older.m_verdicts.begin(), older.m_verdicts.end());
}

DriverVerdictCache DriverVerdictCache::Parse(std::string_view text, std::string_view key)
{
    DriverVerdictCache cache;
    bool formKnown = false;
    while (!text.empty()) {
        // A last line without a line break runs to the end of the text. The second min keeps the
        // step past the break from exceeding what is left.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!formKnown) {
            if (line != kFormLine)
                return cache;
            formKnown = true;
            continue;
        }
        // Each NextField call shortens the line, so these statements must stay in the order in
        // which Format writes the fields. What remains after the seal is the path, blanks
        // included.
        const std::string_view word = NextField(line);
        const std::optional<DriverVerdict> verdict = VerdictOf(word);
        const std::optional<std::uint32_t> appFlags = Number<std::uint32_t>(NextField(line));
        const std::optional<dev_t> device = Number<dev_t>(NextField(line));
        const std::optional<ino_t> inode = Number<ino_t>(NextField(line));
        const std::optional<std::uint64_t> size = Number<std::uint64_t>(NextField(line));
        const std::optional<std::int64_t> modified = Number<std::int64_t>(NextField(line));
        const std::optional<std::int64_t> changed = Number<std::int64_t>(NextField(line));
        const std::string_view hash = NextField(line);
        const std::string_view answersWord = NextField(line);
        const std::string_view seal = NextField(line);
        const std::optional<DriverAnswers> answers =
            answersWord == kNoAnswers ? std::nullopt : ParseDriverAnswers(answersWord);
        // Besides unreadable fields, this refuses a missing path, answers that do not parse, and a
        // Driver verdict without answers or another verdict with them.
        if (!verdict || !appFlags || !device || !inode || !size || !modified || !changed || !IsHash(hash) ||
            line.empty() || (answersWord != kNoAnswers && !answers) ||
            answers.has_value() != (*verdict == DriverVerdict::Driver))
            continue;
        const PlugInFileStamp stamp{*device, *inode, *size, *modified, *changed};
        // The seal is computed again from the parsed values, so a line altered in any sealed
        // field, or sealed with another key, is skipped.
        if (seal != SealOf(SealedFields(word, *appFlags, stamp, hash, answersWord, line), key))
            continue;
        // If a path and flags occur twice, the later line wins.
        cache.m_verdicts.insert_or_assign({std::string(line), *appFlags},
                                          Entry{stamp, std::string(hash), *verdict, answers});
    }
    return cache;
}

std::string DriverVerdictCache::Format(std::string_view key) const
{
    std::string text(kFormLine);
    text += '\n';
    for (const auto& [where, entry] : m_verdicts) {
        const std::string& path = where.first;
        // Leaves out entries that Parse could not take back: a line break in the path would split
        // the line, and the other cases fail its checks.
        if (path.empty() || path.find('\n') != std::string::npos || entry.verdict == DriverVerdict::Unjudged ||
            entry.answers.has_value() != (entry.verdict == DriverVerdict::Driver))
            continue;
        const std::string answers = entry.answers ? FormatDriverAnswers(*entry.answers) : std::string(kNoAnswers);
        const std::string fields =
            SealedFields(WordOf(entry.verdict), where.second, entry.stamp, entry.hash, answers, path);
        // The sealed text ends with the path, so its length marks the spot where the seal is
        // inserted: with 100 characters and a path of 7, the first 93 are written, then seal,
        // blank and path.
        const std::size_t pathStart = fields.size() - path.size();
        text.append(fields, 0, pathStart).append(SealOf(fields, key)).append(" ").append(path).append("\n");
    }
    return text;
}
