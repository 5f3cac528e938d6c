#include "core/CurrentTerminal.h"

#include <utility>

namespace {

Terminal*& Current()
{
    static Terminal* current = nullptr;
    return current;
}

} // namespace

Terminal* GetCurrentTerminal()
{
    return Current();
}

ScopedCurrentTerminal::ScopedCurrentTerminal(Terminal* terminal) : m_previous(std::exchange(Current(), terminal))
{
}

ScopedCurrentTerminal::~ScopedCurrentTerminal()
{
    Current() = m_previous;
}
