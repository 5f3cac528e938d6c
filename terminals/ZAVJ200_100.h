/*
 * Declares where this model departs from ZAVJ300_100, with identity and option values answered
 * inline. Later models build on these answers, as ZAVJ200_400 does when it takes the screen
 * painter from GetHardwareSpec.
 */
#pragma once

#include "terminals/ZAVJ300_100.h"

// The first character-display model of the text line: 20 x 4 characters, five function keys,
// text blocks only; the alarm blocks 990 and 991 are system blocks.
class ZAVJ200_100 : public ZAVJ300_100
{
public:
    ReservedBlockContents GetSystemBlock990Contents() const override;
    std::string GetFamilyName() const override { return "J200"; }
    std::uint32_t GetModelId() const override { return 14; }
    std::string GetDisplayName() const override { return "J200 V1.00"; }
    std::uint32_t GetProjectMemorySize() const override;
    std::uint32_t GetSetupBaseMemory() const override { return 10240; }
    bool IsOption205() const override { return false; }
    bool IsOption206() const override { return false; }
    bool SetupRecordHasDiskGroup() const override { return false; }
    bool IsDriverSupported(const LegacyDriverIdentity& driver) const override;
    // Returns to the root model's set of ports. GetPortCapabilities relies on the same set, so
    // change the two together.
    bool HasPort(int port) const override { return ZAV50_230::HasPort(port); }
    int GetPortCapabilities(int function, int port) const override;
    TextFontId GetTextFont(int screenSize, int second, int characterSet) const override;
    CharacterSetFontId GetCharacterSetFont(int characterSet) const override;

protected:
    // Read by ZAVJ300_100::GetFunctionKeyRect; a model with other keys overrides this and can
    // leave the rectangle method alone.
    TopEdgeKeyLayout GetTopEdgeKeyLayout() const override;
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const int> GetSpecialBlockNumbers() const override;
    // Hides the parent's list; callers get a span of length zero.
    std::span<const int> GetGraphicSpecialBlockNumbers() const override { return {}; }
};
