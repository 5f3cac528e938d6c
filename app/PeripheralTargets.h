#pragma once

// Registers the peripherals and network dialogs: their launchers and document targets. The program
// calls it once at start-up.
void RegisterPeripheralTargets();
