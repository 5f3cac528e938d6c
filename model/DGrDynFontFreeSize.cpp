/*
 * Adds one font field to the free-size objects and lets the rules of the current model decide
 * whether the font applies and which sizes pass. Storing, copying and comparing run the base class
 * first and then this class's own one-entry field table.
 */
#include "model/DGrDynFontFreeSize.h"

#include "core/FontSize.h"
#include "core/Validation.h"
#include "model/TGrDynFontFreeSizeRules.h"

const RuntimeClass DGrDynFontFreeSize::kRuntimeClass = {"DGrDynFontFreeSize", 0, &DGrDynFreeSize::kRuntimeClass,
                                                        nullptr};

bool DGrDynFontFreeSize::FontField::IsAvailable() const
{
    const TGrDynFontFreeSizeRules* rules = TGrDynFontFreeSizeRules::Current();
    return rules && rules->IsFontAvailable();
}

int DGrDynFontFreeSize::FontField::ValidateSize(std::uint32_t width, std::uint32_t height,
                                                const std::string& sizeText) const
{
    const TGrDynFontFreeSizeRules* rules = TGrDynFontFreeSizeRules::Current();
    return rules ? rules->ValidateFont(FontSize(int(width), int(height), sizeText)) : kErrFont;
}

bool DGrDynFontFreeSize::EnumFields(DBase& object, int index, FieldRef& ref)
{
    DDataField* const fields[] = {&static_cast<DGrDynFontFreeSize&>(object).m_font};
    return ref.Select(fields, index);
}

FieldEnumerator DGrDynFontFreeSize::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    // Level 0 is this class's own table; a higher level goes to the base one lower, so level 1
    // here is level 0 of DGrDynFreeSize.
    return level == 0 ? &EnumFields : DGrDynFreeSize::GetFieldEnumerator(level - 1);
}

void DGrDynFontFreeSize::Serialize(Archive& archive)
{
    // Storing and loading share this order, base before font; changing it changes the archive
    // layout.
    DGrDynFreeSize::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrDynFontFreeSize::CopyFrom(const DBase& source)
{
    DGrDynFreeSize::CopyFrom(source);
    CopyFields(source, &EnumFields);
}

bool DGrDynFontFreeSize::IsEquivalent(const DBase& other) const
{
    return DGrDynFreeSize::IsEquivalent(other) && CompareFields(other, &EnumFields);
}
