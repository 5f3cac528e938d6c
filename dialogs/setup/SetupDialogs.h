#pragma once

// Registers the settings dialogs the program has with their launchers; the program calls it once
// at start-up.
void RegisterSetupDialogs();
