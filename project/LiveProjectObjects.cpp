#include "project/LiveProjectObjects.h"

#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "model/DSetup.h"
#include "project/DProject.h"

#include <vector>

namespace {

// The objects directly below object: container children, functions and the setup's parts.
void AppendChildren(const DBase& object, std::vector<const DBase*>& pending)
{
    std::vector<DBase*> children;
    if (const auto* container = dynamic_cast<const DContainer*>(&object))
        container->AppendChildrenTo(children);
    else if (const auto* map = dynamic_cast<const DMapContainer*>(&object))
        map->AppendChildrenTo(children);
    if (const auto* setup = dynamic_cast<const DSetup*>(&object))
        for (std::size_t ordinal = 1; ordinal <= DSetup::kSubObjectCount; ++ordinal)
            children.push_back(&setup->GetSubObject(DSetup::Ordinal(ordinal)));
    if (DFuncContainer* functions = object.GetFuncContainer())
        children.push_back(functions);
    pending.insert(pending.end(), children.begin(), children.end());
}

} // namespace

bool IsLiveProjectObject(const DProject& project, const DBase* object, std::uint32_t type)
{
    if (!object)
        return false;
    std::vector<const DBase*> pending{&project};
    for (int part = 0; part < DProject::kPartCount; ++part)
        if (const DBase* child = project.GetPart(DProject::Part(part)))
            pending.push_back(child);
    while (!pending.empty()) {
        const DBase* current = pending.back();
        pending.pop_back();
        if (current == object)
            return current->GetType() == type;
        AppendChildren(*current, pending);
    }
    return false;
}
