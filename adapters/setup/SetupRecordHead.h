#pragma once

#include "adapters/setup/SetupRecordFields.h"
#include "adapters/setup/TOSetup.h"

namespace setup_fields {

// The language, clock and index-register fields that open the J700 record (behind its driver code),
// the TARVIK records and the J700_400 record, in the same order and encodings.
inline constexpr TOSetup::Item kClockAndIndexItems[] = {
    {&Language, TOSetup::Encoding::Language},
    {&CharacterSet, TOSetup::Encoding::CharacterSet},
    {&UseTermClock, TOSetup::Encoding::ClockMode},
    {&DumpToDevice, TOSetup::Encoding::YN},
    {&IODump, TOSetup::Encoding::IOAlways},
    {&Interval, TOSetup::Encoding::Short},
    {&DateFormat, TOSetup::Encoding::Text},
    {&TimeFormat, TOSetup::Encoding::Text},
    {&IODisplay, TOSetup::Encoding::IO},
    {&IONewDisplay, TOSetup::Encoding::IO},
    {&IOBeep, TOSetup::Encoding::IO},
    {&IndexRegister<0>, TOSetup::Encoding::IO},
    {&IndexRegister<1>, TOSetup::Encoding::IO},
    {&IndexRegister<2>, TOSetup::Encoding::IO},
    {&IndexRegister<3>, TOSetup::Encoding::IO},
    {&IndexRegister<4>, TOSetup::Encoding::IO},
    {&IndexRegister<5>, TOSetup::Encoding::IO},
    {&IndexRegister<6>, TOSetup::Encoding::IO},
    {&IndexRegister<7>, TOSetup::Encoding::IO},
};

} // namespace setup_fields
