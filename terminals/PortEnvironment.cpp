#include "terminals/PortEnvironment.h"

#include <utility>

namespace {

PortEnvironment*& Current()
{
    static PortEnvironment* current = nullptr;
    return current;
}

} // namespace

PortEnvironment* GetPortEnvironment()
{
    return Current();
}

ScopedPortEnvironment::ScopedPortEnvironment(PortEnvironment* environment)
    : m_previous(std::exchange(Current(), environment))
{
}

ScopedPortEnvironment::~ScopedPortEnvironment()
{
    Current() = m_previous;
}
