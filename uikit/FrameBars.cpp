/*
 * Keeps one replaceable FrameBars pointer and answers with a do-nothing object while it is null,
 * so callers of Bars need no test for a missing frame.
 */
#include "uikit/FrameBars.h"

namespace {

// The answers without an application: no bars, no controls, no settings.
class EmptyBars final : public FrameBars
{
public:
    CPaletteBar* GetPalette(int) override { return nullptr; }
    CPaletteBar* ExistingPalette(int) override { return nullptr; }
    QWidget* GetControl(int) override { return nullptr; }
    void ShowStatusMessage(const QString&) override {}
    GeneralSettings* Settings() override { return nullptr; }
};

EmptyBars g_emptyBars;
FrameBars* g_bars = nullptr;

} // namespace

FrameBars& Bars()
{
    return g_bars ? *g_bars : g_emptyBars;
}

FrameBars* SetFrameBars(FrameBars* bars)
{
    // Handing back the old pointer lets a caller restore it later.
    FrameBars* previous = g_bars;
    g_bars = bars;
    return previous;
}
