/*
 * Finds the characters that a project's Unicode language texts need and works out the size they
 * take. The characters are gathered in a set, so one that occurs in many texts counts once, and
 * the size is the set's count times a fixed number of bytes.
 */
#include "model/items/DUnicodeCharacters.h"

#include "model/items/DTextLibrary.h"
#include "model/items/DTextLibraryText.h"

namespace {

constexpr std::uint32_t kLanguageCount = 10;
constexpr char16_t kFirstAlwaysSent = 32;
constexpr char16_t kLastAlwaysSent = 254;
constexpr char16_t kBoxCorner = 0x2518;

void AddTableCharacters(DTextLibraryTable& table, std::set<char16_t>& characters)
{
    for (DBase* entry = table.FirstByKey(); entry; entry = table.NextByKey())
        if (entry->GetType() == kTypeTextLanguageLibraryText)
            for (char16_t c : static_cast<DTextLibraryTextLang&>(*entry).GetWideText())
                characters.insert(c);
}

} // namespace

std::set<char16_t> DUnicodeCharacters::CollectCharacters(const DTextLibrary& library, bool projectUsesUnicode)
{
    std::set<char16_t> characters;
    if (!projectUsesUnicode)
        return characters;
    auto& tables = const_cast<DTextLibrary&>(library);
    // Covers tables 1000 to 1009 and 1200 to 1209; the built-in languages from 1100 are not looked
    // at.
    for (std::uint32_t first : {DTextLibraryTable::kFirstUserLanguage, DTextLibraryTable::kFirstSystemLanguage})
        for (std::uint32_t index = 0; index < kLanguageCount; ++index)
            if (DTextLibraryTable* table = tables.FindNumber(first + index); table && table->IsUniCode())
                AddTableCharacters(*table, characters);
    // The fixed characters join only when some text has supplied one, so Unicode tables without
    // text keep the size at 0. A single "A" gives 224 characters: the 223 codes from 32 to 254,
    // which include it, and the box corner.
    if (!characters.empty()) {
        for (char16_t c = kFirstAlwaysSent; c <= kLastAlwaysSent; ++c)
            characters.insert(c);
        characters.insert(kBoxCorner);
    }
    return characters;
}

void DUnicodeCharacters::RecalcSize(const DTextLibrary& library, bool projectUsesUnicode)
{
    m_size = std::uint32_t(CollectCharacters(library, projectUsesUnicode).size()) * kBytesPerCharacter;
}
