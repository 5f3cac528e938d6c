#pragma once

class DProject;

// The clock setup follows controller 1's driver: a controller clock that the driver cannot give
// becomes the terminal's clock. Run wherever the model or a driver changes and after a load.
// Answers whether the clock setup changed.
bool ApplyClockDriverSupport(DProject& project);
