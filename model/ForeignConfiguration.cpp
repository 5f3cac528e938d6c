#include "model/ForeignConfiguration.h"

#include "core/ProjectServices.h"
#include "model/DBlockContainer.h"
#include "terminals/CurrentTerminal.h"

void AdoptForeignObject(DBase& object, Terminal* sourceTerminal, ControllerAddressing* sourceDriver)
{
    ScopedPreviousTerminal previousTerminal(sourceTerminal);
    ScopedPreviousDriver previousDriver(sourceDriver);
    object.CheckIOAddresses();
    // The list's own purge would add the project's reserved blocks, which must not be pasted over
    // the project's.
    if (auto* blocks = dynamic_cast<DBlockContainer*>(&object))
        blocks->DContainer::PurgeUnsupported(true);
    else
        object.PurgeUnsupported(true);
}
