#pragma once

#include "terminals/AdapterCreators.h"
#include "terminals/AdapterQueries.h"
#include "terminals/PortEnvironment.h"
#include "terminals/Terminal.h"
#include "tests/support/StandInAdapter.h"

#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>

// An adapter that counts its living instances and keeps the terminal it was made for.
class TestAdapter : public StandInAdapter
{
public:
    explicit TestAdapter(Terminal& owner) : StandInAdapter(owner), m_owner(owner) { ++s_living; }
    ~TestAdapter() override { --s_living; }
    Terminal& GetTerminal() const { return m_owner; }

    static inline int s_living = 0;

private:
    Terminal& m_owner;
};

class TestKeyBox : public TestAdapter, public TKeyBoxGeometry
{
public:
    using TestAdapter::TestAdapter;
    int GetKeysPerSide() const override { return s_keysPerSide; }
    static inline int s_keysPerSide = 4;
};

class TestSymbolAdapter : public TestAdapter, public TSymbolNaming
{
public:
    using TestAdapter::TestAdapter;
    bool IsSymbolNameCaseInsensitive() const override { return true; }
};

class TestExpansionPorts : public TestAdapter, public TExpansionSlots
{
public:
    using TestAdapter::TestAdapter;
    int GetSlotCount() const override { return 2; }
};

// Registers a creator for an adapter variant while it lives.
class ScopedAdapter : public ScopedCreator<AdapterCreator>
{
public:
    ScopedAdapter(std::string_view variant, AdapterCreator create)
        : ScopedCreator<AdapterCreator>(AdapterCreators(), variant, create)
    {
    }
};

// A controller driver that accepts the (kind, connector) pairs it is given.
class TestDriver : public ControllerDriverQueries
{
public:
    int IsFunctionSupported(int driverFunction) override { return driverFunction == supportedFunction ? 1 : 0; }
    bool IsFunctionValidOnPort(int kind, int connector) override
    {
        asked = true;
        return accepted.count({kind, connector}) != 0;
    }

    int supportedFunction = 0;
    std::set<std::pair<int, int>> accepted;
    bool asked = false;
};

// A project as the port rules see it, installed for the fixture's lifetime.
class TestPortEnvironment : public PortEnvironment
{
public:
    ControllerDriverQueries* GetControllerDriver(int controller) override
    {
        return controller == 1 ? driver1.get() : controller == 2 ? driver2.get() : nullptr;
    }
    int GetAssignedPort(int portFunction) override
    {
        auto it = assigned.find(portFunction);
        return it != assigned.end() ? it->second : 0;
    }
    int GetCardPort(int slot, int connector) override
    {
        auto it = cardPorts.find({slot, connector});
        return it != cardPorts.end() ? it->second : 0;
    }

    std::unique_ptr<TestDriver> driver1;
    std::unique_ptr<TestDriver> driver2;
    std::map<int, int> assigned;
    std::map<std::pair<int, int>, int> cardPorts;
};

// Lets a test read the tables a model class keeps for itself.
template <class Model>
class Exposed : public Model
{
public:
    using Model::GetAdapterVariant;
    using Model::GetHardwareSpec;
    using Model::GetPortCapabilitiesJ;
    using Model::GetPortCapabilitiesJ2;
    using Model::GetPortCapabilitiesJ3;
};
