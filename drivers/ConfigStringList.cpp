/*
 * Copies configuration strings between a driver and a list, and compares two lists. Reading
 * replaces the list with what the driver hands out by index, and applying sends the list back
 * between a start and an end call. The comparison has a strict mode and a verify mode, which
 * explains differences through report.
 */
#include "drivers/ConfigStringList.h"

#include "core/StringTable.h"
#include "drivers/DriverDll.h"

#include <algorithm>

namespace {

constexpr unsigned kIdsCountDiffers = 3104;

} // namespace

bool ConfigStringList::ReadFromDriver(DriverDll* driver)
{
    // Cleared before the driver test, so that no strings of an earlier read survive a call without
    // a driver.
    m_strings.clear();
    if (!driver)
        return false;
    for (std::uint16_t i = 0, count = driver->GetNoOfConfigurationStrings(); i < count; ++i) {
        std::string name, value;
        if (driver->GetConfigurationString(i, name, value))
            m_strings.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

bool ConfigStringList::ApplyToDriver(DriverDll* driver) const
{
    if (!driver)
        return false;
    driver->StartConfigurationStrings();
    for (const CConfigString& configString : m_strings)
        driver->SetConfigurationString(configString.GetName(), configString.GetValue());
    driver->EndConfigurationStrings();
    return true;
}

bool ConfigStringList::IsEquivalent(const ConfigStringList& other, bool verifyMode, const Reporter& report) const
{
    if (!verifyMode) {
        if (m_strings.size() != other.m_strings.size()) {
            report(LoadResString(kIdsCountDiffers));
            return false;
        }
        // Equal counts with unequal pairs give false without any report.
        return m_strings == other.m_strings;
    }
    auto transferred = [](const CConfigString& s) { return s.IsTransferred(); };
    // Differing counts do not end the comparison, so that differing values are reported as well.
    bool reported = false;
    if (std::count_if(m_strings.begin(), m_strings.end(), transferred) !=
        std::count_if(other.m_strings.begin(), other.m_strings.end(), transferred)) {
        report(LoadResString(kIdsCountDiffers));
        reported = true;
    }
    for (const CConfigString& theirs : other.m_strings) {
        if (!theirs.IsTransferred())
            continue;
        for (const CConfigString& mine : m_strings) {
            if (mine.GetName() == theirs.GetName() && mine.GetValue() != theirs.GetValue()) {
                // A value of 9600 here and 19200 there reads "Baud=9600 != Baud=19200".
                report(mine.GetName() + "=" + mine.GetValue() + " != " + theirs.GetName() + "=" + theirs.GetValue());
                reported = true;
            }
        }
    }
    return !reported;
}
