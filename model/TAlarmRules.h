#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class DAlarm;
class DAlarmGroup;
class DDataField;

// What the alarms and alarm groups of the model ask of their terminal adapters. The alarm and
// alarm group adapters derive from TObject and from the matching interface; the model finds them
// with dynamic_cast from the adapter the terminal hands out.

// The alarm adapter: the longest alarm text, the objects an alarm text may embed, the defaults of a
// new alarm and the checks of an alarm and of its text.
class TAlarmRules
{
public:
    virtual ~TAlarmRules() = default;

    virtual std::size_t GetMaxTextLength() const = 0;
    // The validation code of an alarm text.
    virtual int ValidateText(std::string_view text) const = 0;
    virtual bool SupportsEmbeddedObjects() const = 0;
    // Whether an alarm text may embed a dynamic object of that type.
    virtual bool AcceptsEmbeddedType(std::uint32_t type) const = 0;
    virtual void SetDefaults(DAlarm& alarm) const = 0;
    // The whole alarm: the first failing code, with its field in failing.
    virtual int ValidateAlarm(DAlarm& alarm, DDataField*& failing) = 0;
};

// The alarm group adapter: the groups the model holds, the defaults of a new group and its check.
class TAlarmGroupRules
{
public:
    virtual ~TAlarmGroupRules() = default;

    virtual int GetMaxGroups() const = 0;
    virtual void SetDefaults(DAlarmGroup& group) const = 0;
    // The whole group: the first failing code, with its field in failing.
    virtual int ValidateGroup(DAlarmGroup& group, DDataField*& failing) = 0;
};
