/*
 * Keeps one fake adapter per type number and hands it out through the terminal's own lookup; types
 * never added give null.
 */
#pragma once

#include "adapters/core/TObject.h"
#include "terminals/CurrentAdapterRules.h"
#include "tests/core/KernelFixtures.h"
#include "tests/support/BareTerminal.h"

#include <cstdint>
#include <map>
#include <memory>

// A terminal model with fake adapters (see FakeAdapter) for the types a test gives it.
class FakeTerminal : public BareTerminal
{
public:
    using Adapter = BasicFakeAdapter<TObject>;

    Adapter& Add(std::uint32_t type)
    {
        // Adding a type again destroys its earlier adapter, so references from the first call must
        // not be used afterwards.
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

private:
    std::map<std::uint32_t, std::unique_ptr<Adapter>> m_adapters;
};
