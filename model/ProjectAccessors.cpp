/*
 * Reaches the parts of the current project by way of ProjectContents, and the setup pages by way
 * of its DSetup part. The project is looked up again on each call and nothing is cached here, so a
 * pointer obtained earlier does not follow a change of the current project. Setup pages go through
 * SetupPage, the other parts through CurrentPart, and both pass a missing project on as null.
 */
#include "model/ProjectAccessors.h"

#include "model/DAlarmContainer.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DBlockContainer.h"
#include "model/DDriverConfig.h"
#include "model/DKeyContainer.h"
#include "model/DLEDContainer.h"
#include "model/DMacrosContainer.h"
#include "model/DPassword.h"
#include "model/DSetup.h"
#include "model/DSetupOnline.h"
#include "model/DSymbolContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextStripContainer.h"
#include "model/DTimeChContainer.h"
#include "model/ProjectContents.h"

namespace {

// Null has three causes: there is no current project, the part is not made yet, or the part is not
// a T, since Get casts dynamically. A wrong pairing of type and part therefore compiles and shows
// only as null.
template <class T>
T* CurrentPart(ProjectContents::Part part)
{
    ProjectContents* project = GetProjectContents();
    return project ? project->Get<T>(part) : nullptr;
}

// A setup page of the current project's setup.
template <class T>
T* SetupPage(T& (DSetup::*page)() const)
{
    // The page getters return references, so once there is a setup the page is not null.
    DSetup* setup = GetProjectSetup();
    return setup ? &(setup->*page)() : nullptr;
}

} // namespace

DSetup* GetProjectSetup() { return CurrentPart<DSetup>(ProjectContents::kSetup); }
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

DDriverConfig* GetDriverConfig(unsigned slot)
{
    // The slot cannot be added to kDriverConfig1 as an offset, because the three parts are
    // adjacent in the enum while the slots are not: slot 8 would be offset 7, which is kPartCount.
    switch (slot) {
    case 1: return CurrentPart<DDriverConfig>(ProjectContents::kDriverConfig1);
    case 2: return CurrentPart<DDriverConfig>(ProjectContents::kDriverConfig2);
    case 8: return CurrentPart<DDriverConfig>(ProjectContents::kDriverConfig8);
    default: return nullptr;
    }
}

DBlockContainer* GetBlockContainer() { return CurrentPart<DBlockContainer>(ProjectContents::kBlockList); }
DAlarmContainer* GetAlarmContainer() { return CurrentPart<DAlarmContainer>(ProjectContents::kAlarms); }
DAlarmGroupContainer* GetAlarmGroupContainer()
{
    return CurrentPart<DAlarmGroupContainer>(ProjectContents::kAlarmGroups);
}
DPassword* GetPasswordObject() { return CurrentPart<DPassword>(ProjectContents::kPasswords); }
DTimeChContainer* GetTimeChContainer() { return CurrentPart<DTimeChContainer>(ProjectContents::kTimeChannels); }
DKeyContainer* GetKeyContainer() { return CurrentPart<DKeyContainer>(ProjectContents::kKeys); }
DLEDContainer* GetLEDContainer() { return CurrentPart<DLEDContainer>(ProjectContents::kLeds); }
DSymbolContainer* GetSymbolContainer() { return CurrentPart<DSymbolContainer>(ProjectContents::kSymbols); }
DTextStripContainer* GetTextStripContainer() { return CurrentPart<DTextStripContainer>(ProjectContents::kTextStrips); }
DMacrosContainer* GetMacrosContainer() { return CurrentPart<DMacrosContainer>(ProjectContents::kMacros); }
DTextLibrary* GetTextLibrary() { return CurrentPart<DTextLibrary>(ProjectContents::kTextLibrary); }
// Unlike the setup pages, this is a part of its own in the project, so it does not depend on the
// setup being there.
DSetupRecipeSignals* GetSetupRecipeSignals()
{
    return CurrentPart<DSetupRecipeSignals>(ProjectContents::kRecipeSignals);
}

bool ProjectHasUnicodeTexts()
{
    const DTextLibrary* library = GetTextLibrary();
    if (!library)
        return false;
    for (const auto& child : library->Children()) {
        // The cast is unchecked and relies on the library's children being DTextLibraryTable
        // objects.
        const auto& table = static_cast<const DTextLibraryTable&>(*child);
        // The bound has no upper end, so a 16-bit table numbered above the user languages counts
        // too.
        if (table.GetNumber() >= DTextLibraryTable::kFirstUserLanguage && table.IsUniCode())
            return true;
    }
    return false;
}
