#pragma once

#include "terminals/AdapterCreators.h"

class Terminal;

// Model answers that several setup adapters share.

// The TARVIK models of firmware 4.00 to 4.20; exactly those have the transparent-mode setup.
bool HasFirmware4Features(const Terminal& terminal);
// A display of more than two colours.
bool HasColorDisplay(const Terminal& terminal);
// The text columns of the model's display; 0 without a display.
int DisplayTextColumns(const Terminal& terminal);

// Adds the creators of every setup adapter built so far.
void InstallSetupAdapters(NamedCreators<AdapterCreator>& creators);
