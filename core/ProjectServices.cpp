#include "core/ProjectServices.h"

#include <random>

namespace {

ProjectServices* g_services = nullptr;
DriverDll* g_previousDriver = nullptr;

} // namespace

ProjectServices* GetProjectServices()
{
    return g_services;
}

ScopedProjectServices::ScopedProjectServices(ProjectServices* services) : m_previous(g_services)
{
    g_services = services;
}

ScopedProjectServices::~ScopedProjectServices()
{
    g_services = m_previous;
}

DriverDll* GetControllerDriver(unsigned slot)
{
    return g_services ? g_services->GetControllerDriver(slot) : nullptr;
}

unsigned GetDefaultController()
{
    return g_services ? g_services->GetDefaultController() : 1;
}

IONaming* GetIONaming(unsigned slot)
{
    return g_services ? g_services->GetIONaming(slot) : nullptr;
}

bool IsTransferInProgress()
{
    return g_services && g_services->IsTransferInProgress();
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
