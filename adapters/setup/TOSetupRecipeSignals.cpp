/*
 * Moves the recipe directory switch and names between the model object and a transfer message, and
 * sizes, checks and defaults them. Writing and reading must keep the same field order: the switch
 * first, then one name per directory up to the variant's count. That count also bounds the size
 * calculation, while the defaults cover the whole array, so it must not exceed the array's length.
 */
#include "adapters/setup/TOSetupRecipeSignals.h"

#include "core/Validation.h"
#include "model/DSetupOnline.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

int TOSetupRecipeSignals::WriteObject(TransferMessage& message, DBase& object)
{
    auto& recipes = static_cast<DSetupRecipeSignals&>(object);
    if (!message.PutShort(recipes.m_enableDirectories.GetValue() ? 1 : 0))
        return 0;
    for (int i = 0; i < GetDirectoryCount(); ++i)
        if (!message.PutString(recipes.m_directories[std::size_t(i)].GetText()))
            return 0;
    return 1;
}

int TOSetupRecipeSignals::ReadObject(TransferMessage& message, DBase& object)
{
    auto& recipes = static_cast<DSetupRecipeSignals&>(object);
    std::int32_t enable = 0;
    // An empty field counts as missing here, so the switch keeps its value; an empty name below is
    // stored.
    if (message.GetLong(enable) && !message.WasFieldEmpty())
        recipes.m_enableDirectories.SetValue(enable != 0);
    std::string name;
    for (int i = 0; i < GetDirectoryCount(); ++i)
        if (message.GetString(name))
            recipes.m_directories[std::size_t(i)].SetTextNormalized(name);
    return 1;
}

// Counts a flat 10 per named directory, whatever the name's length. With overheads of 12 together,
// a changed switch and two names, the size is 1 + 12 + 2 + 20 = 35.
std::uint32_t TOSetupRecipeSignals::GetMemorySize(const DBase& object)
{
    const auto& recipes = static_cast<const DSetupRecipeSignals&>(object);
    const Terminal& terminal = GetTerminal();
    std::uint32_t size = 1 + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2());
    if (recipes.m_enableDirectories.GetValue() != DSetupRecipeSignals().m_enableDirectories.GetValue())
        size += 2;
    for (int i = 0; i < GetDirectoryCount(); ++i)
        if (!recipes.m_directories[std::size_t(i)].GetText().empty())
            size += 10;
    return size;
}

int TOSetupRecipeSignals::ValidateField(DDataField& field)
{
    if (field.GetKeyName() != std::string_view("Directory"))
        return TOSetupObject::ValidateField(field);
    // At most 8 letters A-Z or a-z, digits and "_"; an empty name passes.
    const std::string name = field.GetText();
    // Length is tested first, so a name that is both too long and badly spelled reports its
    // length.
    if (name.size() > 8)
        return kErrStringTooLong;
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        // std::isalnum is undefined for negative char values, hence the cast; the limit of 0x80
        // shuts out accented letters that a locale might accept.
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
    // Must follow the loop, which clears this entry too.
    recipes.m_directories[0].SetText("DEFAULT");
}
