#include "adapters/core/TOLogger.h"

#include "adapters/core/ItemAdapters.h"
#include "core/Validation.h"
#include "model/graphics/TGrTrendRules.h"
#include "model/items/DLogger.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMaxHours = 99;
constexpr int kMaxMinutesOrSeconds = 59;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A run of digits with blanks around it; false for anything else or more than five digits.
bool ReadNumber(std::string_view text, int& value)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty() || text.size() > 5)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

bool TOLogger::NormalizeTimeText(std::string_view text, std::string& normalized, int& seconds)
{
    std::array<int, 3> parts{};
    std::size_t count = 0;
    while (true) {
        const std::size_t colon = text.find(':');
        if (count == parts.size() || !ReadNumber(text.substr(0, colon), parts[count]))
            return false;
        ++count;
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    parts[0] = std::min(parts[0], kMaxHours);
    parts[1] = std::min(parts[1], kMaxMinutesOrSeconds);
    parts[2] = std::min(parts[2], kMaxMinutesOrSeconds);
    char fixed[48];
    std::snprintf(fixed, sizeof fixed, "%02d:%02d:%02d", parts[0], parts[1], parts[2]);
    normalized = fixed;
    seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    return true;
}

int TOLogger::ValidateName(std::string_view name)
{
    const TGrTrendRules* trends = TGrTrendRules::Current();
    return trends ? trends->CheckName(name) : kValidNoMessage;
}

int TOLogger::ValidateSampleCount(std::int64_t count)
{
    if (count == 0)
        return kErrNotPositive;
    return count >= 65535 ? kErrTooLarge : kValid;
}

int TOLogger::ValidateSampleInt(DDataField& field)
{
    std::string normalized;
    int seconds = 0;
    if (!NormalizeTimeText(field.GetText(), normalized, seconds))
        return kErrInvalidTime;
    if (normalized != field.GetText())
        field.SetText(normalized);
    return seconds == 0 ? kErrInvalidTime : kValid;
}

int TOLogger::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Name")
        return ValidateName(field.GetText());
    if (key == "SampleCount")
        return ValidateSampleCount(FieldValue(field));
    if (key == "SampleInt")
        return ValidateSampleInt(field);
    if (key == "SampleNowIO" || key == "EraseIO" || key == "EnableIO" || key == "SampleFullIO")
        return CheckBitIO(field);
    if (key == "IO")
        return CheckWordIO(field);
    return kValid;
}

int TOLogger::ValidateLogger(DLogger& logger, DDataField*& failing) const
{
    std::vector<DDataField*> order{&logger.m_name,     &logger.m_sampleCount, &logger.m_sampleInt,
                                   &logger.m_sampleNowIO, &logger.m_eraseIO,   &logger.m_enableIO,
                                   &logger.m_sampleFullLimit, &logger.m_sampleFullIO};
    for (auto& channel : logger.m_channels)
        order.push_back(&channel);
    failing = nullptr;
    for (DDataField* field : order) {
        const int code = const_cast<TOLogger*>(this)->ValidateField(*field);
        if (code != kValid && code != kValidNoMessage) {
            failing = field;
            return code;
        }
    }
    return kValid;
}

void TOLogger::SetDefaults(DLogger& logger)
{
    logger.m_name.SetText("");
    logger.m_sampleCount.SetValue(1000);
    logger.m_sampleInt.SetText("00:00:30");
    logger.m_sampleNowIO.SetText("");
    logger.m_eraseIO.SetText("");
    logger.m_enableIO.SetText("");
    logger.m_storeAll.SetValue(false);
    logger.m_sampleFullLimit.SetValue(0);
    logger.m_sampleFullIO.SetText("");
}

void AddLoggerAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {{"TOLogger", &CreateAdapter<TOLogger>}};
    AddAdapterCreators(creators, rows);
}
