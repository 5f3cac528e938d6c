/*
 * Declares a rectangle that takes its geometry, line style and fill from its base classes and adds
 * a frame. The bounding rectangle and whole-rectangle changes go through the helpers of
 * DGrPrimitive, while the frame is an ordinary field reached through EnumFields.
 */
#pragma once

#include "model/DGrPrimitive.h"
#include "model/GraphicFieldKinds.h"

// A rectangle whose painted line its adapter keeps on the display; it may have a frame.
class DGrRectangle : public DGrShape
{
public:
    // Offered and checked by the current terminal's rectangle adapter.
    class FrameField : public DFFrame
    {
    public:
        bool IsAvailable() const override;
        bool IsChoiceAvailable(std::uint32_t n) const override;
    };

    static const RuntimeClass kRuntimeClass;

    DGrRectangle();
    DGrRectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    std::uint32_t GetType() const override { return kTypeGrRectangle; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrRectangle>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    // SetWidth and SetHeight store what they are given; a rectangle set here may end up different
    // from the request.
    void SetRect(const GrRect& rect) override { SetRectByAdapter(rect); }
    GrRect GetBoundingRect() const override { return GetBoundingRectByAdapter(); }
    unsigned GetKindNameId() const override { return 14840; }

    FrameField& GetFrameField() { return m_frame; }
    const FrameField& GetFrameField() const { return m_frame; }

    // The object must be a DGrRectangle, and index 0 is its frame.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    FrameField m_frame;
};
