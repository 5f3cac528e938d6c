/*
 * Holds two single fields and four parallel arrays in which entry n belongs to language n. Member
 * initialisers fill the arrays, so the constructor body calls ApplyModelDefaults when every field
 * already exists. EnumFields then hands the fields out by index.
 */
#pragma once

#include "core/ObjectTypeIds.h"
#include "model/setup/CharacterSetField.h"
#include "model/setup/DSetupObject.h"
#include "model/setup/SetupFields.h"

#include <array>

// The terminal side of a multi-language project: language switching, the register that chooses the
// language, and per user language (0 to 9) its character set, system language and system font.
class DSetupMultiLanguage final : public DSetupLeaf<DSetupMultiLanguage>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupMultiLanguage;
    // Both the array length and the stride EnumFields divides by, so changing it shifts the
    // indices of the later groups.
    static constexpr int kLanguageCount = 10;
    static const RuntimeClass kRuntimeClass;

    // Carries its key in the default constructor, so m_charSets needs no Make function.
    class CharSetField : public CharacterSetField
    {
    public:
        CharSetField() : CharacterSetField("CharSet") {}
        bool IsAvailable() const override { return IsUsedByAdapter(kType, *this); }
    };

    DSetupMultiLanguage() { ApplyModelDefaults(); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SetupUsedField<DBoolean, kType> m_enable{"Enable"};
    SetupIOField<kType, DIOValueSystem> m_io{"IO"};
    std::array<CharSetField, kLanguageCount> m_charSets;
    std::array<DUnsigned, kLanguageCount> m_unicodeLangs = MakeNumbers("UnicodeLang");
    std::array<SetupUsedField<DUnsigned, kType>, kLanguageCount> m_sysLangs = MakeSysLangs();
    std::array<DString, kLanguageCount> m_fonts = MakeFonts();

private:
    static std::array<DUnsigned, kLanguageCount> MakeNumbers(const char* key);
    static std::array<SetupUsedField<DUnsigned, kType>, kLanguageCount> MakeSysLangs();
    static std::array<DString, kLanguageCount> MakeFonts();
};
