#pragma once

// Makes the name source dialogs the ones a controller's I/O naming opens when it is configured.
void RegisterNameSourceDialogs();
