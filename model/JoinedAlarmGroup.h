#pragma once

class DAlarmGroup;

// While one lives, the alarms purged without a group look the group they join up only once: the
// alarm list's purge opens one, so that an open does not search the groups again for every alarm.
class JoinedAlarmGroupScope
{
public:
    JoinedAlarmGroupScope();
    ~JoinedAlarmGroupScope();
    JoinedAlarmGroupScope(const JoinedAlarmGroupScope&) = delete;
    JoinedAlarmGroupScope& operator=(const JoinedAlarmGroupScope&) = delete;

    // The group an alarm without one joins: "DEFAULT", made when the project has no group, else the
    // first group; null without a group list. Looked up once in the innermost living scope, else
    // at every call.
    static DAlarmGroup* Group();

private:
    JoinedAlarmGroupScope* m_outer;
    bool m_lookedUp = false;
    DAlarmGroup* m_group = nullptr;
};
