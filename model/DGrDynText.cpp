/*
 * Implements text objects whose width and height are worked out from the font on each call instead
 * of being stored. Size, insets, font checks and fitting are forwarded to
 * TGrDynTextRules::Current(), and each of these calls copes with there being none. Setting a
 * rectangle therefore means fitting the font, after which GetWidth and GetHeight can give new
 * results; SetCorners relies on that by fitting first and anchoring afterwards.
 */
#include "model/DGrDynText.h"

#include "core/FontSize.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"
#include "model/ProjectContents.h"
#include "model/TGrDynTextRules.h"

namespace {

constexpr std::uint32_t kTypeDynText = 44;  // the dynamic-text adapter's kind; no object type

} // namespace

const RuntimeClass DGrDynText::kRuntimeClass = {"DGrDynText", 0, &DGrDynamic::kRuntimeClass, nullptr};

bool DGrDynText::FontField::IsAvailable() const
{
    ObjectAdapter* adapter = FindCurrentFieldAdapter(kTypeDynText);
    return adapter && adapter->IsFieldUsed(*this);
}

int DGrDynText::FontField::ValidateSize(std::uint32_t width, std::uint32_t height, const std::string& sizeText) const
{
    const TGrDynTextRules* rules = TGrDynTextRules::Current();
    return rules ? rules->ValidateFont(FontSize(int(width), int(height), sizeText)) : kErrFont;
}

DGrDynText::DGrDynText()
{
    // Without project contents the font keeps the state its own constructor gave it.
    if (const ProjectContents* project = GetProjectContents())
        m_font.CopyFrom(project->GetDefaultFont());
}

bool DGrDynText::EnumFields(DBase& object, int index, FieldRef& ref)
{
    DDataField* const fields[] = {&static_cast<DGrDynText&>(object).m_font};
    return ref.Select(fields, index);
}

FieldEnumerator DGrDynText::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DGrDynamic::GetFieldEnumerator(level - 1);
}

void DGrDynText::Serialize(Archive& archive)
{
    DGrDynamic::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrDynText::CopyFrom(const DBase& source)
{
    DGrDynamic::CopyFrom(source);
    CopyFields(source, &EnumFields);
}

bool DGrDynText::IsEquivalent(const DBase& other) const
{
    return DGrDynamic::IsEquivalent(other) && CompareFields(other, &EnumFields);
}

std::int32_t DGrDynText::GetWidth() const
{
    const TGrDynTextRules* rules = TGrDynTextRules::Current();
    return rules ? rules->GetWidth(*this) : 0;
}

std::int32_t DGrDynText::GetHeight() const
{
    const TGrDynTextRules* rules = TGrDynTextRules::Current();
    return rules ? rules->GetHeight(*this) : 0;
}

void DGrDynText::SetRect(const GrRect& rect)
{
    if (const TGrDynTextRules* rules = TGrDynTextRules::Current())
        rules->FitFontToRect(*this, rect);
}

void DGrDynText::SetCorners(const GrPoint& first, const GrPoint& second)
{
    GrRect rect(first, second);
    rect.Normalize();
    // This has to come first: the fit can change the font, and with it the width and height that
    // the anchoring below reads.
    SetRect(rect);
    // A drag to the left, or one that did not move, puts the last pixel on the first corner: with
    // first.x 100 and a width of 30, x becomes 71 and the text covers 71 to 100.
    SetX(second.x <= first.x ? GrClamp(std::int64_t(first.x) - GetWidth() + 1) : first.x);
    SetY(second.y <= first.y ? GrClamp(std::int64_t(first.y) - GetHeight() + 1) : first.y);
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetDisplaySize(width, height);
    // On a display 320 wide, a text 50 wide at x 290 would end at 340 and is moved back to 270.
    if (GetX() < 0)
        SetX(0);
    else if (std::int64_t(GetWidth()) + GetX() >= width)
        SetX(GrClamp(std::int64_t(width) - GetWidth()));
    if (GetY() < 0)
        SetY(0);
    else if (std::int64_t(GetHeight()) + GetY() >= height)
        SetY(GrClamp(std::int64_t(height) - GetHeight()));
}

bool DGrDynText::GetFont(DFFont& font) const
{
    font.CopyFrom(m_font);
    return true;
}

bool DGrDynText::SetFont(const DFFont& font)
{
    m_font.CopyFrom(font);
    // RefitRect marks the object modified, so that is not done here.
    return RefitRect();
}

bool DGrDynText::SetFontNoRefit(const DFFont& font)
{
    m_font.CopyFrom(font);
    // No refit follows that would mark the change, so it is marked here.
    SetModified(true);
    return true;
}

bool DGrDynText::RefitRect()
{
    SetRect(GetRect());
    SetModified(true);
    return true;
}

std::int32_t DGrDynText::GetTextInsetX() const
{
    const TGrDynTextRules* rules = TGrDynTextRules::Current();
    return rules ? rules->GetTextInsetX(*this) : 0;
}

std::int32_t DGrDynText::GetTextInsetY() const
{
    const TGrDynTextRules* rules = TGrDynTextRules::Current();
    return rules ? rules->GetTextInsetY(*this) : 0;
}
