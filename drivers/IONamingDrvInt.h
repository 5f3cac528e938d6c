#pragma once

#include "core/ProjectServices.h"

#include <cstdint>
#include <string>

class Archive;
class DIONamingContainer;
class DProject;
class DriverDll;

// The symbolic I/O names of one controller slot of a project (1, 2 or 8). The names come from the
// controller driver's own name list when the driver has one switched on, otherwise from the
// project's I/O name list of the slot. No outside name server exists on this platform, so none is
// ever attached.
class IONamingDrvInt final : public IONaming
{
public:
    IONamingDrvInt(DProject& project, int slot) : m_project(&project), m_slot(slot) {}

    int GetSlot() const { return m_slot; }
    bool IsReady() const { return m_project != nullptr; }
    void SetDriver(DriverDll* driver) { m_driver = driver; }
    bool IsDriverNamingEnabled() const;
    // The project's own name list of this slot (slot 1's for any other number).
    DIONamingContainer* GetProjectList() const;

    bool IOToName(const std::string& address, std::string& name) override;
    bool NameToIO(const std::string& name, std::string& address) override;

    // A name server configuration text would attach a server; none can be made here, so the slot
    // stays without one and answers an empty configuration.
    void SetNameServerConfig(const std::string&) {}
    std::string GetNameServerConfig() const { return {}; }

    // The slot's naming state in the project file: a word 0 (no tag-server connection). A non-zero
    // word announces a tag server's settings, which no tag server here can take: an archive error.
    void Serialize(Archive& archive);

    // A value text in the form of a driver data type ("70000" as a 16-bit unsigned gives "65535").
    static std::string FormatDatatypeValue(const std::string& text, std::uint32_t dataType);

private:
    DProject* m_project;
    int m_slot;
    DriverDll* m_driver = nullptr;  // the slot's driver, owned by the project
};
