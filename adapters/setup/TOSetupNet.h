#pragma once

#include "adapters/setup/TOSetupObject.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <span>

// The adapters of the network setup: the services, the TCP/IP connections and the accounts. Each
// family is one class; its variants are data.

class TOSetupNetService : public TOSetupObject
{
public:
    struct Variant
    {
        std::span<const std::uint32_t> services;  // the service types the model offers
        std::uint32_t maxClients;
    };

    TOSetupNetService(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    int ValidateField(DDataField& field) override;
    // The defaults of the service's type.
    void SetDefaults(DBase& object) override;
    // A disabled service passes; else its port, registers, clock server and server entries, then
    // the own-address and duplicate rules of the QLNP client, transparent mode's port and the FTP
    // texts.
    int ValidateObject(DBase& object, DDataField*& failing) override;

    bool SupportsService(std::uint32_t type) const;
    std::uint32_t GetMaxClients() const { return m_variant.maxClients; }

private:
    const Variant& m_variant;
};

class TOSetupNetConnection : public TOSetupObject
{
public:
    struct Variant
    {
        bool signalsUsed;  // the connect and connected signals
    };

    TOSetupNetConnection(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    // The logon script, the signals where offered, then the user name.
    int ValidateObject(DBase& object, DDataField*& failing) override;
    // 50 with a multi-language setup, else 20.
    std::size_t GetMaxTextLength() const;

private:
    const Variant& m_variant;
};

class TOSetupNetAccount : public TOSetupObject
{
public:
    struct Variant
    {
        int rightCount;  // rights 0 .. rightCount-1 are offered
    };

    TOSetupNetAccount(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    // Serial connect and terminal controller granted, the FTP rights not.
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
    bool IsAccessRightUsed(int index) const { return index >= 0 && index < m_variant.rightCount; }
    // 50 with a multi-language setup, else 20.
    std::size_t GetMaxTextLength() const;

private:
    const Variant& m_variant;
};

void InstallNetworkAdapters(NamedCreators<AdapterCreator>& creators);
