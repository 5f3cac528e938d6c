/*
 * Makes the ellipse creatable through its runtime class and starts each one with the adapter's
 * defaults.
 */
#include "model/DGrEllipse.h"

const RuntimeClass DGrEllipse::kRuntimeClass = {"DGrEllipse", 0, &DGrShape::kRuntimeClass,
                                                 [] { return std::unique_ptr<DBase>(new DGrEllipse); }};

DGrEllipse::DGrEllipse()
{
    ApplyAdapterDefaults();
}
