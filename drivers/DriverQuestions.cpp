/*
 * Puts a scan's questions to a loaded driver and turns its raw replies into yes or no. AskDriver
 * gathers them all for the probe, while the scan asks single ones where kept answers lack a
 * family.
 */
#include "drivers/DriverQuestions.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverModule.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <memory>
#include <set>

namespace {

constexpr const char* kVersionExport = "hmi_GetFileVersion";
constexpr const char* kBaseFamilyLabel = "J-series";

} // namespace

bool IsDriverOfThisBrand(DriverDll& driver)
{
    const std::uint32_t mask = DriverAppFlags();
    // One shared bit is enough: flags 0x06 pass under mask 0x02 but not under 0x01.
    if (const std::uint32_t flags = driver.GetAppFlags())
        return (flags & mask) != 0;
    return !(driver.SupportsOrlanIONaming() && !(mask & 0x01));
}

bool DriverSupportsFamily(DriverDll& driver, const std::string& familyLabel)
{
    // Any nonzero reply but -4 is a yes; -4 counts only for the base family.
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
    // Without the export both numbers stay as the caller set them, so RemoveDuplicates compares
    // zeros.
    if (version)
        version(&first, &second);
    return version != nullptr;
}

DriverAnswers AskDriver(DriverDll& driver, const std::vector<std::string>& familyLabels)
{
    DriverAnswers answers{IsDriverOfThisBrand(driver), {}};
    // A driver of another brand gets no family answers; VerdictOf rejects it by brand before
    // looking one up.
    if (answers.ofThisBrand)
        for (const std::string& label : familyLabels)
            answers.supportsFamily[label] = DriverSupportsFamily(driver, label);
    return answers;
}
