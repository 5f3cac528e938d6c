/*
 * Builds the program's version record from brand texts and build macros, and a display text from
 * it.
 */
#include "core/ProgramVersion.h"

#include "core/BrandTexts.h"
#include "core/StringTable.h"

namespace {

constexpr unsigned kStringVersion = 451;

} // namespace

const ProgramVersion& GetProgramVersion()
{
    // Filled once, on the first call. The numbers are packed in 16-bit halves: version 2.5 patch 3
    // gives 0x00020005 and 0x00030000.
    static const ProgramVersion version = {
        GetBrandText(kBrandCompanyName),
        HMI_APP_TITLE,
        HMI_VERSION_TEXT,
        "Copyright (C) " + GetBrandText(kBrandCompanyName),
        HMI_APP_TITLE,
        HMI_VERSION_TEXT,
        GetBrandText(kBrandCompanyName),
        (std::uint32_t(HMI_VERSION_MAJOR) << 16) | std::uint32_t(HMI_VERSION_MINOR),
        std::uint32_t(HMI_VERSION_PATCH) << 16,
    };
    return version;
}

std::string GetVersionText()
{
    return LoadResString(kStringVersion) + " " + GetProgramVersion().fileVersion;
}
