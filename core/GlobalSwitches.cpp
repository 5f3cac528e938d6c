/*
 * Holds two process-wide flags in one function-local static, made at first use with both on; the
 * setters and getters all go through it.
 */
#include "core/GlobalSwitches.h"

namespace {

struct Switches
{
    bool sizeAccounting = true;
    bool symbolSizeRecalc = true;
};

Switches& State()
{
    static Switches switches;
    return switches;
}

} // namespace

void SetSizeAccounting(bool on) { State().sizeAccounting = on; }
bool IsSizeAccountingOn() { return State().sizeAccounting; }
void SetSymbolSizeRecalc(bool on) { State().symbolSizeRecalc = on; }
bool IsSymbolSizeRecalcOn() { return State().symbolSizeRecalc; }
