#pragma once

#include "project/BlockDiagramPrinter.h"

// Makes the printed listing's block diagram: the project's diagram with its display settings, its
// boxes sized to the settings' fonts (sized in diagram units, so they measure alike on any device).
class ProjectDiagramPrinter final : public BlockDiagramPrinter
{
public:
    std::unique_ptr<Printable> MakeDiagram(DProject& project, PrintContext& context) override;
};
