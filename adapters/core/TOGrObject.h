#pragma once

#include "adapters/core/TObject.h"
#include "model/DGrObject.h"

// The base of the adapters of the objects of a graphic block.
class TOGrObject : public TObject, public TGrKindAdapter
{
public:
    using TObject::TObject;

    // Kinds whose geometry the model fixes set the new object's width and height; the base does
    // nothing.
    void InitNewObject(DGrObject&) override {}
    // Each kind paints with its family's drawing kit; kinds and families without one paint nothing.
    void Paint(DGrObject&) override {}
};
