/*
 * Sits at the root of the model line: identity values are answered inline, and the other overrides
 * act as defaults that later models call by qualified name and then adjust. The class holds no
 * data of its own.
 */
#pragma once

#include "terminals/Terminal.h"

// The first model of the root line: a 20 x 4 character display with text blocks only.
class ZAV50_230 : public Terminal
{
public:
    std::string GetFamilyName() const override { return "50"; }
    std::uint32_t GetModelId() const override { return 5; }
    std::uint32_t GetProjectMemorySize() const override { return 27900; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    // The result goes into parts by reference; ZAV50_300 writes bitNumber there before it calls
    // this method.
    int DecodeIOAddress(std::uint32_t code, IOAddressParts& parts) const override;
    std::uint32_t EncodeIOAddress(const IOAddressParts& parts) const override;
    bool IsDriverSupported(const LegacyDriverIdentity& driver) const override;
    int GetPortCapabilities(int function, int port) const override;
    int GetSharablePortFunctions(int function, std::span<int> list) const override;
    bool HasPort(int port) const override;
    TextFontId GetTextFont(int screenSize, int second, int characterSet) const override;
    CharacterSetFontId GetCharacterSetFont(int characterSet) const override;

protected:
    // Returned by value, so a derived model can edit its copy and pass it on.
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const int> GetSpecialBlockNumbers() const override;
    std::span<const int> GetBlocksWithoutPrintSignal() const override;
};
