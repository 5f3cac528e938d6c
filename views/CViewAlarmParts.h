#pragma once

// What the files of the alarm view share: the caption of its messages and the conditions that compare
// the signal with a value.
#include "model/DAlarm.h"

namespace CViewAlarmParts {

enum : unsigned {
    kStringTitle = 27900,
};

inline bool NeedsValue(const DAlarm::ConditionField& condition)
{
    return condition.GetValue() >= 1 && condition.GetValue() <= 4;
}

} // namespace CViewAlarmParts
