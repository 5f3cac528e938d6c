#pragma once

// Two process-wide switches, on at start: the project loader turns them off while it reads and
// recomputes once afterwards.

// Whether containers pass their children's size changes up to their parents.
void SetSizeAccounting(bool on);
bool IsSizeAccountingOn();

// Whether symbols recompute their terminal size when asked.
void SetSymbolSizeRecalc(bool on);
bool IsSymbolSizeRecalcOn();
