/*
 * Fills a project with the defaults of its terminal model. The setup is initialised first, then
 * the function keys, then the setup once more with the port conflict check after it; the driver
 * configurations and the clock driver rule come last. A missing setup or key container skips only
 * its own steps.
 */
#include "project/NewProjectDefaults.h"

#include "adapters/core/TObject.h"
#include "core/ObjectTypeIds.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/KeyDefaults.h"
#include "project/ClockDriverRule.h"
#include "project/DProject.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"

void ApplyFunctionKeyDefaults(DProject& project)
{
    auto* keys = project.Get<DKeyContainer>(DProject::kKeys);
    Terminal* terminal = project.GetTerminal();
    if (!keys || !terminal)
        return;
    auto* defaults = dynamic_cast<KeyDefaults*>(terminal->GetObjectHandler(kTypeKey));
    if (defaults)
        for (const auto& child : keys->Children()) {
            auto& key = static_cast<DKey&>(*child);
            defaults->ApplyKeyDefaults(key.GetNumber(), key);
        }

    const TFKey* range = terminal->GetFunctionKeys();
    if (!range)
        return;
    // The end is exclusive: a first key of 1 and a count of 8 visit 1 to 8.
    for (int n = range->GetFirst(); n < range->GetFirst() + range->GetCount(); ++n) {
        const auto number = std::uint32_t(n);
        // A key with content stays as it is; a blank one is removed and returns only if the probe
        // below is not blank.
        if (DKey* key = keys->FindKey(number)) {
            if (!key->IsBlank())
                continue;
            keys->RemoveByNumber(number);
        }
        DKey probe(number);
        if (defaults)
            defaults->ApplyKeyDefaults(number, probe);
        if (!probe.IsBlank())
            keys->SetKey(number, probe);
    }
}

void InitializeNewProject(DProject& project)
{
    auto* setup = project.Get<DSetup>(DProject::kSetup);
    if (setup)
        setup->Initialize();
    ApplyFunctionKeyDefaults(project);
    if (setup) {
        setup->Initialize();
        setup->GetPortSel().CheckPortConflict();
    }
    // The drivers' configurations belong to the project from the start, as the terminal holds them
    // after a download: a new project compares equal with what it sent.
    project.ReadDriverConfigurations();
    ApplyClockDriverSupport(project);
}
