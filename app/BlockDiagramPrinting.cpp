#include "app/BlockDiagramPrinting.h"

#include "blockmanager/ProjectDiagramPrinter.h"

void RegisterBlockDiagramPrinter()
{
    static ProjectDiagramPrinter printer;
    SetBlockDiagramPrinter(&printer);
}
