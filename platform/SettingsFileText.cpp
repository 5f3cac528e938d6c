#include "platform/SettingsFileText.h"

#include "platform/TextConversion.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

constexpr std::string_view kNoSection = "General";       // the heading of the keys of no section
constexpr std::string_view kGeneralSection = "%General";  // the heading of the section "General"
constexpr std::string_view kInvalid = "@Invalid()";
constexpr std::string_view kBlanks = " \t";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of a hex digit in either case; -1 for another sign.
int HexValue(char c)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    const std::size_t at = kDigits.find(char(std::tolower(static_cast<unsigned char>(c))));
    return at == std::string_view::npos ? -1 : int(at);
}

// The number the hex digits at text[at, at + count) spell; -1 when one is missing or no digit.
int HexNumber(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return -1;
    int number = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0)
            return -1;
        number = number * 16 + digit;
    }
    return number;
}

void AppendLetter(std::string& out, int codePoint)
{
    out += Utf16ToUtf8(std::u16string(1, char16_t(codePoint)));
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A line's text without its line end's carriage return and the blanks around it.
std::string_view Content(std::string_view line)
{
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return Trimmed(line);
}

bool IsBlank(std::string_view line)
{
    return Content(line).empty();
}

// A section or key name as the library wrote it: "\" for "/", "%XX" and "%UXXXX" for a letter.
std::string UnescapedName(std::string_view text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\\') {
            name += '/';
            ++i;
            continue;
        }
        if (text[i] == '%') {
            const bool wide = i + 1 < text.size() && text[i + 1] == 'U';
            const std::size_t digits = wide ? 4 : 2;
            const std::size_t first = i + (wide ? 2 : 1);
            if (const int letter = HexNumber(text, first, digits); letter >= 0) {
                AppendLetter(name, letter);
                i = first + digits;
                continue;
            }
        }
        name += text[i++];
    }
    return name;
}

// A name as the library writes it: letters, digits, '_', '-', '.' and bytes beyond ASCII as they
// are, "/" as "\", any other sign as "%XX".
std::string EscapedName(std::string_view name)
{
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/')
            text += '\\';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.' || byte >= 0x80)
            text += c;
        else
            text.append(1, '%').append(1, kHexDigits[byte >> 4]).append(1, kHexDigits[byte & 0xF]);
    }
    return text;
}

std::string SectionOfHeading(std::string_view heading)
{
    if (heading == kNoSection)
        return {};
    if (heading == kGeneralSection)
        return std::string(kNoSection);
    return UnescapedName(heading);
}

std::string HeadingOfSection(std::string_view section)
{
    if (section.empty())
        return std::string(kNoSection);
    if (section == kNoSection)
        return std::string(kGeneralSection);
    return EscapedName(section);
}

// Where a ';' outside quotes begins a comment, or the line's end; and the first '=' before it
// outside quotes (npos when there is none).
struct LineParts
{
    std::size_t equals = std::string_view::npos;
    std::size_t end = 0;
};

LineParts PartsOf(std::string_view line)
{
    LineParts parts{std::string_view::npos, line.size()};
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A name writes "/" as "\": only a value escapes the sign after a backslash.
        if (c == '\\' && parts.equals != std::string_view::npos) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            parts.end = i;
            break;
        } else if (!quoted && c == '=' && parts.equals == std::string_view::npos) {
            parts.equals = i;
        }
    }
    return parts;
}

// The escape after a backslash at text[at]: appended to value; the index after it.
std::size_t ReadEscape(std::string_view text, std::size_t at, std::string& value)
{
    static constexpr std::pair<char, char> kNamed[] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                       {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                       {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    if (at >= text.size())
        return at;
    const char c = text[at];
    for (const auto& [name, letter] : kNamed)
        if (c == name) {
            value += letter;
            return at + 1;
        }
    const bool hex = c == 'x';
    const bool octal = c >= '0' && c <= '7';
    if (!hex && !octal)
        return at + 1;  // an unknown escape stands for nothing, as the library reads it
    std::size_t i = hex ? at + 1 : at;
    int letter = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexValue(text[i]) : (text[i] >= '0' && text[i] <= '7' ? text[i] - '0' : -1);
        if (digit < 0)
            break;
        letter = (letter * (hex ? 16 : 8) + digit) & 0xFFFF;
    }
    if (hex && i == at + 1)
        return i;  // "\x" without a digit stands for nothing
    AppendLetter(value, letter);
    return i;
}

// A value as the library wrote it: blanks before it dropped, quotes and escapes read, the unquoted
// blanks at its end dropped.
std::optional<std::string> UnescapedValue(std::string_view text)
{
    if (Trimmed(text) == kInvalid)
        return std::nullopt;
    std::string value;
    std::size_t kept = 0;  // what quotes and escapes made, which trailing blanks never cut into
    bool quoted = false;
    std::size_t i = text.find_first_not_of(kBlanks);
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            i = ReadEscape(text, i + 1, value);
            kept = value.size();
        } else if (c == '"') {
            quoted = !quoted;
            kept = value.size();
            ++i;
            if (!quoted)
                i = std::min(text.find_first_not_of(kBlanks, i), text.size());
        } else {
            value += c;
            ++i;
        }
    }
    if (!quoted) {
        const std::size_t last = value.find_last_not_of(kBlanks);
        value.resize(std::max(kept, last == std::string::npos ? 0 : last + 1));
    }
    if (value.starts_with("@@"))
        value.erase(0, 1);
    return value;
}

// A value as the library writes it: quoted where blanks at its ends or a sign of the format would
// be lost, every control character escaped.
std::string EscapedValue(std::string_view value)
{
    std::string text = value.starts_with('@') ? "@" : "";
    bool afterNumber = false;  // a hex digit right after "\x1f" or "\0" would join that escape
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (afterNumber && HexValue(c) >= 0) {
            text.append("\\x").append(1, kHexDigits[byte >> 4]).append(1, kHexDigits[byte & 0xF]);
            continue;
        }
        afterNumber = false;
        switch (c) {
        case '\0': text += "\\0"; afterNumber = true; break;
        case '\a': text += "\\a"; break;
        case '\b': text += "\\b"; break;
        case '\f': text += "\\f"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        case '\v': text += "\\v"; break;
        case '"':
        case '\\': text.append(1, '\\').append(1, c); break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                text += "\\x";
                if (byte >= 0x10)
                    text += kHexDigits[byte >> 4];
                text += kHexDigits[byte & 0xF];
                afterNumber = true;
            } else {
                text += c;
            }
        }
    }
    const bool quote = value.find_first_of(";,=") != std::string_view::npos || text.starts_with(' ') ||
                       text.ends_with(' ');
    return quote ? '"' + text + '"' : text;
}

std::string EntryText(std::string_view key, std::string_view value)
{
    return EscapedName(key) + '=' + EscapedValue(value);
}

} // namespace

SettingsFileText::SettingsFileText(std::string_view text)
{
    m_endsWithLineEnd = text.empty() || text.ends_with('\n');
    std::string section;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        Line line(std::string(text.substr(0, end)), section);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::string_view content = Content(line.text);
        if (content.starts_with('[')) {
            const std::size_t close = content.rfind(']');
            section = SectionOfHeading(content.substr(1, close == std::string_view::npos ? std::string_view::npos
                                                                                          : close - 1));
            line.section = section;
        } else if (const LineParts parts = PartsOf(content); parts.equals != std::string_view::npos) {
            line.entry = true;
            line.key = UnescapedName(Trimmed(content.substr(0, parts.equals)));
            line.value = UnescapedValue(content.substr(parts.equals + 1, parts.end - parts.equals - 1));
        }
        m_lines.push_back(std::move(line));
    }
}

std::optional<std::string> SettingsFileText::Value(std::string_view section, std::string_view key) const
{
    for (const Line& line : m_lines)
        if (line.entry && line.section == section && line.key == key)
            return line.value;
    return std::nullopt;
}

std::vector<std::string> SettingsFileText::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    for (const Line& line : m_lines)
        if (line.entry && line.section == section && std::find(keys.begin(), keys.end(), line.key) == keys.end())
            keys.push_back(line.key);
    return keys;
}

void SettingsFileText::Set(std::string_view section, std::string_view key, std::string_view value)
{
    Line entry(EntryText(key, value), std::string(section));
    entry.entry = true;
    entry.key = key;
    entry.value = std::string(value);
    const auto first = std::find_if(m_lines.begin(), m_lines.end(), [&](const Line& line) {
        return line.entry && line.section == section && line.key == key;
    });
    if (first != m_lines.end()) {
        *first = std::move(entry);
        m_lines.erase(std::remove_if(std::next(first), m_lines.end(),
                                     [&](const Line& line) {
                                         return line.entry && line.section == section && line.key == key;
                                     }),
                      m_lines.end());
        return;
    }
    // After the last line of the section that is not blank; the keys of no section lead the text.
    auto at = section.empty() ? m_lines.begin() : m_lines.end();
    bool found = section.empty();
    for (auto line = m_lines.begin(); line != m_lines.end(); ++line)
        if (line->section == section && !IsBlank(line->text)) {
            at = std::next(line);
            found = true;
        }
    if (!found) {
        if (!m_lines.empty() && !IsBlank(m_lines.back().text))
            m_lines.emplace_back("", m_lines.back().section);
        m_lines.emplace_back('[' + HeadingOfSection(section) + ']', std::string(section));
        at = m_lines.end();
    }
    if (at == m_lines.end())
        m_endsWithLineEnd = true;
    m_lines.insert(at, std::move(entry));
}

void SettingsFileText::Remove(std::string_view section, std::string_view key)
{
    m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(),
                                 [&](const Line& line) {
                                     return line.entry && line.section == section && line.key == key;
                                 }),
                  m_lines.end());
    // A heading left over nothing but blank lines goes with them.
    for (auto line = m_lines.begin(); line != m_lines.end();) {
        const auto next = std::find_if(std::next(line), m_lines.end(), [](const Line& l) { return !IsBlank(l.text); });
        const bool heading = Content(line->text).starts_with('[');
        if (heading && line->section == section && (next == m_lines.end() || Content(next->text).starts_with('[')))
            line = m_lines.erase(line, next);
        else
            ++line;
    }
}

std::string SettingsFileText::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_endsWithLineEnd)
            text += '\n';
    }
    return text;
}
