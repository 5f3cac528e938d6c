#include "core/CurrentTerminal.h"

#include "terminals/Terminal.h"

#include <utility>

namespace {

Terminal*& Current()
{
    static Terminal* current = nullptr;
    return current;
}

Terminal*& Previous()
{
    static Terminal* previous = nullptr;
    return previous;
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

TObject* FindCurrentAdapter(std::uint32_t typeId)
{
    Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetObjectHandler(typeId) : nullptr;
}

Terminal* GetPreviousTerminal()
{
    return Previous();
}

ScopedPreviousTerminal::ScopedPreviousTerminal(Terminal* terminal) : m_previous(std::exchange(Previous(), terminal))
{
}

ScopedPreviousTerminal::~ScopedPreviousTerminal()
{
    Previous() = m_previous;
}
