/*
 * Makes the block diagram view known by calling its own registration.
 */
#include "app/BlockManagerTargets.h"

#include "blockmanager/CViewBlockDiagram.h"

void RegisterBlockManagerTargets()
{
    RegisterBlockDiagramView();
}
