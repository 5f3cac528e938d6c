#pragma once

#include <cstdint>

// Switches of the profile's "General" section that change what some models answer. A missing
// value reads as empty text and so counts as off.
enum class ModelSwitch {
    J200M,                // doubles the memory of the J200
    J100SupportAlarm,     // alarms and the alarm block on the J100 models
    J50SupportAscii,      // text objects on the J50
    U5SupportAscii,       // text objects on the TARVIK 5
    U30HistoricalTrend,   // the TARVIK 30 4.20 sends trends as the J600 does
    U30HistoricalLogger,  // data loggers on the TARVIK 30 4.20
    J300HistoricalTrend,  // the trend storage option of the TARVIK 30 4.xx terminal options
};

// Whether the switch's value equals its on-text exactly. Some switches follow every change of the
// profile (their answer is held only until the profile changes), the others are read once per
// program run and remembered.
bool IsModelSwitchOn(ModelSwitch which);

// Makes the remembered switches read the profile again, as at the start of a new run.
void ForgetRememberedModelSwitches();

// A number that changes whenever an answer of IsModelSwitchOn may change (the profile changed, or
// the remembered switches were forgotten): answers worked out from the switches hold while it
// stays the same.
std::uint64_t ModelSwitchGeneration();
