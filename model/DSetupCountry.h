#pragma once

#include "core/ObjectTypeIds.h"
#include "model/CharacterSetField.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

// The language of the terminal's own texts and the character set it shows texts in.
class DSetupCountry final : public DSetupLeaf<DSetupCountry>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupCountry;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kLanguages[7];

    using LanguageField = SetupChoiceField<kType>;

    DSetupCountry();

    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    LanguageField m_language{"Language", kLanguages, 3};
    CharacterSetField m_characterSet;
};
