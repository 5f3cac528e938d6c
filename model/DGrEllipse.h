/*
 * Defines the ellipse kind by answering the questions that set it apart and passing placement and
 * bounds on to the adapter.
 */
#pragma once

#include "model/DGrPrimitive.h"

// An ellipse filling its rectangle, which its adapter keeps odd in both directions.
class DGrEllipse : public DGrShape
{
public:
    static const RuntimeClass kRuntimeClass;

    DGrEllipse();

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    bool SupportsSizeDynamics() const override { return false; }
    std::uint32_t GetType() const override { return kTypeGrEllipse; }
    // Gives a fresh ellipse with the adapter's defaults, not a copy of this one.
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrEllipse>(); }
    void SetRect(const GrRect& rect) override { SetRectByAdapter(rect); }
    GrRect GetBoundingRect() const override { return GetBoundingRectByAdapter(); }
    unsigned GetKindNameId() const override { return 14860; }
};
