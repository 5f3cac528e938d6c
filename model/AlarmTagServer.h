#pragma once

#include <cstdint>
#include <string>

// The alarm database of a controller's tag server, as the alarm synchronisation uses it: the
// project's side is sent in lists, the server synchronises, and its side is read back in lists.
// Texts travel in the ANSI character set. No tag server exists on this platform: a naming object
// has one only when something outside the program attaches it.
class AlarmTagServer
{
public:
    enum class Result { Delivered, NoMore, Failed };

    // The exchanged values of one alarm; the default alarm uses them from onRising on.
    struct Alarm
    {
        std::uint32_t tagId = 0;
        std::string ioActive;
        std::string text;
        bool onRising = true;
        std::string ioAck;
        bool ackIOReset = false;
        std::string ioRemoteAck;
        std::string groupName;
        std::int32_t blockNo = 0;
        bool acknowledge = false;
        bool history = false;
        bool toPrinter = false;
        bool operator==(const Alarm&) const = default;
    };
    struct ImportProject
    {
        std::string name;
        bool autoImport = false;
        std::int32_t stationNo = 0;
        std::int32_t serverNo = 0;
    };

    virtual ~AlarmTagServer() = default;

    virtual Result StartImportProjectList() = 0;
    virtual Result AddImportProject(const ImportProject& project) = 0;
    virtual Result GetFirstImportProject(ImportProject& project) = 0;
    virtual Result GetNextImportProject(ImportProject& project) = 0;
    virtual Result StartBlockList() = 0;
    virtual Result AddBlock(std::uint32_t number, const std::string& name) = 0;
    virtual Result StartStationList() = 0;
    virtual Result AddStation(int serverEntry) = 0;
    virtual Result StartAlarmList() = 0;
    virtual Result AddAlarm(const Alarm& alarm) = 0;
    virtual Result GetFirstAlarm(Alarm& alarm) = 0;
    virtual Result GetNextAlarm(Alarm& alarm) = 0;
    virtual Result SetDefaultAlarm(const Alarm& alarm) = 0;
    virtual Result GetDefaultAlarm(Alarm& alarm) = 0;
    virtual Result SetUseAlarmStack(bool use) = 0;
    virtual Result GetUseAlarmStack(bool& use) = 0;
    // Delivered: the server's side may be read back; anything else ends the run unchanged.
    virtual Result Synchronize(bool force) = 0;
};
