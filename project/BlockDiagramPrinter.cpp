/*
 * Holds the one installed block diagram printer as a borrowed pointer, null until one is set.
 */
#include "project/BlockDiagramPrinter.h"

#include <utility>

namespace {

BlockDiagramPrinter* g_printer = nullptr;

} // namespace

BlockDiagramPrinter* GetBlockDiagramPrinter()
{
    return g_printer;
}

BlockDiagramPrinter* SetBlockDiagramPrinter(BlockDiagramPrinter* printer)
{
    return std::exchange(g_printer, printer);
}
