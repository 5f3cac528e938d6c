/*
 * Turns table text into numbered ANSI strings and serves them from one active table, or from the
 * built-in one while none is set. Parse handles both the built-in text and language files.
 * SetActive completes a language table from the built-in one and replaces texts whose printf
 * arguments differ, then installs it; the LoadRes functions look up the active table at each call.
 * ReadVersion scans the raw text without parsing the entries, so a version can be tested before a
 * table is built.
 */
#include "core/StringTable.h"

#include "platform/AtomicFile.h"
#include "core/BinaryData.h"
#include "platform/Exceptions.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

extern const char kDefaultStringTable[];
extern const unsigned kDefaultStringTableSize;

namespace {

// Nothing is returned for an unknown escape or a backslash at the end, which Parse turns into an
// error for the line.
std::optional<std::string> Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case '\\': out.push_back('\\'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

// The arguments the conversions of a printf format read, one token each ("i" an int-sized integer,
// "li" a long, "f" a double, "s" a text ...), or nothing when the format holds a sequence that must
// never reach printf: "%n", positional arguments, an unknown conversion or a lone '%'.
std::optional<std::vector<std::string>> FormatArguments(std::string_view format)
{
    constexpr std::string_view kFlags = "-+ #0'";
    constexpr std::string_view kLengths = "hlLjzt";
    std::vector<std::string> arguments;
    for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at)) {
        ++at;
        if (at < format.size() && format[at] == '%') {
            // Both signs are passed, or the second would be read as the start of a conversion.
            ++at;
            continue;
        }
        auto skip = [&](std::string_view set) {
            while (at < format.size() && set.find(format[at]) != std::string_view::npos)
                ++at;
        };
        // A star takes its width or precision from an int argument of its own, ahead of the value:
        // %-*.2lf gives i, then lf.
        auto widthOrStar = [&] {
            if (at < format.size() && format[at] == '*') {
                arguments.push_back("i");
                ++at;
            } else {
                skip("0123456789");
            }
        };
        skip(kFlags);
        widthOrStar();
        if (at < format.size() && format[at] == '.') {
            ++at;
            widthOrStar();
        }
        const std::size_t lengthStart = at;
        skip(kLengths);
        // The text ended before a conversion letter, as in 50%. In 100% sure the blank counts as a
        // flag and the s as a conversion, so that text reads one argument.
        if (at >= format.size())
            return std::nullopt;
        const std::string length(format.substr(lengthStart, at - lengthStart));
        const char conversion = format[at++];
        // Letters that read the same kind share one token, so a translation may use %x for %d,
        // while %ld gives li and does not match i.
        if (std::string_view("diouxXc").find(conversion) != std::string_view::npos)
            arguments.push_back(length + 'i');
        else if (std::string_view("eEfFgGaA").find(conversion) != std::string_view::npos)
            arguments.push_back(length + 'f');
        else if (conversion == 's' || conversion == 'p')
            arguments.push_back(length + conversion);
        else
            return std::nullopt;
    }
    return arguments;
}

std::optional<StringTable>& ActiveSlot()
{
    // Empty means that the built-in table answers.
    static std::optional<StringTable> active;
    return active;
}

} // namespace

StringTable StringTable::Parse(std::string_view content, const std::string& path)
{
    content = WithoutUtf8ByteOrderMark(content);
    StringTable table;
    int lineNumber = 0;
    while (!content.empty()) {
        std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        std::size_t tab = line.find('\t');
        unsigned id = 0;
        auto [next, error] = std::from_chars(line.data(), line.data() + std::min(tab, line.size()), id);
        std::optional<std::string> text;
        // The digits must reach right up to the tab, so 12 followed by a blank and a tab is
        // refused, as is a number too large for unsigned.
        if (tab != std::string_view::npos && error == std::errc() && next == line.data() + tab)
            text = Unescape(line.substr(tab + 1));
        if (!text)
            throw FileError(path, FileError::Cause::Generic, "bad string table line " + std::to_string(lineNumber));
        // Escapes are resolved before this conversion, because in some double-byte ANSI code pages
        // a backslash byte can be the second half of a character.
        if (!table.m_texts.emplace(id, Utf8ToAnsi(*text)).second)
            throw FileError(path, FileError::Cause::Generic,
                            "string " + std::to_string(id) + " entered twice, line " + std::to_string(lineNumber));
    }
    return table;
}

std::string StringTable::ReadFile(const std::string& path)
{
    RefuseBinaryFileHead(path, "language file");
    return ReadWholeFile(path);
}

StringTable StringTable::LoadFile(const std::string& path)
{
    return Parse(ReadFile(path), path);
}

bool StringTable::ReadVersion(std::string_view content, std::uint32_t& first, std::uint32_t& second)
{
    constexpr std::string_view kVersion = "#version ";
    content = WithoutUtf8ByteOrderMark(content);
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (!line.starts_with(kVersion))
            continue;
        line.remove_prefix(kVersion.size());
        std::uint32_t parts[3] = {};
        const char* at = line.data();
        const char* const stop = line.data() + line.size();
        for (int i = 0; i < 3; ++i) {
            auto [next, error] = std::from_chars(at, stop, parts[i]);
            if (error != std::errc() || parts[i] > 0xFFFF || (i < 2 && (next == stop || *next != '.')))
                return false;
            at = i < 2 ? next + 1 : next;
        }
        if (at != stop && *at != '\r')
            return false;
        // Version 5.2.1 gives first 0x00050002 and second 0x00010000; when the line does not read,
        // both outputs stay as they were.
        first = (parts[0] << 16) | parts[1];
        second = parts[2] << 16;
        return true;
    }
    return false;
}

const StringTable& StringTable::Default()
{
    static const StringTable table =
        Parse(std::string_view(kDefaultStringTable, kDefaultStringTableSize), "built-in string table");
    return table;
}

const std::string& StringTable::Text(unsigned id) const
{
    // The text is returned by reference, so an absent one needs an object that outlives the call.
    static const std::string empty;
    auto it = m_texts.find(id);
    return it == m_texts.end() ? empty : it->second;
}

const StringTable& StringTable::Active()
{
    return ActiveSlot() ? *ActiveSlot() : Default();
}

std::vector<unsigned> StringTable::SetActive(StringTable table)
{
    std::vector<unsigned> replaced;
    for (const auto& [id, builtIn] : Default().m_texts) {
        // emplace leaves an existing entry alone, so added tells a gap just filled from a text the
        // table brought itself.
        auto [entry, added] = table.m_texts.emplace(id, builtIn);
        // A text must read the arguments its callers pass, as the built-in one does.
        if (!added && entry->second != builtIn && FormatArguments(entry->second) != FormatArguments(builtIn)) {
            entry->second = builtIn;
            replaced.push_back(id);
        }
    }
    // Installed last, so an exception above leaves the former table active. References obtained
    // from the former table must not be used after this.
    ActiveSlot() = std::move(table);
    return replaced;
}

void StringTable::UseDefault()
{
    ActiveSlot().reset();
}

std::string LoadResString(unsigned id)
{
    return StringTable::Active().Text(id);
}

std::string LoadResFormat(unsigned id)
{
    const std::string& builtIn = StringTable::Default().Text(id);
    const std::string& text = StringTable::Active().Text(id);
    if (&text == &builtIn || text == builtIn)
        return text;
    const auto arguments = FormatArguments(text);
    // Unlike in SetActive, where two unreadable formats compare equal and the table's text stays,
    // an unreadable text here gives way to the built-in one.
    return arguments && arguments == FormatArguments(builtIn) ? text : builtIn;
}

std::size_t LoadResStringToBuffer(std::span<char> buffer, unsigned id)
{
    if (buffer.empty())
        return 0;
    const std::string& text = StringTable::Active().Text(id);
    // One place is kept for the terminator: a text of 8 characters in a buffer of 8 is cut to 7.
    std::size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), count, buffer.begin());
    buffer[count] = '\0';
    return count;
}
