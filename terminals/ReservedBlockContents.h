#pragma once

#include <variant>

// The ready-made contents a model names for its new reserved blocks. The model floor builds the
// blocks from them (FillReservedBlock); the terminal only says which contents it wants.

// The text-line models' contents of their reserved alarm block 990: its name, its key-field texts
// and its function keys. One row per model variant that defines them.
enum class AlarmBlockVariant {
    J300,      // ZAVJ300_100
    J300_110,  // ZAVJ300_110, ZAVJ300_400
    Tarvik30,  // TARVIK30_100 and the TARVIK 30 models
    J600,      // ZAVJ600_400 and the TARVIK 60 models
    J200,      // ZAVJ200_100, ZAVJ200_400
    Tarvik20,  // TARVIK20_100 and the TARVIK 20 models
    J100,      // ZAVJ100_400
    Tarvik10,  // TARVIK10_200 and the TARVIK 10 and 12 models
};

// The ready-made screens the graphic models put into their reserved blocks: the alarm screen of
// block 990 and the system-monitor screen of block 992. One entry per variant a model line defines.
enum class SystemScreen {
    J700RootAlarm,    // ZAVJ700_100's alarm block
    J700Alarm,        // ZAVJ700_200 and below
    J700Monitor,      // ZAVJ700_400 and below
    J900Alarm,        // ZAVJ900_100 and below
    J900Monitor,
    J910Alarm,        // ZAVJ910_400 and below
    J910Monitor,
    J710Alarm,        // ZAVJ710_200 and below
    J710Monitor,      // ZAVJ710_400 and below
    PanelAlarm,       // the TARVIK 67 and 69 touch panels
    PanelMonitor,
    Panel15Alarm,     // the TARVIK 41 panels: the panel screens in colour 15
    Panel15Monitor,
};

// The contents of one reserved block: nothing, an alarm block or a system screen.
using ReservedBlockContents = std::variant<std::monostate, AlarmBlockVariant, SystemScreen>;
