/*
 * Holds the process's single name server factory; installing swaps it, and creating calls it or
 * gives null when it is empty.
 */
#include "model/IONameServer.h"

#include <utility>

namespace {

IONameServerFactory& Factory()
{
    static IONameServerFactory factory;
    return factory;
}

} // namespace

IONameServerFactory InstallIONameServerFactory(IONameServerFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

std::shared_ptr<IONameServer> CreateIONameServer()
{
    return Factory() ? Factory()() : nullptr;
}
