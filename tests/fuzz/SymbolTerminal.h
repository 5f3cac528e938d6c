/*
 * Gives the fuzz targets a small fixed terminal: its display and symbol adapter are real values,
 * while the memory, type and address queries answer 0.
 */
#pragma once

#include "terminals/Terminal.h"

#include <cstdint>
#include <string>

namespace fuzz {

// A graphic model of 320 x 240 pixels with a symbol adapter, by default that of the 256-colour family.
class SymbolTerminal final : public Terminal
{
public:
    // Only the pointer to the adapter name is kept, so the string must outlive the terminal; a
    // literal does.
    explicit SymbolTerminal(int colours, const char* symbolAdapter = "TOSymbol_J700_200")
        : m_colours(colours), m_symbolAdapter(symbolAdapter)
    {
    }
    std::string GetFamilyName() const override { return "FUZZ"; }
    std::uint32_t GetModelId() const override { return 0; }
    std::uint32_t GetProjectMemorySize() const override { return 0; }
    std::uint32_t GetTypeForTag(std::string_view) const override { return 0; }
    int DecodeIOAddress(std::uint32_t, IOAddressParts&) const override { return 0; }
    std::uint32_t EncodeIOAddress(const IOAddressParts&) const override { return 0; }

protected:
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec;
        // Only the colour count varies between instances; the display's size is the same for all.
        spec.display = DisplaySpec{.kind = 2, .columns = 40, .rows = 16, .scale = 100, .pixelWidth = 320,
                                   .pixelHeight = 240, .colorCount = m_colours};
        return spec;
    }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // Null is the answer for every adapter kind other than Symbol.
        return kind == AdapterKind::Symbol ? m_symbolAdapter : nullptr;
    }

private:
    int m_colours;
    const char* m_symbolAdapter;
};

} // namespace fuzz
