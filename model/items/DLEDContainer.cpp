/*
 * Defines the runtime class record of the LED list, with DContainer as its parent.
 */
#include "model/items/DLEDContainer.h"

const RuntimeClass DLEDContainer::kRuntimeClass = {"DLEDContainer", 0, &DContainer::kRuntimeClass,
                                                   &DLEDContainer::Create};
