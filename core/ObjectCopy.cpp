#include "core/ObjectCopy.h"

#include "core/DBase.h"

namespace {

// How many copies are being constructed, one inside another (all on the user-interface thread).
int g_copiesInConstruction = 0;

} // namespace

std::unique_ptr<DBase> CreateCopyOf(const DBase& source)
{
    std::unique_ptr<DBase> copy;
    {
        struct Constructing
        {
            Constructing() { ++g_copiesInConstruction; }
            ~Constructing() { --g_copiesInConstruction; }
        } constructing;
        copy = source.CreateNew();
    }
    if (copy)
        copy->CopyFrom(source);
    return copy;
}

bool IsMakingCopy()
{
    return g_copiesInConstruction > 0;
}
