/*
 * Passes a container's functions to their kinds' adapters, stamping the container and each
 * function with the current download object's number.
 */
#include "adapters/graphics/TOFuncContainer.h"

#include "core/DContainer.h"
#include "core/DownloadCounter.h"
#include "terminals/Terminal.h"

int TOFuncContainer::WriteObject(TransferMessage& message, DBase& container)
{
    const std::uint16_t number = CurrentDownloadObjectId();
    container.GetObjectId().SetValue(number);
    auto* functions = dynamic_cast<DContainer*>(&container);
    if (!functions)
        return 1;
    int result = 1;
    for (const auto& function : functions->Children()) {
        // Set before the adapter runs, because function records carry ObjectId as one of their
        // fields.
        function->GetObjectId().SetValue(number);
        // A kind the model lacks is left out, as objects are.
        if (ObjectAdapter* adapter = GetTerminal().GetObjectHandler(function->GetType()))
            if (!adapter->WriteObject(message, *function))
                result = 0;
    }
    return result;
}
