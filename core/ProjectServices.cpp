/*
 * Answers questions about the current project from one file-wide state, so callers need no project
 * object of their own. GetProjectServices picks the source at each call, and the free accessors
 * forward to it or fall back to fixed no-project answers. The two scope classes save the state
 * they overwrite and put it back in their destructors, so nested scopes must end in reverse order.
 */
#include "core/ProjectServices.h"

#include <random>
#include <utility>

namespace {

// Services made current for a scope (tests); without them the installed ones answer.
struct Scoped
{
    // Separate from the pointer, so that a scope can make null current and hide the installed
    // services.
    bool active = false;
    ProjectServices* services = nullptr;
};
Scoped g_scoped;
ProjectServices* g_installed = nullptr;  // the current project's, installed by the project level
ControllerAddressing* g_previousDriver = nullptr;
unsigned g_previousDriverController = 0;

} // namespace

ProjectServices* GetProjectServices()
{
    return g_scoped.active ? g_scoped.services : g_installed;
}

ProjectServices* InstallProjectServices(ProjectServices* services)
{
    // While a scope is active, the new services stay hidden until it ends.
    return std::exchange(g_installed, services);
}

ScopedProjectServices::ScopedProjectServices(ProjectServices* services)
    : m_previous(g_scoped.services), m_wasActive(g_scoped.active)
{
    g_scoped = {true, services};
}

ScopedProjectServices::~ScopedProjectServices()
{
    g_scoped = {m_wasActive, m_previous};
}

ControllerAddressing* GetControllerDriver(unsigned slot)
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

ControllerAddressing* GetPreviousDriver()
{
    return g_previousDriver;
}

unsigned GetPreviousDriverController()
{
    return g_previousDriverController;
}

ScopedPreviousDriver::ScopedPreviousDriver(ControllerAddressing* driver, unsigned controller)
    : m_previous(g_previousDriver), m_previousController(g_previousDriverController)
{
    g_previousDriver = driver;
    g_previousDriverController = controller;
}

ScopedPreviousDriver::~ScopedPreviousDriver()
{
    g_previousDriver = m_previous;
    g_previousDriverController = m_previousController;
}

std::uint32_t NewRunIdentity()
{
    static std::uint32_t next = std::random_device{}();
    // Zero is stepped over on wrap-around: after 0xFFFFFFFF the counter reaches 0, and 1 is
    // returned.
    if (++next == 0)
        ++next;
    return next;
}
