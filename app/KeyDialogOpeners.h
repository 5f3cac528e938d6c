#pragma once

// Installs the local function key and key field dialogs where lower floors open them: the block
// header's "Fke&ys..." and "&Keyfield...", and the object editor's local keys and key fields. The
// program calls it once at start-up.
void RegisterKeyDialogOpeners();
