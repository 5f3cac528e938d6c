#pragma once

#include "core/ProjectServices.h"

#include <functional>
#include <memory>
#include <string>

// The I/O name server: an outside component that reads a PLC tool's name file and answers the name
// lookups of a controller. None exists on this platform, so the program creates none; tests
// install a factory of their own.
class IONameServer : public IONaming
{
public:
    // The configuration text: the name file the server reads.
    virtual std::string GetConfig() = 0;
    virtual void SetConfig(const std::string& text) = 0;
    // The protocol of the controller driver's current selection.
    virtual void SetProtocol(const std::string& protocol) = 0;
};

using IONameServerFactory = std::function<std::shared_ptr<IONameServer>()>;
// Installs the factory (empty: none) and hands back the one it replaces.
IONameServerFactory InstallIONameServerFactory(IONameServerFactory factory);
// A new name server; null without a factory or when it could not make one.
std::shared_ptr<IONameServer> CreateIONameServer();
