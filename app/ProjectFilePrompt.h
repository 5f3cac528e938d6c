#pragma once

#include <functional>
#include <string>

// Asks for a project file name: fileName is the proposal and, on OK, the choice; titleId the
// string-table number of the title; open chooses an open or a save dialog. The folder starts at
// DMain's project directory. False on Cancel, fileName untouched.
bool PromptForProjectFile(std::string& fileName, unsigned titleId, bool open);

// Replaces the project file dialog (tests answer by script); an empty function restores it.
using ProjectFilePrompt = std::function<bool(std::string& fileName, unsigned titleId, bool open)>;
void SetProjectFilePrompt(ProjectFilePrompt prompt);
