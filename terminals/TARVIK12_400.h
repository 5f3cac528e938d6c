/*
 * Declares a model that takes most answers from TARVIK10_400 but reaches further up the hierarchy
 * for its fonts.
 */
#pragma once

#include "terminals/TARVIK10_400.h"

// The TARVIK 12: the TARVIK 10 with the J200's fonts and its own ports and country settings.
class TARVIK12_400 : public TARVIK10_400
{
public:
    std::string GetFamilyName() const override { return "U12"; }
    std::uint32_t GetModelId() const override { return 109; }
    std::string GetDisplayName() const override { return "TARVIK 12 V4.00"; }
    TextFontId GetTextFont(int screenSize, int second, int characterSet) const override
    {
        // Naming ZAVJ200_100 skips any font override in the classes between, so both font methods
        // must keep naming the same ancestor to stay consistent.
        return ZAVJ200_100::GetTextFont(screenSize, second, characterSet);
    }
    CharacterSetFontId GetCharacterSetFont(int characterSet) const override
    {
        return ZAVJ200_100::GetCharacterSetFont(characterSet);
    }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
