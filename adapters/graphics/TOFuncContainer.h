#pragma once

#include "adapters/core/TObject.h"

// The adapter of an object's function container: after the object's record it writes every
// function with the object's number. Its own size is 0; functions are counted by their adapters.
class TOFuncContainer : public TObject
{
public:
    using TObject::TObject;

    // Nonzero when every function was written; one that did not fit does not stop the others.
    int WriteObject(TransferMessage& message, DBase& container) override;
    // The functions come back as records of their own, read by the graphic block.
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
};
