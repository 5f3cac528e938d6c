#pragma once

// Whether a key or the left mouse button is held down right now; false without a window system.
bool IsLeftButtonDown();
bool IsShiftDown();
bool IsAltDown();
bool IsCtrlDown();
