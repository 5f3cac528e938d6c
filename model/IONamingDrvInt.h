#pragma once

#include "core/ProjectServices.h"

#include <cstdint>
#include <string>

class Archive;
class DIONamingContainer;
class DriverDll;
class ProjectContents;

// The symbolic I/O names of one controller slot of a project (1, 2 or 8). Every lookup and walk is
// answered by the controller driver's own name list when the driver has one switched on, otherwise
// by the project's I/O name list of the slot. No outside name server exists on this platform, so
// none is ever attached.
class IONamingDrvInt final : public IONaming
{
public:
    IONamingDrvInt(ProjectContents& project, int slot) : m_project(&project), m_slot(slot) {}

    int GetSlot() const { return m_slot; }
    bool IsReady() const { return m_project != nullptr; }
    void SetDriver(DriverDll* driver) { m_driver = driver; }
    bool IsDriverNamingEnabled() const;
    // The project's own name list of this slot (slot 1's for any other number).
    DIONamingContainer* GetProjectList() const;

    std::string GetDescription() const override { return {}; }
    bool IsAttached() const override { return m_project != nullptr; }
    bool IOToName(const std::string& address, std::string& name) override;
    bool NameToIO(const std::string& name, std::string& address) override;
    bool IOToComment(const std::string& address, std::string& comment) override;
    std::size_t HasComment(const std::string& address) override;
    bool IOFindGE(const std::string& address, std::string& foundAddress, std::string& foundName) override;
    bool IOFindFirst(std::string& address, std::string& name) override;
    bool IOFindNext(std::string& address, std::string& name) override;
    bool IOFindPrev(std::string& address, std::string& name) override;
    bool IOFindLast(std::string& address, std::string& name) override;
    bool IOFindCurr(std::string& address, std::string& name) override;
    bool NameFindGE(const std::string& name, std::string& foundAddress, std::string& foundName) override;
    bool NameFindFirst(std::string& address, std::string& name) override;
    bool NameFindNext(std::string& address, std::string& name) override;
    bool NameFindPrev(std::string& address, std::string& name) override;
    bool NameFindLast(std::string& address, std::string& name) override;
    bool NameFindCurr(std::string& address, std::string& name) override;

    // A name server configuration text would attach a server; none can be made here, so the slot
    // stays without one and answers an empty configuration.
    void SetNameServerConfig(const std::string&) {}
    std::string GetNameServerConfig() const { return {}; }

    // The slot's naming state in the project file: a word 0 (no tag-server connection). A non-zero
    // word announces a tag server's settings (three name lists, the alarm import projects and an
    // alarm), which no tag server here can take: they are read and dropped, and saved as 0.
    void Serialize(Archive& archive);

    // A value text in the form of a driver data type ("70000" as a 16-bit unsigned gives "65535").
    static std::string FormatDatatypeValue(const std::string& text, std::uint32_t dataType);

private:
    using DriverWalk = bool (DriverDll::*)(std::string&, std::string&);
    using ListWalk = bool (DIONamingContainer::*)(std::string&, std::string&);
    using DriverLookup = bool (DriverDll::*)(const std::string&, std::string&);
    using ListLookup = bool (DIONamingContainer::*)(const std::string&, std::string&) const;
    using DriverFind = bool (DriverDll::*)(const std::string&, std::string&, std::string&);
    using ListFind = bool (DIONamingContainer::*)(const std::string&, std::string&, std::string&);

    // One operation through the chosen source: the driver's names, else the project list.
    bool Walk(DriverWalk driverWalk, ListWalk listWalk, std::string& address, std::string& name);
    bool LookUp(DriverLookup driverLookup, ListLookup listLookup, const std::string& key, std::string& result);
    bool FindFrom(DriverFind driverFind, ListFind listFind, const std::string& key, std::string& address,
                  std::string& name);

    ProjectContents* m_project;
    int m_slot;
    DriverDll* m_driver = nullptr;  // the slot's driver, owned by the project
};
