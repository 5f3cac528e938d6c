/*
 * Supplies four enumerated field kinds with their choice tables: a constructor passes the key
 * name, a table and a starting value on to DEnumerated.
 */
#include "model/GraphicFieldKinds.h"

#include <array>

namespace {

constexpr std::array kTextAdjust = std::to_array<EnumEntry>({{1, "Right", 14431}, {2, "Left", 14432}, {3, "Center", 14433}});
constexpr std::array kFrame = std::to_array<EnumEntry>({{0, "FALSE", 14434}, {1, "TRUE", 14435}, {2, "Inset", 14436}});
constexpr std::array kPlacement = std::to_array<EnumEntry>({
    {1, "UpperLeft", 14437}, {2, "UpperCenter", 14438}, {3, "UpperRight", 14439}, {4, "MidLeft", 14440},
    {5, "MidCenter", 14441}, {6, "MidRight", 14442}, {7, "LowerLeft", 14443}, {8, "LowerCenter", 14444},
    {9, "LowerRight", 14445}, {10, "Fill", 14446},
});
// The text form stores the keyword, so respelling "Logaritm" would change what is written.
constexpr std::array kValueForm = std::to_array<EnumEntry>({{1, "Linear", 14447}, {2, "Logaritm", 14448}});

} // namespace

// The 2 is a value, "Left", and not a place in the table, where place 2 counted from zero is
// "Center".
DFTextAdjust::DFTextAdjust(const char* keyName) : DEnumerated(keyName, kTextAdjust, 2) {}

DFFrame::DFFrame(const char* keyName) : DEnumerated(keyName, kFrame, kNone) {}

DFPlacement::DFPlacement(const char* keyName, std::uint32_t value) : DEnumerated(keyName, kPlacement, value) {}

DFValueForm::DFValueForm(const char* keyName, std::uint32_t value) : DEnumerated(keyName, kValueForm, value) {}
