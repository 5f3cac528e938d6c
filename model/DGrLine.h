#pragma once

#include "model/DGrPrimitive.h"

// A straight line. "x" and "y" hold the point where it was begun; "xSize" and "ySize" hold signed
// extents that encode the end point (0: the same coordinate, b - a + 1 to the right or below,
// b - a - 1 to the left or above), so its direction survives storing. It has two end-point handles
// and keeps its thickness on the display.
class DGrLine : public DGrPrimitive
{
public:
    static const RuntimeClass kRuntimeClass;

    // The adapter's defaults, then the project's line width and pattern, which win.
    DGrLine();
    DGrLine(std::int32_t x, std::int32_t y, std::int32_t xSize, std::int32_t ySize);

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void CopyFrom(const DBase& source) override;
    std::uint32_t GetType() const override { return kTypeGrLine; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrLine>(); }
    // After a model change: a colour for a display with more colours, and the fit to a smaller one.
    bool PurgeUnsupported(bool apply) override;
    unsigned GetKindNameId() const override { return 14900; }

    // The smaller coordinates of the two end points and the extents' lengths.
    std::int32_t GetX() const override;
    std::int32_t GetY() const override;
    std::int32_t GetWidth() const override;
    std::int32_t GetHeight() const override;
    // From the start point to the end point, as they are (not normalised).
    GrRect GetRect() const override;
    // a is the start and b the end point, kept on the display with the line's thickness.
    void SetCorners(const GrPoint& a, const GrPoint& b) override;
    void GetCorners(GrPoint& start, GrPoint& end) const override;
    using DGrObject::HitTest;
    // Within lw / 2 + 4 pixels of the axis and within the circle through both ends.
    bool HitTest(const GrPoint& point) const override;
    bool GetHandle(int index, int& kind, GrPoint& point) const override;
    bool DragHandle(int kind, GrPoint point) override;
    GrRect GetBoundingRect() const override;
    bool IsLine() const override { return true; }

    // The extent that encodes an end coordinate, and back.
    static std::int32_t EncodeExtent(std::int32_t start, std::int32_t end);
    static std::int32_t DecodeEnd(std::int32_t start, std::int32_t extent);

private:
    GrPoint GetStart() const { return {DGrObject::GetX(), DGrObject::GetY()}; }
    GrPoint GetEnd() const;
};
