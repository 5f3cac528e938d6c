#pragma once

#include "core/DEnumerated.h"
#include "model/TxFieldKinds.h"
#include "model/DGrKind.h"

// A fill point: where the terminal fills the surrounding area with a pattern in the on or the off
// colour, chosen by a digital signal. It is one pixel and keeps that size.
class DGrDigFill final : public DGrKind<DGrDigFill, DGrDynFixSize>
{
public:
    using IOField = GrSignal<>;
    using PatternField = GrChoice<DFPattern>;
    using ManField = GrField<DFMan>;
    using OffColorField = GrField<DFColor>;
    using OnColorField = GrField<DFColor>;
    using SecurityLevelField = GrField<DUnsigned, kKindSecurityLevel>;

    static const RuntimeClass kRuntimeClass;
    static constexpr GrKindInfo kInfo{kTypeGrDigFill, 14820, GrKindInfo::kDigital | GrKindInfo::kAnalog, true, false};

    // The adapter's defaults, the project's pattern, 1 x 1.
    DGrDigFill();

    using DGrObject::HitTest;
    // The 5 x 5 pixels around the point, edges included.
    bool HitTest(const GrPoint& point) const override;
    // The adapter's painted area; the base adapter's without one.
    GrRect GetBoundingRect() const override;
    // Eight handles 2 pixels around the point.
    bool GetHandle(int index, int& kind, GrPoint& point) const override;
    bool GetPattern(DFPattern& pattern) const override;
    bool SetPattern(const DFPattern& pattern) override;
    // One listing line in a compact listing; else a title and labelled lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IOField m_io{*this, GrRole::IO, "IO"};
    PatternField m_pattern{*this, GrRole::Pattern};
    ManField m_man{*this, GrRole::Man};
    OffColorField m_offColor{*this, GrRole::OffColor, "OffColor"};
    OnColorField m_onColor{*this, GrRole::OnColor, "OnColor"};
    SecurityLevelField m_securityLevel{*this, GrRole::SecurityLevel, "SecurityLevel"};
};
