/*
 * Asks the terminal for the type behind a record tag, creates an object of that type and sets its
 * fill where the tag calls for it.
 */
#include "model/TaggedObjects.h"

#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "model/DGrPrimitive.h"
#include "terminals/Terminal.h"

std::unique_ptr<DBase> CreateObjectForTag(const Terminal& terminal, std::string_view tag)
{
    const std::uint32_t type = terminal.GetTypeForTag(tag);
    std::unique_ptr<DBase> object = type ? CreateObjectOfType(type) : nullptr;
    if (object && !object->IsValidFlagSet())
        return nullptr;
    // Other types can also have tags beginning with 'F', so the type is tested too.
    if (object && terminal.TagsMarkFilledShapes() && tag.starts_with('F')
        && (type == kTypeGrRectangle || type == kTypeGrEllipse))
        if (auto* shape = dynamic_cast<DGrShape*>(object.get()))
            shape->SetFilled(true);
    return object;
}
