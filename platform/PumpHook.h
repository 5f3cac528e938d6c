#pragma once

#include <functional>

// Waiting loops (transfers, downloads, progress) call PumpEvents between short waits so that the
// window stays live and Stop is seen. The program installs the event loop; tests leave it empty.
void SetPumpHook(std::function<void()> pump);
void PumpEvents();
