#pragma once

#include <cstdint>

class Terminal;
class TObject;

// The terminal model that model-dependent questions go to: the current project's terminal, or one
// installed for a scope. Null when there is none; objects then count as unsupported and size 0.
Terminal* GetCurrentTerminal();

// Installs a terminal as the current one for a scope and restores the previous one on exit, also
// when an exception leaves the scope (the project's model change installs its previous terminal
// this way while it compares fields).
class ScopedCurrentTerminal
{
public:
    explicit ScopedCurrentTerminal(Terminal* terminal);
    ~ScopedCurrentTerminal();
    ScopedCurrentTerminal(const ScopedCurrentTerminal&) = delete;
    ScopedCurrentTerminal& operator=(const ScopedCurrentTerminal&) = delete;

private:
    Terminal* m_previous;
    bool m_wasActive;
};

// The current terminal's adapter for an object type id; null without a terminal or when the model
// lacks the kind.
TObject* FindCurrentAdapter(std::uint32_t typeId);
// Whether the current terminal's model has the kind of object (an adapter variant for it), whether
// or not that adapter is built into this program; false without a terminal.
bool CurrentTerminalHasKind(std::uint32_t typeId);

// The terminal a project had before its model changed, held while objects are reset to the new
// model's defaults; null otherwise.
Terminal* GetPreviousTerminal();

class ScopedPreviousTerminal
{
public:
    explicit ScopedPreviousTerminal(Terminal* terminal);
    ~ScopedPreviousTerminal();
    ScopedPreviousTerminal(const ScopedPreviousTerminal&) = delete;
    ScopedPreviousTerminal& operator=(const ScopedPreviousTerminal&) = delete;

private:
    Terminal* m_previous;
};
