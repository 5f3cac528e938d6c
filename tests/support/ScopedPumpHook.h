#pragma once

#include "platform/PumpHook.h"

#include <functional>
#include <utility>

// Installs a pump hook (what waiting loops call instead of the event loop) for one test.
class ScopedPumpHook
{
public:
    explicit ScopedPumpHook(std::function<void()> pump) { SetPumpHook(std::move(pump)); }
    ~ScopedPumpHook() { SetPumpHook({}); }
    ScopedPumpHook(const ScopedPumpHook&) = delete;
    ScopedPumpHook& operator=(const ScopedPumpHook&) = delete;
};
