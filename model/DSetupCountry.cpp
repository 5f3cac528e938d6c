/*
 * Supplies the language choices and prints the language and character set, leaving out a field
 * that is not available.
 */
#include "model/DSetupCountry.h"

const RuntimeClass DSetupCountry::kRuntimeClass = {"DSetupCountry", 0, &DSetupObject::kRuntimeClass,
                                                   &DSetupCountry::Create};

// French has an id outside the run 11600 to 11605, so ids must be looked up here.
const EnumEntry DSetupCountry::kLanguages[7] = {
    {1, "English", 11600}, {2, "German", 11601}, {3, "Swedish", 11602}, {4, "RAM", 11603},
    {5, "AmericanEnglish", 11604}, {6, "Spanish", 11605}, {7, "French", 21042},
};

DSetupCountry::DSetupCountry()
{
    ApplyModelDefaults();
}

bool DSetupCountry::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupCountry&>(object);
    DDataField* const fields[] = {&o.m_language, &o.m_characterSet};
    return ref.Select(fields, index);
}

bool DSetupCountry::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 14980, kLanguage = 14981, kCharacterSet = 14982;
    // An unavailable field counts as printed, so it does not stop the character set line or make
    // the listing fail.
    return PrintListingHeading(context, kTitle) &&
           (!m_language.IsAvailable() || PrintChoiceText(context, kLanguage, m_language)) &&
           (!m_characterSet.IsAvailable() || PrintChoiceText(context, kCharacterSet, m_characterSet));
}
