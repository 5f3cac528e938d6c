#pragma once

#include "model/GrRect.h"

class DGrObject;

// The editor that opened an object's property sheet: the sheet's Apply hands the object to it with
// the object's bounding rectangle from before the change; false when the editor refused it.
class GraphObjectEditor
{
public:
    virtual ~GraphObjectEditor() = default;
    virtual bool ApplyFromPropertySheet(const GrRect& before, DGrObject& object) = 0;
};
