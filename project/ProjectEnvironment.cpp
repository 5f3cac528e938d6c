/*
 * Connects lower-level code to the current project through a port environment object and two
 * callbacks. Constructing ProjectEnvironment installs all three, and destroying it withdraws them.
 * The answers are looked up when a question arrives, so they follow whichever project is current
 * then. Where there is no project or setup, the port questions give null, zero or an empty result
 * instead of failing.
 */
#include "project/ProjectEnvironment.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/bitmap/DisplayColors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/PortEnvironment.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <array>

namespace {

DSetup* CurrentSetup()
{
    DProject* project = GetProject();
    return project ? project->Get<DSetup>(DProject::kSetup) : nullptr;
}

// A controller driver as the port rules ask it.
class DriverQueries final : public ControllerDriverQueries
{
public:
    // Returning null for a missing driver keeps callers away from the two queries below, which use
    // m_driver without a test. Bind must therefore come before any query.
    ControllerDriverQueries* Bind(DriverDll* driver)
    {
        m_driver = driver;
        return driver ? this : nullptr;
    }
    int IsFunctionSupported(int driverFunction) override
    {
        return m_driver->IsFunctionSupported(std::uint16_t(driverFunction));
    }
    bool IsFunctionValidOnPort(int kind, int connector) override
    {
        return m_driver->IsFunctionValidOnPort(std::uint16_t(kind), std::uint16_t(connector)) != 0;
    }

private:
    DriverDll* m_driver = nullptr;  // the project's, borrowed for one question
};

// The family label of a model id, or of the current project's model for an id that names none.
std::optional<std::string> FamilyLabelOf(int terminalModelId)
{
    // An id of zero or less, or one for which no terminal can be created, falls through to the
    // current terminal. The terminal created here lives only for this question; the returned
    // string outlives it.
    if (terminalModelId > 0)
        if (std::unique_ptr<Terminal> terminal = CreateTerminal(std::uint32_t(terminalModelId)))
            return terminal->GetSeriesName();
    if (const Terminal* current = GetCurrentTerminal())
        return current->GetSeriesName();
    return std::nullopt;
}

bool CurrentProjectReversesColors()
{
    const DProject* project = GetProject();
    return project && project->m_reverse.GetValue();
}

} // namespace

class ProjectEnvironment::Ports final : public PortEnvironment
{
public:
    ControllerDriverQueries* GetControllerDriver(int controller) override
    {
        DProject* project = GetProject();
        if (!project || (controller != 1 && controller != 2))
            return nullptr;
        // Controller 1 uses entry 0 and controller 2 entry 1, so asking about one does not rebind
        // the other. The returned pointer refers to an entry of this object, and a later call for
        // the same controller rebinds it.
        return m_drivers[std::size_t(controller - 1)].Bind(project->GetControllerDriver(unsigned(controller)));
    }

    // The first role with the wanted id decides; 0 means no setup or no such role.
    int GetAssignedPort(int portFunction) override
    {
        if (DSetup* setup = CurrentSetup())
            for (const DPortSel::PortField& role : setup->GetPortSel().m_roles)
                if (role.GetRoleId() == portFunction)
                    return int(role.GetValue());
        return 0;
    }

    int GetCardPort(int slot, int connector) override
    {
        DSetup* setup = CurrentSetup();
        return setup ? setup->GetExpansionPorts().GetCardPort(slot, connector) : 0;
    }

    MemoryCardSetup GetMemoryCardSetup() override
    {
        DSetup* setup = CurrentSetup();
        if (!setup)
            return {};
        const DSetupExpansionPorts& cards = setup->GetExpansionPorts();
        // The values are matched by position, so their order must stay that of MemoryCardSetup's
        // fields: first card type, memory card use and size, second card type.
        return {int(cards.m_card1Type.GetValue()), int(cards.m_memoryCard.m_use.GetValue()),
                int(cards.m_memoryCard.m_size.GetValue()), int(cards.m_card2Type.GetValue())};
    }

    std::uint32_t GetControllerLegacyModelCode(int controller) override
    {
        DProject* project = GetProject();
        if (!project || (controller != 1 && controller != 2))
            return 0;
        std::uint32_t modelId = 0;
        DriverSelection selection;
        project->GetModelAndDriverInfo(modelId, selection, controller);
        return selection.GetLegacyModelCode();
    }

private:
    std::array<DriverQueries, 2> m_drivers;
};

// m_installedPorts receives a raw pointer to m_ports, so m_ports must be declared first in the
// class. Destruction runs in reverse and ends the installation before the ports object goes.
ProjectEnvironment::ProjectEnvironment()
    : m_ports(std::make_unique<Ports>()), m_installedPorts(std::make_unique<ScopedPortEnvironment>(m_ports.get()))
{
    SetFamilyLabelResolver(&FamilyLabelOf);
    SetReverseColorsSource(&CurrentProjectReversesColors);
}

ProjectEnvironment::~ProjectEnvironment()
{
    SetFamilyLabelResolver({});
    SetReverseColorsSource(nullptr);
}
