/*
 * Implements text objects in a fixed font that take their size from the model's rules instead of
 * storing it. They use the fixed-font calls of TGrDynTextRules for size and fitting, and a new
 * font is taken over as text only, through GetText and SetText. Corner placement is left to the
 * shared PlaceTextAtFirstCorner, which calls back into SetRect, GetWidth and GetHeight of this
 * class.
 */
#include "model/DGrDynTextFixedFont.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "model/ProjectContents.h"
#include "model/TGrDynTextRules.h"

namespace {

constexpr std::uint32_t kTypeDynText = 44;  // the dynamic-text adapter's kind; no object type

} // namespace

const RuntimeClass DGrDynTextFixedFont::kRuntimeClass = {"DGrDynTextFixedFont", 0, &DGrDynamic::kRuntimeClass,
                                                         nullptr};

bool DGrDynTextFixedFont::FontField::IsAvailable() const
{
    ObjectAdapter* adapter = FindCurrentFieldAdapter(kTypeDynText);
    return adapter && adapter->IsFieldUsed(*this);
}

DGrDynTextFixedFont::DGrDynTextFixedFont()
{
    // With no project contents the field keeps the state its own constructor gave it.
    if (const ProjectContents* project = GetProjectContents())
        m_font.SetText(project->GetDefaultFont().GetText());
}

bool DGrDynTextFixedFont::EnumFields(DBase& object, int index, FieldRef& ref)
{
    DDataField* const fields[] = {&static_cast<DGrDynTextFixedFont&>(object).m_font};
    return ref.Select(fields, index);
}

FieldEnumerator DGrDynTextFixedFont::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    // Own table at level 0, then the base's tables, each one level lower.
    return level == 0 ? &EnumFields : DGrDynamic::GetFieldEnumerator(level - 1);
}

void DGrDynTextFixedFont::Serialize(Archive& archive)
{
    DGrDynamic::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrDynTextFixedFont::CopyFrom(const DBase& source)
{
    DGrDynamic::CopyFrom(source);
    CopyFields(source, &EnumFields);
}

bool DGrDynTextFixedFont::IsEquivalent(const DBase& other) const
{
    return DGrDynamic::IsEquivalent(other) && CompareFields(other, &EnumFields);
}

std::int32_t DGrDynTextFixedFont::GetWidth() const
{
    const TGrDynTextRules* rules = TGrDynTextRules::Current();
    return rules ? rules->GetFixedWidth(*this) : 0;
}

std::int32_t DGrDynTextFixedFont::GetHeight() const
{
    const TGrDynTextRules* rules = TGrDynTextRules::Current();
    return rules ? rules->GetFixedHeight(*this) : 0;
}

void DGrDynTextFixedFont::SetRect(const GrRect& rect)
{
    if (const TGrDynTextRules* rules = TGrDynTextRules::Current())
        rules->FitFixedFontToRect(*this, rect);
}

void DGrDynTextFixedFont::SetCorners(const GrPoint& first, const GrPoint& second)
{
    PlaceTextAtFirstCorner(first, second);
}

void DGrDynTextFixedFont::SetFontAndRefit(const DFFixedFont& font)
{
    m_font.SetText(font.GetText());
    // The font must be in place before this call, because the rules work from the object's current
    // font; the fit may then exchange it for another fixed font.
    SetRect(GetRect());
    SetModified(true);
}
