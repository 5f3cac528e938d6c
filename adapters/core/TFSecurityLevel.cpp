/*
 * Accepts security levels from 0 to 8 and answers others with an error code.
 */
#include "adapters/core/TFSecurityLevel.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"

namespace {
constexpr std::int64_t kHighestLevel = 8;
}

int TFSecurityLevel::Validate(const DDataField& field) const
{
    // As a signed 32-bit number 0xFFFFFFFF becomes -1, which the lower bound refuses.
    const auto level = static_cast<std::int32_t>(FieldValue(field));
    return level >= 0 && level <= kHighestLevel ? kValid : kErrSecurityLevel;
}
