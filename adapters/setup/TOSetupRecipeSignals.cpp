#include "adapters/setup/TOSetupRecipeSignals.h"

#include "core/Validation.h"
#include "model/setup/DSetupOnline.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

int TOSetupRecipeSignals::ValidateField(DDataField& field)
{
    if (field.GetKeyName() != std::string_view("Directory"))
        return TOSetupObject::ValidateField(field);
    // At most 8 letters A-Z or a-z, digits and "_"; an empty name passes.
    const std::string name = field.GetText();
    if (name.size() > 8)
        return kErrStringTooLong;
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && (std::isalnum(u) || c == '_');
    });
    return plain ? kValid : kErrInvalidCharacter;
}

void TOSetupRecipeSignals::SetDefaults(DBase& object)
{
    auto& recipes = static_cast<DSetupRecipeSignals&>(object);
    recipes.m_enableDirectories.SetValue(false);
    for (auto& directory : recipes.m_directories)
        directory.SetText("");
    recipes.m_directories[0].SetText("DEFAULT");
}
