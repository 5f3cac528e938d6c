#pragma once

#include <memory>

class DProject;
class PrintContext;
class Printable;

// Makes the block diagram that the printed project listing shows. The block manager installs one;
// while none is installed the listing has neither a block manager section nor its contents line.
class BlockDiagramPrinter
{
public:
    virtual ~BlockDiagramPrinter() = default;

    // The project's diagram laid out for the print job's pages; null when none can be made.
    virtual std::unique_ptr<Printable> MakeDiagram(DProject& project, PrintContext& context) = 0;
};

// The installed printer; null when none is.
BlockDiagramPrinter* GetBlockDiagramPrinter();
// Installs printer (borrowed; null: none) and returns the one installed before.
BlockDiagramPrinter* SetBlockDiagramPrinter(BlockDiagramPrinter* printer);
