#pragma once

#include "core/DEnumerated.h"

// The character set of the terminal's texts, shared by the country setup and the multi-language
// setup. Whether it is offered and which choices are accepted is the country adapter's answer.
// The extra word of each entry is the command that selects the character set.
class CharacterSetField : public DEnumerated
{
public:
    static const EnumEntry kChoices[13];

    explicit CharacterSetField(const char* keyName = "CharacterSet") : DEnumerated(keyName, kChoices, 1) {}

    bool IsAvailable() const override;
    bool IsChoiceAvailable(std::uint32_t n) const override;
};
