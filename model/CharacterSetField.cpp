/*
 * Lists the character sets 1 to 13 by keyword and prompt text, and answers both availability
 * questions by passing the country setup's rules either the field itself or a copy that holds the
 * choice.
 */
#include "model/CharacterSetField.h"

#include "core/ObjectTypeIds.h"

// The display texts are the command prompts of the same ids.
const EnumEntry CharacterSetField::kChoices[13] = {
    {1, "Swedish", 30213, 30213}, {2, "German", 30214, 30214}, {3, "French", 30215, 30215},
    {4, "Spanish", 30216, 30216}, {5, "Italian", 30217, 30217}, {6, "NorwegianDanish", 30218, 30218},
    {7, "Cyrillic", 30219, 30219}, {8, "Katakana", 30220, 30220}, {9, "Russian", 30221, 30221},
    {10, "Slavic", 30222, 30222}, {11, "Hebrew", 30223, 30223}, {12, "Greek", 30224, 30224},
    {13, "Unicode", 30225, 30225},
};

bool CharacterSetField::IsAvailable() const
{
    return IsUsedByAdapter(kTypeSetupCountry, *this);
}

bool CharacterSetField::IsChoiceAvailable(std::uint32_t n) const
{
    // Tried on a copy, so asking about a choice leaves this field's own value as it was.
    CharacterSetField candidate(*this);
    candidate.SetValue(n);
    return ValidateWithAdapter(kTypeSetupCountry, candidate);
}
