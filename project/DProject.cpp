#include "project/DProject.h"

#include "core/Archive.h"
#include "core/BrandTexts.h"
#include "core/GlobalSwitches.h"
#include "core/IOReferenceCollector.h"
#include "core/ModelQueries.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/ProgramVersion.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/VerifyList.h"
#include "drivers/CRefIOCollector.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/CLangChange.h"
#include "model/CLangTool.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DBlockContainer.h"
#include "model/DColorScheme.h"
#include "model/DDriverConfig.h"
#include "model/DIONamingContainer.h"
#include "model/DLED.h"
#include "model/DLEDContainer.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibrary.h"
#include "model/DUnicodeCharacters.h"
#include "model/IONamingDrvInt.h"
#include "platform/Exceptions.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DataClasses.h"
#include "project/GrowthConfirmations.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"

#include <algorithm>
#include <bitset>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <span>

struct DProject::ControllerSlot
{
    ControllerSlot(DProject& project, int slot) : naming(project, slot) {}

    std::unique_ptr<DriverDll> driver;
    IONamingDrvInt naming;
};

namespace {

using Part = DProject::Part;

struct PartRow
{
    std::uint32_t type;
    int slot;  // the controller slot of a per-slot part; 0 for the others
};

// The type of each sub-object, in the order of DProject::Part (which is the order of creation).
constexpr PartRow kPartRows[DProject::kPartCount] = {
    {kTypeSetup, 0},         {kTypePassword, 0},        {kTypeBlockContainer, 0},
    {kTypeAlarmContainer, 0}, {kTypeTimeChContainer, 0}, {kTypeKeyContainer, 0},
    {kTypeLEDContainer, 0},  {kTypeSymbolContainer, 0}, {kTypeAlarmGroupContainer, 0},
    {kTypeTextLibrary, 0},   {kTypeDocHeader, 0},       {kTypeOstPrinterSetup, 0},
    {kTypeBlockDiagramSettings, 0}, {kTypeTextStripContainer, 0},
    {kTypeIONamingContainer, 1}, {kTypeIONamingContainer, 2}, {kTypeIONamingContainer, 8},
    {kTypeDriver, 1},        {kTypeDriver, 2},          {kTypeDriver, 8},
    {kTypeMacrosContainer, 0}, {kTypeSetupRecipeSignals, 0}, {kTypeDriverDataExchangeContainer, 0},
    {kTypeLoggerContainer, 0},
};

// The sub-objects after the setup and the naming states in the project file.
constexpr Part kArchiveOrder[] = {
    DProject::kTextLibrary,   DProject::kPasswords,     DProject::kBlockList,     DProject::kTimeChannels,
    DProject::kAlarms,        DProject::kKeys,          DProject::kLeds,          DProject::kSymbols,
    DProject::kAlarmGroups,   DProject::kDocHeader,     DProject::kPrintSettings, DProject::kBlockDiagramSettings,
    DProject::kTextStrips,    DProject::kDriverConfig1, DProject::kDriverConfig2, DProject::kDriverConfig8,
    DProject::kIONames1,      DProject::kIONames2,      DProject::kIONames8,      DProject::kMacros,
    DProject::kRecipeSignals, DProject::kDataExchange,  DProject::kLoggers,
};

// The children of the project's section in the text form.
constexpr Part kTextOrder[] = {
    DProject::kSetup,         DProject::kDriverConfig1, DProject::kDriverConfig2, DProject::kDriverConfig8,
    DProject::kTextLibrary,   DProject::kPasswords,     DProject::kBlockList,     DProject::kTimeChannels,
    DProject::kAlarms,        DProject::kKeys,          DProject::kLeds,          DProject::kSymbols,
    DProject::kAlarmGroups,   DProject::kDocHeader,     DProject::kPrintSettings, DProject::kBlockDiagramSettings,
    DProject::kTextStrips,    DProject::kIONames1,      DProject::kIONames2,      DProject::kIONames8,
    DProject::kMacros,        DProject::kRecipeSignals, DProject::kDataExchange,  DProject::kLoggers,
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

// The adaptation to a new model, with the progress position reached after each part.
struct PurgeStep
{
    Part part;
    int progress;  // -1: no progress report
};
constexpr PurgeStep kPurgeOrder[] = {
    {DProject::kSymbols, 10},       {DProject::kBlockList, 50},    {DProject::kAlarms, 75},
    {DProject::kTimeChannels, 77},  {DProject::kKeys, 80},         {DProject::kLeds, 85},
    {DProject::kAlarmGroups, 87},   {DProject::kTextLibrary, 88},  {DProject::kSetup, 92},
    {DProject::kPasswords, 93},     {DProject::kDocHeader, 94},    {DProject::kPrintSettings, 95},
    {DProject::kBlockDiagramSettings, 96}, {DProject::kTextStrips, 97}, {DProject::kDriverConfig1, -1},
    {DProject::kDriverConfig2, -1}, {DProject::kDriverConfig8, -1}, {DProject::kMacros, -1},
    {DProject::kRecipeSignals, -1}, {DProject::kDataExchange, -1}, {DProject::kLoggers, -1},
};

// The colour index (0..15) that replaces an index above what a colour field accepts on a model.
constexpr std::uint8_t kColorReduction[256] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 7,  7,  15, 7,  8,  8,  8,  7,  15, 6,  8,  8,  7,  7,  6,  6,
    8,  8,  7,  4,  6,  6,  6,  14, 4,  6,  6,  6,  14, 8,  8,  8,  7,  15, 6,  8,  8,  7,  7,  6,  6,  8,  8,  7,  2,  6,  6,  6,
    14, 2,  6,  6,  6,  14, 8,  8,  8,  7,  7,  2,  8,  8,  8,  7,  2,  2,  8,  8,  8,  2,  2,  2,  10, 10, 2,  2,  2,  10, 8,  8,
    8,  7,  15, 3,  8,  8,  7,  7,  3,  3,  8,  8,  7,  2,  3,  3,  3,  11, 2,  3,  3,  3,  11, 8,  8,  8,  7,  15, 3,  8,  8,  7,
    7,  3,  3,  8,  8,  7,  1,  3,  3,  3,  11, 1,  3,  3,  3,  11, 8,  8,  8,  7,  7,  1,  8,  8,  8,  7,  1,  1,  8,  8,  8,  1,
    1,  1,  9,  9,  1,  1,  1,  9,  8,  8,  8,  7,  15, 5,  8,  8,  7,  7,  5,  5,  8,  8,  7,  1,  5,  5,  5,  13, 1,  5,  5,  5,
    13, 8,  8,  8,  7,  15, 5,  8,  8,  7,  7,  5,  5,  8,  8,  7,  4,  5,  5,  5,  13, 4,  5,  5,  5,  13, 8,  8,  8,  7,  7,  4,
    8,  8,  8,  7,  4,  4,  8,  8,  8,  4,  4,  4,  12, 12, 4,  4,  4,  12, 0,  0,  8,  8,  8,  8,  7,  7,  15, 15, 0,  0,  0,  0,
};

constexpr const char* kOlderVersion = "an older version";
constexpr unsigned kStringReading = 650;
constexpr unsigned kStringFile = 24100;
constexpr unsigned kStringCheckingProject = 24101;

// Two retired models read as their successors; 0 for every other model.
std::uint32_t SuccessorOfRetiredModel(std::uint32_t modelId)
{
    return modelId == 89 ? 90 : modelId == 91 ? 92 : 0;
}

int SlotIndex(int slot)
{
    switch (slot) {
    case 1: return 0;
    case 2: return 1;
    case 8: return 2;
    default: return -1;
    }
}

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

// "The driver <id> -<protocol> -<model> could not be instansiated. ..." (the spelling is the program's).
void ReportUnopenableDriver(const DriverSelection& selection, bool substituted)
{
    std::string text = "The driver " + selection.GetDriver() + " -" + selection.GetProtocol() + " -" +
                       selection.GetModel() + " ";
    text += substituted ? "could not be instansiated. Selecting another one."
                        : "could not be instansiated. And no other driver supporting this terminal found";
    ShowMessage(text, {}, MessageIcon::Exclamation);
}

// Brings every colour field of an object (and of the members of a group) into the current model's
// palette: an index of the 256-colour palette above the model's largest one becomes the nearest of
// the 16 basic colours. Larger values are no palette index ("no colour") and stay. True when a
// colour changed (without apply: would change).
bool ClampColorFields(DBase& object, bool apply)
{
    bool changed = false;
    if (auto* container = dynamic_cast<DContainer*>(&object); container && object.GetType() == kTypeGrGroup)
        for (const auto& member : container->Children())
            changed = ClampColorFields(*member, apply) || changed;
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level) {
        FieldRef ref;
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i) {
            auto* color = dynamic_cast<DFColor*>(ref.field);
            if (!color || !color->IsKindOf(kKindColor))
                continue;
            const std::uint32_t value = color->GetValue();
            if (value < std::size(kColorReduction) && std::int64_t(value) > color->GetMaxColor()) {
                changed = true;
                if (apply)
                    color->SetValue(kColorReduction[value]);
            }
        }
    }
    return changed;
}

} // namespace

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
    m_tellsUnopenableDriver = false;
    ChooseInitialModel(nullptr, 0);
    m_tellsUnopenableDriver = true;
}

DProject::~DProject()
{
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
        bool fromProfile = profileModel != 0 && FindCatalogueEntry(profileModel).has_value();
        std::optional<CatalogueEntry> first = GetTerminalCatalogueEntry(0);
        modelId = fromProfile ? profileModel : (first ? first->modelId : 0);
        std::unique_ptr<Terminal> model = CreateTerminal(modelId);
        if (!model) {
            ClearValidFlag();
            return;
        }
        if (fromProfile) {
            chosen.LoadDefault();
            if (!chosen.IsAvailable())
                chosen = SelectionOf(model->GetDefaultDriver());
        } else {
            chosen = SelectionOf(model->GetDefaultDriver());
        }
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
    if (!m_terminal || !GetSlotDriver(1))
        ClearValidFlag();
}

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

std::unique_ptr<Terminal> DProject::SetTerminal(std::unique_ptr<Terminal> terminal, bool deleteOld)
{
    std::swap(terminal, m_terminal);
    for (const auto& slot : m_slots)
        slot->naming.SetDriver(slot->driver.get());
    if (deleteOld)
        terminal.reset();
    return terminal;
}

std::unique_ptr<DriverDll> DProject::SetControllerDriver(std::unique_ptr<DriverDll> driver, bool deleteOld, int slot)
{
    ControllerSlot* entry = Slot(slot);
    if (!entry)
        return nullptr;
    const bool supported = slot == 1 || (m_terminal && (slot == 2 ? m_terminal->SupportsSecondController()
                                                                  : m_terminal->SupportsThirdController()));
    if (!supported)
        driver.reset();
    std::swap(driver, entry->driver);
    entry->naming.SetDriver(entry->driver.get());
    if (deleteOld)
        driver.reset();
    return driver;
}

void DProject::SelectDriver(const DriverSelection& selection, int slot)
{
    const int modelId = m_terminal ? int(m_terminal->GetModelId()) : 0;
    std::unique_ptr<DriverDll> driver = slot == 8 ? OpenInternalDriver() : OpenDriverForSelection(selection, modelId);
    if (!driver && (slot == 1 || !selection.GetDriver().empty())) {
        driver = OpenFirstDriver(modelId);
        if (m_tellsUnopenableDriver)
            ReportUnopenableDriver(selection, driver != nullptr);
        if (!driver)
            throw UserCancel();
    }
    SetControllerDriver(std::move(driver), true, slot);
}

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

// What a model change replaced, kept until it is known to stand: the previous terminal, the
// drivers of the slots it replaced, the parts as their text form and the project's own fields.
struct DProject::ModelBackup
{
    std::unique_ptr<Terminal> terminal;
    std::array<std::unique_ptr<DriverDll>, 3> drivers;
    std::array<bool, 3> replaced{};
    std::string parts;
    std::vector<std::string> fields;
};

bool DProject::ChangeTerminal(std::uint32_t modelId, const DriverSelection& slot1, const DriverSelection& slot2)
{
    return ChangeTerminalKeeping(modelId, slot1, slot2, nullptr);
}

bool DProject::ChangeTerminalKeeping(std::uint32_t modelId, const DriverSelection& slot1, const DriverSelection& slot2,
                                     ModelBackup* backup)
{
    std::uint32_t presentModel = 0;
    DriverSelection present1, present2;
    GetModelAndDriverInfo(presentModel, present1, 1);
    GetModelAndDriverInfo(presentModel, present2, 2);

    std::unique_ptr<Terminal> terminal = CreateTerminal(modelId);
    if (!terminal)
        return false;
    const bool change1 = slot1 != present1;
    const bool change2 = slot2 != present2;
    const bool has8 = GetSlotDriver(8) != nullptr;
    const bool want8 = terminal->SupportsThirdController() != has8;

    std::unique_ptr<DriverDll> driver1 = change1 ? OpenDriverForSelection(slot1, int(modelId)) : nullptr;
    std::unique_ptr<DriverDll> driver2 = change2 ? OpenDriverForSelection(slot2, int(modelId)) : nullptr;
    std::unique_ptr<DriverDll> driver8 = want8 && terminal->SupportsThirdController() ? OpenInternalDriver() : nullptr;
    if (change1 && !driver1) {
        driver1 = OpenFirstDriver(int(modelId));
        if (m_tellsUnopenableDriver)
            ReportUnopenableDriver(slot1, driver1 != nullptr);
        if (!driver1)
            throw UserCancel();
    }
    if (change2 && !driver2 && !slot2.GetDriver().empty()) {
        driver2 = OpenFirstDriver(int(modelId));
        if (m_tellsUnopenableDriver)
            ReportUnopenableDriver(slot2, driver2 != nullptr);
        if (!driver2)
            throw UserCancel();
    }

    const bool keep = backup != nullptr;
    std::unique_ptr<Terminal> previous = SetTerminal(std::move(terminal), !keep);
    if (keep)
        backup->terminal = std::move(previous);
    const std::pair<bool, std::unique_ptr<DriverDll>*> installs[] = {{change1, &driver1}, {change2, &driver2},
                                                                     {want8, &driver8}};
    for (int i = 0; i < 3; ++i) {
        if (!installs[i].first)
            continue;
        std::unique_ptr<DriverDll> old = SetControllerDriver(std::move(*installs[i].second), !keep, kSlots[i]);
        if (keep) {
            backup->drivers[i] = std::move(old);
            backup->replaced[i] = true;
        }
    }
    // The port roles settle on the new model's ports.
    if (auto* setup = Get<DSetup>(kSetup)) {
        ScopedCurrentProject current(this);
        setup->GetPortSel().AssignPort(nullptr, 0);
    }
    return true;
}

DProject::ModelChange DProject::ChangeModel(std::uint32_t modelId, const DriverSelection& slot1,
                                            const DriverSelection& slot2)
{
    ScopedCurrentProject current(this);
    ModelBackup backup;
    {
        TextFormFile file;
        file.OpenMemory();
        file.WriteSection(KeyNameOfType(kTypeProject));
        for (Part part : kTextOrder)
            if (m_parts[part])
                WriteNestedSection(file, *m_parts[part]);
        backup.parts = file.Text();
        FieldRef ref;
        for (int i = 0; GetFieldRef(*this, &EnumFields, i, ref); ++i)
            backup.fields.push_back(ref.field->GetText());
    }
    try {
        if (!ChangeTerminalKeeping(modelId, slot1, slot2, &backup))
            return ModelChange::UnknownModel;
        // The previous driver of slot 1 converts the addresses that the new model lets through.
        DriverDll* previousDriver = backup.replaced[0] ? backup.drivers[0].get() : GetSlotDriver(1);
        ScopedPreviousDriver previousAddressing(previousDriver);
        ScopedPreviousTerminal previousModel(backup.terminal.get());
        if (!ConfirmSystemLanguageRemoval(*this))
            throw UserCancel();
        ScopedSwitchOff symbolSizes(&SetSymbolSizeRecalc);
        PurgeUnsupported(true);
    } catch (const UserCancel&) {
        if (backup.terminal)
            RestoreBackup(backup);
        return ModelChange::Cancelled;
    }
    SetModified(true);
    return ModelChange::Changed;
}

// Puts back the model, the drivers, the parts and the fields that a model change replaced.
void DProject::RestoreBackup(ModelBackup& backup)
{
    SetTerminal(std::move(backup.terminal), true);
    for (int i = 0; i < 3; ++i)
        if (backup.replaced[i])
            SetControllerDriver(std::move(backup.drivers[i]), true, kSlots[i]);
    FieldRef ref;
    for (int i = 0; i < int(backup.fields.size()) && GetFieldRef(*this, &EnumFields, i, ref); ++i)
        ref.field->SetText(backup.fields[std::size_t(i)]);
    ScopedSwitchOff sizeAccounting(&SetSizeAccounting);
    TextFormFile file;
    file.OpenText(std::move(backup.parts));
    file.NextLine();
    file.NextLine();
    file.Enter();
    while (!file.IsEnd() && !file.IsSection())
        file.NextLine();
    ReadChildSections(file);
    file.Leave();
    m_textIndex.Invalidate();
    SetSizeAccounting(true);
    RecalcSize();
}

std::uint32_t DProject::GetSize() const
{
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
    for (Part part : kReferenceOrder)
        if (m_parts[part] && !m_parts[part]->CollectIOReferences(collector))
            return false;
    return true;
}

bool DProject::CollectSelectedIOReferences(IOReferenceCollector& collector)
{
    return ::CollectSelectedIOReferences(collector);
}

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
    ApplyDriverConfigurations();
    if (m_unicode && other->m_unicode)
        m_unicode->CopyFrom(*other->m_unicode);
    m_textIndex.Invalidate();
    BuiltTextIndex();
    RecalcSize();
    original->m_textIndex.Invalidate();
    original->BuiltTextIndex();
}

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
            const bool same = (!mine && !theirs) || (mine && theirs && mine->IsEquivalent(*theirs));
            equal = equal && same;
            if (!equal && !verify)
                break;
        }
        if ((equal || verify) && m_unicode && project->m_unicode)
            equal = m_unicode->IsEquivalent(*project->m_unicode) && equal;
        for (DProject* side : {const_cast<DProject*>(this), const_cast<DProject*>(project)}) {
            side->m_textIndex.Invalidate();
            side->BuiltTextIndex();
        }
    }
    return ReportIfFailed(equal, {});
}

void DProject::ApplyDriverConfigurations()
{
    for (int slot : kSlots) {
        auto* config = Get<DDriverConfig>(DriverConfigPart(slot));
        if (DriverDll* driver = GetSlotDriver(slot); driver && config && config->GetCount() > 0)
            config->ApplyToDriver(driver);
    }
}

// The six driver fields and the model name follow the live terminal and drivers.
void DProject::RefreshDriverFields()
{
    if (m_terminal)
        m_terminalName.SetText(m_terminal->GetModelName());
    std::uint32_t modelId = 0;
    DriverSelection selection;
    if (GetSlotDriver(1)) {
        GetModelAndDriverInfo(modelId, selection, 1);
        m_plcDriver.SetText(selection.GetDriver());
        m_plcProtocol.SetText(selection.GetProtocol());
        m_plcModel.SetText(selection.GetModel());
    }
    DriverDll* second = m_receiving && !GetSlotDriver(2) ? GetSlotDriver(1) : GetSlotDriver(2);
    DriverSelection selection2;
    if (second) {
        std::string protocol, model;
        second->GetSelectedPLCModel(protocol, model);
        selection2 = DriverSelection(second->GetName(), protocol, model);
    }
    m_plcDriver2.SetText(selection2.GetDriver());
    m_plcProtocol2.SetText(selection2.GetProtocol());
    m_plcModel2.SetText(selection2.GetModel());
}

// Selects the drivers the stored fields name: by driver, protocol and model, or by the legacy
// controller unit of older projects.
void DProject::SelectStoredDrivers(StoredForm form)
{
    const bool fromText = form == StoredForm::Text;
    if (m_ctrlUnit.GetText().empty()) {
        SelectDriver(DriverSelection(m_plcDriver.GetText(), m_plcProtocol.GetText(), m_plcModel.GetText()), 1);
    } else {
        const int modelId = m_terminal ? int(m_terminal->GetModelId()) : 0;
        const bool useC24 = fromText && m_plcProtocol.GetText() == "Orlan A C24";
        const bool useDP = fromText && m_plcProtocol.GetText() == "Orlan A DP";
        if (auto driver = OpenDriverForLegacyAliasVariant(m_ctrlUnit.GetText(), m_ctrlUnitVersion.GetText(), useC24,
                                                          useDP, modelId))
            SetControllerDriver(std::move(driver), true, 1);
        if (!fromText)
            return;
    }
    SelectDriver(DriverSelection(m_plcDriver2.GetText(), m_plcProtocol2.GetText(), m_plcModel2.GetText()), 2);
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

void DProject::Serialize(Archive& archive)
{
    SetParent(nullptr);
    RefreshDriverFields();
    if (archive.IsStoring()) {
        m_productName.SetText(GetProgramVersion().productName);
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
    ApplyDriverConfigurations();
    ReconnectNameSources();
    if (!m_langTool)
        m_langTool = std::make_unique<CLangTool>(this);
    if (!m_unicode)
        m_unicode = std::make_unique<DUnicodeCharacters>();
    if (!m_langChange)
        m_langChange = std::make_unique<CLangChange>();
    RecalcSize();
}

void DProject::ReadDriverConfigurations()
{
    for (int slot : kSlots)
        if (auto* config = Get<DDriverConfig>(DriverConfigPart(slot)))
            config->ReadFromDriver(GetSlotDriver(slot));
}

bool DProject::WriteText(TextFormFile& file)
{
    ScopedCurrentProject current(this);
    m_distrCompany.SetText(GetProgramVersion().distrCompany);
    ReadDriverConfigurations();
    m_ctrlUnit.SetText("");
    m_ctrlUnitVersion.SetText("");
    RefreshDriverFields();
    if (m_terminal && !m_terminal->SupportsDriverDownload())
        SyncLegacySettings(false);
    StoreNameSources();

    const ScopedSteadyFieldAdapters steady;  // writing the parts changes neither model nor adapters
    bool ok = DBase::WriteText(file);
    for (Part part : kTextOrder)
        if (ok && m_parts[part])
            ok = WriteNestedSection(file, *m_parts[part]);
    return ok;
}

bool DProject::ReadText(TextFormFile& file)
{
    ScopedCurrentProject current(this);
    DBase::ReadText(file);
    if (m_productVersion.GetText() != GetProgramVersion().productVersion)
        SetProgressTitle(LoadResString(kStringReading) + "... (" + m_productVersion.GetText() + " " +
                         LoadResString(kStringFile) + ")");
    std::unique_ptr<Terminal> terminal = CreateTerminalByName(m_terminalName.GetText());
    if (!terminal) {
        ShowMessage("Project contains unknown terminal", {}, MessageIcon::Exclamation);
        return false;
    }
    SetTerminal(std::move(terminal), true);
    SelectStoredDrivers(StoredForm::Text);
    SelectDriver(DriverSelection(), 8);
    // The setup was made for the model the project started with; a file without a setup section
    // gets the one a setup section of its own model starts from, so its next save reads back alike.
    InstallPart(kSetup, MakePart(kSetup, false));

    bool ok = ReadChildSections(file);
    ReconnectNameSources();
    if (!m_supportsLoadable.GetValue())
        SyncLegacySettings(true);

    std::uint32_t modelId = 0;
    DriverSelection slot1;
    GetModelAndDriverInfo(modelId, slot1, 1);
    if (const std::uint32_t successor = SuccessorOfRetiredModel(modelId)) {
        ChangeTerminal(successor, slot1, DriverSelection());
        AdaptPartsToTerminal();
    }
    return ok;
}

// The project's child sections: each known part replaces the project's own. Sections of kinds
// without a class here, and of kinds the project holds no part of, are kept as they stand.
bool DProject::ReadChildSections(TextFormFile& file)
{
    std::unique_ptr<DBase> pending;
    std::size_t sectionLine = 0;
    std::bitset<kPartCount> read;
    // Alarms the model cannot hold are not kept when the adaptation to this same model follows the
    // read and would remove them.
    const bool dropsUnsupportedAlarms =
        m_adaptsAfterRead && m_terminal && SuccessorOfRetiredModel(m_terminal->GetModelId()) == 0;
    return ReadNestedSections(
        file, *this,
        [&](std::uint32_t type) {
            pending = CreateObjectOfType(type);
            if (pending)
                pending->SetParent(this);
            if (auto* alarms = dynamic_cast<DAlarmContainer*>(pending.get()))
                alarms->SetDropsUnsupported(dropsUnsupportedAlarms);
            sectionLine = file.GetLineNumber();
            return pending.get();
        },
        [&](DBase& child) {
            int slot = 0;
            if (auto* config = dynamic_cast<DDriverConfig*>(&child))
                slot = config->m_driverIndex.GetValue();
            else if (auto* names = dynamic_cast<DIONamingContainer*>(&child))
                slot = names->m_driverIndex.GetValue();
            else if (auto* alarms = dynamic_cast<DAlarmContainer*>(&child))
                alarms->SetDropsUnsupported(false);  // read: the project's alarms from now on
            for (int part = 0; part < kPartCount; ++part) {
                const PartRow& row = kPartRows[part];
                if (row.type != child.GetType() || (row.slot != 0 && row.slot != slot))
                    continue;
                // A part given twice: the one read last is the project's.
                if (read[std::size_t(part)])
                    file.Report().NoteChanged(TextFormLoadReport::Change::RepeatedSection, sectionLine,
                                              child.GetKeyNameOfType() ? child.GetKeyNameOfType() : "");
                read.set(std::size_t(part));
                InstallPart(Part(part), std::move(pending));
                // The roles the file gives settle on this model's ports; roles free of conflict stay.
                if (auto* setup = Get<DSetup>(Part(part)))
                    setup->GetPortSel().AssignPort(nullptr, 0);
                if (auto* config = Get<DDriverConfig>(Part(part)); config && config->GetCount() > 0)
                    if (DriverDll* driver = GetSlotDriver(slot))
                        config->ApplyToDriver(driver);
                return true;
            }
            return false;
        });
}

namespace {

// Entries of the project's own section that every save sets anew.
bool IsSetBySave(std::string_view line)
{
    for (std::string_view key : {"DistrCompany=", "ProductName=", "ProductVersion=", "SupportsLoadable=", "CtrlUnit=",
                                 "CtrlUnitVersion="})
        if (line.starts_with(key))
            return true;
    return false;
}

// A section that is not saved is not kept either: the report does not say so of its kind.
void NoteNotSaved(std::size_t number, std::string_view line, TextFormLoadReport& report)
{
    report.NoteChanged(TextFormLoadReport::Change::NotSaved, number, line);
    const std::string_view section = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!section.starts_with('['))
        return;
    const std::string_view name = section.substr(section.find_first_not_of('['));
    std::erase(report.keptKinds, std::string(name.substr(0, name.find(']'))));
}

// Why a file without a project section is no project file.
std::string WhyNoProjectFile(std::string_view text)
{
    if (text.empty())
        return "the file is empty";
    const auto binary = std::find_if(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
    if (binary != text.end())
        return "not a project file (binary data at byte " + std::to_string(binary - text.begin()) + ")";
    return std::string("not a project file (no [") + KeyNameOfType(kTypeProject) + "] section)";
}

std::vector<std::string_view> NonBlankLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

} // namespace

// The lines of the project's section (from firstLine, at offset start of text) that a save would not
// write back as they stand, each noted once: whatever the reader or the adaptation to the terminal
// changed without a note of its own. Lines are compared as a whole, wherever they stand.
void DProject::NoteLinesNotSaved(std::string_view text, std::size_t start, std::size_t firstLine,
                                 TextFormLoadReport& report)
{
    TextFormFile saved;
    saved.OpenMemory();
    WriteText(saved);
    std::unordered_map<std::string_view, int> written;
    for (std::string_view line : NonBlankLines(saved.Text()))
        ++written[line];
    const std::unordered_set<std::size_t> noted(report.notedLines.begin(), report.notedLines.end());
    std::size_t number = firstLine;
    for (std::string_view line : NonBlankLines(text.substr(start))) {
        if (!line.empty() && line.find_first_not_of(" \t") != std::string_view::npos) {
            auto found = written.find(line);
            if (found != written.end() && found->second > 0)
                --found->second;
            else if (!IsSetBySave(line) && !noted.contains(number))
                NoteNotSaved(number, line, report);
        }
        ++number;
    }
    // Values are noted as the reader meets them and these lines after the whole read: the user reads
    // them all in file order.
    std::stable_sort(report.changed.begin(), report.changed.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
}

bool DProject::ImportTextForm(const std::string& path, TextFormLoadReport* report)
{
    ScopedSwitchOff sizeAccounting(&SetSizeAccounting);
    m_productVersion.SetText(kOlderVersion);
    m_supportsLoadable.SetValue(false);

    TextFormFile file;
    file.Open(path, true);
    // Sections outside the project's own are not read: each is noted with what is nested in it.
    const auto noteOutside = [&file] {
        file.Report().NoteSkipped(TextFormLoadReport::Skip::WrongLevel, file.GetLineNumber(), file.GetLine());
        const unsigned depth = file.GetSectionDepth();
        while (file.NextLine() || !file.IsEnd())
            if (file.IsSection() && file.GetSectionDepth() <= depth)
                return;
    };
    bool found = false;
    std::size_t projectStart = 0;
    std::size_t projectLine = 0;
    file.NextLine();
    while (!file.IsEnd()) {
        if (!file.IsSection()) {
            file.NextLine();
        } else if (AnsiEqualsNoCase(file.GetSectionNameView(), KeyNameOfType(kTypeProject))) {
            found = true;
            projectStart = file.GetLineStart();
            projectLine = file.GetLineNumber();
            break;
        } else {
            noteOutside();
        }
    }
    if (!found)
        throw FileError(path, FileError::Cause::Generic, WhyNoProjectFile(file.Text()));
    file.NextLine();
    file.Enter();
    bool read = false;
    {
        // The project adapts itself to its model right after the read (below).
        m_adaptsAfterRead = true;
        struct ClearAfterRead
        {
            bool& flag;
            ~ClearAfterRead() { flag = false; }
        } clear{m_adaptsAfterRead};
        read = ReadText(file);
    }
    file.Leave();
    if (!read)
        return false;
    while (!file.IsEnd()) {
        if (file.IsSection())
            noteOutside();
        else
            file.NextLine();
    }
    ScopedCurrentProject current(this);
    BuiltTextIndex();
    UpdateLanguageTexts();
    {
        // Symbols keep their sizes while the project adapts; a cancel must not leave it off.
        ScopedSwitchOff symbolSizes(&SetSymbolSizeRecalc);
        AdaptPartsToTerminal();
    }
    // A scheme whose file is missing here keeps its name: the project still names it when saved.
    const std::string scheme = m_colorScheme.GetText();
    if (!LoadColorScheme(scheme) && !scheme.empty() && m_colorScheme.GetText() == scheme && m_terminal &&
        m_terminal->HasColors())
        file.Report().missingColorScheme = scheme;
    file.Report().colorSchemeProblems = m_colorSchemeProblems;
    if (report) {
        NoteLinesNotSaved(file.Text(), projectStart, projectLine, file.Report());
        *report = std::move(file.Report());
    }
    // The sizes are counted once, here: reading and adapting the project leave them to this.
    SetSizeAccounting(true);
    RecalcSize();
    return true;
}

DProject::ExportResult DProject::ExportTextForm(const std::string& path)
{
    ScopedCurrentProject current(this);
    m_supportsLoadable.SetValue(true);
    const std::string programVersion = GetProgramVersion().productVersion;
    if (const DMain* main = GetMain(); main && main->stampVersion)
        m_productVersion.SetText(programVersion);
    if (m_productVersion.GetText() != programVersion) {
        const std::string question = "File was created with " + m_productVersion.GetText() + ".\n" +
                                     "File will be saved as a " + programVersion + " file.\n" +
                                     "Do you still want to save?";
        if (ShowMessage(question, {}, MessageIcon::Question, MessageButtons::YesNo, MessageResult::Yes) !=
            MessageResult::Yes)
            return ExportResult::Declined;
        m_productVersion.SetText(programVersion);
    }
    m_productName.SetText(GetProgramVersion().productName);

    TextFormFile file;
    file.Open(path, false);
    try {
        std::string header = m_terminal ? GetProductText(m_terminal->GetBrand(), kProductImportExportHeader)
                                        : GetProductText(TerminalBrand::Tarvik, kProductImportExportHeader);
        file.WriteLineNoIndent(header);
        file.WriteBlankLine();
        if (!WriteText(file))
            throw FileError(path, FileError::Cause::Generic, "the project could not be written");
        file.Close();
    } catch (...) {
        file.Abort();
        throw;
    }
    return ExportResult::Saved;
}

bool DProject::PurgeUnsupported(bool apply)
{
    if (apply) {
        const bool changed = AdaptPartsToTerminal();
        RecalcSize();
        return changed;
    }
    // The query pass changes and shows nothing.
    ScopedCurrentProject current(this);
    if (HasFontToResize() || GainsSecondController())
        return true;
    for (const PurgeStep& step : kPurgeOrder) {
        if (DBase* part = m_parts[step.part].get(); part && part->PurgeUnsupported(false))
            return true;
        if (step.part == kLeds && RemoveLedsBeyondModel(false))
            return true;
    }
    return AdaptColorsToTerminal(false);
}

bool DProject::HasFontToResize() const
{
    return m_font.GetWidth() == 0xFFFFFFFFu;
}

bool DProject::GainsSecondController() const
{
    const Terminal* previous = GetPreviousTerminal();
    return previous && m_terminal && !previous->SupportsSecondController() && m_terminal->SupportsSecondController();
}

bool DProject::AdaptPartsToTerminal()
{
    ScopedCurrentProject current(this);
    const bool resizesFont = HasFontToResize();
    const bool gainsSecondController = GainsSecondController();
    std::unique_ptr<Progress> progress = User().OpenProgress(LoadResString(kStringCheckingProject) + "...");
    Progress* previousProgress = CurrentProgress();
    SetCurrentProgress(progress.get());
    struct RestoreProgress
    {
        Progress* previous;
        ~RestoreProgress() { SetCurrentProgress(previous); }
    } restore{previousProgress};

    bool changed = resizesFont;
    if (resizesFont)
        m_font.SetResizableSize(8, m_font.GetHeight());
    // The main frame builds the language menu anew for the new model.
    if (m_langTool)
        m_langTool->SetMenuBuilt(false);
    for (const PurgeStep& step : kPurgeOrder) {
        if (DBase* part = m_parts[step.part].get())
            changed = part->PurgeUnsupported(true) || changed;
        if (step.part == kLeds)
            changed = RemoveLedsBeyondModel(true) || changed;
        if (step.progress >= 0)
            StepOrAbort(step.progress);
    }
    if (gainsSecondController) {
        changed = true;
        CheckIOAddresses();
    }
    changed = AdaptColorsToTerminal(true) || changed;
    StepOrAbort(100);
    RefreshAllBlockTexts();
    return changed;
}

bool DProject::RemoveLedsBeyondModel(bool apply)
{
    auto* leds = Get<DLEDContainer>(kLeds);
    const TLed* range = m_terminal ? m_terminal->GetLeds() : nullptr;
    if (!leds)
        return false;
    const std::uint32_t count = range ? std::uint32_t(std::max(range->GetCount(), 0)) : 0;
    std::vector<std::uint32_t> surplus;
    for (const auto& child : leds->Children())
        if (auto* led = static_cast<DLED*>(child.get()); led->GetNumber() > count)
            surplus.push_back(led->GetNumber());
    if (apply)
        for (std::uint32_t number : surplus)
            leds->RemoveLED(number);
    return !surplus.empty();
}

bool DProject::AdaptColorsToTerminal(bool apply)
{
    if (!m_terminal || !m_terminal->HasColors())
        return false;
    bool changed = false;
    const TDisplay* display = m_terminal->GetDisplay();
    if (display && display->GetModelFlag()) {
        DefaultColors colors = m_terminal->GetDefaultColors();
        changed = m_defaultObjectBgColor.GetValue() != std::uint32_t(colors.background) ||
                  m_defaultObjectFgColor.GetValue() != std::uint32_t(colors.foreground);
        if (apply) {
            m_defaultObjectBgColor.SetValue(std::uint32_t(colors.background));
            m_defaultObjectFgColor.SetValue(std::uint32_t(colors.foreground));
        }
    }
    if (auto* blocks = Get<DContainer>(kBlockList))
        for (const auto& block : blocks->Children()) {
            if (block->GetType() == kTypeSystemBlock)
                continue;
            changed = ClampColorFields(*block, apply) || changed;
            if (auto* objects = dynamic_cast<DContainer*>(block.get())) {
                std::vector<DBase*> children;
                objects->AppendChildrenTo(children);
                for (DBase* child : children)
                    changed = ClampColorFields(*child, apply) || changed;
            }
        }
    if (auto* groups = Get<DAlarmGroupContainer>(kAlarmGroups))
        if (DAlarmGroup* group = groups->FindGroupByName("DEFAULT"))
            changed = ClampColorFields(*group, apply) || changed;
    return changed;
}

ModelQueries* DProject::GetModel()
{
    return m_terminal.get();
}

DriverDll* DProject::GetControllerDriver(unsigned slot)
{
    if (slot == 2 && m_receiving && !GetSlotDriver(2))
        return GetSlotDriver(1);
    return GetSlotDriver(int(slot));
}

unsigned DProject::GetDefaultController()
{
    return m_defaultController == 1 || GetSlotDriver(int(m_defaultController)) ? m_defaultController : 1;
}

IONaming* DProject::GetIONaming(unsigned slot)
{
    return GetSlotNaming(int(slot));
}

bool DProject::IsMultiLanguageEnabled()
{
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
    states.active = BuiltTextIndex().GetCurrentTextTable()->IsUniCode() && !showIndex;
    return states;
}

void DProject::ToggleReUseIndex()
{
    if (DProject* current = GetProject()) {
        current->m_reUseIndex.SetValue(!current->m_reUseIndex.GetValue());
        current->SetModified(true);
    }
}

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
    return m_reUseIndex.GetValue() || (main && main->showIndex);
}

std::uint32_t DProject::GetTextCopyMode()
{
    return m_langTool ? m_langTool->GetCopyMode() : 0;
}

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

std::uint32_t DProject::AddTextToAllTables(const std::string& text, bool reuse)
{
    RecordTextChange(text.empty() ? -1 : CLangChange::kSystemTexts);
    const std::uint32_t number = BuiltTextIndex().AddTextToAllTables(text, reuse);
    RecordTextChange(CLangChange::kUserTexts);
    return number;
}

std::uint32_t DProject::AddWideTextToAllTables(const std::u16string& wideText, bool reuse)
{
    RecordTextChange(wideText.empty() ? -1 : CLangChange::kSystemTexts);
    const std::uint32_t number = BuiltTextIndex().AddWideTextToAllTables(wideText, reuse);
    RecordTextChange(CLangChange::kUserTexts);
    return number;
}

bool DProject::AddTableText(std::uint32_t number, const std::string& text)
{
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
    if (number != 0)
        RecordTextChange(CLangChange::kBoth);
    return BuiltTextIndex().DuplicateText(number);
}

void DProject::UpperCaseText(std::uint32_t number)
{
    if (BuiltTextIndex().UpperCaseInAllTables(number))
        RecordTextChange(CLangChange::kBoth);
}

void DProject::RecordTextChange(int kind)
{
    if (m_langChange && kind >= 0)
        m_langChange->SetChanged(kind);
}

std::size_t DProject::GetMaxTextLength(std::uint32_t number)
{
    return BuiltTextIndex().GetMaxTextLength(number);
}
