/*
 * Owns the one diagram printer of the program and lends its address to the listing code.
 */
#include "app/BlockDiagramPrinting.h"

#include "blockmanager/ProjectDiagramPrinter.h"

namespace {

ProjectDiagramPrinter g_printer;

} // namespace

void RegisterBlockDiagramPrinter()
{
    SetBlockDiagramPrinter(&g_printer);
}

void UnregisterBlockDiagramPrinter()
{
    // A different printer installed since then stays in place.
    if (GetBlockDiagramPrinter() == &g_printer)
        SetBlockDiagramPrinter(nullptr);
}
