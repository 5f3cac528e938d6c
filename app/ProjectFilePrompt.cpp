#include "app/ProjectFilePrompt.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstDocTemplate.h"
#include "core/StringTable.h"
#include "project/DMain.h"
#include "uikit/QtText.h"

#include <QFileDialog>

namespace {

ProjectFilePrompt& InstalledPrompt()
{
    static ProjectFilePrompt prompt;
    return prompt;
}

bool AskWithFileDialog(std::string& fileName, unsigned titleId, bool open)
{
    const std::string filter = COstDocTemplate::GetDocString(3);
    std::string start = fileName;
    if (DMain* main = GetMain(); main && !main->GetProjectDirectory().empty() && start.find('/') == std::string::npos)
        start = main->GetProjectDirectory() + "/" + start;
    const QString title = ToQt(LoadResString(titleId));
    const QString chosen = open ? QFileDialog::getOpenFileName(GetMainFrame(), title, ToQt(start), ToQt(filter))
                                : QFileDialog::getSaveFileName(GetMainFrame(), title, ToQt(start), ToQt(filter));
    if (chosen.isEmpty())
        return false;
    fileName = FromQt(chosen);
    return true;
}

} // namespace

bool PromptForProjectFile(std::string& fileName, unsigned titleId, bool open)
{
    if (InstalledPrompt())
        return InstalledPrompt()(fileName, titleId, open);
    return AskWithFileDialog(fileName, titleId, open);
}

void SetProjectFilePrompt(ProjectFilePrompt prompt)
{
    InstalledPrompt() = std::move(prompt);
}
