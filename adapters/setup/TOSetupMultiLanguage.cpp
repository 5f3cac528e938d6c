#include "adapters/setup/TOSetupMultiLanguage.h"

#include "core/Validation.h"
#include "model/setup/DSetupMultiLanguage.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 5> kFontNames = {"8x8", "8x16", "12x16", "16x8", "16x16"};

} // namespace

int TOSetupMultiLanguage::ValidateFontName(std::string_view name)
{
    return std::find(kFontNames.begin(), kFontNames.end(), name) != kFontNames.end() ? kValid : kErrNotValid;
}

int TOSetupMultiLanguage::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "IO")
        return ValidateIO(field);
    if (key == "SystenLangFont")
        return ValidateFontName(field.GetText());
    return TOSetupObject::ValidateField(field);
}

void TOSetupMultiLanguage::SetDefaults(DBase& object)
{
    static_cast<DSetupMultiLanguage&>(object).m_enable.SetValue(false);
}

int TOSetupMultiLanguage::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& setup = static_cast<DSetupMultiLanguage&>(object);
    failing = nullptr;
    int code = TOSetupObject::ValidateField(setup.m_enable);
    if (code != kValid) {
        failing = &setup.m_enable;
        return code;
    }
    code = ValidateIO(setup.m_io);
    if (code != kValid) {
        failing = &setup.m_io;
        return code;
    }
    // The character sets, system languages and Unicode languages accept every value.
    for (int i = 0; i < GetLanguageCount() && i < DSetupMultiLanguage::kLanguageCount; ++i) {
        DDataField& font = setup.m_fonts[std::size_t(i)];
        code = ValidateFontName(font.GetText());
        if (code != kValid) {
            failing = &font;
            return code;
        }
    }
    return code;
}
