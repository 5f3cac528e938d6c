/*
 * Turns a driver's scan answers into one compact word and back. Labels are escaped on the way out,
 * so the signs that separate the parts cannot occur inside them, and the parser can split first
 * and unescape afterwards. Any part that does not fit the form makes the whole word unreadable
 * rather than giving half an answer.
 */
#include "drivers/DriverAnswers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

bool IsPlainSign(char sign)
{
    // The cast matters for signs above 127: a negative value given to isalnum is undefined.
    return std::isalnum(static_cast<unsigned char>(sign)) || sign == '.' || sign == '-' || sign == '_';
}

std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char sign : text) {
        if (IsPlainSign(sign)) {
            escaped += sign;
            continue;
        }
        // Room for the percent sign, two digits and the terminator; a blank becomes "%20".
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", unsigned(static_cast<unsigned char>(sign)));
        escaped += code;
    }
    return escaped;
}

std::optional<std::string> Unescaped(std::string_view text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsPlainSign(text[at])) {
            plain += text[at];
            continue;
        }
        unsigned code = 0;
        // Both digits must be there and be hexadecimal: "%4" ends too early, and "%4G" stops the
        // number before its second digit.
        if (text[at] != '%' || at + 2 >= text.size() ||
            std::from_chars(text.data() + at + 1, text.data() + at + 3, code, 16).ptr != text.data() + at + 3)
            return std::nullopt;
        plain += char(code);
        at += 2;
    }
    return plain;
}

// The text up to the next separator, taken off text (all of it when there is none).
std::string_view NextPart(std::string_view& text, char separator)
{
    // Without a separator find gives npos, which min turns into the length, so the last part
    // empties text.
    const std::size_t end = std::min(text.find(separator), text.size());
    const std::string_view part = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    return part;
}

std::optional<bool> Bit(std::string_view text)
{
    if (text == "0" || text == "1")
        return text == "1";
    return std::nullopt;
}

} // namespace

std::string FormatDriverAnswers(const DriverAnswers& answers)
{
    std::string word = answers.ofThisBrand ? "1;" : "0;";
    bool first = true;
    for (const auto& [label, supported] : answers.supportsFamily) {
        word.append(first ? "" : ",").append(Escaped(label)).append(supported ? "=1" : "=0");
        first = false;
    }
    return word;
}

std::optional<DriverAnswers> ParseDriverAnswers(std::string_view word)
{
    DriverAnswers answers;
    const std::string_view brandPart = NextPart(word, ';');
    const std::optional<bool> brand = Bit(brandPart);
    if (!brand)
        return std::nullopt;
    answers.ofThisBrand = *brand;
    // For "1;A%20B=1,C=0" the rounds store "A B" as true and "C" as false.
    while (!word.empty()) {
        std::string_view pair = NextPart(word, ',');
        const std::optional<std::string> label = Unescaped(NextPart(pair, '='));
        const std::optional<bool> supported = Bit(pair);
        if (!label || label->empty() || !supported)
            return std::nullopt;
        answers.supportsFamily[*label] = *supported;
    }
    return answers;
}
