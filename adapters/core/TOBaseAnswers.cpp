#include "adapters/core/TOBaseAnswers.h"

#include "core/DString.h"
#include "core/Validation.h"
#include "terminals/AdapterCreators.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalTypes.h"

#include <algorithm>
#include <array>

namespace {

using K = AdapterKind;
using Offered = TOBaseAnswers::Offered;
using Check = TOBaseAnswers::Check;
using Row = TOBaseAnswers::Row;

constexpr Row Never(K kind, std::string_view key, Check check = Check::Accept)
{
    return {kind, key, Offered::Never, check, {}, 0};
}
constexpr Row Checked(K kind, std::string_view key, Check check, std::span<const std::uint32_t> values = {},
                      int code = 0)
{
    return {kind, key, Offered::Always, check, values, code};
}

// What each kind's root adapter answers where it differs from TObject's (used, accepted).
constexpr auto kRows = std::to_array<Row>({
    // Alarms: none of the later families' additions.
    Never(K::Alarm, "IORemoteAck"),
    Never(K::Alarm, "GroupName"),
    Never(K::Alarm, "BlockNo"),
    Never(K::Alarm, "AlarmOnFalling"),
    Never(K::Alarm, "MailTo"),
    Never(K::Alarm, "Repeat"),
    Never(K::Alarm, "Condition"),
    Never(K::Alarm, "ConditionValue"),
});

int CheckValue(const Row& row, DDataField& field)
{
    const std::int64_t value = TObject::FieldValue(field);
    const auto in = [&](std::span<const std::uint32_t> set) {
        return std::find(set.begin(), set.end(), value) != set.end();
    };
    switch (row.check) {
    case Check::Accept:
        return kValid;
    case Check::NotChecked:
        return kValidNoMessage;
    case Check::OneOf:
        return in(row.values) ? kValid : row.code;
    case Check::AtMost:
        return value <= std::int64_t(row.values[0]) ? kValid : row.code;
    case Check::Between:
        return value >= std::int64_t(row.values[0]) && value <= std::int64_t(row.values[1]) ? kValid : row.code;
    case Check::WordIO:
        return TObject::CheckWordIO(field);
    case Check::BitIO:
        return TObject::CheckBitIO(field);
    case Check::TextAtMost:
        return field.GetText().size() <= row.values[0] ? kValid : kErrStringTooLong;
    }
    return kValid;
}

} // namespace

TOBaseAnswers::TOBaseAnswers(Terminal& owner, AdapterKind kind) : TObject(owner), m_kind(kind)
{
    for (const Row& row : kRows)
        if (row.kind == m_kind)
            m_rows.push_back(&row);
}

const TOBaseAnswers::Row* TOBaseAnswers::Find(const DDataField& field) const
{
    if (m_rows.empty())
        return nullptr;
    const std::string_view key = field.GetKeyName();
    for (const Row* row : m_rows)
        if (row->key == key)
            return row;
    return nullptr;
}

bool TOBaseAnswers::IsFieldUsed(const DDataField& field)
{
    const Row* row = Find(field);
    if (!row)
        return true;
    switch (row->offered) {
    case Offered::Always:
        return true;
    case Offered::Never:
        return false;
    }
    return true;
}

int TOBaseAnswers::ValidateField(DDataField& field)
{
    const Row* row = Find(field);
    return row ? CheckValue(*row, field) : kValid;
}

std::unique_ptr<TObject> CreateBaseAnswers(Terminal& owner, AdapterKind kind)
{
    return std::make_unique<TOBaseAnswers>(owner, kind);
}
