/*
 * Synchronises the project's tagged alarms with the tag server of the default controller. The
 * project's stations, blocks, import projects and alarms are sent first, then the server
 * synchronises, and its whole answer is read into a ServerSide before any of it is applied. A
 * failed call therefore leaves the project as it was. Alarms are matched by tag id, where 0 means
 * untagged. Alarm texts and names are OEM in the project and ANSI at the server; ToServer and
 * FromServer convert between the two.
 */
#include "project/AlarmSync.h"

#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DAlarmImportProject.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DFTCPIPAddress.h"
#include "model/DSetupNetServices.h"
#include "model/IONamingDrvInt.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DProject.h"

#include <cstdio>
#include <vector>

namespace {

using Result = AlarmTagServer::Result;

enum : unsigned {
    kStringCaption = 27900,
    kStringChanges = 27930,
    kStringAutomatic = 27931,
    kStringNoChanges = 27932,
    kStringFailed = 27933,
    kStringDeleteQuestion = 27934,
};

bool s_syncSwitch = false;

IONamingDrvInt* DefaultNaming(DProject& project)
{
    // The cast gives null when the default controller's naming is of another kind, and callers
    // take that as having no tag server.
    return dynamic_cast<IONamingDrvInt*>(project.GetIONaming(project.GetDefaultController()));
}

// This is also the form in which SynchronizeAlarms compares two alarms. A field carried here but
// not set by FromServer could show a difference that no update removes.
AlarmTagServer::Alarm ToServer(const DAlarm& alarm)
{
    AlarmTagServer::Alarm values;
    values.tagId = alarm.m_tagID.GetValue();
    values.ioActive = alarm.m_ioActive.GetText();
    values.text = OemToAnsi(alarm.m_text.GetText());
    // The project stores the falling edge and the server the rising one, so the flag is inverted
    // here and again in FromServer.
    values.onRising = !alarm.m_alarmOnFalling.GetValue();
    values.ioAck = alarm.m_ioAck.GetText();
    values.ackIOReset = alarm.m_ackIOReset.GetValue();
    values.ioRemoteAck = alarm.m_ioRemoteAck.GetText();
    values.groupName = OemToAnsi(alarm.m_groupName.GetText());
    values.blockNo = std::int32_t(alarm.m_blockNo.GetValue());
    values.acknowledge = alarm.m_acknowledge.GetValue();
    values.history = alarm.m_history.GetValue();
    values.toPrinter = alarm.m_toPrinter.GetValue();
    return values;
}

// The settings an alarm takes from the server, the tag id and text too when whole is set.
void FromServer(DAlarm& alarm, const AlarmTagServer::Alarm& values, bool whole)
{
    if (whole) {
        alarm.m_tagID.SetValue(values.tagId);
        alarm.m_ioActive.SetText(values.ioActive);
        // The old contents go first, so that the static text added below replaces them instead of
        // joining them when an existing alarm is updated.
        alarm.DeleteAll();
        alarm.m_text.SetText(AnsiToOem(values.text));
        alarm.AddStaticText(std::string_view(AnsiToOem(values.text)), 0, 0);
    }
    alarm.m_ioAck.SetText(values.ioAck);
    alarm.m_ioRemoteAck.SetText(values.ioRemoteAck);
    alarm.m_groupName.SetTextEx(AnsiToOem(values.groupName), true);
    alarm.m_alarmOnFalling.SetValue(!values.onRising);
    alarm.m_ackIOReset.SetValue(values.ackIOReset);
    // This cast and the one in ToServer undo each other: -1 becomes 4294967295 here and -1 again
    // there.
    alarm.m_blockNo.SetValue(std::uint32_t(values.blockNo));
    alarm.m_acknowledge.SetValue(values.acknowledge);
    alarm.m_history.SetValue(values.history);
    alarm.m_toPrinter.SetValue(values.toPrinter);
}

// Collects the answers of one enumeration; false when the server failed.
template <class Value, class First, class Next>
bool Enumerate(First first, Next next, std::vector<Value>& values)
{
    Value value;
    Result result = first(value);
    while (result == Result::Delivered) {
        values.push_back(value);
        // A fresh value for each call keeps fields of the previous entry from showing through
        // where the server leaves one unset.
        value = Value();
        result = next(value);
    }
    // Any answer but Delivered ends the loop, yet only Failed is an error, so an empty list counts
    // as success.
    return result != Result::Failed;
}

// Everything the server answers, read before anything is applied.
struct ServerSide
{
    bool useAlarmStack = false;
    std::vector<AlarmTagServer::ImportProject> projects;
    AlarmTagServer::Alarm defaultAlarm;
    std::vector<AlarmTagServer::Alarm> alarms;
};

// Each list is started before its entries are added. Once a call fails, ok stays false and the
// short-circuit keeps every later server call from being made, even though the loops over the
// project's containers run on.
bool SendProjectSide(AlarmTagServer& server, DProject& project, IONamingDrvInt& naming)
{
    bool ok = server.StartStationList() != Result::Failed;
    DSetupNetServices* services = GetSetupNetServices();
    if (auto* client = services ? dynamic_cast<DSetupNetServiceQLNPClient*>(services->FindService(kTypeNetServiceQLNPClnt))
                                : nullptr) {
        DFTCPIPAddress* entry = nullptr;
        int number = 0;
        for (bool more = client->GetFirstServer(entry, number); ok && more; more = client->GetNextServer(entry, number))
            ok = server.AddStation(number) != Result::Failed;
    }
    ok = ok && server.StartBlockList() != Result::Failed;
    if (DBlockContainer* blocks = GetBlockContainer())
        for (const auto& child : blocks->Children()) {
            auto& block = static_cast<DBlock&>(*child);
            ok = ok && server.AddBlock(block.GetNumber(), OemToAnsi(block.GetNameField().GetText())) != Result::Failed;
        }
    ok = ok && server.StartImportProjectList() != Result::Failed;
    for (const auto& child : naming.GetAlarmImportProjects().Children()) {
        auto& entry = static_cast<DAlarmImportProject&>(*child);
        ok = ok && server.AddImportProject({OemToAnsi(entry.m_projectName.GetText()), entry.m_autoImport.GetValue(),
                                            entry.m_stationNo.GetValue(), entry.m_qlnpServer.GetValue()}) != Result::Failed;
    }
    ok = ok && server.StartAlarmList() != Result::Failed;
    if (DAlarmContainer* alarms = GetAlarmContainer())
        for (const auto& child : alarms->Children()) {
            const auto& alarm = static_cast<const DAlarm&>(*child);
            // Untagged alarms belong to the project alone: they are not sent, and the delete and
            // update passes of SynchronizeAlarms skip them as well.
            if (alarm.m_tagID.GetValue() > 0)
                ok = ok && server.AddAlarm(ToServer(alarm)) != Result::Failed;
        }
    ok = ok && server.SetDefaultAlarm(ToServer(naming.GetDefaultAlarm())) != Result::Failed;
    return ok && server.SetUseAlarmStack(project.m_useAlarmStack.GetValue()) != Result::Failed;
}

// When this returns false, side may be partly filled and must not be applied.
bool ReadServerSide(AlarmTagServer& server, ServerSide& side)
{
    if (server.GetUseAlarmStack(side.useAlarmStack) == Result::Failed)
        return false;
    if (!Enumerate<AlarmTagServer::ImportProject>([&](auto& v) { return server.GetFirstImportProject(v); },
                                                  [&](auto& v) { return server.GetNextImportProject(v); }, side.projects))
        return false;
    if (server.GetDefaultAlarm(side.defaultAlarm) == Result::Failed)
        return false;
    return Enumerate<AlarmTagServer::Alarm>([&](auto& v) { return server.GetFirstAlarm(v); },
                                            [&](auto& v) { return server.GetNextAlarm(v); }, side.alarms);
}

// Builds the new list apart and copies it over only when it differs, so that the result tells
// whether the project changed. An empty answer from the server keeps the present list.
bool ApplyImportProjects(IONamingDrvInt& naming, const ServerSide& side)
{
    if (side.projects.empty())
        return false;
    DAlarmImportProjectContainer fresh;
    for (const AlarmTagServer::ImportProject& entry : side.projects) {
        // Entries with station -2 are always left out, those with -1 only while the alarm stack is
        // in use.
        if (entry.stationNo == -2 || (entry.stationNo == -1 && side.useAlarmStack))
            continue;
        auto project = std::make_unique<DAlarmImportProject>();
        project->m_projectName.SetText(AnsiToOem(entry.name));
        project->m_autoImport.SetValue(entry.autoImport);
        project->m_stationNo.SetValue(entry.stationNo);
        project->m_qlnpServer.SetValue(entry.serverNo);
        fresh.AddTail(std::move(project));
    }
    if (!fresh.Differs(naming.GetAlarmImportProjects()))
        return false;
    naming.GetAlarmImportProjects().CopyFrom(fresh);
    return true;
}

void Report(const AlarmSyncOutcome& outcome, bool force, bool interactive)
{
    if (outcome.deleted + outcome.added + outcome.updated > 0) {
        const std::string automatic = !force && !interactive ? LoadResString(kStringAutomatic) : std::string();
        char text[512];
        // The resource text must take a string and then three ints, in the order deleted, added,
        // updated; another order would misread the arguments. A longer result is cut to 511
        // characters.
        std::snprintf(text, sizeof text, LoadResString(kStringChanges).c_str(), automatic.c_str(), outcome.deleted,
                      outcome.added, outcome.updated);
        ShowMessage(text, LoadResString(kStringCaption), MessageIcon::Information);
    } else if (!force && interactive) {
        ShowMessage(LoadResString(kStringNoChanges), LoadResString(kStringCaption), MessageIcon::Information);
    }
}

} // namespace

// Constructor and destructor are defined here because the header only declares DAlarm, and
// destroying the owned alarms needs the complete type.
CAlarmList::CAlarmList() = default;
CAlarmList::~CAlarmList() = default;

void CAlarmList::DeleteAll()
{
    m_alarms.clear();
}

void CAlarmList::Add(std::unique_ptr<DAlarm> alarm)
{
    const std::uint32_t tagId = alarm ? alarm->m_tagID.GetValue() : 0;
    // A second alarm with the same tag id replaces the first and destroys it, so a pointer that
    // Lookup gave for that id is no longer valid. A null alarm is dropped, and one with tag id 0
    // is destroyed on return.
    if (tagId != 0)
        m_alarms[tagId] = std::move(alarm);
}

DAlarm* CAlarmList::Lookup(std::uint32_t tagId) const
{
    auto found = m_alarms.find(tagId);
    return found == m_alarms.end() ? nullptr : found->second.get();
}

void SetAlarmSyncSwitch(bool on)
{
    s_syncSwitch = on;
}

bool IsAlarmSyncSwitchOn()
{
    return s_syncSwitch;
}

bool IsAlarmSyncAvailable(DProject& project)
{
    // SynchronizeAlarms needs an alarm container besides these conditions, so true here does not
    // promise that a run will do anything.
    IONamingDrvInt* naming = s_syncSwitch ? DefaultNaming(project) : nullptr;
    return naming && naming->HasTagServer();
}

AlarmSyncOutcome SynchronizeAlarms(DProject& project, bool force, bool interactive)
{
    AlarmSyncOutcome outcome;
    IONamingDrvInt* naming = s_syncSwitch ? DefaultNaming(project) : nullptr;
    AlarmTagServer* server = naming ? naming->GetTagServer() : nullptr;
    DAlarmContainer* alarms = GetAlarmContainer();
    if (!server || !alarms)
        return outcome;
    // Without force there must be a reason to call the server: an import project set to automatic
    // import or at least one tagged alarm. This holds for interactive runs too, which otherwise
    // return with contacted still false.
    if (!force) {
        bool asked = false;
        for (const auto& child : naming->GetAlarmImportProjects().Children())
            asked = asked || static_cast<DAlarmImportProject&>(*child).m_autoImport.GetValue();
        for (const auto& child : alarms->Children())
            asked = asked || static_cast<DAlarm&>(*child).m_tagID.GetValue() > 0;
        if (!asked)
            return outcome;
    }
    // Set before the first server call, so a run that fails while sending still counts as
    // contacted.
    outcome.contacted = true;
    ServerSide side;
    if (!SendProjectSide(*server, project, *naming)) {
        outcome.failed = true;
    } else {
        // Failed, or Delivered with an answer that cannot be read, is a failure. Any other result
        // but Delivered means there is nothing to apply, and the run must end there: going on with
        // the empty side would make every tagged alarm look deleted at the server.
        const Result synchronized = server->Synchronize(force);
        if (synchronized == Result::Failed || (synchronized == Result::Delivered && !ReadServerSide(*server, side)))
            outcome.failed = true;
        else if (synchronized != Result::Delivered) {
            Report(outcome, force, interactive);
            return outcome;
        }
    }
    if (outcome.failed) {
        // Other runs stay quiet about a failure, and the caller learns of it from outcome.failed.
        if (interactive)
            ShowMessage(LoadResString(kStringFailed), LoadResString(kStringCaption), MessageIcon::Exclamation);
        return outcome;
    }

    // The server's values are turned into alarms of the project's kind, so that the passes below
    // can look them up, compare them and copy them. If a tag id comes twice, the last one stays.
    CAlarmList serverAlarms;
    for (const AlarmTagServer::Alarm& values : side.alarms) {
        auto alarm = std::make_unique<DAlarm>();
        FromServer(*alarm, values, true);
        serverAlarms.Add(std::move(alarm));
    }
    // The alarms to delete are only collected here, since the question needs their number and
    // deleting would disturb the walk over the children.
    std::vector<DAlarm*> doomed;
    for (const auto& child : alarms->Children()) {
        auto& alarm = static_cast<DAlarm&>(*child);
        if (alarm.m_tagID.GetValue() != 0 && !serverAlarms.Lookup(alarm.m_tagID.GetValue()))
            doomed.push_back(&alarm);
    }
    // An automatic run asks before it deletes; No keeps those alarms.
    if (!doomed.empty() && !force && !interactive) {
        char text[256];
        std::snprintf(text, sizeof text, LoadResString(kStringDeleteQuestion).c_str(), int(doomed.size()));
        // No is also the default button, so a program without an installed interaction keeps the
        // alarms.
        if (ShowMessage(text, LoadResString(kStringCaption), MessageIcon::Question, MessageButtons::YesNo,
                        MessageResult::No) != MessageResult::Yes)
            doomed.clear();
    }

    // The project changes from here on, when no server call is left that could fail.
    project.m_useAlarmStack.SetValue(side.useAlarmStack);
    outcome.importProjectsChanged = ApplyImportProjects(*naming, side);
    // The default alarm takes only the settings and keeps its own tag id, active address and text.
    FromServer(naming->GetDefaultAlarm(), side.defaultAlarm, false);

    for (DAlarm* alarm : doomed) {
        // The index is looked up anew each time because a deletion moves the alarms behind it: of
        // two at 2 and 5, the second is at 4 once the first is gone.
        alarms->DeleteAlarmAt(std::size_t(alarms->IndexOf(alarm)));
        ++outcome.deleted;
    }
    for (const auto& child : alarms->Children()) {
        auto& alarm = static_cast<DAlarm&>(*child);
        const DAlarm* source = alarm.m_tagID.GetValue() != 0 ? serverAlarms.Lookup(alarm.m_tagID.GetValue()) : nullptr;
        // Both sides are compared after the same conversion. A server text with a letter the OEM
        // page lacks holds '?' in both once it has been applied, so it does not count as an update
        // at each run. Alarms kept by the answer No have no source and stay untouched.
        if (!source || ToServer(alarm) == ToServer(*source))
            continue;
        FromServer(alarm, ToServer(*source), true);
        ++outcome.updated;
    }
    // The map runs by tag id, so new alarms are appended in ascending order of their ids. An alarm
    // counts as added only when AppendCopy reports success.
    for (const auto& [tagId, alarm] : serverAlarms.Alarms()) {
        bool known = false;
        for (const auto& child : alarms->Children())
            known = known || static_cast<DAlarm&>(*child).m_tagID.GetValue() == tagId;
        if (!known && alarms->AppendCopy(*alarm))
            ++outcome.added;
    }

    // Groups come last, when the alarms have their final group names. The lookup is repeated for
    // each alarm, so several alarms that name the same new group add it once.
    if (DAlarmGroupContainer* groups = GetAlarmGroupContainer())
        for (const auto& child : alarms->Children()) {
            auto& alarm = static_cast<DAlarm&>(*child);
            const std::string name = alarm.m_groupName.GetText();
            if (alarm.m_tagID.GetValue() == 0 || name.empty() || groups->FindGroupNamed(alarm.m_groupName))
                continue;
            groups->RemoveDefaultGroup();
            DAlarmGroup group;
            group.m_groupName.SetTextEx(name, true);
            groups->AddGroupCopy(group);
            outcome.groupsChanged = true;
        }
    serverAlarms.DeleteAll();
    Report(outcome, force, interactive);
    return outcome;
}
