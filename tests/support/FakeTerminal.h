#pragma once

#include "adapters/core/TObject.h"
#include "terminals/CurrentAdapterRules.h"
#include "terminals/Terminal.h"
#include "tests/core/KernelFixtures.h"

#include <cstdint>
#include <map>
#include <memory>

// A terminal model with fake adapters (see FakeAdapter) for the types a test gives it.
class FakeTerminal : public Terminal
{
public:
    using Adapter = BasicFakeAdapter<TObject>;

    Adapter& Add(std::uint32_t type)
    {
        auto& adapter = m_adapters[type];
        adapter = std::make_unique<Adapter>(*this);
        NoteAdapterMade();
        return *adapter;
    }
    TObject* GetObjectHandler(std::uint32_t type) override
    {
        auto found = m_adapters.find(type);
        return found != m_adapters.end() ? found->second.get() : nullptr;
    }

    // The model identity questions every model answers; the tests ask none of them.
    std::string GetFamilyName() const override { return "TEST"; }
    std::uint32_t GetModelId() const override { return 0; }
    std::uint32_t GetProjectMemorySize() const override { return 0; }
    std::uint32_t GetTypeForTag(std::string_view) const override { return 0; }
    int DecodeIOAddress(std::uint32_t, IOAddressParts&) const override { return 0; }
    std::uint32_t EncodeIOAddress(const IOAddressParts&) const override { return 0; }

private:
    std::map<std::uint32_t, std::unique_ptr<Adapter>> m_adapters;
};
