// The project check before a download and in a project test.

#include "project/DProject.h"

#include "adapters/core/TObject.h"
#include "core/BlockReferenceSink.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/Validation.h"
#include "drivers/CRefIOCollector.h"
#include "drivers/DriverDll.h"
#include "model/DAlarm.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "model/TGrTrendRules.h"
#include "platform/TextConversion.h"
#include "project/CQLNPStation.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

constexpr unsigned kIdsTextBlocksInUnicode = 60210;
constexpr unsigned kIdsAlarmMailInUnicode = 60211;
constexpr unsigned kIdsDriverConfiguration = 13028;
constexpr unsigned kIdsInvalidStation = 32700;
constexpr unsigned kIdsControllerPortUnset = 32701;
constexpr unsigned kIdsNoTcpIpOnControllerPort = 32702;
constexpr unsigned kIdsSameConnection = 32703;

// Written in capitals because IsDriverNamed raises only the driver's own name to capitals before
// comparing.
constexpr std::string_view kSimulationDriver = "DEMO32";
constexpr std::uint32_t kFirstEthernetPort = 12;
constexpr std::uint32_t kLastEthernetPort = 14;

// The sub-objects in the order they check themselves. The text strips, which never reach the
// terminal, check only what their file gave out of order or more than once.
constexpr DProject::Part kVerifyOrder[] = {
    DProject::kSetup,         DProject::kPasswords,     DProject::kBlockList,     DProject::kAlarms,
    DProject::kTimeChannels,  DProject::kKeys,          DProject::kLeds,          DProject::kSymbols,
    DProject::kAlarmGroups,   DProject::kTextLibrary,   DProject::kDriverConfig1, DProject::kDriverConfig2,
    DProject::kDriverConfig8, DProject::kIONames1,      DProject::kIONames2,      DProject::kIONames8,
    DProject::kMacros,        DProject::kRecipeSignals, DProject::kDataExchange,  DProject::kLoggers,
    DProject::kTextStrips,
};

// The jumps of the graphic and text jump objects; the events' macro jumps are not asked for here.
class JumpTargets final : public BlockReferenceSink
{
public:
    struct Jump
    {
        std::uint32_t target;
        DBase* object;
    };
    void AddReference(std::uint32_t, std::uint32_t target, int kind, DBase& object) override
    {
        // Both conditions count: a reference of another kind, or one from an object of another
        // type, is dropped without notice.
        if (kind == 1 && (object.GetType() == kTypeGrJump || object.GetType() == kTypeTxJump))
            jumps.push_back({target, &object});
    }
    std::vector<Jump> jumps;
};

// Block numbers are 16-bit words; the upper half of the range holds the negative numbers.
bool NeedsExistingBlock(std::uint32_t target)
{
    // The 16-bit cast brings out the sign: 65535 becomes -1 and needs no block, while 12 stays 12
    // and must be found. 994 and 995 are let through without a lookup.
    const auto number = std::int16_t(std::uint16_t(target));
    return number >= 0 && number != 994 && number != 995;
}

// The failure of a project-wide check: the pending message is set, and a test run lists it under
// the object's text as the user reads it.
void Fail(bool collect, const std::string& message, std::u16string_view objectText, const DBase* object)
{
    // Set before the listing, because ReportTestError is given only the text and the object, not
    // the message.
    SetPendingMessage(message);
    if (collect)
        ReportTestError(objectText, object);
}

bool IsDriverNamed(DriverDll* driver, std::string_view name)
{
    if (!driver)
        return false;
    const std::string own = driver->GetName();
    // The sizes are compared first because std::equal runs over the whole of own and would read
    // past a shorter name. A driver called "demo32" matches "DEMO32". The cast keeps toupper
    // defined for characters above 127.
    return own.size() == name.size()
           && std::equal(own.begin(), own.end(), name.begin(),
                         [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

} // namespace

unsigned DProject::CountTrends() const
{
    const auto* blocks = Get<DBlockContainer>(kBlockList);
    return blocks ? unsigned(DGraphicBlock::CountTrendsIn(*blocks)) : 0;
}

// The checks run in stages that share ok: the parts on their own, then the terminal's limits, then
// rules that span several parts. A stage guarded by going() is skipped after a failure unless a
// project test is running; the unguarded ones run either way.
bool DProject::Verify(std::uint32_t context)
{
    ScopedCurrentProject current(this);
    const bool collect = IsProjectTestActive();
    bool ok = true;
    const auto going = [&] { return ok || collect; };

    PurgeUnusedTexts();
    UpdateLanguageTexts();
    Terminal* model = GetTerminal();
    if (model && !model->SupportsDriverDownload())
        SyncLegacySettings(false);

    // Verify stands left of ok so that a test run still asks the remaining parts after one has
    // failed; the other way round the && would skip them. An absent part counts as passed.
    for (Part part : kVerifyOrder)
        if (going() && m_parts[part])
            ok = m_parts[part]->Verify(context) && ok;

    // A project exactly as large as the memory passes. Without a terminal neither this limit nor
    // the trend limit applies.
    if (model && model->GetProjectMemorySize() < GetSize()) {
        GetValidationText(kErrProjectTooLarge);
        ok = ReportCheckResult(false);
    }
    if (model) {
        const auto* trends = dynamic_cast<const TGrTrendRules*>(model->GetObjectHandler(kTypeGrTrend));
        // A limit of 0 means unlimited, and it is also what a terminal without trend rules gets.
        // With a limit of 8, 8 trends pass and 9 fail.
        const unsigned limit = trends ? trends->GetMaxTrendCount() : 0;
        if (limit != 0 && limit < CountTrends()) {
            GetValidationText(kErrTooManyTrends);
            ok = ReportCheckResult(false);
        }
    }

    auto* blocks = Get<DBlockContainer>(kBlockList);
    if (going() && blocks) {
        for (const auto& child : blocks->Children()) {
            auto* block = dynamic_cast<DBlock*>(child.get());
            if (!block)
                continue;
            std::vector<DBase*> objects;
            block->AppendChildrenTo(objects);
            // One sink for each block, so that a missing target is listed under the name of the
            // block that holds the jump.
            JumpTargets targets;
            for (DBase* object : objects)
                object->LinkMacroEvents(targets);
            for (const JumpTargets::Jump& jump : targets.jumps) {
                if (!NeedsExistingBlock(jump.target) || blocks->FindBlock(jump.target))
                    continue;
                ok = false;
                // Recorded in both modes, so that the caller has a message to show.
                GetValidationText(kErrUndefinedBlock);
                if (collect)
                    ReportTestError(block->GetShownName(), jump.object);
            }
        }
    }

    // The drivers' own check of every address of their controller together.
    for (int controller : {1, 2}) {
        // A slot without a driver, or with one that asks for no compound check, is passed over;
        // the other slot still gets its turn.
        DriverDll* driver = GetSlotDriver(controller);
        if (!going() || !driver || !driver->NeedsCompoundValidate())
            continue;
        // Cleared before the addresses go in and again after the errors are read, so that nothing
        // handed over in one pass is left for the next.
        driver->CompoundClear();
        // Must outlive the last driver call of this pass, since the driver is handed pointers to
        // its entries.
        CRefIOCollector references;
        CollectIOReferences(references);
        std::vector<const DBase*> handed;
        for (CRefIOEntry* entry = references.GetFirstEntry(); entry; entry = references.GetNextEntry()) {
            if (entry->GetController() != std::uint32_t(controller))
                continue;
            for (const auto& group : entry->GetGroups()) {
                // An address used by three groups is added three times, each time with that
                // group's key object, so that an error can be traced to its user.
                driver->CompoundAddIO(entry->GetAddress().GetAddress(), entry, group->GetKey());
                handed.push_back(group->GetKey());
            }
        }
        if (!driver->CompoundValidate()) {
            const std::uint16_t count = driver->GetNCompoundValidateErrors();
            for (std::uint16_t i = 0; i < count && going(); ++i) {
                std::uint16_t code = 0;
                std::string message, address;
                void* entry = nullptr;  // the reference's entry, not needed here
                void* object = nullptr;
                if (!driver->GetCompoundValidationError(i, code, message, address, entry, object) || code == 0)
                    continue;
                ok = false;
                // Only an object this walk handed to the driver is taken back from it.
                const auto found = std::find(handed.begin(), handed.end(), static_cast<const DBase*>(object));
                // The driver's pointer is only compared, not dereferenced, until it is found in
                // handed. Without a match the error is listed under the address text the driver
                // gave.
                const DBase* owner = found != handed.end() ? *found : nullptr;
                Fail(collect, message, owner ? owner->GetShownName() : OemToUtf16(address), owner);
            }
        }
        driver->CompoundClear();
    }

    DSetup* setup = Get<DSetup>(kSetup);
    const DSetupNetServices* services = setup ? &setup->GetNetServices() : nullptr;
    const bool client = services && DSetupNetServices::IsServiceOn(services->FindService(kTypeNetServiceQLNPClnt));
    const bool server = services && DSetupNetServices::IsServiceOn(services->FindService(kTypeNetServiceQLNPSvr));

    if (going()) {
        CRefIOCollector references;
        CollectIOReferences(references);
        for (CRefIOGroup* group = references.GetFirst(); group && going(); group = references.GetNext()) {
            for (DIOValue* field : group->GetFields()) {
                const std::string& address = field->GetAddress();
                if (address.empty())
                    continue;
                // Station 0 is assumed unless SplitPrefixedName puts another prefix here.
                std::string prefix = "0";
                SplitPrefixedName(address, nullptr, &prefix);
                // With the client off, a prefix whose number is 0 needs no check. atoi also gives
                // 0 for text that does not begin with a number, so such a prefix is passed over
                // too. With the client on, each prefix is checked.
                if (!client && std::atoi(prefix.c_str()) == 0)
                    continue;
                if (IsValidStationText(prefix, field->GetController()))
                    continue;
                ok = false;
                Fail(collect, LoadResString(kIdsInvalidStation), group->GetKey()->GetShownName(), group->GetKey());
            }
        }
    }

    if (going() && setup) {
        DPortSel& ports = setup->GetPortSel();
        const auto reportPorts = [&](unsigned id, const DBase& object) {
            ok = false;
            Fail(collect, LoadResString(id), object.GetShownName(), &object);
        };
        const std::uint32_t plc = ports.GetRolePort(DPortSel::kRoleController1);
        // Both controller ports may stay unset when the project is a client and not a server, or
        // when each driver present is the simulation driver. With the client off, one other driver
        // in either slot is enough to fail.
        if (plc == DPortSel::kPortNone && ports.GetRolePort(DPortSel::kRoleController2) == DPortSel::kPortNone
            && (!client || server)) {
            DriverDll* first = GetSlotDriver(1);
            DriverDll* second = GetSlotDriver(2);
            if ((first && !IsDriverNamed(first, kSimulationDriver)) || (second && !IsDriverNamed(second, kSimulationDriver)))
                reportPorts(kIdsControllerPortUnset, ports);
        }
        // Looks only at controller 1's port. On port 13, for example, one of the two TCP/IP roles
        // must have port 13 too; a role on 12 or 14 does not do.
        if (going() && plc >= kFirstEthernetPort && plc <= kLastEthernetPort
            && ports.GetRolePort(DPortSel::kRoleTcpIp1) != plc && ports.GetRolePort(DPortSel::kRoleTcpIp2) != plc)
            reportPorts(kIdsNoTcpIpOnControllerPort, ports);
        DPortConfig& first = setup->GetRS232Config();
        if (going() && first.m_connection.IsAvailable()
            && first.m_connection.GetValue() == setup->GetRS422Config().m_connection.GetValue())
            reportPorts(kIdsSameConnection, first);
    }

    // Applies only with a driver in slot 2, and then slot 1 must hold one too. An answer other
    // than 1 counts as no support, and the second driver is asked even if the first has failed.
    if (DriverDll* second = GetSlotDriver(2)) {
        const std::string caption = LoadResString(kIdsDriverConfiguration);
        DriverDll* first = GetSlotDriver(1);
        if (!first || first->GetDriverSupportsTerminal("DRIVER 1") != 1) {
            ok = false;
            GetValidationText(kErrDriver1NotDual);
            if (collect)
                ReportTestError(AnsiToUtf16(caption), this);
        }
        if (second->GetDriverSupportsTerminal("DRIVER 2") != 1) {
            ok = false;
            GetValidationText(kErrDriver2NotDual);
            if (collect)
                ReportTestError(AnsiToUtf16(caption), this);
        }
    }

    // A project with 16-bit texts keeps neither text blocks nor alarm mail: each one left is named
    // with what becomes of it.
    if (ProjectHasUnicodeTexts()) {
        if (blocks)
            for (const auto& child : blocks->Children()) {
                const auto* block = dynamic_cast<const DBlock*>(child.get());
                if (!block || !block->IsTextBlock())
                    continue;
                ok = false;
                Fail(collect, LoadResString(kIdsTextBlocksInUnicode), block->GetShownName(), block);
            }
        if (const auto* alarms = Get<DContainer>(kAlarms))
            for (const auto& child : alarms->Children()) {
                const auto* alarm = dynamic_cast<const DAlarm*>(child.get());
                if (!alarm || alarm->m_mailTo.GetText().empty())
                    continue;
                ok = false;
                Fail(collect, LoadResString(kIdsAlarmMailInUnicode), alarm->GetShownName(), alarm);
            }
    }
    return ok;
}
