/*
 * Finds out whether a pointer still leads to an object of the project by walking the project's
 * tree from the top and comparing addresses. The walk keeps a list of objects still to visit, and
 * each one visited adds those directly below it.
 */
#include "project/LiveProjectObjects.h"

#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "model/DBlock.h"
#include "model/DJkey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DLEDContainer.h"
#include "model/DSetup.h"
#include "model/DTextStripContainer.h"
#include "project/DProject.h"

#include <initializer_list>
#include <vector>

namespace {

// The objects directly below object: container children, functions, the setup's parts, a
// block's local keys and key field, and a keyboard's keys, LEDs and strips.
void AppendChildren(const DBase& object, std::vector<const DBase*>& pending)
{
    std::vector<DBase*> children;
    if (const auto* container = dynamic_cast<const DContainer*>(&object))
        container->AppendChildrenTo(children);
    else if (const auto* map = dynamic_cast<const DMapContainer*>(&object))
        map->AppendChildrenTo(children);
    // The ordinals of the setup's parts start at 1, so the last one is included.
    if (const auto* setup = dynamic_cast<const DSetup*>(&object))
        for (std::size_t ordinal = 1; ordinal <= DSetup::kSubObjectCount; ++ordinal)
            children.push_back(&setup->GetSubObject(DSetup::Ordinal(ordinal)));
    if (const auto* block = dynamic_cast<const DBlock*>(&object))
        for (DBase* part : std::initializer_list<DBase*>{block->GetKeyContainer(), block->GetKeyField()})
            if (part)
                children.push_back(part);
    if (const auto* keyboard = dynamic_cast<const DJkey*>(&object))
        children.insert(children.end(), {&keyboard->GetKeys(), &keyboard->GetLEDs(), &keyboard->GetTextStrips()});
    if (DFuncContainer* functions = object.GetFuncContainer())
        children.push_back(functions);
    pending.insert(pending.end(), children.begin(), children.end());
}

} // namespace

// The pointer may be stale: it is compared but not dereferenced, and null gives false.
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
        // The type is read from the object reached by the walk. It is compared because a new
        // object of another type may lie at the address of a deleted one.
        if (current == object)
            return current->GetType() == type;
        AppendChildren(*current, pending);
    }
    return false;
}
