#include "app/ProjectReadingCommands.h"

#include "app/AppGlobals.h"
#include "app/COstDocTemplate.h"
#include "app/COstWinApp.h"
#include "app/COstWinDoc.h"
#include "model/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CommandIds.h"

#include <algorithm>
#include <iterator>

namespace {

struct CommandRange
{
    int first;
    int last;
};

constexpr int kShowIndex = 30196;

constexpr CommandRange kProjectReadingCommands[] = {
    {ID_FILE_SAVE, ID_FILE_SAVE_AS},
    {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW},  // print, print direct, print preview
    {30051, 30051},                           // Transfer: project
    {30055, 30055},                           // symbol manager
    {30058, 30058},                           // project settings: the model change
    {30064, 30064},                           // project test
    {30107, 30107},                           // block manager
    {30211, 30212},                           // languages grid, text export
    {30249, 30249},                           // text import
    {30251, 30251},                           // multi-language setup
    {30254, 30255},                           // language cross reference, find
    {30285, 30285},                           // transfer file
    {30288, 30288},                           // new language
    // A text typed as letters is committed before the texts are shown as index numbers.
    {kShowIndex, kShowIndex},
    // The character sets, system languages and fonts of the current language.
    {CLangTool::kCmdCharSet, CLangTool::kCmdUserSystemLanguage - 1},
    {CLangTool::kCmdUserDefined, CLangTool::kCmdUserDefined},
    {CLangTool::kCmdUnicodeSubset, CLangTool::kCmdFont + 4},
};

} // namespace

bool ReadsWholeProject(int commandId)
{
    return std::any_of(std::begin(kProjectReadingCommands), std::end(kProjectReadingCommands),
                       [commandId](CommandRange range) { return range.first <= commandId && commandId <= range.last; });
}

void CommitTypingInEveryProject()
{
    COstWinApp* app = AfxGetApp();
    if (!app || !app->GetDocTemplate())
        return;
    for (const auto& document : app->GetDocTemplate()->GetDocuments()) {
        document->CommitPendingEdits();
        if (DProject* project = document->GetProject()) {
            ScopedCurrentProject current(project);
            project->EndTextBlockTyping();
        }
    }
}
