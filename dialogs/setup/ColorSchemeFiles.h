#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class Terminal;

// The colour schemes of a terminal family: files "<name>.clr" in the family's colour folders
// (LIB/<family>/COLOR in the user's library, where the user's schemes are saved, and in the
// program's, which ships schemes and is only read), and the built-in scheme "[Current default]".
// A scheme of the user's hides a shipped one of the same name.

// The name of the built-in scheme, as lists show it.
std::string CurrentDefaultSchemeName();
// The user's colour folder of the terminal's family, where schemes are saved.
std::filesystem::path ColorSchemeFolder(const Terminal& terminal);
// The file a scheme of that file name is read from: the user's, else the program's; empty when
// neither folder can be built.
std::filesystem::path ColorSchemeFileToRead(const Terminal& terminal, const std::filesystem::path& fileName);

// Fills combo with "[Current default]" at index 0 and then the names of the family's scheme files
// of both folders, each name once, in name order, with no entry selected; files whose names the
// project's 8-bit letters cannot hold follow, shown whole and not selectable. 0 when a folder's path
// is too long to list (the schemes of the other, or only the built-in one, are offered then), else 1.
int ListColorSchemeFiles(QComboBox& combo, const Terminal& terminal);

// Tells the user, in one message, the values of a scheme file that were not taken (a line each);
// nothing when there are none.
void ShowColorSchemeProblems(const std::vector<std::string>& problems);

// The colour scheme dialog, opened for a terminal model with the current scheme name; Apply may
// be switched off. True after OK, with name the chosen scheme.
using ColorSchemeDialogRunner = std::function<bool(Terminal& terminal, std::string& name, bool disableApply)>;
// The colour scheme dialog registers itself here; the previous runner is handed back.
ColorSchemeDialogRunner RegisterColorSchemeDialog(ColorSchemeDialogRunner runner);
// Whether a colour scheme dialog is registered; without one nothing can open it.
bool HasColorSchemeDialog();
// Runs the registered dialog; false (name untouched) without one or on Cancel.
bool RunColorSchemeDialog(Terminal& terminal, std::string& name, bool disableApply);
