#pragma once

// Registers the document targets of the peripherals and network dialogs; the program calls it once
// at start-up.
void RegisterPeripheralTargets();
