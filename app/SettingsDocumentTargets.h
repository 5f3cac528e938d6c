#pragma once

// Registers the settings dialogs that the document's commands open: the launchers of
// RegisterSettingsDialogs, the document header (which shows the active document's file) and the
// targets of the date and time format, country, system signals, index registers and disk dialogs.
void RegisterSettingsDocumentTargets();
