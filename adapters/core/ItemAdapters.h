#pragma once

#include "terminals/AdapterCreators.h"

// Adds the creators of the item adapters built so far: function keys, LEDs, expansion keyboards
// alarms and alarm groups.
void InstallItemAdapters(NamedCreators<AdapterCreator>& creators);
// The function key variants the models name.
void AddKeyAdapterCreators(NamedCreators<AdapterCreator>& creators);
// The alarm variants the models name.
void AddAlarmAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddAlarmGroupAdapterCreators(NamedCreators<AdapterCreator>& creators);
