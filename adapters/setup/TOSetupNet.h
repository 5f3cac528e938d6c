#pragma once

#include "adapters/core/TOSetupObject.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <span>

// The adapters of the network setup: the services, the TCP/IP connections and the accounts. Each
// family is one class; its variants are data.

class TOSetupNetService : public TOSetupObject, public TNetServiceRules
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

    bool SupportsService(std::uint32_t type) const override;
    std::uint32_t GetMaxClients() const override { return m_variant.maxClients; }

    // Every service of the container that the model offers goes as one "NS" record (the mail
    // client's sixteen recipients follow as a record each), numbered on from 0. A record that does
    // not fit, or that the terminal refuses, ends the step with state 38 and 0.
    int WriteObject(TransferMessage& message, DBase& container) override;
    // One received record into the container: a service's settings, or the next recipient of the
    // mail client whose record came last in this transfer. Always 1.
    int ReadObject(TransferMessage& message, DBase& container) override;
    // The bytes one service takes in terminal memory.
    std::uint32_t GetMemorySize(const DBase& object) override;

private:
    const Variant& m_variant;
};

class TOSetupNetConnection : public TOSetupObject, public TNetConnectionRules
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
    std::size_t GetMaxTextLength() const override;

    // Every connection of the container as one "NC" record, numbered on from 0, so that a record's
    // number is its connection's place in the list. A record that does not fit, or that the
    // terminal refuses, ends the step with state 38 and 0.
    int WriteObject(TransferMessage& message, DBase& container) override;
    // One received record into the connection whose number is the record's number + 1; a record
    // for a connection the project lacks changes nothing. Always 1.
    int ReadObject(TransferMessage& message, DBase& container) override;
    // The bytes of what differs from a new connection's defaults.
    std::uint32_t GetMemorySize(const DBase& object) override;

private:
    const Variant& m_variant;
};

class TOSetupNetAccount : public TOSetupObject, public TNetAccountRules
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
    bool IsAccessRightUsed(int index) const override { return index >= 0 && index < m_variant.rightCount; }
    // 50 with a multi-language setup, else 20.
    std::size_t GetMaxTextLength() const override;

    // Every account of the container as one "NA" record, numbered on from 0; as the connections.
    int WriteObject(TransferMessage& message, DBase& container) override;
    // Appends one account read from the received record: the container's answer.
    int ReadObject(TransferMessage& message, DBase& container) override;
    std::uint32_t GetMemorySize(const DBase& object) override;

private:
    const Variant& m_variant;
};

void InstallNetworkAdapters(NamedCreators<AdapterCreator>& creators);
