#pragma once

// Registers the transfer settings dialog with its launcher; the program calls it once at start-up.
void RegisterTransferDialogs();
