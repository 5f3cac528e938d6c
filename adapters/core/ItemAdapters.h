#pragma once

#include "terminals/AdapterCreators.h"

// Adds the creators of the item adapters built so far: function keys, LEDs and expansion keyboards.
void InstallItemAdapters(NamedCreators<AdapterCreator>& creators);
// The function key variants the models name.
void AddKeyAdapterCreators(NamedCreators<AdapterCreator>& creators);
