/*
 * Owns the 25 setup sub-objects of a project and turns each whole-object operation into a walk
 * over them. The constructor fills an array in ordinal order; the constant lists near the top then
 * decide which sub-objects an operation visits and in what sequence, so a list is where membership
 * in an operation is changed. Saving, copying and the text form visit all 25, while comparison,
 * check, purge, reference handling, initialization and printing leave some out. The typed getters
 * and the order loops both go through GetSubObject, so both rely on the array matching the Ordinal
 * enumeration.
 */
#include "model/DSetup.h"

#include "core/Archive.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/VerifyList.h"
#include "model/DCommPort.h"
#include "model/DDriverConfig.h"
#include "model/DPortSel.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DJkey.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "model/ProjectAccessors.h"

#include <initializer_list>
#include <vector>

namespace {

using O = DSetup::Ordinal;
using Order = std::initializer_list<O>;

// The orders of the whole-setup operations. The controller and network ports take part in neither
// comparison, check nor reset; the printer/transparent/no-protocol port only in the reset. The text
// form holds the transparent-mode setup second to last.
constexpr Order kFileOrder = {
    O::kIndex, O::kSystemSignals, O::kTranspCfg, O::kClock, O::kCountry, O::kOnline, O::kAlarm, O::kUI,
    O::kPrinter, O::kPLCPort, O::kNetPort, O::kPTNPort, O::kDataBuffert, O::kDisk, O::kExpansionPorts,
    O::kModem, O::kPortSel, O::kRS232, O::kRS422, O::kNoProt, O::kNetServices, O::kNetConnections,
    O::kNetAccounts, O::kMultiLanguage, O::kJkeys};
// Names the same 25 sub-objects as kFileOrder, but only writing follows it; ReadText finds each
// sub-object by type instead.
constexpr Order kTextOrder = {
    O::kIndex, O::kSystemSignals, O::kClock, O::kCountry, O::kOnline, O::kAlarm, O::kUI, O::kPrinter,
    O::kPLCPort, O::kNetPort, O::kPTNPort, O::kDataBuffert, O::kDisk, O::kExpansionPorts, O::kModem,
    O::kPortSel, O::kRS232, O::kRS422, O::kNoProt, O::kNetServices, O::kNetConnections, O::kNetAccounts,
    O::kMultiLanguage, O::kTranspCfg, O::kJkeys};
// Outside verify mode the comparison ends at the first difference, so this order decides which
// mismatch is found first.
constexpr Order kCompareOrder = {
    O::kIndex, O::kSystemSignals, O::kTranspCfg, O::kClock, O::kCountry, O::kOnline, O::kAlarm, O::kUI,
    O::kPrinter, O::kDisk, O::kDataBuffert, O::kExpansionPorts, O::kModem, O::kPortSel, O::kRS232,
    O::kRS422, O::kNoProt, O::kNetServices, O::kNetConnections, O::kNetAccounts, O::kMultiLanguage,
    O::kJkeys};
// The same 22 sub-objects as in kCompareOrder, except that the data buffer comes before the disk
// here.
constexpr Order kVerifyOrder = {
    O::kIndex, O::kSystemSignals, O::kTranspCfg, O::kClock, O::kCountry, O::kOnline, O::kAlarm, O::kUI,
    O::kPrinter, O::kDataBuffert, O::kDisk, O::kExpansionPorts, O::kModem, O::kPortSel, O::kRS232,
    O::kRS422, O::kNoProt, O::kNetServices, O::kNetConnections, O::kNetAccounts, O::kMultiLanguage,
    O::kJkeys};
// Shared by CollectIOReferences and CheckIOAddresses, so an entry added or removed here changes
// both. Unlike the comparison and the check, it includes kPTNPort.
constexpr Order kReferenceOrder = {
    O::kSystemSignals, O::kTranspCfg, O::kIndex, O::kCountry, O::kClock, O::kOnline, O::kPTNPort, O::kAlarm,
    O::kUI, O::kPrinter, O::kDataBuffert, O::kDisk, O::kExpansionPorts, O::kModem, O::kPortSel, O::kRS232,
    O::kRS422, O::kNoProt, O::kNetServices, O::kNetConnections, O::kNetAccounts, O::kMultiLanguage,
    O::kJkeys};
// The 22 sub-objects of kVerifyOrder plus kPTNPort.
constexpr Order kPurgeOrder = {
    O::kIndex, O::kSystemSignals, O::kTranspCfg, O::kClock, O::kCountry, O::kOnline, O::kAlarm, O::kUI,
    O::kPrinter, O::kPTNPort, O::kDataBuffert, O::kDisk, O::kExpansionPorts, O::kModem, O::kPortSel,
    O::kRS232, O::kRS422, O::kNoProt, O::kNetServices, O::kNetConnections, O::kNetAccounts,
    O::kMultiLanguage, O::kJkeys};

// The listing: the sub-objects before the project's driver configurations (controllers 1, 2 and 8,
// in the project's order), then those after them.
constexpr Order kPrintBeforeDrivers = {
    O::kSystemSignals, O::kTranspCfg, O::kIndex, O::kCountry, O::kClock, O::kRS232, O::kRS422, O::kNetPort,
    O::kNoProt, O::kOnline, O::kUI, O::kAlarm, O::kPrinter, O::kDataBuffert, O::kDisk, O::kExpansionPorts,
    O::kModem, O::kPortSel};
constexpr unsigned kDriverConfigSlots[] = {1, 2, 8};
constexpr Order kPrintAfterDrivers = {O::kNetServices, O::kNetConnections, O::kNetAccounts, O::kMultiLanguage,
                                      O::kJkeys};

constexpr unsigned kIdsTerminalSetup = 60300;

// Initialize's passes; the clock, the port configurations and the keyboards keep their values.
constexpr Order kInitializeFirst = {O::kIndex, O::kSystemSignals, O::kTranspCfg, O::kCountry, O::kOnline,
                                    O::kAlarm, O::kUI, O::kPrinter, O::kPLCPort};
// The port selection must be in a pass that ends before ApplyControllerPortDefaults runs, since
// that method assigns ports in it.
constexpr Order kInitializeSecond = {O::kNetPort, O::kPTNPort, O::kDataBuffert, O::kDisk, O::kExpansionPorts,
                                     O::kModem, O::kPortSel};
constexpr Order kInitializeThird = {O::kNoProt, O::kNetServices, O::kNetConnections, O::kNetAccounts};

constexpr const char* kModemInit = "AT &f &K0 E0 Q0 V1";

} // namespace

// The factory builds a complete setup through the constructor, so an object made from its runtime
// class already has its 25 sub-objects.
const RuntimeClass DSetup::kRuntimeClass = {"DSetup", 0, &DSetupObject::kRuntimeClass,
                                            [] { return std::unique_ptr<DBase>(std::make_unique<DSetup>()); }};

// The initializers must follow the Ordinal enumeration exactly: GetSubObject takes element ordinal
// - 1, so kSystemSignals (1) is element 0 and kJkeys (25) is element 24. Swapping two entries
// still compiles but makes the getters cast to the wrong class, and leaving one out leaves a null
// pointer at the end of the array.
DSetup::DSetup()
    : m_subObjects{
          std::make_unique<DSetupSystemSignals>(), std::make_unique<DSetupTranspCfg>(),
          std::make_unique<DSetupIndex>(), std::make_unique<DSetupCountry>(), std::make_unique<DSetupClock>(),
          std::make_unique<DSetupOnline>(), std::make_unique<DPLCPort>(), std::make_unique<DPTNPort>(),
          std::make_unique<DNetPort>(), std::make_unique<DSetupAlarm>(), std::make_unique<DSetupUI>(),
          std::make_unique<DSetupPrinter>(), std::make_unique<DSetupDataBuffert>(), std::make_unique<DSetupDisk>(),
          std::make_unique<DSetupExpansionPorts>(), std::make_unique<DSetupModem>(), std::make_unique<DPortSel>(),
          std::make_unique<DPortConfig>(kTypeRS232), std::make_unique<DPortConfig>(kTypeRS422),
          std::make_unique<DSetupNoProt>(), std::make_unique<DSetupNetServices>(),
          std::make_unique<DSetupNetConnections>(), std::make_unique<DSetupNetAccounts>(),
          std::make_unique<DSetupMultiLanguage>(), std::make_unique<DJkeyContainer>()}
{
    // Port 0 is neither controller 1 nor 2; ApplyControllerPortDefaults passes the real controller
    // number later, once a controller takes the serial port.
    GetRS232Config().InitializeForPort(0);
    GetRS422Config().InitializeForPort(0);
    // The port selection gets a pointer back to the setup that owns it, so it must not be used
    // after this setup is gone.
    GetPortSel().SetSetup(this);
    ApplyModelDefaults();
}

// Releases the sub-objects from the first ordinal to the last, whereas the array's own destruction
// would run from last to first. A sub-object's destructor must not reach for one with a lower
// ordinal through GetSubObject, as that pointer is already null.
DSetup::~DSetup()
{
    for (auto& subObject : m_subObjects)
        subObject.reset();
}

// Adds no count or tag of its own between the sub-objects, so their place in the archive follows
// from kFileOrder alone. Reordering or dropping an entry shifts everything behind it for existing
// project files.
void DSetup::Serialize(Archive& archive)
{
    DBase::Serialize(archive);
    for (O ordinal : kFileOrder)
        GetSubObject(ordinal).Serialize(archive);
}

void DSetup::CopyFrom(const DBase& source)
{
    // The setup's own part is copied whatever the source is; the sub-objects follow only when the
    // source is a DSetup too, and otherwise keep their values.
    CopyFromBody(source);
    if (auto* other = dynamic_cast<const DSetup*>(&source))
        for (O ordinal : kFileOrder)
            GetSubObject(ordinal).CopyFrom(other->GetSubObject(ordinal));
    // Comes last because the size has to reflect the sub-objects as they are after copying.
    RecalcSize();
}

// Runs in stages, since later steps build on earlier ones: the port selection is initialized
// before the controllers are assigned their ports, and the modem before its init string is set.
// The serial configurations are in none of the passes, but ApplyControllerPortDefaults still
// initializes one when a controller is given its port.
void DSetup::Initialize()
{
    DSetupObject::Initialize();
    for (O ordinal : kInitializeFirst)
        GetSubObject(ordinal).Initialize();
    // The controller port's defaults once more; only "UseAJ71" keeps what the first pass gave it.
    DPLCPort& plcPort = GetPLCPort();
    // Read before ApplyModelDefaults and put back after it, because that call may overwrite the
    // value.
    const bool useAJ71 = plcPort.m_useAJ71.GetValue();
    plcPort.ApplyModelDefaults();
    plcPort.m_useAJ71.SetValue(useAJ71);
    for (O ordinal : kInitializeSecond)
        GetSubObject(ordinal).Initialize();
    // Controller 1 goes first. If both end up on the same serial port, the configuration is last
    // initialized for controller 2.
    ApplyControllerPortDefaults(1);
    ApplyControllerPortDefaults(2);
    for (O ordinal : kInitializeThird)
        GetSubObject(ordinal).Initialize();
    // Has to follow the second pass, which initializes the modem and could replace the string.
    GetModem().m_init.SetText(kModemInit);
    GetMultiLanguage().Initialize();
}

void DSetup::ApplyControllerPortDefaults(int controller)
{
    DPortSel& ports = GetPortSel();
    if (!ports.AssignDriverDefaultPort(controller))
        return;
    // Any number other than 1 is taken as controller 2, so callers must pass 1 or 2. With
    // controller 2 on RS422, for example, the RS422 configuration is initialized for 2 and RS232
    // is left alone.
    const int role = controller == 1 ? DPortSel::kRoleController1 : DPortSel::kRoleController2;
    switch (ports.GetFieldByRole(role)->GetPort()) {
    case DPortSel::kPortRS232: GetRS232Config().InitializeForPort(controller); break;
    case DPortSel::kPortRS422: GetRS422Config().InitializeForPort(controller); break;
    // A port that is not serial has no DPortConfig here to initialize.
    default: break;
    }
}

// Normally stops at the first difference. In verify mode it compares every listed sub-object the
// terminal supports, so that all differences can be reported, and a failure found early still
// makes the final result false.
bool DSetup::IsEquivalent(const DBase& other) const
{
    bool result = IsSameType(other);
    auto* setup = dynamic_cast<const DSetup*>(&other);
    if (!setup)
        return ReportIfFailed(false, {});
    for (O ordinal : kCompareOrder) {
        if (!result && !GetVerifyMode())
            break;
        const DBase& mine = GetSubObject(ordinal);
        // Only this side is asked whether the terminal supports the sub-object; unsupported ones
        // are skipped and cannot make the setups differ. The comparison stands left of && so that
        // it runs even when the result is already false.
        if (mine.IsSupportedByTerminal())
            result = mine.IsEquivalent(setup->GetSubObject(ordinal)) && result;
    }
    return ReportIfFailed(result, {});
}

// Stops at the first failing sub-object unless a project test is active, in which case the rest
// are checked too. With no setup adapter, the setup's own check counts as passed.
bool DSetup::Verify(std::uint32_t context)
{
    // The setup adapter's own check first: whether the record can carry the values.
    bool result = !GetSetupAdapter() || DSetupObject::Verify(context);
    for (O ordinal : kVerifyOrder) {
        if (!result && !IsProjectTestActive())
            break;
        DBase& subObject = GetSubObject(ordinal);
        if (subObject.IsSupportedByTerminal())
            result = subObject.Verify(context) && result;
    }
    return result;
}

// Unlike the comparison and the check, this does not skip sub-objects the terminal lacks. The
// result tells whether any sub-object reported a change.
bool DSetup::PurgeUnsupported(bool apply)
{
    bool changed = false;
    for (O ordinal : kPurgeOrder)
        changed = GetSubObject(ordinal).PurgeUnsupported(apply) || changed;
    return changed;
}

// Asks every listed sub-object, whether or not the terminal supports it. After a failure, nothing
// here takes back what earlier sub-objects gave the collector.
bool DSetup::CollectIOReferences(IOReferenceCollector& collector)
{
    for (O ordinal : kReferenceOrder)
        if (!GetSubObject(ordinal).CollectIOReferences(collector))
            return false;
    return true;
}

// Sub-objects handled before a failing one are not rolled back here.
bool DSetup::CheckIOAddresses()
{
    for (O ordinal : kReferenceOrder)
        if (!GetSubObject(ordinal).CheckIOAddresses())
            return false;
    return true;
}

// The setup's own text comes first, then one nested section per sub-object; the first failed write
// ends it.
bool DSetup::WriteText(TextFormFile& file)
{
    if (!DBase::WriteText(file))
        return false;
    for (O ordinal : kTextOrder)
        if (!WriteNestedSection(file, GetSubObject(ordinal)))
            return false;
    return true;
}

bool DSetup::ReadText(TextFormFile& file)
{
    const bool result = DBase::ReadText(file);
    // Nested sections are matched by type, not by position, so sections in another order still
    // find their sub-object. The callback returns null for kTypeNone or an unknown type, and the
    // returned pointer stays owned by the array.
    ReadNestedSections(file, *this, [this](std::uint32_t type) -> DBase* {
        for (O ordinal : kFileOrder)
            if (type != kTypeNone && GetSubObject(ordinal).GetType() == type)
                return &GetSubObject(ordinal);
        return nullptr;
    });
    return result;
}

// These getters cast without a check, so each is right only while the constructor puts that class
// at that ordinal. They are defined here because the header only forward-declares the classes, and
// the casts need the full definitions. Being const protects only the array: the sub-object
// returned can be modified.
DSetupSystemSignals& DSetup::GetSystemSignals() const { return static_cast<DSetupSystemSignals&>(GetSubObject(kSystemSignals)); }
DSetupTranspCfg& DSetup::GetTranspCfg() const { return static_cast<DSetupTranspCfg&>(GetSubObject(kTranspCfg)); }
DSetupIndex& DSetup::GetIndex() const { return static_cast<DSetupIndex&>(GetSubObject(kIndex)); }
DSetupCountry& DSetup::GetCountry() const { return static_cast<DSetupCountry&>(GetSubObject(kCountry)); }
DSetupClock& DSetup::GetClock() const { return static_cast<DSetupClock&>(GetSubObject(kClock)); }
DSetupOnline& DSetup::GetOnline() const { return static_cast<DSetupOnline&>(GetSubObject(kOnline)); }
DPLCPort& DSetup::GetPLCPort() const { return static_cast<DPLCPort&>(GetSubObject(kPLCPort)); }
DPTNPort& DSetup::GetPTNPort() const { return static_cast<DPTNPort&>(GetSubObject(kPTNPort)); }
DNetPort& DSetup::GetNetPort() const { return static_cast<DNetPort&>(GetSubObject(kNetPort)); }
DSetupAlarm& DSetup::GetAlarm() const { return static_cast<DSetupAlarm&>(GetSubObject(kAlarm)); }
DSetupUI& DSetup::GetUI() const { return static_cast<DSetupUI&>(GetSubObject(kUI)); }
DSetupPrinter& DSetup::GetPrinter() const { return static_cast<DSetupPrinter&>(GetSubObject(kPrinter)); }
DSetupDataBuffert& DSetup::GetDataBuffert() const { return static_cast<DSetupDataBuffert&>(GetSubObject(kDataBuffert)); }
DSetupDisk& DSetup::GetDisk() const { return static_cast<DSetupDisk&>(GetSubObject(kDisk)); }
DSetupExpansionPorts& DSetup::GetExpansionPorts() const { return static_cast<DSetupExpansionPorts&>(GetSubObject(kExpansionPorts)); }
DSetupModem& DSetup::GetModem() const { return static_cast<DSetupModem&>(GetSubObject(kModem)); }
DPortSel& DSetup::GetPortSel() const { return static_cast<DPortSel&>(GetSubObject(kPortSel)); }
DPortConfig& DSetup::GetRS232Config() const { return static_cast<DPortConfig&>(GetSubObject(kRS232)); }
DPortConfig& DSetup::GetRS422Config() const { return static_cast<DPortConfig&>(GetSubObject(kRS422)); }
DSetupNoProt& DSetup::GetNoProt() const { return static_cast<DSetupNoProt&>(GetSubObject(kNoProt)); }
DSetupNetServices& DSetup::GetNetServices() const { return static_cast<DSetupNetServices&>(GetSubObject(kNetServices)); }
DSetupNetConnections& DSetup::GetNetConnections() const { return static_cast<DSetupNetConnections&>(GetSubObject(kNetConnections)); }
DSetupNetAccounts& DSetup::GetNetAccounts() const { return static_cast<DSetupNetAccounts&>(GetSubObject(kNetAccounts)); }
DSetupMultiLanguage& DSetup::GetMultiLanguage() const { return static_cast<DSetupMultiLanguage&>(GetSubObject(kMultiLanguage)); }
DJkeyContainer& DSetup::GetJkeys() const { return static_cast<DJkeyContainer&>(GetSubObject(kJkeys)); }

// Builds one list of 26 items, whose positions are also the child indexes in the page data: 0 to
// 17 before the drivers, 18 to 20 for driver slots 1, 2 and 8, and 21 to 25 after them. Changing a
// print list therefore moves the records of everything behind the change.
bool DSetup::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // Null where there is no current project: its record is kept all the same, so every item keeps
    // its child index.
    std::vector<DBase*> items;
    for (O ordinal : kPrintBeforeDrivers)
        items.push_back(&GetSubObject(ordinal));
    for (unsigned slot : kDriverConfigSlots)
        items.push_back(GetDriverConfig(slot));
    for (O ordinal : kPrintAfterDrivers)
        items.push_back(&GetSubObject(ordinal));

    // Declared before the guard that uses it, so it is destroyed after the guard.
    PrintTabStops stops{9, 26};
    ScopedTabStops installed(context, stops);
    if (!context.PrintDoubleRule() || !context.PrintHeadingById(kIdsTerminalSetup))
        return false;
    for (std::size_t index = 0; index < items.size(); ++index) {
        // The page data must have a child for every index, as the pointer is dereferenced even
        // when the item is null.
        CPageData& record = *pageData.GetChild(index);
        if (items[index] && !items[index]->Print(context, record, selection))
            return false;
    }
    return true;
}

bool DSetup::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    // A compact listing continues on the current page.
    return selection.compact == 0;
}

bool DSetup::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.setup != 0;
}
