#pragma once

#include "core/DContainer.h"
#include "core/ObjectTypeIds.h"

// The containers of the setup whose children are network services, TCP/IP connections, network
// accounts and expansion keyboards. Each takes only its own child types.
template <std::uint32_t Type>
class DSetupContainer : public DContainer
{
public:
    std::uint32_t GetType() const override { return Type; }
};

// What the QLNP client service answers about its 16 server entries.
class QLNPServerList
{
public:
    virtual ~QLNPServerList() = default;
    // 1 <= n <= 16, the service is on and server entry n has an address.
    virtual bool IsServerDefined(int n) const = 0;
};

class DSetupNetServices final : public DSetupContainer<kTypeNetServices>
{
public:
    // The service of that type (121 QLNP server, 122 QLNP client); null when there is none.
    DBase* FindService(std::uint32_t type) const
    {
        for (const auto& child : Children())
            if (child->GetType() == type)
                return child.get();
        return nullptr;
    }
    // A service's first field is its enable switch.
    static bool IsServiceOn(const DBase* service);

    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetupNetServices>(); }
    bool AcceptsChildType(std::uint32_t type) const override
    {
        return type >= kTypeNetServiceAPLTR && type <= kTypeNetServiceWWWSvr;
    }
};

class DSetupNetConnections final : public DSetupContainer<kTypeNetConnections>
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetupNetConnections>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeNetConn; }
};

class DSetupNetAccounts final : public DSetupContainer<kTypeNetAccounts>
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetupNetAccounts>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeNetAccount; }
};
