#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class Terminal;

// The colour schemes of a terminal family: files "<name>.clr" in the family's colour folder
// (LIB/<family>/COLOR beside the program), and the built-in scheme "[Current default]".

// The name of the built-in scheme, as lists show it.
std::string CurrentDefaultSchemeName();
// The colour folder of the terminal's family.
std::filesystem::path ColorSchemeFolder(const Terminal& terminal);

// Fills combo with "[Current default]" at index 0 and then the names of the family's scheme files
// in name order, with no entry selected; files whose names the project's 8-bit letters cannot hold
// follow, shown whole and not selectable. 0 when the folder's path is too long to list (only the
// built-in scheme is offered then), else 1.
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
