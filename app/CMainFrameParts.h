#pragma once

// What the files of the main frame share: its sections of the settings and the texts of its bars and
// menus in the current language.
#include "app/MenuTable.h"
#include "core/StringTable.h"
#include "uikit/QtText.h"

#include <QString>

namespace CMainFrameParts {

constexpr const char* kGeneral = "General";
constexpr const char* kBarState = "BarState4";

inline QString StringText(unsigned id)
{
    return ToQt(LoadResString(id));
}

// The menu text of a command with its accelerator: the active table's when it has one.
inline QString MenuText(int id)
{
    const std::string translated = LoadResString(kMenuTextBase + unsigned(id));
    const char* text = translated.empty() ? CommandMenuText(id) : translated.c_str();
    return ToQt(text ? text : "");
}

} // namespace CMainFrameParts
