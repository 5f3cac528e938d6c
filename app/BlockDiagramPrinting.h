#pragma once

// Installs the block manager's diagram as the printed listing's "Block Manager" section. The
// program calls it once at start-up and the unregistration when it ends.
void RegisterBlockDiagramPrinter();
void UnregisterBlockDiagramPrinter();
