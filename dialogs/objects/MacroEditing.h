#pragma once

#include <string>
#include <vector>

class QWidget;

// What the pages that choose a macro share: the one way to the project's macro editor, and the
// message that refuses a macro the project does not have.

// Runs the macro editor modally; true when it ended with OK.
using MacroEditorOpener = bool (*)(QWidget* parent);
// Enters the opener (the program does so where it registers the macro editor); the previous one
// is handed back. Without one the pages offer no "Edit macros".
MacroEditorOpener SetMacroEditorOpener(MacroEditorOpener opener);
MacroEditorOpener GetMacroEditorOpener();

// The names of the project's macros in ascending order (compared in capitals); the project's own
// order is left as it is.
std::vector<std::string> SortedMacroNames();

// "The macro ... does not exist in this project.", and that text told to the user.
std::string MissingMacroText(const std::string& name);
void ShowMissingMacro(const std::string& name);
