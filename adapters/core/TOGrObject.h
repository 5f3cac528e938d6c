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

    // The scale check of scaled objects. With range = |maximum - minimum|: a tic greater than the
    // range gives 1051, more than mostMarks tics 1053 (failing: the tic field); a division greater
    // than the range 1050, more than mostMarks divisions 1052 (failing: the division field); a
    // division smaller than the tic 1064 (failing: the tic field). The last failing step counts;
    // failing is left as it was when every step passes.
    // The range check of floating-point fields: 1042 above 3.4e38 in magnitude, 1041 for a value
    // other than 0 below 1e-37 in magnitude, else 0.
    static int CheckFloatRange(double value);

    static int CheckScale(DDataField& division, DDataField& tic, const DDataField& minimum,
                          const DDataField& maximum, DDataField*& failing, int mostMarks);
};
