/*
 * Holds one project: its terminal, three controller slots with driver and naming, an array of
 * parts indexed by Part, and a text index built on demand. The constructors set defaults and
 * choose terminal and driver; the parts follow from CreateSubObjects for a new project, Serialize
 * for a stored one or CopyFrom for a copy. Fixed part orders drive storing, copying, comparing,
 * sizing and reference collection. Creation, loading and reference collection make this project
 * current while they run, because parts and fields ask the current project. Text access goes
 * through BuiltTextIndex, which also keeps the multi-language switch in step with the languages.
 */
#include "project/DProject.h"

#include "core/Archive.h"
#include "core/IOReferenceCollector.h"
#include "core/ModelQueries.h"
#include "core/ObjectTypeTable.h"
#include "core/ProgramVersion.h"
#include "core/TestList.h"
#include "core/VerifyList.h"
#include "drivers/CRefIOCollector.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/CLangChange.h"
#include "model/CLangTool.h"
#include "model/DBlockContainer.h"
#include "model/DColorScheme.h"
#include "model/DDriverConfig.h"
#include "model/DIONamingContainer.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibrary.h"
#include "model/DUnicodeCharacters.h"
#include "model/IONamingDrvInt.h"
#include "platform/Exceptions.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/ClockDriverRule.h"
#include "project/DMain.h"
#include "project/DProjectParts.h"
#include "project/DataClasses.h"
#include "project/GrowthConfirmations.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"

#include <algorithm>
#include <string_view>
#include <span>

// What one controller slot owns: a driver, which may be null, and a naming that lives as long as
// the slot and is handed the driver by SetTerminal and SetControllerDriver.
struct DProject::ControllerSlot
{
    ControllerSlot(DProject& project, int slot) : naming(project, slot) {}

    std::unique_ptr<DriverDll> driver;
    // Declared after the driver, so destruction ends the naming before the driver it was handed.
    IONamingDrvInt naming;
};

using namespace DProjectParts;

namespace {

// The sub-objects after the setup and the naming states in the project file.
constexpr Part kArchiveOrder[] = {
    DProject::kTextLibrary,   DProject::kPasswords,     DProject::kBlockList,     DProject::kTimeChannels,
    DProject::kAlarms,        DProject::kKeys,          DProject::kLeds,          DProject::kSymbols,
    DProject::kAlarmGroups,   DProject::kDocHeader,     DProject::kPrintSettings, DProject::kBlockDiagramSettings,
    DProject::kTextStrips,    DProject::kDriverConfig1, DProject::kDriverConfig2, DProject::kDriverConfig8,
    DProject::kIONames1,      DProject::kIONames2,      DProject::kIONames8,      DProject::kMacros,
    DProject::kRecipeSignals, DProject::kDataExchange,  DProject::kLoggers,
};

// What counts in the project's size in terminal memory (besides the Unicode character set).
constexpr Part kSizeParts[] = {
    DProject::kBlockList, DProject::kLeds,        DProject::kMacros,        DProject::kAlarms,
    DProject::kSymbols,   DProject::kTimeChannels, DProject::kAlarmGroups,  DProject::kRecipeSignals,
    DProject::kPasswords, DProject::kKeys,        DProject::kTextLibrary,   DProject::kDataExchange,
    DProject::kLoggers,   DProject::kSetup,
};

// The comparison of two projects, part by part.
constexpr Part kCompareOrder[] = {
    DProject::kSetup,         DProject::kPasswords,     DProject::kBlockList,     DProject::kAlarms,
    DProject::kTimeChannels,  DProject::kKeys,          DProject::kLeds,          DProject::kSymbols,
    DProject::kAlarmGroups,   DProject::kTextLibrary,   DProject::kDocHeader,     DProject::kBlockDiagramSettings,
    DProject::kTextStrips,    DProject::kPrintSettings, DProject::kIONames1,      DProject::kIONames2,
    DProject::kIONames8,      DProject::kDriverConfig1, DProject::kDriverConfig2, DProject::kDriverConfig8,
    DProject::kMacros,        DProject::kRecipeSignals, DProject::kDataExchange,  DProject::kLoggers,
};

// The copy of a project after its setup.
constexpr Part kCopyOrder[] = {
    DProject::kTextLibrary,   DProject::kPasswords,     DProject::kBlockList,     DProject::kAlarms,
    DProject::kTimeChannels,  DProject::kKeys,          DProject::kLeds,          DProject::kSymbols,
    DProject::kAlarmGroups,   DProject::kDocHeader,     DProject::kPrintSettings, DProject::kBlockDiagramSettings,
    DProject::kTextStrips,    DProject::kIONames1,      DProject::kIONames2,      DProject::kIONames8,
    DProject::kDriverConfig1, DProject::kDriverConfig2, DProject::kDriverConfig8, DProject::kMacros,
    DProject::kRecipeSignals, DProject::kDataExchange,  DProject::kLoggers,
};

// The cross reference: neither the symbols, the text library nor the third name list hold
// references of their own.
constexpr Part kReferenceOrder[] = {
    DProject::kSetup,         DProject::kBlockList,     DProject::kAlarms,        DProject::kTimeChannels,
    DProject::kKeys,          DProject::kMacros,        DProject::kRecipeSignals, DProject::kDataExchange,
    DProject::kLoggers,       DProject::kLeds,          DProject::kAlarmGroups,   DProject::kPasswords,
    DProject::kDriverConfig1, DProject::kDriverConfig2, DProject::kDriverConfig8, DProject::kIONames1,
    DProject::kIONames2,
};

// Maps the slot numbers 1, 2 and 8 to the indexes 0, 1 and 2 of m_slots. Slot 3, for example,
// gives -1, which Slot turns into null. The order has to match kSlots, from which SetDefaultValues
// fills the array.
int SlotIndex(int slot)
{
    switch (slot) {
    case 1: return 0;
    case 2: return 1;
    case 8: return 2;
    default: return -1;
    }
}

// A slot other than 2 and 8 falls through to the part of slot 1 without an error, so pass only
// known slots; the callers here loop over kSlots.
Part DriverConfigPart(int slot)
{
    return slot == 2 ? DProject::kDriverConfig2 : slot == 8 ? DProject::kDriverConfig8 : DProject::kDriverConfig1;
}

Part IONamesPart(int slot)
{
    return slot == 2 ? DProject::kIONames2 : slot == 8 ? DProject::kIONames8 : DProject::kIONames1;
}

DriverSelection SelectionOf(const DriverSelectionTexts& texts)
{
    return DriverSelection(texts.driverId, texts.protocol, texts.model);
}

LegacyDriverIdentity LegacyIdentityOf(const DriverSelection& selection)
{
    return {int(selection.GetLegacyModelCode()), selection.IsLegacyFieldbus() != 0};
}

} // namespace

// The factory uses the ForReading constructor, so the object starts with a provisional terminal
// and driver until Serialize or CopyFrom brings the real ones.
const RuntimeClass DProject::kRuntimeClass = {"DProject", 0, &DBase::kRuntimeClass,
                                              [] { return std::unique_ptr<DBase>(std::make_unique<DProject>(ForReading())); }};

DProject::DProject() : m_identity(NewRunIdentity()), m_textLibraryIdentity(NewRunIdentity())
{
    RegisterDataClasses();
    SetDefaultValues();
    ChooseInitialModel(nullptr, 0);
}

DProject::DProject(std::uint32_t modelId, const DriverSelection& selection)
    : m_identity(NewRunIdentity()), m_textLibraryIdentity(NewRunIdentity())
{
    RegisterDataClasses();
    SetDefaultValues();
    ChooseInitialModel(&selection, modelId);
}

DProject::DProject(ForReading) : m_identity(NewRunIdentity()), m_textLibraryIdentity(NewRunIdentity())
{
    RegisterDataClasses();
    SetDefaultValues();
    // The flag is off only while the provisional model and driver are chosen, and on again before
    // a load selects the drivers that the file names.
    m_tellsUnopenableDriver = false;
    ChooseInitialModel(nullptr, 0);
    m_tellsUnopenableDriver = true;
}

DProject::~DProject()
{
    // The current project must not stay a pointer to a destroyed object. After that the teardown
    // reverses the set-up: parts first, then the terminal, then the slots with their drivers.
    // m_setup only borrows the object in m_parts, so it is cleared before that object goes.
    if (GetProject() == this)
        SetProject(nullptr);
    m_setup = nullptr;
    for (auto& part : m_parts)
        part.reset();
    m_terminal.reset();
    for (auto& slot : m_slots)
        slot.reset();
}

void DProject::SetDefaultValues()
{
    // The slots come first, since ChooseInitialModel runs next and needs them to put drivers in.
    for (int i = 0; i < 3; ++i)
        m_slots[i] = std::make_unique<ControllerSlot>(*this, kSlots[i]);
    const ProgramVersion& version = GetProgramVersion();
    m_productVersion.SetText(version.productVersion);
    m_productName.SetText(version.productName);
    m_distrCompany.SetText(version.distrCompany);
    m_font.SetText("Standard,8x8");
    m_pattern.SetValue(1);
    m_lineWidth.SetValue(1);
    m_textBlockFontSize.SetValue(7);
    m_graphBlockZoom.SetValue(2);
    m_defaultObjectBgColor.SetValue(0);
    m_defaultObjectFgColor.SetValue(15);
    DMain* main = GetMain();
    // Without a DMain both settings start as off.
    m_showTerminalAround.SetValue(main && main->showTerminalAround);
    m_reUseIndex.SetValue(main && main->reuseIndex);
}

// Chooses the model (the given one, or the profile's, or the catalogue's first) and its drivers.
void DProject::ChooseInitialModel(const DriverSelection* selection, std::uint32_t modelId)
{
    DriverSelection chosen;
    if (selection) {
        chosen = *selection;
    } else {
        const std::uint32_t profileModel =
            GetTerminalModelRegistry().FindModelId(Profile::GetString("General", "Terminal"));
        // The profile's model counts only when its name gives a nonzero id and the catalogue lists
        // that id. Otherwise the first catalogue entry is taken, or id 0 when the catalogue is
        // empty, and no terminal for the id leaves the project invalid.
        bool fromProfile = profileModel != 0 && FindCatalogueEntry(profileModel).has_value();
        std::optional<CatalogueEntry> first = GetTerminalCatalogueEntry(0);
        modelId = fromProfile ? profileModel : (first ? first->modelId : 0);
        // A trial terminal that is asked for its default and supported drivers and dies at the end
        // of this block; ChangeTerminal gets only the id.
        std::unique_ptr<Terminal> model = CreateTerminal(modelId);
        if (!model) {
            ClearValidFlag();
            return;
        }
        // The saved default driver is read only together with the profile's model. With a
        // catalogue model, or when the saved driver is not available, the model's own default
        // driver is used.
        if (fromProfile) {
            chosen.LoadDefault();
            if (!chosen.IsAvailable())
                chosen = SelectionOf(model->GetDefaultDriver());
        } else {
            chosen = SelectionOf(model->GetDefaultDriver());
        }
        // A driver the model does not support gives way to the model's default. Saving it lets a
        // later LoadDefault find that driver instead of the rejected one.
        if (!model->IsDriverSupported(LegacyIdentityOf(chosen))) {
            chosen = SelectionOf(model->GetDefaultDriver());
            chosen.SaveAsDefault();
        }
    }
    try {
        ChangeTerminal(modelId, chosen, DriverSelection());
    } catch (const UserCancel&) {
        // No driver at all for the model: the project stays unusable (valid flag below).
    }
    // This flag is what DMain's Adopt tests first, so a project without a terminal or a slot 1
    // driver never joins the open projects.
    if (!m_terminal || !GetSlotDriver(1))
        ClearValidFlag();
}

// Hands out one settings field per index and answers false once the index has no field. Storing,
// reading, copying and comparing share this list, so a field's place in it is its index: an entry
// inserted in the middle shifts all those behind it, and a new one belongs at the end.
bool DProject::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& p = static_cast<DProject&>(object);
    DDataField* const fields[] = {
        &p.m_supportsLoadable, &p.m_plcDriver,         &p.m_plcProtocol,       &p.m_plcModel,
        &p.m_font,             &p.m_pattern,           &p.m_lineWidth,         &p.m_textBlockFontSize,
        &p.m_graphBlockZoom,   &p.m_defaultObjectBgColor, &p.m_defaultObjectFgColor, &p.m_ioNaming,
        &p.m_terminalName,     &p.m_ctrlUnit,          &p.m_ctrlUnitVersion,   &p.m_reverse,
        &p.m_distrCompany,     &p.m_productName,       &p.m_productVersion,    &p.m_colorScheme,
        &p.m_showTerminalAround, &p.m_uid,             &p.m_pwd,               &p.m_tcpipAddress,
        &p.m_tcpipTransferPort, &p.m_tcpipZavCtrlPort, &p.m_defaultQlnpStation, &p.m_useAlarmStack,
        &p.m_plcDriver2,       &p.m_plcProtocol2,      &p.m_plcModel2,         &p.m_ioNaming2,
        &p.m_reUseIndex,
    };
    if (!ref.Select(fields, index))
        return false;
    ref.inComparison = false;  // two projects are compared part by part, not by their settings
    return true;
}

FieldEnumerator DProject::GetFieldEnumerator(int level) const
{
    // Level 0 is this class's own list; higher levels count down through the bases, so level 1
    // here becomes level 0 of DBase.
    return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
}

DProject::ControllerSlot* DProject::Slot(int slot) const
{
    int index = SlotIndex(slot);
    return index < 0 ? nullptr : m_slots[index].get();
}

DriverDll* DProject::GetSlotDriver(int slot) const
{
    ControllerSlot* entry = Slot(slot);
    return entry ? entry->driver.get() : nullptr;
}

IONamingDrvInt* DProject::GetSlotNaming(int slot) const
{
    ControllerSlot* entry = Slot(slot);
    return entry ? &entry->naming : nullptr;
}

// Driver configurations and name lists are built for the slot in their table row, and the block
// list is told whether to leave out its default block. Every other type comes from the object type
// table; a null from there makes CreateSubObjects answer false.
std::unique_ptr<DBase> DProject::MakePart(Part part, bool noDefaultBlock) const
{
    const PartRow& row = kPartRows[part];
    switch (row.type) {
    case kTypeDriver: return std::make_unique<DDriverConfig>(row.slot);
    case kTypeIONamingContainer: return std::make_unique<DIONamingContainer>(row.slot);
    case kTypeBlockContainer: return std::make_unique<DBlockContainer>(noDefaultBlock);
    default: return CreateObjectOfType(row.type);
    }
}

// Takes ownership of the object and destroys the part it replaces. m_setup has to follow the setup
// part, or it would point at a destroyed object. A new text library makes the built text index
// stale, so the index is invalidated and the library gets a new identity.
void DProject::InstallPart(Part part, std::unique_ptr<DBase> object)
{
    if (object)
        object->SetParent(this);
    m_parts[part] = std::move(object);
    if (part == kSetup)
        m_setup = dynamic_cast<DSetup*>(m_parts[part].get());
    if (part == kTextLibrary) {
        m_textIndex.Invalidate();
        m_textLibraryIdentity = NewRunIdentity();
    }
}

// Builds every part in the order of the Part values. A failure does not stop the loop: the
// remaining parts are still installed, and the result is false when a part is null or invalid or a
// slot's naming is not ready.
bool DProject::CreateSubObjects(bool noDefaultBlock)
{
    ScopedCurrentProject current(this);
    m_langTool = std::make_unique<CLangTool>(this);
    bool complete = true;
    for (int part = 0; part < kPartCount; ++part) {
        InstallPart(Part(part), MakePart(Part(part), noDefaultBlock));
        complete = complete && m_parts[part] && m_parts[part]->IsValidFlagSet();
    }
    m_unicode = std::make_unique<DUnicodeCharacters>();
    m_langChange = std::make_unique<CLangChange>();
    const TDisplay* display = m_terminal ? m_terminal->GetDisplay() : nullptr;
    // Only a graphic display replaces the colours 0 and 15 from SetDefaultValues with the
    // terminal's own.
    if (display && display->GetDisplayKind() == TDisplay::kGraphicDisplay) {
        DefaultColors colors = m_terminal->GetDefaultColors();
        m_defaultObjectBgColor.SetValue(std::uint32_t(colors.background));
        m_defaultObjectFgColor.SetValue(std::uint32_t(colors.foreground));
    }
    RecalcSize();
    for (const auto& slot : m_slots)
        complete = complete && slot->naming.IsReady();
    return complete;
}

// After the swap the parameter holds the old terminal, which stays alive while each naming is
// handed its driver again. The caller receives it, or null when deleteOld is set.
std::unique_ptr<Terminal> DProject::SetTerminal(std::unique_ptr<Terminal> terminal, bool deleteOld)
{
    std::swap(terminal, m_terminal);
    for (const auto& slot : m_slots)
        slot->naming.SetDriver(slot->driver.get());
    if (deleteOld)
        terminal.reset();
    return terminal;
}

// Puts a driver into a slot and returns the one that was there, or null when deleteOld is set. For
// an unknown slot nothing changes, and the given driver is destroyed with the parameter.
std::unique_ptr<DriverDll> DProject::SetControllerDriver(std::unique_ptr<DriverDll> driver, bool deleteOld, int slot)
{
    ControllerSlot* entry = Slot(slot);
    if (!entry)
        return nullptr;
    // Slot 1 takes a driver with any terminal or none; slots 2 and 8 need a terminal that supports
    // a second or third controller. Where that fails, the given driver is dropped and the slot
    // ends up empty, so a leftover driver is removed as well.
    const bool supported = slot == 1 || (m_terminal && (slot == 2 ? m_terminal->SupportsSecondController()
                                                                  : m_terminal->SupportsThirdController()));
    if (!supported)
        driver.reset();
    std::swap(driver, entry->driver);
    // The naming moves to the new driver before the old one can be destroyed, so it is not left
    // with a dead pointer.
    entry->naming.SetDriver(entry->driver.get());
    if (deleteOld)
        driver.reset();
    return driver;
}

// Model and driver are filled independently. An empty slot gives an empty selection and false,
// although modelId may already be set; without a terminal modelId keeps the caller's value.
// CopyFrom relies on this and ignores the result, since an empty slot 2 is a normal case.
bool DProject::GetModelAndDriverInfo(std::uint32_t& modelId, DriverSelection& selection, int slot) const
{
    if (m_terminal)
        modelId = m_terminal->GetModelId();
    DriverDll* driver = GetSlotDriver(slot);
    selection = DriverSelection();
    if (!driver)
        return false;
    std::string protocol, model;
    driver->GetSelectedPLCModel(protocol, model);
    selection = DriverSelection(driver->GetName(), protocol, model);
    return m_terminal != nullptr;
}

std::uint32_t DProject::GetSize() const
{
    // Before the setup exists the size is 0, even if other parts are present.
    if (!m_parts[kSetup])
        return 0;
    std::uint32_t size = m_unicode ? m_unicode->GetSize() : 0;
    for (Part part : kSizeParts)
        if (m_parts[part])
            size += m_parts[part]->GetSize();
    return size;
}

bool DProject::CollectIOReferences(IOReferenceCollector& collector)
{
    ScopedCurrentProject current(this);
    // Missing parts are skipped; the first part that answers false ends the walk, and the parts
    // behind it are not visited.
    for (Part part : kReferenceOrder)
        if (m_parts[part] && !m_parts[part]->CollectIOReferences(collector))
            return false;
    return true;
}

bool DProject::CollectSelectedIOReferences(IOReferenceCollector& collector)
{
    // The leading :: reaches the free function of the same name; without it the method would call
    // itself without end.
    return ::CollectSelectedIOReferences(collector);
}

// Copies base data from any source and the rest only from another DProject. The order is settings
// fields, terminal with the drivers of slots 1 and 2, setup, then the other parts, so the parts
// are made and filled when the new terminal and drivers have been chosen.
void DProject::CopyFrom(const DBase& source)
{
    const auto* other = dynamic_cast<const DProject*>(&source);
    DBase::CopyFrom(source);
    if (!other)
        return;
    CopyFields(source, &EnumFields);
    DriverSelection slot1, slot2;
    std::uint32_t modelId = 0;
    other->GetModelAndDriverInfo(modelId, slot1, 1);
    other->GetModelAndDriverInfo(modelId, slot2, 2);
    ChangeTerminal(modelId, slot1, slot2);
    // A part the source lacks stays as it is here; a part missing here is made first and then
    // filled.
    auto copyPart = [&](Part part) {
        if (!other->m_parts[part])
            return;
        if (!m_parts[part])
            InstallPart(part, MakePart(part, false));
        if (m_parts[part])
            m_parts[part]->CopyFrom(*other->m_parts[part]);
    };
    copyPart(kSetup);
    // "Enable" follows the languages: both text indexes set it again when they are rebuilt.
    auto* original = const_cast<DProject*>(other);
    SetMultiLanguageEnable(false);
    original->SetMultiLanguageEnable(false);
    for (Part part : kCopyOrder)
        copyPart(part);
    // The drivers take their configurations only now, because those parts are copied near the end
    // of kCopyOrder.
    ApplyDriverConfigurations();
    if (m_unicode && other->m_unicode)
        m_unicode->CopyFrom(*other->m_unicode);
    m_textIndex.Invalidate();
    // Called for its effect, not its result: it rebuilds the index from the copied library and
    // thereby sets the multi-language switch before the size is counted.
    BuiltTextIndex();
    RecalcSize();
    original->RebuildTextIndex();
}

// Compares the settings fields first, then the parts in kCompareOrder, then the character sets.
// Normally the first difference ends the work; in verify mode the walk goes on, so that every part
// gets the chance to report, and equal stays false once it has become so.
bool DProject::IsEquivalent(const DBase& other) const
{
    const auto* project = dynamic_cast<const DProject*>(&other);
    if (project) {
        // "Enable" follows the languages, and slot 8's configuration is what its driver holds.
        for (DProject* side : {const_cast<DProject*>(this), const_cast<DProject*>(project)}) {
            side->SetMultiLanguageEnable(false);
            if (auto* config = side->Get<DDriverConfig>(kDriverConfig8))
                config->ReadFromDriver(side->GetSlotDriver(8));
        }
    }
    bool equal = project && IsSameType(other) && CompareFields(other, &EnumFields);
    const bool verify = GetVerifyMode();
    if (project && (equal || verify)) {
        for (Part part : kCompareOrder) {
            const DBase* mine = m_parts[part].get();
            const DBase* theirs = project->m_parts[part].get();
            // Two missing parts count as the same, a part missing on one side only as a
            // difference.
            const bool same = (!mine && !theirs) || (mine && theirs && mine->IsEquivalent(*theirs));
            equal = equal && same;
            if (!equal && !verify)
                break;
        }
        // The call stands to the left of && so that in verify mode the character sets are compared
        // even after an earlier difference.
        if ((equal || verify) && m_unicode && project->m_unicode)
            equal = m_unicode->IsEquivalent(*project->m_unicode) && equal;
        // The switch turned off above comes back through the rebuilt indexes, on both sides and
        // whether or not the projects are equal.
        for (DProject* side : {const_cast<DProject*>(this), const_cast<DProject*>(project)})
            side->RebuildTextIndex();
    }
    return ReportIfFailed(equal, {});
}

void DProject::ApplyDriverConfigurations()
{
    for (int slot : kSlots) {
        auto* config = Get<DDriverConfig>(DriverConfigPart(slot));
        // A configuration without entries is not applied, so the driver keeps the settings it has.
        if (DriverDll* driver = GetSlotDriver(slot); driver && config && config->GetCount() > 0)
            config->ApplyToDriver(driver);
    }
}

// The name fields of controllers 1 and 2 hold the configuration of their name sources.
void DProject::StoreNameSources()
{
    m_ioNaming.SetText(GetSlotNaming(1)->GetNameServerConfig());
    m_ioNaming2.SetText(GetSlotNaming(2)->GetNameServerConfig());
}

void DProject::ReconnectNameSources()
{
    GetSlotNaming(1)->SetNameServerConfig(m_ioNaming.GetText());
    GetSlotNaming(2)->SetNameServerConfig(m_ioNaming2.GetText());
}

// Writes or reads the project in one fixed order: base data, settings fields, setup, the three
// namings, then the parts of kArchiveOrder. The storing and the reading half have to stay mirror
// images, so a change in one needs the same change in the other.
void DProject::Serialize(Archive& archive)
{
    SetParent(nullptr);
    RefreshDriverFields();
    if (archive.IsStoring()) {
        m_productName.SetText(GetProgramVersion().productName);
        // The name sources are fetched into their fields before the fields are written; a load
        // hands them back through ReconnectNameSources.
        StoreNameSources();
    }
    DBase::Serialize(archive);
    SerializeFields(archive, &EnumFields);

    if (archive.IsStoring()) {
        archive.WriteObject(m_parts[kSetup].get());
        for (const auto& slot : m_slots)
            slot->naming.Serialize(archive);
        for (Part part : kArchiveOrder)
            archive.WriteObject(m_parts[part].get());
        return;
    }

    // So far only the fields have been read. They name the terminal and the drivers, so both are
    // chosen before the parts are read, with this project current.
    ScopedCurrentProject current(this);
    if (std::unique_ptr<Terminal> terminal = CreateTerminalByName(m_terminalName.GetText()))
        SetTerminal(std::move(terminal), true);
    else if (m_terminal)
        // The project keeps the model its constructor chose; the user is told which one that is.
        ShowMessage("The project names the terminal model \"" + m_terminalName.GetText() +
                        "\", which is unknown or hidden. It is opened with the model " +
                        m_terminal->GetModelName() + ".",
                    {}, MessageIcon::Information);
    SelectStoredDrivers(StoredForm::Archive);
    LoadColorScheme(m_colorScheme.GetText());
    auto readPart = [&](Part part) {
        std::unique_ptr<DBase> object = archive.ReadObject(nullptr);
        // A missing object or one of another type means the records are out of step with the
        // expected order, so the load is failed rather than storing an object that later typed Get
        // calls could not use.
        if (!object || object->GetType() != kPartRows[part].type)
            archive.Fail(std::string("expected a ") + KeyNameOfType(kPartRows[part].type) + " record");
        InstallPart(part, std::move(object));
    };
    readPart(kSetup);
    for (const auto& slot : m_slots)
        slot->naming.Serialize(archive);
    for (Part part : kArchiveOrder)
        readPart(part);
    // The file does not say which slot a configuration or a name list belongs to: the archive order
    // does. Only the slot number is set; the strings just read stay and are applied below.
    for (int slot : kSlots) {
        Get<DDriverConfig>(DriverConfigPart(slot))->m_driverIndex.SetValue(slot);
        Get<DIONamingContainer>(IONamesPart(slot))->SetController(std::uint32_t(slot));
    }
    // Each configuration now knows its slot and can go to its driver. The clock rule follows,
    // since it looks at the driver of slot 1, and the name sources are reconnected from the fields
    // read at the start.
    ApplyDriverConfigurations();
    ApplyClockDriverSupport(*this);
    ReconnectNameSources();
    // These three helpers are not read from the archive, and a project that never ran
    // CreateSubObjects lacks them. Existing ones are kept.
    if (!m_langTool)
        m_langTool = std::make_unique<CLangTool>(this);
    if (!m_unicode)
        m_unicode = std::make_unique<DUnicodeCharacters>();
    if (!m_langChange)
        m_langChange = std::make_unique<CLangChange>();
    RecalcSize();
}

// The counterpart of ApplyDriverConfigurations: the drivers' present settings go into the
// configuration parts. An empty slot passes a null driver on to ReadFromDriver.
void DProject::ReadDriverConfigurations()
{
    for (int slot : kSlots)
        if (auto* config = Get<DDriverConfig>(DriverConfigPart(slot)))
            config->ReadFromDriver(GetSlotDriver(slot));
}

ModelQueries* DProject::GetModel()
{
    return m_terminal.get();
}

DriverDll* DProject::GetControllerDriver(unsigned slot)
{
    // While m_receiving is set, slot 2 without a driver of its own is answered with the driver of
    // slot 1. Any other empty slot gives null.
    if (slot == 2 && m_receiving && !GetSlotDriver(2))
        return GetSlotDriver(1);
    return GetSlotDriver(int(slot));
}

unsigned DProject::GetDefaultController()
{
    // Controller 1 is returned without a check; another one only if its slot has a driver. With 2
    // chosen and slot 2 empty, the answer is 1.
    return m_defaultController == 1 || GetSlotDriver(int(m_defaultController)) ? m_defaultController : 1;
}

IONaming* DProject::GetIONaming(unsigned slot)
{
    return GetSlotNaming(int(slot));
}

bool DProject::IsMultiLanguageEnabled()
{
    // The index has to be asked first, because building it sets m_enable; read the other way
    // round, the switch could be out of date.
    return BuiltTextIndex().GetCurrentTextTable() != nullptr && m_setup && m_setup->GetMultiLanguage().m_enable.GetValue();
}

bool DProject::UsesTextLibrary()
{
    return GetLanguageStates().library;
}

bool DProject::ShowsTextIndex()
{
    return GetLanguageStates().index;
}

bool DProject::IsMultiLanguageActive()
{
    return GetLanguageStates().active;
}

// Whether texts live in the text library, show as index numbers and are 16-bit, with the setup and
// the text index looked up once: a text asks for all three.
ProjectServices::LanguageStates DProject::GetLanguageStates()
{
    if (!IsMultiLanguageEnabled())
        return {};  // each state needs multi-language on
    DMain* main = GetMain();
    const bool showIndex = main && main->showIndex;
    LanguageStates states;
    states.library = m_langTool && CurrentModelHasKind(kTypeSetupMultiLanguage);
    states.index = states.library && showIndex;
    // The table is not null here, since IsMultiLanguageEnabled has just tested it. Example: with a
    // language tool, a model that has the multi-language setup, a 16-bit table and showIndex on,
    // library and index are true and active is false; with showIndex off, index is false and
    // active true.
    states.active = BuiltTextIndex().GetCurrentTextTable()->IsUniCode() && !showIndex;
    return states;
}

void DProject::ToggleReUseIndex()
{
    // Acts on the current project, which need not be the object the method is called on. Without a
    // current project nothing happens.
    if (DProject* current = GetProject()) {
        current->m_reUseIndex.SetValue(!current->m_reUseIndex.GetValue());
        current->SetModified(true);
    }
}

// Looks at the current table alone: unlike the active state, it depends neither on the
// multi-language switch nor on showIndex.
bool DProject::IsUnicodeCharacterSet()
{
    const DTextLibraryTable* table = BuiltTextIndex().GetCurrentTextTable();
    return table && table->IsUniCode();
}

bool DProject::ConfirmGrowth(std::uint32_t bytes) const
{
    return ConfirmProjectGrowth(*this, bytes);
}

bool DProject::IsReUseIndexOn()
{
    DMain* main = GetMain();
    // Showing texts as index numbers counts as reuse too, whatever the project's own setting says.
    return m_reUseIndex.GetValue() || (main && main->showIndex);
}

std::uint32_t DProject::GetTextCopyMode()
{
    return m_langTool ? m_langTool->GetCopyMode() : 0;
}

// Builds the index on the first call after an Invalidate and otherwise returns it as it stands.
// Code that needs the index or the switch has to come through here. Without a setup or a text
// library the switch is left alone.
ProjectTextIndex& DProject::BuiltTextIndex()
{
    if (!m_textIndex.IsBuilt()) {
        auto* library = Get<DTextLibrary>(kTextLibrary);
        m_textIndex.Build(library);
        // Multi-language is switched on exactly while the project has a user language.
        if (auto* setup = Get<DSetup>(kSetup); setup && library)
            setup->GetMultiLanguage().m_enable.SetValue(m_textIndex.GetTextTableCount() > 0);
    }
    return m_textIndex;
}

bool DProject::GetTableText(std::uint32_t number, std::string& text, std::u16string& wideText)
{
    return BuiltTextIndex().GetTableText(number, text, wideText);
}

// Records two changes around one addition: the system texts before it and the user texts after it.
// For an empty text the first kind is -1, which RecordTextChange ignores, so only the user texts
// are marked.
std::uint32_t DProject::AddTextToAllTables(const std::string& text, bool reuse)
{
    RecordTextChange(text.empty() ? -1 : CLangChange::kSystemTexts);
    const std::uint32_t number = BuiltTextIndex().AddTextToAllTables(text, reuse);
    RecordTextChange(CLangChange::kUserTexts);
    return number;
}

// Follows the same steps as AddTextToAllTables, for 16-bit text.
std::uint32_t DProject::AddWideTextToAllTables(const std::u16string& wideText, bool reuse)
{
    RecordTextChange(wideText.empty() ? -1 : CLangChange::kSystemTexts);
    const std::uint32_t number = BuiltTextIndex().AddWideTextToAllTables(wideText, reuse);
    RecordTextChange(CLangChange::kUserTexts);
    return number;
}

bool DProject::AddTableText(std::uint32_t number, const std::string& text)
{
    // Recorded before the attempt, so the change counts even when the index answers false.
    RecordTextChange(CLangChange::kBoth);
    return BuiltTextIndex().AddTableText(number, text);
}

bool DProject::AddTableTextW(std::uint32_t number, const std::u16string& wideText)
{
    RecordTextChange(CLangChange::kBoth);
    return BuiltTextIndex().AddTableTextW(number, wideText);
}

std::uint32_t DProject::DuplicateText(std::uint32_t number)
{
    // Number 0 records no change but is still passed on to the index.
    if (number != 0)
        RecordTextChange(CLangChange::kBoth);
    return BuiltTextIndex().DuplicateText(number);
}

void DProject::UpperCaseText(std::uint32_t number)
{
    // Here the index works first, and a change is recorded only when it reports one.
    if (BuiltTextIndex().UpperCaseInAllTables(number))
        RecordTextChange(CLangChange::kBoth);
}

// A negative kind means there is nothing to record. Until CreateSubObjects or a load has made
// m_langChange, changes are dropped without an error.
void DProject::RecordTextChange(int kind)
{
    if (m_langChange && kind >= 0)
        m_langChange->SetChanged(kind);
}

std::size_t DProject::GetMaxTextLength(std::uint32_t number)
{
    // Going through BuiltTextIndex keeps the answer right after InstallPart has replaced the
    // library.
    return BuiltTextIndex().GetMaxTextLength(number);
}
