#include "core/ProjectServices.h"

#include "core/DMain.h"
#include "core/DProject.h"

#include <random>

namespace {

// Services installed for a scope (tests); without them the current project answers.
struct Installed
{
    bool active = false;
    ProjectServices* services = nullptr;
};
Installed g_installed;
DriverDll* g_previousDriver = nullptr;

} // namespace

ProjectServices* GetProjectServices()
{
    return g_installed.active ? g_installed.services : GetProject();
}

ScopedProjectServices::ScopedProjectServices(ProjectServices* services)
    : m_previous(g_installed.services), m_wasActive(g_installed.active)
{
    g_installed = {true, services};
}

ScopedProjectServices::~ScopedProjectServices()
{
    g_installed = {m_wasActive, m_previous};
}

DriverDll* GetControllerDriver(unsigned slot)
{
    ProjectServices* services = GetProjectServices();
    return services ? services->GetControllerDriver(slot) : nullptr;
}

unsigned GetDefaultController()
{
    ProjectServices* services = GetProjectServices();
    return services ? services->GetDefaultController() : 1;
}

IONaming* GetIONaming(unsigned slot)
{
    ProjectServices* services = GetProjectServices();
    return services ? services->GetIONaming(slot) : nullptr;
}

bool IsTransferInProgress()
{
    ProjectServices* services = GetProjectServices();
    return services && services->IsTransferInProgress();
}

DriverDll* GetPreviousDriver()
{
    return g_previousDriver;
}

ScopedPreviousDriver::ScopedPreviousDriver(DriverDll* driver) : m_previous(g_previousDriver)
{
    g_previousDriver = driver;
}

ScopedPreviousDriver::~ScopedPreviousDriver()
{
    g_previousDriver = m_previous;
}

std::uint32_t NewRunIdentity()
{
    static std::uint32_t next = std::random_device{}();
    if (++next == 0)
        ++next;
    return next;
}
