#include "model/items/DTextStripContainer.h"

const RuntimeClass DTextStripContainer::kRuntimeClass = {"DTextStripContainer", 0, &DContainer::kRuntimeClass,
                                                         &DTextStripContainer::Create};
