/*
 * Looks up parts of the current project for callers that hold no project themselves. The lookups
 * ask GetProject at each call and store nothing, so their answers follow a change of the current
 * project. Setup pages take one step more, through the project's DSetup. Without a project or the
 * wanted part, the pointer lookups return null and the Unicode question answers no, so callers
 * must test a pointer before use.
 */
#include "project/ProjectAccessors.h"

#include "model/DBlockContainer.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DDriverConfig.h"
#include "model/DKeyContainer.h"
#include "model/DLEDContainer.h"
#include "model/DMacrosContainer.h"
#include "model/DPassword.h"
#include "model/DSymbolContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextStripContainer.h"
#include "model/DTimeChContainer.h"
#include "model/DSetup.h"
#include "model/DSetupOnline.h"
#include "project/DMain.h"
#include "project/DProject.h"

namespace {

// T must be the class the project keeps under part; the caller names both, and the pairing is not
// checked here.
template <class T>
T* CurrentPart(DProject::Part part)
{
    DProject* project = GetProject();
    return project ? project->Get<T>(part) : nullptr;
}

// A setup page of the current project's setup.
template <class T>
T* SetupPage(T& (DSetup::*page)() const)
{
    // T follows from the getter's return type: &DSetup::GetClock makes the result a DSetupClock*.
    // The getter returns a reference, so null can only mean that there is no setup.
    DSetup* setup = GetProjectSetup();
    return setup ? &(setup->*page)() : nullptr;
}

} // namespace

DSetup* GetProjectSetup() { return CurrentPart<DSetup>(DProject::kSetup); }
DSetupSystemSignals* GetSetupSystemSignals() { return SetupPage(&DSetup::GetSystemSignals); }
DSetupIndex* GetSetupIndex() { return SetupPage(&DSetup::GetIndex); }
DSetupClock* GetSetupClock() { return SetupPage(&DSetup::GetClock); }
DSetupCountry* GetSetupCountry() { return SetupPage(&DSetup::GetCountry); }
DSetupOnline* GetSetupOnline() { return SetupPage(&DSetup::GetOnline); }
DSetupAlarm* GetSetupAlarm() { return SetupPage(&DSetup::GetAlarm); }
DSetupUI* GetSetupUI() { return SetupPage(&DSetup::GetUI); }
DSetupNetServices* GetSetupNetServices() { return SetupPage(&DSetup::GetNetServices); }
DSetupNetConnections* GetSetupNetConnections() { return SetupPage(&DSetup::GetNetConnections); }
DSetupNetAccounts* GetSetupNetAccounts() { return SetupPage(&DSetup::GetNetAccounts); }
DSetupExpansionPorts* GetSetupExpansionPorts() { return SetupPage(&DSetup::GetExpansionPorts); }
DSetupPrinter* GetSetupPrinter() { return SetupPage(&DSetup::GetPrinter); }
DSetupDataBuffert* GetSetupDataBuffert() { return SetupPage(&DSetup::GetDataBuffert); }
DSetupDisk* GetSetupDisk() { return SetupPage(&DSetup::GetDisk); }

// Only slots 1, 2 and 8 map to a project part; slot 3, for example, gives null even with a project
// open.
DDriverConfig* GetDriverConfig(unsigned slot)
{
    switch (slot) {
    case 1: return CurrentPart<DDriverConfig>(DProject::kDriverConfig1);
    case 2: return CurrentPart<DDriverConfig>(DProject::kDriverConfig2);
    case 8: return CurrentPart<DDriverConfig>(DProject::kDriverConfig8);
    default: return nullptr;
    }
}

DBlockContainer* GetBlockContainer() { return CurrentPart<DBlockContainer>(DProject::kBlockList); }
DAlarmContainer* GetAlarmContainer() { return CurrentPart<DAlarmContainer>(DProject::kAlarms); }
DAlarmGroupContainer* GetAlarmGroupContainer() { return CurrentPart<DAlarmGroupContainer>(DProject::kAlarmGroups); }
DPassword* GetPasswordObject() { return CurrentPart<DPassword>(DProject::kPasswords); }
DTimeChContainer* GetTimeChContainer() { return CurrentPart<DTimeChContainer>(DProject::kTimeChannels); }
DKeyContainer* GetKeyContainer() { return CurrentPart<DKeyContainer>(DProject::kKeys); }
DLEDContainer* GetLEDContainer() { return CurrentPart<DLEDContainer>(DProject::kLeds); }
DSymbolContainer* GetSymbolContainer() { return CurrentPart<DSymbolContainer>(DProject::kSymbols); }
DTextStripContainer* GetTextStripContainer() { return CurrentPart<DTextStripContainer>(DProject::kTextStrips); }
DMacrosContainer* GetMacrosContainer() { return CurrentPart<DMacrosContainer>(DProject::kMacros); }
// Unlike the setup pages above, this is fetched as a part of the project itself, so it does not go
// through GetProjectSetup.
DSetupRecipeSignals* GetSetupRecipeSignals() { return CurrentPart<DSetupRecipeSignals>(DProject::kRecipeSignals); }

bool ProjectHasUnicodeTexts()
{
    const auto* library = CurrentPart<DTextLibrary>(DProject::kTextLibrary);
    if (!library)
        return false;
    for (const auto& child : library->Children()) {
        const auto& table = static_cast<const DTextLibraryTable&>(*child);
        // One table must meet both conditions: a Unicode table numbered below kFirstUserLanguage
        // does not count. The first match ends the search.
        if (table.GetNumber() >= DTextLibraryTable::kFirstUserLanguage && table.IsUniCode())
            return true;
    }
    return false;
}
