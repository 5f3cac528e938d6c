/*
 * Adjusts the clock setup of one project to its slot 1 driver and reports whether the stored value
 * differs afterwards.
 */
#include "project/ClockDriverRule.h"

#include "model/DSetup.h"
#include "model/DSetupClock.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <cstdint>

bool ApplyClockDriverSupport(DProject& project)
{
    auto* setup = project.Get<DSetup>(DProject::kSetup);
    if (!setup)
        return false;
    // Fields ask the current project, so it has to be this one.
    ScopedCurrentProject current(&project);
    DSetupClock::UseTermClockField& use = setup->GetClock().m_useTermClock;
    if (!use.IsAvailable())
        return false;
    const std::uint32_t before = use.GetValue();
    use.ApplyDriverSupport(project.GetSlotDriver(1));
    return use.GetValue() != before;
}
