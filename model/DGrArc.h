/*
 * Declares an arc as a primitive with two fields of its own, the start and end angle. Their
 * availability and range are asked of the current terminal at each call, so the answers may change
 * with the model. Rectangle handling goes to the base's adapter methods.
 */
#pragma once

#include "model/DGrPrimitive.h"

// An arc around the middle of its rectangle, from a start angle to an end angle in degrees.
class DGrArc : public DGrPrimitive
{
public:
    // Offered and checked by the current terminal's arc adapter.
    class StartAngleField : public DUnsigned
    {
    public:
        StartAngleField() : DUnsigned("StartAngle") {}
        bool IsAvailable() const override;
        bool IsInRange(std::uint32_t n) const override;
    };
    // A separate type from StartAngleField because each asks the arc rules a different
    // availability question.
    class EndAngleField : public DUnsigned
    {
    public:
        EndAngleField() : DUnsigned("EndAngle") {}
        bool IsAvailable() const override;
        bool IsInRange(std::uint32_t n) const override;
    };

    static const RuntimeClass kRuntimeClass;

    DGrArc();

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool SupportsSizeDynamics() const override { return false; }
    std::uint32_t GetType() const override { return kTypeGrArc; }
    bool IsEquivalent(const DBase& other) const override;
    // Gives a new arc built by the default constructor, not a copy of this one; CopyFrom transfers
    // the values.
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrArc>(); }
    bool PurgeUnsupported(bool apply) override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    // Setting and reading the rectangle both go through the adapter, so change them only as a
    // pair.
    void SetRect(const GrRect& rect) override { SetRectByAdapter(rect); }
    GrRect GetBoundingRect() const override { return GetBoundingRectByAdapter(); }
    unsigned GetKindNameId() const override { return 14880; }

    StartAngleField& GetStartAngleField() { return m_startAngle; }
    const StartAngleField& GetStartAngleField() const { return m_startAngle; }
    EndAngleField& GetEndAngleField() { return m_endAngle; }
    const EndAngleField& GetEndAngleField() const { return m_endAngle; }

    // Static so that GetFieldEnumerator can hand out its address; the object passed must be a
    // DGrArc.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    StartAngleField m_startAngle;
    EndAngleField m_endAngle;
};
