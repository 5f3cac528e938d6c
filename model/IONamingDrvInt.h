#pragma once

#include "core/ProjectServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AlarmTagServer;
class Archive;
class DAlarm;
class DAlarmImportProjectContainer;
class DIONamingContainer;
class DriverDll;
class IONameServer;
class ProjectContents;

// The symbolic I/O names of one controller slot of a project (1, 2 or 8). Every lookup and walk is
// answered by the attached name server, else by the controller driver's own name list when the
// driver has one switched on, otherwise by the project's I/O name list of the slot. No outside name
// server exists on this platform, so the program attaches none; the name source dialogs attach
// what a factory gives them.
class IONamingDrvInt final : public IONaming
{
public:
    IONamingDrvInt(ProjectContents& project, int slot);
    ~IONamingDrvInt() override;

    int GetSlot() const { return m_slot; }
    bool IsReady() const { return m_project != nullptr; }
    // A driver that supports neither ORLAN nor name-file naming drops the attached name server.
    void SetDriver(DriverDll* driver);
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

    // The tag server whose alarm database the project's tagged alarms follow; none in the program.
    bool HasTagServer() const { return m_tagServer != nullptr; }
    AlarmTagServer* GetTagServer() const { return m_tagServer.get(); }
    void SetTagServer(std::shared_ptr<AlarmTagServer> server) { m_tagServer = std::move(server); }
    // The tag server's alarm import projects and its settings for new alarms.
    DAlarmImportProjectContainer& GetAlarmImportProjects() { return *m_importProjects; }
    DAlarm& GetDefaultAlarm() { return *m_defaultAlarm; }

    bool HasNameServer() const { return m_nameServer != nullptr; }
    const std::shared_ptr<IONameServer>& GetNameServer() const { return m_nameServer; }
    // Null releases the attached server. Either way the user chose the source: a configuration
    // that found no server is forgotten.
    void SetNameServer(std::shared_ptr<IONameServer> server)
    {
        m_nameServer = std::move(server);
        m_unreachedConfig.clear();
    }
    // Releases the attached server; a non-empty text attaches a new one configured with it, when
    // one can be made. A text no server could be made for is kept as the configuration, so that a
    // project saved on a system without name server keeps its name file.
    void SetNameServerConfig(const std::string& text);
    // The attached server's configuration; without one the text no server could be made for, if
    // any.
    std::string GetNameServerConfig() const;
    // The protocol name of the driver's current selection; empty without a driver.
    std::string GetProtocolName() const;

    // Runs the name source dialog the driver asks for (ORLAN or name file); true after OK, false
    // after Cancel and when the driver asks for neither.
    bool Configure();
    enum class NameSource { Orlan, NameFile };
    // The dialogs of the user interface, installed by it; none: Configure answers false.
    using NameSourceDialogRunner = std::function<bool(IONamingDrvInt& owner, NameSource source)>;
    static NameSourceDialogRunner InstallNameSourceDialogs(NameSourceDialogRunner runner);

    // The slot's naming state in the project file: a word 0 (no tag-server connection). A non-zero
    // word announces a tag server's settings (three name lists, the alarm import projects and an
    // alarm), which no tag server here can take: they are read and dropped, and saved as 0.
    void Serialize(Archive& archive);

    // A value text in the form of a driver data type ("70000" as a 16-bit unsigned gives "65535").
    static std::string FormatDatatypeValue(const std::string& text, std::uint32_t dataType);

private:
    using ServerWalk = bool (IONaming::*)(std::string&, std::string&);
    using ServerLookup = bool (IONaming::*)(const std::string&, std::string&);
    using ServerFind = bool (IONaming::*)(const std::string&, std::string&, std::string&);
    using DriverWalk = bool (DriverDll::*)(std::string&, std::string&);
    using ListWalk = bool (DIONamingContainer::*)(std::string&, std::string&);
    using DriverLookup = bool (DriverDll::*)(const std::string&, std::string&);
    using ListLookup = bool (DIONamingContainer::*)(const std::string&, std::string&) const;
    using DriverFind = bool (DriverDll::*)(const std::string&, std::string&, std::string&);
    using ListFind = bool (DIONamingContainer::*)(const std::string&, std::string&, std::string&);

    // One operation through the chosen source: the name server, the driver's names, else the
    // project list.
    bool Walk(ServerWalk serverWalk, DriverWalk driverWalk, ListWalk listWalk, std::string& address, std::string& name);
    bool LookUp(ServerLookup serverLookup, DriverLookup driverLookup, ListLookup listLookup, const std::string& key,
                std::string& result);
    bool FindFrom(ServerFind serverFind, DriverFind driverFind, ListFind listFind, const std::string& key,
                  std::string& address, std::string& name);

    ProjectContents* m_project;
    int m_slot;
    DriverDll* m_driver = nullptr;  // the slot's driver, owned by the project
    std::shared_ptr<IONameServer> m_nameServer;
    std::string m_unreachedConfig;
    std::shared_ptr<AlarmTagServer> m_tagServer;
    std::unique_ptr<DAlarmImportProjectContainer> m_importProjects;
    std::unique_ptr<DAlarm> m_defaultAlarm;
};
