#pragma once

#include "terminals/GraphicTextGenerations.h"

// The firmware generations of the graphic lines: the J700 line (TARVIK 70), the J900 line
// (TARVIK 90), the touch lines of the J710 (TARVIK 71 and the touch panels built on it) and of the
// J910 (TARVIK 91). Their fonts are the seven J700 sizes and the resizable font of index 127.
extern const FirmwareLine kJ700Line;
extern const FirmwareLine kJ900Line;
extern const FirmwareLine kJ710Line;
extern const FirmwareLine kJ910Line;
