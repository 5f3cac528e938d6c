#include "drivers/DriverQuestions.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverModule.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>
#include <set>

namespace {

constexpr const char* kVersionExport = "hmi_GetFileVersion";
constexpr const char* kBaseFamilyLabel = "J-series";

bool IsPlainSign(char sign)
{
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

bool IsDriverOfThisBrand(DriverDll& driver)
{
    const std::uint32_t mask = DriverAppFlags();
    if (const std::uint32_t flags = driver.GetAppFlags())
        return (flags & mask) != 0;
    return !(driver.SupportsOrlanIONaming() && !(mask & 0x01));
}

bool DriverSupportsFamily(DriverDll& driver, const std::string& familyLabel)
{
    const int supported = driver.GetDriverSupportsTerminal(familyLabel);
    return supported != 0 && (supported != -4 || familyLabel == kBaseFamilyLabel);
}

const std::vector<std::string>& EveryTerminalFamilyLabel()
{
    static const std::vector<std::string> labels = [] {
        std::set<std::string> found;
        for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
            if (const std::unique_ptr<Terminal> terminal = CreateTerminal(row.id))
                found.insert(terminal->GetSeriesName());
        return std::vector<std::string>(found.begin(), found.end());
    }();
    return labels;
}

bool ReadDriverFileVersion(const std::string& path, std::uint32_t& first, std::uint32_t& second)
{
    DriverModule module(path);
    using VersionFunction = void (*)(std::uint32_t*, std::uint32_t*);
    auto version = reinterpret_cast<VersionFunction>(module.Resolve(kVersionExport));
    if (version)
        version(&first, &second);
    return version != nullptr;
}

DriverAnswers AskDriver(DriverDll& driver, const std::vector<std::string>& familyLabels)
{
    DriverAnswers answers{DriverAppFlags(), IsDriverOfThisBrand(driver), {}};
    if (answers.ofThisBrand)
        for (const std::string& label : familyLabels)
            answers.supportsFamily[label] = DriverSupportsFamily(driver, label);
    return answers;
}

std::string FormatDriverAnswers(const DriverAnswers& answers)
{
    std::string word = std::to_string(answers.appFlags) + (answers.ofThisBrand ? ";1;" : ";0;");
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
    const std::string_view flags = NextPart(word, ';');
    if (std::from_chars(flags.data(), flags.data() + flags.size(), answers.appFlags).ptr != flags.data() + flags.size() ||
        flags.empty())
        return std::nullopt;
    const std::string_view brandPart = NextPart(word, ';');
    const std::optional<bool> brand = Bit(brandPart);
    if (!brand)
        return std::nullopt;
    answers.ofThisBrand = *brand;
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
