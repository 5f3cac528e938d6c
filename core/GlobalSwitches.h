#pragma once

// Two process-wide switches, on at start: the project loader turns them off while it reads and
// recomputes once afterwards.

// Whether containers pass their children's size changes up to their parents.
void SetSizeAccounting(bool on);
bool IsSizeAccountingOn();

// Whether symbols recompute their terminal size when asked.
void SetSymbolSizeRecalc(bool on);
bool IsSymbolSizeRecalcOn();

// Turns one of the switches off for a scope and on again when the scope ends, also on exceptions:
// ScopedSwitchOff sizes(&SetSizeAccounting);
class ScopedSwitchOff
{
public:
    explicit ScopedSwitchOff(void (*set)(bool on)) : m_set(set) { m_set(false); }
    ~ScopedSwitchOff() { m_set(true); }
    ScopedSwitchOff(const ScopedSwitchOff&) = delete;
    ScopedSwitchOff& operator=(const ScopedSwitchOff&) = delete;

private:
    void (*m_set)(bool on);
};
