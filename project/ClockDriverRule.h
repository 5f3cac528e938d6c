#pragma once

class DProject;

// The clock setup follows controller 1's driver: controller 1's clock, where that driver cannot
// give it, becomes the terminal's clock. Run wherever the model or a driver changes and after a load.
// Answers whether the clock setup changed.
bool ApplyClockDriverSupport(DProject& project);
