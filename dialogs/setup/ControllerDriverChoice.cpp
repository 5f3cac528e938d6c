/*
 * Changes and configures the controllers' drivers in a project. The choice dialog hands its
 * selection to ApplyControllerDriver, which works in a fixed order: terminal and drivers first,
 * then the I/O addresses, which need the old driver as well as the new one, then the test for
 * sharing the terminal, the ports and the stored configuration. Configuring opens the driver's own
 * window and compares the strings stored before with those read after it, so the document is
 * marked modified only for a real difference.
 */
#include "dialogs/setup/ControllerDriverChoice.h"

#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "dialogs/setup/CDiaSelectPLC.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/DDriverConfig.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "platform/Exceptions.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/FrameworkHost.h"
#include "uikit/UpdateHints.h"

namespace {

constexpr unsigned kIdsAddressesNotConverted = 28800;

// Controllers 1 and 8 have configuration parts of their own; each other number gets the part of
// controller 2.
DProject::Part ConfigPartOf(int controller)
{
    return controller == 1 ? DProject::kDriverConfig1
                           : controller == 8 ? DProject::kDriverConfig8 : DProject::kDriverConfig2;
}

} // namespace

bool ApplyControllerDriver(DProject& project, int controller, const DriverSelection& chosen)
{
    std::uint32_t modelId = 0;
    DriverSelection present1, present2;
    project.GetModelAndDriverInfo(modelId, present1, 1);
    project.GetModelAndDriverInfo(modelId, present2, 2);
    const DriverSelection old = controller == 1 ? present1 : present2;
    if (chosen == old)
        return false;
    // ChangeTerminal takes both slots, so the controller that is not being changed is passed its
    // present driver: putting B in place of A in slot 1, with C in slot 2, passes B and C.
    DriverSelection slot1 = present1, slot2 = present2;
    (controller == 1 ? slot1 : slot2) = chosen;
    const int slot = controller == 1 ? 1 : 2;
    ScopedCurrentProject current(&project);
    try {
        if (!project.ChangeTerminal(modelId, slot1, slot2))
            return false;
    } catch (const UserCancel&) {
        return false;  // no driver at all: the project reported it and stays as it was
    }
    // The addresses go from the old driver's notation into the new one's.
    if (!old.IsEmpty()) {
        if (std::unique_ptr<DriverDll> previous = OpenDriverForSelection(old, int(modelId))) {
            // Declared after the old driver's pointer, so this scope ends before that driver is
            // released.
            ScopedPreviousDriver previousDriver(previous.get(), unsigned(slot));
            project.CheckIOAddresses();
        } else {
            // The driver change stands even so; the addresses are left unconverted and the user is
            // told.
            ShowMessage(LoadResString(kIdsAddressesNotConverted), HMI_APP_TITLE, MessageIcon::Exclamation);
        }
        Host().UpdateActiveDocumentViews(nullptr, kHintDriverChanged, nullptr);
    }
    // Controller 2 shares the terminal only with a controller 1 driver that allows it.
    DriverDll* driver1 = project.GetSlotDriver(1);
    if (project.GetSlotDriver(2) && (!driver1 || driver1->GetDriverSupportsTerminal("DRIVER 1") != 1)) {
        // Slot 1 is read back as the project now holds it, and the empty selection clears slot 2.
        project.GetModelAndDriverInfo(modelId, slot1, 1);
        project.ChangeTerminal(modelId, slot1, DriverSelection());
        Host().UpdateActiveDocumentViews(nullptr, kHintDriverChanged, nullptr);
    }
    if (auto* setup = project.Get<DSetup>(DProject::kSetup))
        setup->GetPortSel().CheckPortConflict();
    // Read after the sharing test, which may still have changed the slots.
    if (auto* config = project.Get<DDriverConfig>(ConfigPartOf(slot)))
        config->ReadFromDriver(project.GetSlotDriver(slot));
    project.SetModified(true);
    Host().SetActiveDocumentModified(true);
    return true;
}

int SelectControllerDriver(int controller)
{
    DProject* project = GetProject();
    if (!project)
        return 0;
    std::uint32_t modelId = 0;
    DriverSelection present1, present2;
    project->GetModelAndDriverInfo(modelId, present1, 1);
    project->GetModelAndDriverInfo(modelId, present2, 2);
    std::unique_ptr<Terminal> terminal = CreateTerminal(modelId);
    if (!terminal)
        return 0;
    CDiaSelectPLC dialog(*terminal, present1, present2, controller);
    if (!RunSetupDialog(dialog))
        return 0;
    ApplyControllerDriver(*project, controller, dialog.GetSelection());
    return 1;
}

int ConfigureControllerDriver(int controller)
{
    DProject* project = GetProject();
    DriverDll* driver = project ? project->GetSlotDriver(controller) : nullptr;
    auto* config = project ? project->Get<DDriverConfig>(ConfigPartOf(controller)) : nullptr;
    if (!driver || !config)
        return 0;
    // ReadFromDriver overwrites the project's strings in place, so the comparison below needs a
    // copy taken before the window opens.
    DDriverConfig kept(controller);
    kept.CopyFrom(*config);
    if (!driver->Configure())
        return 0;
    config->ReadFromDriver(driver);
    // What the driver names and offers may follow its configuration: the views ask it again.
    Host().UpdateActiveDocumentViews(nullptr, kHintDriverConfigurationRead, nullptr);
    if (!config->IsDifferent(kept))
        return 0;
    project->SetModified(true);
    Host().SetActiveDocumentModified(true);
    return 1;
}
