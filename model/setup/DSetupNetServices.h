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

class DSetupNetServices final : public DSetupContainer<kTypeNetServices>
{
public:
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

class DJkeyContainer final : public DSetupContainer<kTypeJkeyContainer>
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DJkeyContainer>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeJkey; }
};
