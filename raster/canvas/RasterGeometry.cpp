/*
 * Turns angles and radii into pixel offsets with integer arithmetic on one quarter-wave table.
 * SineOf is the base: it folds an angle onto the table, and the cosines reach it by adding a
 * quarter turn, 270 steps. Above it stand two ways of scaling: the J functions and EllipsePoint
 * divide by 32767, the base family shifts by 15 bits. The point functions add the scaled pair to a
 * centre. Nothing here changes state, so the calls may come in any order.
 */
#include "raster/canvas/RasterGeometry.h"

#include <array>
#include <cstdint>

namespace {

// A quarter wave: entry i is the sine of i x 90/271 degrees times 32768, truncated.
constexpr std::array<std::int16_t, 271> kSineTable = {
    0, 189, 379, 569, 759, 949, 1139, 1329, 1518, 1708, 1898, 2087,
    2277, 2466, 2656, 2845, 3034, 3223, 3412, 3601, 3790, 3978, 4167, 4355,
    4543, 4731, 4919, 5107, 5294, 5482, 5669, 5856, 6043, 6229, 6416, 6602,
    6788, 6973, 7159, 7344, 7529, 7714, 7898, 8082, 8266, 8450, 8633, 8816,
    8999, 9182, 9364, 9546, 9727, 9908, 10089, 10270, 10450, 10630, 10809, 10988,
    11167, 11346, 11524, 11701, 11878, 12055, 12232, 12408, 12583, 12758, 12933, 13107,
    13281, 13455, 13628, 13800, 13972, 14144, 14315, 14485, 14655, 14825, 14994, 15163,
    15331, 15499, 15666, 15832, 15998, 16164, 16329, 16493, 16657, 16820, 16983, 17145,
    17307, 17468, 17628, 17788, 17947, 18106, 18264, 18421, 18578, 18734, 18889, 19044,
    19199, 19352, 19505, 19657, 19809, 19960, 20110, 20260, 20409, 20557, 20705, 20851,
    20998, 21143, 21288, 21432, 21575, 21718, 21860, 22001, 22141, 22281, 22420, 22558,
    22695, 22832, 22968, 23103, 23237, 23371, 23503, 23635, 23766, 23897, 24026, 24155,
    24283, 24410, 24536, 24662, 24787, 24910, 25033, 25155, 25277, 25397, 25517, 25635,
    25753, 25870, 25986, 26102, 26216, 26330, 26442, 26554, 26665, 26775, 26884, 26992,
    27099, 27205, 27311, 27415, 27519, 27622, 27723, 27824, 27924, 28023, 28121, 28218,
    28314, 28409, 28503, 28596, 28689, 28780, 28870, 28960, 29048, 29135, 29222, 29307,
    29392, 29475, 29558, 29639, 29720, 29799, 29878, 29955, 30032, 30107, 30182, 30255,
    30327, 30399, 30469, 30539, 30607, 30674, 30741, 30806, 30870, 30933, 30995, 31056,
    31116, 31175, 31233, 31290, 31346, 31401, 31455, 31507, 31559, 31610, 31659, 31708,
    31755, 31801, 31847, 31891, 31934, 31976, 32017, 32057, 32096, 32133, 32170, 32205,
    32240, 32273, 32306, 32337, 32367, 32396, 32424, 32451, 32477, 32501, 32525, 32548,
    32569, 32589, 32609, 32627, 32644, 32660, 32675, 32688, 32701, 32712, 32723, 32732,
    32741, 32748, 32754, 32759, 32763, 32765, 32767,
};

// Base family: the shift floors, the plus one brings a negative product back toward zero.
int MonoScale(int r, int sine)
{
    // The product is taken in 64 bits because r is a full int. With r = 100 and a sine of -16329
    // the shift floors -49.8 to -50 and the added one gives -49, the mirror of the positive side.
    return int((std::int64_t(r) * sine) >> 15) + (sine < 0 ? 1 : 0);
}

} // namespace

int SineOf(int angle)
{
    // The second remainder lifts negative angles into 0 to 1079. An angle of -90 becomes 990, then
    // 450 with the sign noted, then 90 by mirroring, so the result is -16329.
    int a = int(((std::int64_t(angle) % 1080) + 1080) % 1080);
    bool negate = false;
    if (a > 540) {
        a -= 540;
        negate = true;
    }
    if (a > 270)
        a = 540 - a;
    return negate ? -kSineTable[std::size_t(a)] : kSineTable[std::size_t(a)];
}

int ScaledSin(std::int16_t r, std::int16_t angle)
{
    // Both factors fit in 16 bits, so the product stays within int.
    return r * SineOf(angle) / 32767;
}

int ScaledCos(std::int16_t r, std::int16_t angle)
{
    return r * SineOf(std::int16_t(angle + 270)) / 32767;
}

int CosDegrees(int degrees)
{
    // The remainder comes before the quarter turn is added, which keeps the sum small for any
    // degree value. 60 degrees gives 450, which folds to entry 90.
    return SineOf(int(std::int64_t(degrees) * 3 % 1080) + 270);
}

int MonoScaledSin(int r, int angle)
{
    return MonoScale(r, SineOf(angle));
}

int MonoScaledCos(int r, int angle)
{
    return MonoScale(r, SineOf(angle % 1080 + 270));  // the same angle, without overflow
}

RasterPoint PointOnCircleJ(int cx, int cy, std::int16_t r, std::int16_t angle)
{
    return {cx + ScaledCos(r, angle), cy + ScaledSin(r, angle)};
}

RasterPoint PointOnCircleZAV90(int cx, int cy, int r, int angle)
{
    return {cx + MonoScaledCos(r, angle), cy + MonoScaledSin(r, angle)};
}

int GetSizeClass(int extent)
{
    return extent < 70 ? 0 : extent < 130 ? 1 : extent < 210 ? 2 : 3;
}

RasterPoint EllipsePoint(int cx, int cy, int r, float aspect, int degrees)
{
    // The aspect touches the horizontal offset alone: at 0 degrees with r = 100 and aspect 2 the
    // point lies 50 pixels right of the centre. The aspect must not be 0, since an infinite
    // quotient has no int value.
    const int third = int(std::int64_t(degrees) * 3 % 1080);
    const int across = int(std::int64_t(SineOf(third + 270)) * r / 32767);
    const int down = int(std::int64_t(SineOf(third)) * r / 32767);
    return {cx + int(float(across) / aspect), cy + down};
}
