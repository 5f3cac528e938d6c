// The project's terminal model and controller drivers: selecting the drivers, the change to another model
// (kept or put back whole), and the adaptation of the parts to the model.
#include "project/DProject.h"

#include "core/DContainer.h"
#include "core/GlobalSwitches.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/CLangTool.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DLED.h"
#include "model/DLEDContainer.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "platform/Exceptions.h"
#include "platform/UserInteraction.h"
#include "project/ClockDriverRule.h"
#include "project/DMain.h"
#include "project/DProjectParts.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace DProjectParts;

namespace {

// The adaptation to a new model, with the progress position reached after each part.
struct PurgeStep
{
    Part part;
    int progress;  // -1: no progress report
};
// The positions must rise down the table, since they are reported in this order. The entries with
// -1 are still adapted, but no StepOrAbort call follows them. PurgeUnsupported and
// AdaptPartsToTerminal both walk this table, and after the kLeds entry both also look for LEDs the
// model does not have.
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

constexpr unsigned kStringCheckingProject = 24101;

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
    // Only groups are entered here; a block's own objects are walked by AdaptColorsToTerminal. The
    // recursive call stands before the ||, because the other way round the members after the first
    // changed one would be skipped.
    if (auto* container = dynamic_cast<DContainer*>(&object); container && object.GetType() == kTypeGrGroup)
        for (const auto& member : container->Children())
            changed = ClampColorFields(*member, apply) || changed;
    // An object has one set of fields per level; the loop ends at the first level without an
    // enumerator.
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level) {
        FieldRef ref;
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i) {
            auto* color = dynamic_cast<DFColor*>(ref.field);
            if (!color || !color->IsKindOf(kKindColor))
                continue;
            const std::uint32_t value = color->GetValue();
            // With a largest index of 15, the value 18 becomes 15 and 16 becomes 7, while 300 lies
            // past the table and stays. The size test comes first, so the lookup below stays
            // inside the table.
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

// Slot 8 takes the internal driver and ignores the selection when opening it. The other slots open
// the driver that the selection names.
void DProject::SelectDriver(const DriverSelection& selection, int slot)
{
    const int modelId = m_terminal ? int(m_terminal->GetModelId()) : 0;
    std::unique_ptr<DriverDll> driver = slot == 8 ? OpenInternalDriver() : OpenDriverForSelection(selection, modelId);
    // Slot 1 must have a driver, so even an empty selection falls back to the first one that opens
    // for the model. In another slot an empty driver name means no driver, and null is installed.
    if (!driver && (slot == 1 || !selection.GetDriver().empty())) {
        driver = OpenFirstDriver(modelId);
        if (m_tellsUnopenableDriver)
            ReportUnopenableDriver(selection, driver != nullptr);
        // Thrown before SetControllerDriver, so the slot still holds what it had.
        if (!driver)
            throw UserCancel();
    }
    SetControllerDriver(std::move(driver), true, slot);
}

// What a model change replaced, kept until it is known to stand: the previous terminal, the
// drivers of the slots it replaced, the parts as their text form and the project's own fields.
struct DProject::ModelBackup
{
    // Stays null until the terminal has really been exchanged; ChangeModel uses that to tell
    // whether there is anything to put back.
    std::unique_ptr<Terminal> terminal;
    std::array<std::unique_ptr<DriverDll>, 3> drivers;
    // Needed beside the pointers because a replaced slot may have been empty: null with true means
    // that the slot must be emptied again. Index 0 to 2 goes with kSlots, not with the slot
    // number.
    std::array<bool, 3> replaced{};
    std::string parts;
    // Texts in the order of EnumFields, matched by position when they are put back.
    std::vector<std::string> fields;
};

// The change without a backup: the terminal and drivers it replaces cannot be restored, and the
// parts are not adapted here.
bool DProject::ChangeTerminal(std::uint32_t modelId, const DriverSelection& slot1, const DriverSelection& slot2)
{
    return ChangeTerminalKeeping(modelId, slot1, slot2, nullptr);
}

// Opens the terminal and all drivers first and installs them only when nothing can be refused any
// more. An unknown model returns false and a missing driver throws UserCancel, both with the
// project still untouched. With a backup, the replaced objects move into it.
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
    // A slot whose selection is the same as now keeps its live driver.
    const bool change1 = slot1 != present1;
    const bool change2 = slot2 != present2;
    const bool has8 = GetSlotDriver(8) != nullptr;
    // True when slot 8 has to change in either direction. If the new model has no third controller
    // but the slot is filled, driver8 stays null and installing it empties the slot.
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
    // An empty name for slot 2 is a request for no driver: driver2 stays null and the install loop
    // clears the slot. Only a named driver that fails to open is replaced by another.
    if (change2 && !driver2 && !slot2.GetDriver().empty()) {
        driver2 = OpenFirstDriver(int(modelId));
        if (m_tellsUnopenableDriver)
            ReportUnopenableDriver(slot2, driver2 != nullptr);
        if (!driver2)
            throw UserCancel();
    }

    const bool keep = backup != nullptr;
    // With a backup the previous terminal must survive the exchange, since it is needed both for
    // the adaptation and for a return to it.
    std::unique_ptr<Terminal> previous = SetTerminal(std::move(terminal), !keep);
    if (keep)
        backup->terminal = std::move(previous);
    const std::pair<bool, std::unique_ptr<DriverDll>*> installs[] = {{change1, &driver1}, {change2, &driver2},
                                                                     {want8, &driver8}};
    // The entries must stand in the order of kSlots, because one index picks the driver, the slot
    // number and the place in the backup.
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
    ApplyClockDriverSupport(*this);
    return true;
}

// Saves the project, changes the terminal and drivers, then adapts the parts. UnknownModel means
// that nothing was touched, Cancelled that the former state was put back if the exchange had
// begun, and Changed that the project is marked as modified.
DProject::ModelChange DProject::ChangeModel(std::uint32_t modelId, const DriverSelection& slot1,
                                            const DriverSelection& slot2)
{
    ScopedCurrentProject current(this);
    ModelBackup backup;
    {
        // The parts are written as text before anything changes, because the adaptation alters
        // them in place. The project's own fields are kept apart, since the loop writes only the
        // parts.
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
        // No restore is needed on this exit: false comes before the first exchange.
        if (!ChangeTerminalKeeping(modelId, slot1, slot2, &backup))
            return ModelChange::UnknownModel;
        // The previous driver of slot 1 converts the addresses that the new model lets through.
        DriverDll* previousDriver = backup.replaced[0] ? backup.drivers[0].get() : GetSlotDriver(1);
        // If slot 1 was not replaced, its present driver also counts as the previous one. The
        // backup still owns a replaced driver, so it must outlive this object.
        ScopedPreviousDriver previousAddressing(previousDriver);
        // GainsSecondController compares the new model with the previous terminal, so it can only
        // be true while one is set.
        ScopedPreviousTerminal previousModel(backup.terminal.get());
        // A refusal is thrown as UserCancel and so takes the same way back as an abort during the
        // adaptation.
        if (!ConfirmSystemLanguageRemoval(*this))
            throw UserCancel();
        ScopedSwitchOff symbolSizes(&SetSymbolSizeRecalc);
        PurgeUnsupported(true);
    } catch (const UserCancel&) {
        // A null terminal means that the cancel came while drivers were being opened, with nothing
        // exchanged yet. The scoped objects of the try block are already destroyed here, before
        // RestoreBackup moves away the terminal and driver they were given.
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
    // The terminal and drivers come back first, so that the fields and parts are read under the
    // model they belong to. The backup is emptied by the moves and serves only once.
    SetTerminal(std::move(backup.terminal), true);
    for (int i = 0; i < 3; ++i)
        if (backup.replaced[i])
            SetControllerDriver(std::move(backup.drivers[i]), true, kSlots[i]);
    FieldRef ref;
    // The position is the only link between a saved text and its field, so the enumeration must be
    // the same as in ChangeModel.
    for (int i = 0; i < int(backup.fields.size()) && GetFieldRef(*this, &EnumFields, i, ref); ++i)
        ref.field->SetText(backup.fields[std::size_t(i)]);
    // Sizes are not kept up while the parts are read in; the total is worked out once at the end.
    ScopedSwitchOff sizeAccounting(&SetSizeAccounting);
    TextFormFile file;
    file.OpenText(std::move(backup.parts));
    file.NextLine();
    file.NextLine();
    file.Enter();
    // Skips the lines ahead of the first nested section, as the project's own fields have been
    // restored above.
    while (!file.IsEnd() && !file.IsSection())
        file.NextLine();
    ReadChildSections(file);
    file.Leave();
    // The parts have just been read anew, so an index built on their former contents must not be
    // used.
    m_textIndex.Invalidate();
    // The scoped switch would act only at the end of the function, too late for RecalcSize on the
    // next line.
    SetSizeAccounting(true);
    RecalcSize();
}

// The six driver fields and the model name follow the live terminal and drivers.
void DProject::RefreshDriverFields()
{
    if (m_terminal)
        m_terminalName.SetText(m_terminal->GetModelName());
    std::uint32_t modelId = 0;
    DriverSelection selection;
    // With slot 1 empty the stored names stay, so the wanted driver is not forgotten.
    if (GetSlotDriver(1)) {
        GetModelAndDriverInfo(modelId, selection, 1);
        m_plcDriver.SetText(selection.GetDriver());
        m_plcProtocol.SetText(selection.GetProtocol());
        m_plcModel.SetText(selection.GetModel());
    }
    // While receiving, an empty slot 2 takes the names of slot 1's driver. Otherwise an empty slot
    // 2 leaves selection2 at its default, and that is written to the three fields.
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
    // A controller unit text marks the legacy form; without one the three stored names decide.
    if (m_ctrlUnit.GetText().empty()) {
        SelectDriver(DriverSelection(m_plcDriver.GetText(), m_plcProtocol.GetText(), m_plcModel.GetText()), 1);
    } else {
        const int modelId = m_terminal ? int(m_terminal->GetModelId()) : 0;
        // The protocol name tells the two legacy variants apart, but only for the text form; for
        // other forms both flags are false.
        const bool useC24 = fromText && m_plcProtocol.GetText() == "Orlan A C24";
        const bool useDP = fromText && m_plcProtocol.GetText() == "Orlan A DP";
        // When no driver matches the unit, slot 1 is left as it is and no substitute is looked for
        // here.
        if (auto driver = OpenDriverForLegacyAliasVariant(m_ctrlUnit.GetText(), m_ctrlUnitVersion.GetText(), useC24,
                                                          useDP, modelId))
            SetControllerDriver(std::move(driver), true, 1);
        // In other forms a project with a legacy unit ends here, so slot 2 is not selected from
        // the stored names.
        if (!fromText)
            return;
    }
    SelectDriver(DriverSelection(m_plcDriver2.GetText(), m_plcProtocol2.GetText(), m_plcModel2.GetText()), 2);
}

// With apply the parts are adapted and the size is worked out again; without it the result only
// tells whether that would change something. The query asks the same questions as
// AdaptPartsToTerminal, so a step added to one belongs in the other.
bool DProject::PurgeUnsupported(bool apply)
{
    if (apply) {
        const bool changed = AdaptPartsToTerminal();
        RecalcSize();
        return changed;
    }
    // The query pass changes and shows nothing.
    ScopedCurrentProject current(this);
    // The query may stop at the first yes, unlike the applying pass, which has to visit every
    // part.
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
    // A width with all bits set marks a font whose size is still to be chosen;
    // AdaptPartsToTerminal then gives it width 8 and keeps its height.
    return m_font.GetWidth() == 0xFFFFFFFFu;
}

bool DProject::GainsSecondController() const
{
    const Terminal* previous = GetPreviousTerminal();
    // Without a previous terminal, as outside a model change, the answer is false.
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
    // Declared after the progress object and so destroyed before it: the former progress is
    // current again by the time this one goes away, also when a step ends in an exception.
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
        // The call stands before the ||, so each part is adapted even when an earlier one has
        // already changed.
        if (DBase* part = m_parts[step.part].get())
            changed = part->PurgeUnsupported(true) || changed;
        if (step.part == kLeds)
            changed = RemoveLedsBeyondModel(true) || changed;
        // May end the adaptation halfway with some parts already changed; ChangeModel then
        // restores them from its backup.
        if (step.progress >= 0)
            StepOrAbort(step.progress);
    }
    if (gainsSecondController) {
        // A second controller that was not there before counts as a change by itself, whatever the
        // address check finds.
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
    // A model without LEDs gives 0, so every LED numbered from 1 up is surplus. A negative count
    // is raised to 0 first, as it would turn into a huge unsigned number. With a count of 16, LED
    // 16 stays and 17 goes.
    const std::uint32_t count = range ? std::uint32_t(std::max(range->GetCount(), 0)) : 0;
    // The numbers are collected first, because removing an LED inside the loop would alter the
    // list being walked.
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
    // A terminal without colours leaves the stored colours alone, so they are still there if a
    // colour model is chosen later.
    if (!m_terminal || !m_terminal->HasColors())
        return false;
    bool changed = false;
    const TDisplay* display = m_terminal->GetDisplay();
    if (display && display->GetModelFlag()) {
        DefaultColors colors = m_terminal->GetDefaultColors();
        // Compared before the values are set, so the result is the same with and without apply.
        changed = m_defaultObjectBgColor.GetValue() != std::uint32_t(colors.background) ||
                  m_defaultObjectFgColor.GetValue() != std::uint32_t(colors.foreground);
        if (apply) {
            m_defaultObjectBgColor.SetValue(std::uint32_t(colors.background));
            m_defaultObjectFgColor.SetValue(std::uint32_t(colors.foreground));
        }
    }
    if (auto* blocks = Get<DContainer>(kBlockList))
        for (const auto& block : blocks->Children()) {
            // System blocks keep their colours and are not counted as a change either.
            if (block->GetType() == kTypeSystemBlock)
                continue;
            changed = ClampColorFields(*block, apply) || changed;
            // Clamping the block covers its own fields only, so its objects are gathered and
            // visited one by one. Groups among them are entered by ClampColorFields itself.
            if (auto* objects = dynamic_cast<DContainer*>(block.get())) {
                std::vector<DBase*> children;
                objects->AppendChildrenTo(children);
                for (DBase* child : children)
                    changed = ClampColorFields(*child, apply) || changed;
            }
        }
    // Of the alarm groups only the one named "DEFAULT" is brought into the palette here.
    if (auto* groups = Get<DAlarmGroupContainer>(kAlarmGroups))
        if (DAlarmGroup* group = groups->FindGroupByName("DEFAULT"))
            changed = ClampColorFields(*group, apply) || changed;
    return changed;
}
