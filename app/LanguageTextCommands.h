#pragma once

// Multi language > Export and Import: the dialogs that choose the texts, the file, its encoding and
// the separator, then the current project's language tool does the work. Registered as the
// document's targets at start-up; unregistering leaves the commands disabled. Registering also
// gives the multi-language sheet its language transfer ("&Get") and the language box refill.
void RegisterLanguageTextCommands();
void UnregisterLanguageTextCommands();
