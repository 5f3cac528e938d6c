#pragma once

class Terminal;

// The terminal model that model-dependent questions go to: the current project's terminal.
// Null when there is none; objects then count as unsupported and size 0.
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
};
