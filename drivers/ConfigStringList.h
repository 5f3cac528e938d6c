#pragma once

#include "drivers/CConfigString.h"

#include <cstdint>
#include <functional>
#include <vector>

class DriverDll;

// The configuration strings of one controller's driver, in the driver's order: read from the
// driver after its configuration dialog, applied to it when a project opens, and compared between
// projects.
class ConfigStringList
{
public:
    using Reporter = std::function<void(const std::string& text)>;

    const std::vector<CConfigString>& Strings() const { return m_strings; }
    std::uint16_t GetCount() const { return std::uint16_t(m_strings.size()); }
    bool HasStrings() const { return !m_strings.empty(); }
    void Clear() { m_strings.clear(); }
    void Add(CConfigString configString) { m_strings.push_back(std::move(configString)); }

    // Replaces the list by the strings the driver reports (those it does not return are left out);
    // with no driver the list ends empty and the answer is false.
    bool ReadFromDriver(DriverDll* driver);
    // Hands every string to the driver in order as one transaction; false with no driver.
    bool ApplyToDriver(DriverDll* driver) const;

    // Outside verify mode: equal counts and equal pairs in order, with report("Configuration string
    // count differs") when the counts differ. In verify mode only transferred strings count, and
    // every difference is reported; the lists are equivalent when nothing was reported.
    bool IsEquivalent(const ConfigStringList& other, bool verifyMode, const Reporter& report) const;

private:
    std::vector<CConfigString> m_strings;
};
