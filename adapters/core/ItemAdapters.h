#pragma once

#include "terminals/AdapterCreators.h"

// Adds the creators of the item adapters built so far: function keys, LEDs, expansion keyboards,
// blocks, key fields, the text objects, time channels, passwords, macros, data loggers and
// data exchanges, alarms and alarm groups.
void InstallItemAdapters(NamedCreators<AdapterCreator>& creators);
// The variants of the families the models name.
void AddKeyAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddBlockAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddGraphicBlockAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddSystemBlockAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddTextBlockAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddKeyFieldAdapterCreators(NamedCreators<AdapterCreator>& creators);
// The text-object variants built so far: static characters and strings, jumps.
void AddStaticCharAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddStaticStringAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddJumpAdapterCreators(NamedCreators<AdapterCreator>& creators);
// The text objects that show a value: numerics, bars, digital texts, choices, texts, dates and
// times, library texts.
void AddTextValueAdapterCreators(NamedCreators<AdapterCreator>& creators);
// The alarm variants the models name.
void AddAlarmAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddAlarmGroupAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddTimeChannelAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddPasswordAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddMacroAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddLoggerAdapterCreators(NamedCreators<AdapterCreator>& creators);
void AddDataExchangeAdapterCreators(NamedCreators<AdapterCreator>& creators);
