/*
 * Gives the macros dialog to both its callers, turning its result into a target's 1 or 0.
 */
#include "app/MacroEditorTarget.h"

#include "app/DocumentCommands.h"
#include "dialogs/items/CDiaMacro.h"
#include "dialogs/objects/MacroEditing.h"

void RegisterMacroEditor()
{
    SetMacroEditorOpener(&RunMacroDialog);
    RegisterDocumentTarget(DocumentTarget::Macro, [](int) { return RunMacroDialog(nullptr) ? 1 : 0; });
}
