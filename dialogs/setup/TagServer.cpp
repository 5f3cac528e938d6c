/*
 * Keeps one factory in a function-local static; installing swaps it, creating calls it, and an
 * empty one yields null.
 */
#include "dialogs/setup/TagServer.h"

#include <utility>

namespace {

TagServerFactory& Factory()
{
    static TagServerFactory factory;
    return factory;
}

} // namespace

TagServerFactory InstallTagServerFactory(TagServerFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

std::shared_ptr<TagServer> CreateTagServer()
{
    return Factory() ? Factory()() : nullptr;
}
