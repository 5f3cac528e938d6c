#pragma once

#include "model/AlarmTagServer.h"

#include <cstdint>
#include <map>
#include <memory>

class DAlarm;
class DProject;

// The tagged alarms of a project by tag id; an alarm with tag id 0 is not kept. The list owns the
// alarms it is given.
class CAlarmList
{
public:
    CAlarmList();
    ~CAlarmList();
    void Add(std::unique_ptr<DAlarm> alarm);
    DAlarm* Lookup(std::uint32_t tagId) const;
    const std::map<std::uint32_t, std::unique_ptr<DAlarm>>& Alarms() const { return m_alarms; }
    void DeleteAll();

private:
    std::map<std::uint32_t, std::unique_ptr<DAlarm>> m_alarms;
};

// The program's "-syncalarms" switch: without it no synchronisation runs.
void SetAlarmSyncSwitch(bool on);
bool IsAlarmSyncSwitchOn();

// Whether the switch is on and the project's default controller has a tag server.
bool IsAlarmSyncAvailable(DProject& project);

// What a synchronisation did to the project; the caller marks the document and tells the views.
struct AlarmSyncOutcome
{
    int deleted = 0;
    int added = 0;
    int updated = 0;
    bool groupsChanged = false;
    bool importProjectsChanged = false;
    bool contacted = false;
    bool failed = false;
    bool Changed() const { return deleted + added + updated > 0 || groupsChanged || importProjectsChanged; }
};

// Sends the project's side to the tag server, lets it synchronise and applies its answer: alarms
// deleted, updated and added by tag id, missing groups made. Force runs even when nothing in the
// project is tagged; an interactive run is one the user asked for and reports what it did. A
// failed server call ends the run before anything is applied; an automatic run that would delete
// alarms asks first, and No keeps the project as it is.
AlarmSyncOutcome SynchronizeAlarms(DProject& project, bool force, bool interactive);
