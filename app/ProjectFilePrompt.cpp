/*
 * Sends each request for a project file name to the installed prompt, or to AskForProjectFile
 * while that function is empty, as it is initially.
 */
#include "app/ProjectFilePrompt.h"

#include "app/CProjectFileDialog.h"

namespace {

ProjectFilePrompt& InstalledPrompt()
{
    static ProjectFilePrompt prompt;
    return prompt;
}

} // namespace

bool PromptForProjectFile(std::string& fileName, unsigned titleId, bool open)
{
    if (InstalledPrompt())
        return InstalledPrompt()(fileName, titleId, open);
    return AskForProjectFile(fileName, titleId, open);
}

void SetProjectFilePrompt(ProjectFilePrompt prompt)
{
    InstalledPrompt() = std::move(prompt);
}
