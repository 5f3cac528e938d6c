/*
 * Searches an object's fields level by level and returns the first one that passes a test, by kind
 * or by key.
 */
#include "dialogs/objects/ObjectFields.h"

#include "core/DBase.h"
#include "core/DDataField.h"

namespace {

template <class Wanted>
DDataField* FindField(const DBase& object, Wanted wanted)
{
    FieldRef ref;
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level)
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i)
            if (ref.field && wanted(*ref.field))
                return ref.field;
    return nullptr;
}

} // namespace

DDataField* FindFieldOfKind(const DBase& object, int kind)
{
    return FindField(object, [kind](const DDataField& field) { return field.IsKindOf(kind); });
}

DDataField* FindFieldOfKey(const DBase& object, std::string_view key, int entry)
{
    // The count falls only on a matching key, because && stops earlier otherwise: entry 2 passes
    // over two matches and takes the third.
    return FindField(object, [key, &entry](const DDataField& field) { return field.GetKeyView() == key && entry-- == 0; });
}
