/*
 * Connects the document's commands to the settings dialogs by registering callbacks; no dialog is
 * opened here. The general launchers are registered first, then the document header and the table
 * of simple targets.
 */
#include "app/SettingsDocumentTargets.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "app/DocumentCommands.h"
#include "dialogs/setup/SettingsDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"

#include <QDialog>

void RegisterSettingsDocumentTargets()
{
    RegisterSettingsDialogs();
    RegisterSetupDialog(SetupDialog::DocumentHeader, [](const SetupDialogArguments&) {
        // Looked up when the dialog is opened, not at registration, so it shows the document
        // active then, or an empty path without one.
        const COstWinDoc* document = GetActiveDocument();
        return CreateDocumentHeaderDialog(document ? document->GetPathName() : std::string());
    });
    const std::pair<DocumentTarget, SettingsDialog> targets[] = {
        {DocumentTarget::DateTimeFormat, SettingsDialog::DateTimeFormat},
        {DocumentTarget::Country, SettingsDialog::Country},
        {DocumentTarget::SystemSignals, SettingsDialog::SystemSignals},
        {DocumentTarget::IndexRegisters, SettingsDialog::IndexRegisters},
        {DocumentTarget::Disk, SettingsDialog::Disk},
    };
    // The copied kind outlives the local table; the callback's int argument is not used.
    for (const auto& [target, kind] : targets)
        RegisterDocumentTarget(target, [kind = kind](int) { return RunSettingsDialog(kind); });
}
