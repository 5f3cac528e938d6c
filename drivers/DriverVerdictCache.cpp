#include "drivers/DriverVerdictCache.h"

#include <charconv>

namespace {

constexpr std::string_view kFormLine = "driver-probe-verdicts 1";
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
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<DriverVerdict> DriverVerdictCache::Find(const std::string& path, const FileStamp& stamp) const
{
    const auto found = m_verdicts.find(path);
    if (found == m_verdicts.end() || !(found->second.stamp == stamp))
        return std::nullopt;
    return found->second.verdict;
}

void DriverVerdictCache::Set(const std::string& path, const FileStamp& stamp, DriverVerdict verdict)
{
    m_verdicts.insert_or_assign(path, Entry{stamp, verdict});
}

void DriverVerdictCache::Merge(const DriverVerdictCache& older)
{
    m_verdicts.insert(older.m_verdicts.begin(), older.m_verdicts.end());
}

DriverVerdictCache DriverVerdictCache::Parse(std::string_view text)
{
    DriverVerdictCache cache;
    bool formKnown = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!formKnown) {
            if (line != kFormLine)
                return cache;
            formKnown = true;
            continue;
        }
        const std::optional<DriverVerdict> verdict = VerdictOf(NextField(line));
        const std::optional<std::uint64_t> size = Number<std::uint64_t>(NextField(line));
        const std::optional<std::int64_t> modified = Number<std::int64_t>(NextField(line));
        if (!verdict || !size || !modified || line.empty())
            continue;
        cache.Set(std::string(line), {*size, *modified}, *verdict);
    }
    return cache;
}

std::string DriverVerdictCache::Format() const
{
    std::string text(kFormLine);
    text += '\n';
    for (const auto& [path, entry] : m_verdicts) {
        if (path.empty() || path.find('\n') != std::string::npos)
            continue;
        text.append(WordOf(entry.verdict))
            .append(" ")
            .append(std::to_string(entry.stamp.size))
            .append(" ")
            .append(std::to_string(entry.stamp.modified))
            .append(" ")
            .append(path)
            .append("\n");
    }
    return text;
}
