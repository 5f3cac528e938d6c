#pragma once

#include "terminals/ZAVJ200_400.h"

// A 20 x 2 character display with four function keys and no LEDs; alarms only where the profile
// enables them ("J100 Support Alarm").
class ZAVJ100_400 : public ZAVJ200_400
{
public:
    ReservedBlockContents GetSystemBlock990Contents() const override;
    std::string GetFamilyName() const override { return "J100"; }
    std::uint32_t GetModelId() const override { return 10; }
    std::string GetDisplayName() const override { return "J100 V4.00"; }
    int GetMaxBlockCount() const override { return 150; }
    bool IsOption10() const override { return false; }
    bool HasExtraSetupTable() const override { return true; }
    TextFontId GetTextFont(int screenSize, int second, int characterSet) const override;
    CharacterSetFontId GetCharacterSetFont(int characterSet) const override;

protected:
    TopEdgeKeyLayout GetTopEdgeKeyLayout() const override;
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const int> GetSpecialBlockNumbers() const override;
};
