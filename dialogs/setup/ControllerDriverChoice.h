#pragma once

class DProject;
class DriverSelection;

// Runs the driver choice for controller 1 or 2 of the current project and applies a changed
// choice. 1 when the dialog ended with OK (whether or not anything changed), else 0.
int SelectControllerDriver(int controller);

// Applies a chosen driver to controller 1 or 2 (anything else: controller 2): the drivers change,
// the I/O addresses are converted from the old driver's notation, controller 2 goes when
// controller 1's driver cannot share the terminal, the port use is checked and the controller's
// configuration is read from its driver. False when the choice equals the present one.
bool ApplyControllerDriver(DProject& project, int controller, const DriverSelection& chosen);

// Opens the driver's own configuration window for controller 1, 2 or 8 of the current project and
// takes over the configuration strings it produces; 1 when they changed, else 0.
int ConfigureControllerDriver(int controller);
