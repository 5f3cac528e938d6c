/*
 * Answers which terminal is current or previous from two static slots that scope objects fill and
 * put back. The adapter and kind lookups go through GetCurrentTerminal, so they follow an
 * installed terminal without being told of it.
 */
#include "core/CurrentTerminal.h"

#include "core/DMain.h"
#include "core/DProject.h"
#include "terminals/Terminal.h"

#include <utility>

namespace {

// A terminal installed for a scope; without one the current project's terminal answers.
struct Installed
{
    // Kept apart from the pointer so that a scope can install null, meaning no terminal, without
    // falling back to the project's.
    bool active = false;
    Terminal* terminal = nullptr;
};

Installed& Current()
{
    static Installed installed;
    return installed;
}

Terminal*& Previous()
{
    static Terminal* previous = nullptr;
    return previous;
}

} // namespace

Terminal* GetCurrentTerminal()
{
    if (Current().active)
        return Current().terminal;
    DProject* project = GetProject();
    return project ? project->GetTerminal() : nullptr;
}

ScopedCurrentTerminal::ScopedCurrentTerminal(Terminal* terminal)
    : m_previous(Current().terminal), m_wasActive(Current().active)
{
    Current() = {true, terminal};
}

// Puts back both values, so nested scopes must end in reverse order, as local objects do.
ScopedCurrentTerminal::~ScopedCurrentTerminal()
{
    Current() = {m_wasActive, m_previous};
}

TObject* FindCurrentAdapter(std::uint32_t typeId)
{
    Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetObjectHandler(typeId) : nullptr;
}

bool CurrentTerminalHasKind(std::uint32_t typeId)
{
    Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasObjectKind(typeId);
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
