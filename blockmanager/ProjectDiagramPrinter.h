#pragma once

#include "project/BlockDiagramPrinter.h"

// Makes the printed listing's block diagram: the project's diagram with its display settings,
// measured with the fonts as printed.
class ProjectDiagramPrinter final : public BlockDiagramPrinter
{
public:
    std::unique_ptr<Printable> MakeDiagram(DProject& project, PrintContext& context) override;
};
