/*
 * Plays the alarm tag server in a test: a call notes its name in calls, then answers Failed if
 * failing holds that name. A test fills answer and failing first, lets the project code run, then
 * looks at calls and sent. The two alarm getters share m_next, which GetFirstAlarm sets back to
 * the start.
 */
#pragma once

#include "model/AlarmTagServer.h"

#include <string>
#include <vector>

// A tag server that answers from a script: the alarms it delivers after synchronising, which call
// fails, and a record of what the project sent.
class ScriptedTagServer final : public AlarmTagServer
{
public:
    std::vector<Alarm> answer;
    // Holds one method name at a time, and that call then fails each time it is made.
    std::string failing;  // the name of the call that fails
    std::vector<std::string> calls;
    std::vector<Alarm> sent;

    Result Call(const char* name)
    {
        // Noted before the verdict, so a failed call is in the record too.
        calls.push_back(name);
        return failing == name ? Result::Failed : Result::Delivered;
    }
    Result StartImportProjectList() override { return Call("StartImportProjectList"); }
    Result AddImportProject(const ImportProject&) override { return Call("AddImportProject"); }
    Result GetFirstImportProject(ImportProject&) override
    {
        // The project list is empty, so success is NoMore and the output stays untouched.
        return Call("GetFirstImportProject") == Result::Failed ? Result::Failed : Result::NoMore;
    }
    // Bypasses Call: it leaves no record and cannot be made to fail.
    Result GetNextImportProject(ImportProject&) override { return Result::NoMore; }
    Result StartBlockList() override { return Call("StartBlockList"); }
    Result AddBlock(std::uint32_t, const std::string&) override { return Call("AddBlock"); }
    Result StartStationList() override { return Call("StartStationList"); }
    Result AddStation(int) override { return Call("AddStation"); }
    Result StartAlarmList() override { return Call("StartAlarmList"); }
    Result AddAlarm(const Alarm& alarm) override
    {
        // Kept even when the call is scripted to fail.
        sent.push_back(alarm);
        return Call("AddAlarm");
    }
    Result GetFirstAlarm(Alarm& alarm) override
    {
        m_next = 0;
        return Deliver("GetFirstAlarm", alarm);
    }
    Result GetNextAlarm(Alarm& alarm) override { return Deliver("GetNextAlarm", alarm); }
    Result SetDefaultAlarm(const Alarm&) override { return Call("SetDefaultAlarm"); }
    Result GetDefaultAlarm(Alarm& alarm) override
    {
        alarm.acknowledge = true;
        return Call("GetDefaultAlarm");
    }
    Result SetUseAlarmStack(bool) override { return Call("SetUseAlarmStack"); }
    Result GetUseAlarmStack(bool& use) override
    {
        use = true;
        return Call("GetUseAlarmStack");
    }
    Result Synchronize(bool) override { return Call("Synchronize"); }

private:
    Result Deliver(const char* name, Alarm& alarm)
    {
        // A failure neither touches the alarm nor moves m_next. With one alarm in answer, the
        // first call delivers it and the next says NoMore.
        if (Call(name) == Result::Failed)
            return Result::Failed;
        if (m_next >= answer.size())
            return Result::NoMore;
        alarm = answer[m_next++];
        return Result::Delivered;
    }
    std::size_t m_next = 0;
};

