#pragma once

#include "core/ObjectTypeIds.h"
#include "dialogs/setup/ColorSchemeFiles.h"
#include "model/DColorScheme.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"

#include <cstdint>
#include <filesystem>
#include <string>

// Saves a colour scheme of that name for the project's model whose graphic block background
// differs from the default scheme's, and makes the project use it: that background colour, or 0
// when a step failed.
inline std::uint32_t UseSchemeWithOwnBackground(DProject& project, const std::string& name)
{
    const std::size_t entry = DColorScheme::FindEntry(kTypeGraphicBlock, "BgColor");
    if (entry == DColorScheme::kNoEntry)
        return 0;
    DColorScheme scheme;
    const std::uint32_t colour = scheme.GetColor(entry) == 3 ? 4 : 3;
    scheme.SetColor(entry, colour);
    const std::filesystem::path folder = ColorSchemeFolder(*project.GetTerminal());
    std::filesystem::create_directories(folder);
    scheme.SaveFile(folder / (name + ".clr"));
    return project.LoadColorScheme(name) ? colour : 0;
}
