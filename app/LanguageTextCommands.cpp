/*
 * Links the language commands to the document targets and the multi-language sheet. An export and
 * an import share one path: a chain of dialogs fills a TextTransferChoices, which the project's
 * language tool then carries out. Cancelling a dialog ends the chain with 0 before the tool is
 * called.
 */
#include "app/LanguageTextCommands.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/DocumentCommands.h"
#include "app/GraphicEditorUndo.h"
#include "dialogs/setup/MultiLangSheet.h"
#include "dialogs/transfer/CDiaTransfer.h"
#include "model/CLangTool.h"
#include "platform/FilePathText.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CDiaNamefileSeparator.h"
#include "uikit/CFileDialogEncoding.h"
#include "uikit/CUserSystem.h"
#include "uikit/WaitCursor.h"

#include <QApplication>

namespace {

constexpr unsigned kIdsExport = 585;
constexpr unsigned kIdsImport = 31327;

// Runs the dialogs of an export or an import and hands the choices to the language tool; 1 when
// the tool did its work.
int RunTextTransfer(bool import)
{
    DProject* project = GetProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    if (!tool)
        return 0;
    CMainFrame* frame = GetMainFrame();
    if (frame)
        frame->setFocus();
    // Taken after the focus has moved to the main window, and used as the parent of all three
    // dialogs.
    QWidget* parent = QApplication::activeWindow();

    CUserSystem choose(import ? kIdsImport : kIdsExport, parent);
    if (choose.exec() != QDialog::Accepted)
        return 0;
    TextTransferChoices choices;
    choices.userTexts = choose.GetChoice() == CUserSystem::kUserTexts;
    // Happens for an export as well as an import, and before a file is chosen, so the lists stay
    // empty even if a later dialog is cancelled.
    if (choices.userTexts)
        ClearGraphicEditorUndo();

    CFileDialogEncoding file(import, QStringLiteral("txt"), {}, parent);
    file.AddFilter(QStringLiteral("Text File"), QStringLiteral("*.txt"), true);
    file.AddFilter(QStringLiteral("All Files"), QStringLiteral("*.*"));
    file.SetTitle(import ? QStringLiteral("Import Multi language texts") : QStringLiteral("Export Multi language texts"));
    if (file.exec() != QDialog::Accepted)
        return 0;
    choices.path = FilePathFromQt(file.GetFileName());
    choices.encoding = TextTransferChoices::Encoding(file.GetEncoding());

    CDiaNamefileSeparator separator(parent, CDiaNamefileSeparator::kSeparatorOnly);
    // A tab is only the preset; the user's choice is read back after OK.
    separator.SetSeparator('\t');
    if (separator.exec() != QDialog::Accepted)
        return 0;
    choices.separator = separator.GetSeparator();

    bool done = false;
    {
        // The inner block ends the wait cursor before the language box is refilled.
        WaitCursor wait;
        done = import ? tool->ImportTexts(choices) : tool->ExportTexts(choices);
    }
    // Depends on the kind of import and not on done, so the box is refilled even when the tool
    // reports failure.
    if (import && choices.userTexts && frame)
        frame->ResetLanguageBox();
    return done ? 1 : 0;
}

} // namespace

void RegisterLanguageTextCommands()
{
    RegisterDocumentTarget(DocumentTarget::ExportTexts, [](int) { return RunTextTransfer(false); });
    RegisterDocumentTarget(DocumentTarget::ImportTexts, [](int) { return RunTextTransfer(true); });
    MultiLangSheet::Shell shell;
    shell.getBuiltInLanguages = [](QWidget* parent) {
        CDiaTransfer transfer(CDiaTransfer::kLanguageTransfer, GetMain(), parent);
        transfer.exec();
    };
    // The main window is looked up when the sheet closes, not at registration, so it need not
    // exist yet at start-up.
    shell.sheetClosed = [] {
        if (CMainFrame* frame = GetMainFrame())
            frame->ResetLanguageBox();
    };
    MultiLangSheet::SetShell(std::move(shell));
}

void UnregisterLanguageTextCommands()
{
    // Empty runners make HasDocumentTarget answer false, which disables both commands.
    RegisterDocumentTarget(DocumentTarget::ExportTexts, {});
    RegisterDocumentTarget(DocumentTarget::ImportTexts, {});
    MultiLangSheet::SetShell({});
}
