/*
 * Defines the runtime class record of the key list, with DContainer as its parent.
 */
#include "model/items/DKeyContainer.h"

const RuntimeClass DKeyContainer::kRuntimeClass = {"DKeyContainer", 0, &DContainer::kRuntimeClass,
                                                   &DKeyContainer::Create};
