/*
 * Defines the runtime class record of the logger list, with DContainer as its parent.
 */
#include "model/items/DLoggerContainer.h"

const RuntimeClass DLoggerContainer::kRuntimeClass = {"DLoggerContainer", 0, &DContainer::kRuntimeClass,
                                                      &DLoggerContainer::Create};
