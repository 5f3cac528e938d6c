#include "model/DGrDigFill.h"

#include "core/ObjectCopy.h"
#include "core/PrintContext.h"
#include "model/ProjectContents.h"
#include "model/TGrKindRules.h"

const RuntimeClass DGrDigFill::kRuntimeClass = {"DGrDigFill", 0, &DGrDynFixSize::kRuntimeClass,
                                                 [] { return std::unique_ptr<DBase>(new DGrDigFill); }};

DGrDigFill::DGrDigFill()
{
    if (const TGrKindRules* rules = IsMakingCopy() ? nullptr : GetRules())
        rules->SetDefaults(*this);
    if (const ProjectContents* project = GetProjectContents())
        m_pattern.SetValue(project->GetDefaultPattern().GetValue());
    StoreSize(1, 1);
}

bool DGrDigFill::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& fill = static_cast<DGrDigFill&>(object);
    DDataField* const fields[] = {&fill.m_io, &fill.m_pattern, &fill.m_man, &fill.m_offColor, &fill.m_onColor,
                                  &fill.m_securityLevel};
    return ref.SelectWhole(fields, index);
}

bool DGrDigFill::HitTest(const GrPoint& point) const
{
    const std::int64_t x = GetX();
    const std::int64_t y = GetY();
    return point.x >= x - 2 && point.x <= x + 2 && point.y >= y - 2 && point.y <= y + 2;
}

GrRect DGrDigFill::GetBoundingRect() const
{
    const TGrKindRules* rules = GetRules();
    static const TGrKindRules base(kTypeGrDigFill);
    return (rules ? *rules : base).GetBoundingRect(*this);
}

bool DGrDigFill::GetHandle(int index, int& kind, GrPoint& point) const
{
    struct Handle
    {
        int kind;
        std::int32_t dx;
        std::int32_t dy;
    };
    static constexpr Handle kHandles[] = {
        {kHandleTopLeft, -2, -2},    {kHandleTop, 0, -2},   {kHandleTopRight, 2, -2},   {kHandleLeft, -2, 0},
        {kHandleRight, 2, 0},        {kHandleBottomLeft, -2, 2}, {kHandleBottom, 0, 2}, {kHandleBottomRight, 2, 2}};
    if (index < 0 || index >= int(std::size(kHandles)))
        return false;
    kind = kHandles[index].kind;
    point = GrPoint(GrClamp(std::int64_t(GetX()) + kHandles[index].dx),
                    GrClamp(std::int64_t(GetY()) + kHandles[index].dy));
    return true;
}

bool DGrDigFill::GetPattern(DFPattern& pattern) const
{
    pattern.SetValue(m_pattern.GetValue());
    return true;
}

bool DGrDigFill::SetPattern(const DFPattern& pattern)
{
    m_pattern.SetValue(pattern.GetValue());
    SetModified(true);
    return true;
}

bool DGrDigFill::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    if (GrKind::IsCompactListing(selection))
        return PrintListingLineById(context, kInfo.kindNameId, GrKind::SignalListing(context, m_io),
                                    GrKind::ManText(m_man), "");
    return PrintTitleLineById(context, kInfo.kindNameId) && PrintListingLineId(context, 15301, m_io, "") &&
           context.PrintFieldById(30120, m_pattern) && GrKind::PrintYesNoLine(context, 15304, m_man) &&
           context.PrintFieldById(30121, m_securityLevel);
}
