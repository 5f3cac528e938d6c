#pragma once

class DGraphicBlock;
class Terminal;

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

// Names the block, puts the screen's objects in it, sets its keys and background colour; 1 when
// it did, 0 (and the block untouched) when the block's number is not the screen's. Geometry that
// follows the display is taken from the terminal; the new objects take their defaults from the
// current terminal's adapters.
int FillSystemScreen(Terminal& terminal, DGraphicBlock& block, SystemScreen screen);
