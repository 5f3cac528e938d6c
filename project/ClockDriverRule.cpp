#include "project/ClockDriverRule.h"

#include "model/DSetup.h"
#include "model/DSetupClock.h"
#include "project/DMain.h"
#include "project/DProject.h"

void ApplyClockDriverSupport(DProject& project)
{
    auto* setup = project.Get<DSetup>(DProject::kSetup);
    if (!setup)
        return;
    ScopedCurrentProject current(&project);
    if (DSetupClock::UseTermClockField& use = setup->GetClock().m_useTermClock; use.IsAvailable())
        use.ApplyDriverSupport(project.GetSlotDriver(1));
}
