#pragma once

#include <array>
#include <cstdint>

// The J700 family's preview of the analog instruments (meter, bar, VU meter, slide, analog clock)
// and of arcs and ellipses, drawn at rest into the current frame buffer: needles and knobs stand at
// the start of the scale, the clock shows 11:10:20. Angles of the arc routines are whole degrees,
// those of the sine-table helpers thirds of a degree; both grow clockwise from east. The ratio k is
// the vertical radius over the horizontal one. Colour 254 draws nothing.

// An arc of LineWidth concentric outlines around the vertical radius r; returns the largest y of
// any pixel drawn (0 when none).
int DrawArc_J700(int cx, int cy, int r, int start, int end, std::uint8_t colour, float k);
// An arc whose lower-right part is in one shade of the colour and whose upper-left part is in the
// other (raised: dark below, light above); a plain arc on a three-shade display.
int DrawBevelArc_J700(int cx, int cy, int r, int start, int end, std::uint8_t colour, float k, bool raised);
void DrawEllipse_J700(int cx, int cy, int r, std::uint8_t colour, float k);
void FillEllipse_J700(int cx, int cy, int r, std::uint8_t colour, float k);

// The dial of radius r whose square starts at (left, top): the rectangle it covers and its label
// font; false (draw nothing) when check is set and the centre lies off the display.
bool LayoutMeter_J700(int left, int top, int r, int angle, int frame, int& outLeft, int& outTop, int& outRight,
                      int& outBottom, std::uint8_t& font, bool check);

struct MeterColours
{
    std::uint8_t background = 0;
    std::uint8_t scale = 0;
    std::uint8_t needle = 0;
    std::array<std::uint8_t, 3> bar{};
};

// indicator: 0 needle, 1 bar, 2 both. Without a bar the three bar colours equal the background and
// the indicator is 0.
void DrawMeter_J700(int cx, int cy, int left, int top, int right, int bottom, int r, int angle, float min, float max,
                    float division, float tick, int frame, bool dots, bool labels, std::uint8_t font,
                    const MeterColours& colours, float barValue1, float barValue2, int indicator);
// The scale of a dial sweeping a thirds of a degree from start: tick dots and labels.
void DrawMeterScale_J700(int cx, int cy, int r, int start, int a, float min, float max, float division, float tick,
                         bool dots, std::uint8_t bg, std::uint8_t colour, bool labels, std::uint8_t font);
// Radial strokes from r to r + 10 from start to end (thirds, end beyond start), changing colour at
// p1 and p2.
void DrawMeterBar_J700(int cx, int cy, int r, int start, int p1, int p2, int end,
                       const std::array<std::uint8_t, 3>& colours);
void DrawNeedle_J700(int cx, int cy, int length, int angle, std::uint8_t colour, bool hub, bool wide);

// orientation: 0 up, 1 down, 2 right, 3 left; the bar area comes from the bar's layout.
void DrawBar_J700(int left, int top, int right, int bottom, bool box, bool scale, int frame, float min, float max,
                  float tick, float division, int orientation, int barLeft, int barTop, int barRight, int barBottom,
                  std::uint8_t font, std::uint8_t bg, std::uint8_t scaleColour);

// The VU meter; the dial window comes from its layout. gFormat labels with "%g", else whole numbers.
void DrawVU_J700(int left, int top, int right, int bottom, int windowLeft, int windowTop, int windowRight,
                 int windowBottom, int frame, float min, float max, float tick, float division, bool needle,
                 bool gFormat, std::uint8_t font, std::uint8_t bg, std::uint8_t scaleColour, std::uint8_t needleColour);
// kind: 2 minor, 4 major (with a label).
void DrawVUTick_J700(int x, int y, int kind, int angle, const char* label, std::uint8_t colour, std::uint8_t font);
void DrawVUNeedle_J700(int cx, int cy, int r, int angle, int bottom, std::uint8_t colour);

// The slide; the track comes from its layout.
void DrawSlide_J700(int left, int top, int right, int bottom, int trackLeft, int trackTop, int trackRight,
                    int trackBottom, std::uint8_t font, float min, float max, float tick, float division,
                    bool horizontal, int frame, bool knob, std::uint8_t bg, std::uint8_t scaleColour,
                    std::uint8_t buttonColour);

void DrawAnalogClock_J700(int cx, int cy, int r, bool seconds, int frame, std::uint8_t bg, std::uint8_t scaleColour,
                          std::uint8_t handColour, bool hands);
void DrawClockHands_J700(int cx, int cy, int r, bool seconds, std::uint8_t bg, std::uint8_t scaleColour,
                         std::uint8_t handColour, int hours, int minutes, int secs);
