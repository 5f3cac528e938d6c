/*
 * Checks data loggers, moves them through the transfer message and estimates their memory. The
 * sample interval is kept as "hh:mm:ss" text in the model but travels as a count of seconds, so
 * writing and reading convert it in opposite directions. Validation may rewrite that text, so it
 * is not a pure query. The field order of the writer and the reader must stay the same, as the
 * record carries no field names.
 */
#include "adapters/core/TOLogger.h"

#include "adapters/core/ItemAdapters.h"
#include "core/FieldChecks.h"
#include "core/NumberFormat.h"
#include "core/Validation.h"
#include "model/DLogger.h"
#include "model/ItemRecord.h"
#include "model/TGrTrendRules.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <span>
#include <utility>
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
    // Five digits are at most 99999, so the sum below cannot overflow an int.
    if (text.empty() || text.size() > 5)
        return false;
    value = 0;
    for (char c : text) {
        // A failure here leaves value partly built, so callers must ignore it when the result is
        // false.
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Seconds of "h:m:s" as the C library reads it: the numbers that are there, the rest 0.
std::int32_t IntervalSeconds(const std::string& text)
{
    // sscanf stops at the first part it cannot read, and the zeros set here stand for the rest:
    // "1:30" gives 1, 30, 0 and so 5400 seconds.
    int parts[3] = {};
    std::sscanf(text.c_str(), "%d:%d:%d", &parts[0], &parts[1], &parts[2]);
    // The products are formed in 64 bits so that large hours do not overflow before the final
    // narrowing.
    return std::int32_t(std::int64_t(parts[0]) * 3600 + std::int64_t(parts[1]) * 60 + parts[2]);
}

// Reverses IntervalSeconds: 5400 becomes "01:30:00". Hours are not capped here, so 360000 seconds
// give "100:00:00".
std::string IntervalText(std::int32_t seconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

// Driver data types whose samples take the short and the long sample block.
constexpr std::uint32_t kShortSampleTypes[] = {2, 4, 8, 1024, 4096};
// A data type in neither list adds no sample memory.
constexpr std::uint32_t kLongSampleTypes[] = {16, 32, 64, 128, 256, 2048, 8192, 16384, 32768};

bool IsOneOf(std::span<const std::uint32_t> set, std::uint32_t value)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

} // namespace

// Numbers fill hours first, so "5" means five hours. "1: 75" is read as 1, 75, 0, cut to
// "01:59:00" and gives 7140 seconds. The outputs are set on success alone.
bool TOLogger::NormalizeTimeText(std::string_view text, std::string& normalized, int& seconds)
{
    std::array<int, 3> parts{};
    std::size_t count = 0;
    while (true) {
        const std::size_t colon = text.find(':');
        // A fourth number fails on the count, and a trailing colon fails because the text after it
        // is empty.
        if (count == parts.size() || !ReadNumber(text.substr(0, colon), parts[count]))
            return false;
        ++count;
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    // Values over a limit are cut, not carried: 75 minutes become 59, not one hour and 15.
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
    // Without current trend rules a name passes with kValidNoMessage, which ValidateLogger treats
    // like kValid.
    return trends ? trends->CheckName(name) : kValidNoMessage;
}

int TOLogger::ValidateSampleCount(std::int64_t count)
{
    if (count == 0)
        return kErrNotPositive;
    // The largest accepted count is 65534.
    return count >= 65535 ? kErrTooLarge : kValid;
}

int TOLogger::ValidateSampleInt(DDataField& field)
{
    std::string normalized;
    int seconds = 0;
    if (!NormalizeTimeText(field.GetText(), normalized, seconds))
        return kErrInvalidTime;
    // The field is written just when its text changes. This happens before the zero check, so
    // "0:0" is stored as "00:00:00" and still rejected.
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
    // Keys without a rule here count as valid.
    return kValid;
}

int TOLogger::ValidateLogger(DLogger& logger, DDataField*& failing) const
{
    // The order decides which error is reported first when several fields are wrong.
    std::vector<DDataField*> order{&logger.m_name,     &logger.m_sampleCount, &logger.m_sampleInt,
                                   &logger.m_sampleNowIO, &logger.m_eraseIO,   &logger.m_enableIO,
                                   &logger.m_sampleFullLimit, &logger.m_sampleFullIO};
    for (auto& channel : logger.m_channels)
        order.push_back(&channel);
    failing = nullptr;
    for (DDataField* field : order) {
        // ValidateField is not const, hence the cast; it changes at most the field, not this
        // adapter.
        const int code = const_cast<TOLogger*>(this)->ValidateField(*field);
        if (code != kValid && code != kValidNoMessage) {
            failing = field;
            return code;
        }
    }
    return kValid;
}

int TOLogger::WriteFields(TransferMessage& message, const DBase& object) const
{
    const auto& logger = static_cast<const DLogger&>(object);
    RecordWriter record(message, GetTerminal());
    record.Text(logger.m_name.GetString()).UShort(logger.m_sampleCount.GetValue());
    // The interval leaves as a number of seconds, which ReadFields turns back into text.
    record.Long(IntervalSeconds(logger.m_sampleInt.GetString()));
    record.IO(logger.m_sampleNowIO).IO(logger.m_eraseIO).IO(logger.m_enableIO).YN(logger.m_storeAll.GetValue());
    record.UShort(logger.m_sampleFullLimit.GetValue()).IO(logger.m_sampleFullIO);
    for (const auto& channel : logger.m_channels)
        record.IO(channel);
    return record.Fitted() ? 1 : 0;
}

int TOLogger::ReadFields(TransferMessage& message, DBase& object) const
{
    auto& logger = static_cast<DLogger&>(object);
    RecordReader record(message);
    std::string name;
    bool empty = true;
    // The name is read before the defaults are set, so a message with no field left returns 0
    // without touching the logger.
    if (!record.Raw(name, empty))
        return 0;
    logger.SetDefaults();
    if (!empty)
        logger.m_name.SetText(name);
    record.Number(logger.m_sampleCount);
    std::string seconds;
    // An empty interval keeps the default; "3600" becomes "01:00:00".
    if (record.Raw(seconds, empty) && !empty)
        logger.m_sampleInt.SetText(IntervalText(std::int32_t(ToLong(seconds))));
    record.IO(logger.m_sampleNowIO);
    record.IO(logger.m_eraseIO);
    record.IO(logger.m_enableIO);
    record.YN(logger.m_storeAll);
    record.Number(logger.m_sampleFullLimit);
    record.IO(logger.m_sampleFullIO);
    for (auto& channel : logger.m_channels)
        record.IO(channel);
    return 1;
}

std::uint32_t TOLogger::GetMemorySize(const DBase& object)
{
    const auto& logger = static_cast<const DLogger&>(object);
    // A fresh logger supplies the defaults; a field that still equals them costs nothing, except
    // the name, which then costs 1.
    const DLogger reference;
    const Terminal& terminal = GetTerminal();
    const auto differs = [](const DDataField& a, const DDataField& b) { return a.GetText() != b.GetText(); };
    std::uint32_t size = differs(logger.m_name, reference.m_name) ? std::uint32_t(logger.m_name.GetMaxLength() + 3) : 1;
    size += differs(logger.m_sampleInt, reference.m_sampleInt) ? 5 : 0;
    size += differs(logger.m_sampleCount, reference.m_sampleCount) ? 3 : 0;
    size += differs(logger.m_sampleFullLimit, reference.m_sampleFullLimit) ? 3 : 0;
    // A changed signal or channel costs the terminal's I/O reference size plus one byte.
    const std::uint32_t ioCost = std::uint32_t(terminal.GetIOReferenceSize() + 1);
    const std::pair<const DDataField*, const DDataField*> signals[] = {
        {&logger.m_sampleNowIO, &reference.m_sampleNowIO}, {&logger.m_eraseIO, &reference.m_eraseIO},
        {&logger.m_enableIO, &reference.m_enableIO}, {&logger.m_sampleFullIO, &reference.m_sampleFullIO}};
    for (const auto& [mine, theirs] : signals)
        size += differs(*mine, *theirs) ? ioCost : 0;
    for (std::size_t i = 0; i < logger.m_channels.size(); ++i)
        size += differs(logger.m_channels[i], reference.m_channels[i]) ? ioCost : 0;
    size += std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2() + 1);

    // The samples: blocks of 200, one more than needed, each as long as the channel's data type wants.
    const std::uint32_t blocks = (logger.m_sampleCount.GetValue() + 199) / 200 + 1;
    const std::uint32_t headers = std::uint32_t(terminal.GetObjectHeaderSize3() + terminal.GetObjectHeaderSize2()
                                                + terminal.GetObjectHeaderSize1());
    for (const auto& channel : logger.m_channels) {
        // Channels without an address take no sample blocks.
        if (channel.IsEmpty())
            continue;
        const std::uint32_t type = channel.GetDataType();
        // For 1000 samples blocks is (1000 + 199) / 200 + 1 = 6, so a channel of a short type adds
        // 6 * (headers + 1201).
        if (IsOneOf(kShortSampleTypes, type))
            size += blocks * (headers + 1201);
        else if (IsOneOf(kLongSampleTypes, type))
            size += blocks * (headers + 1601);
    }
    return size;
}

void AddLoggerAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {{"TOLogger", &CreateAdapter<TOLogger>}};
    AddAdapterCreators(creators, rows);
}
