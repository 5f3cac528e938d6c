#pragma once

#include <cstdint>

// The pure layouts of the scaled instruments (bar, VU meter, slide, circular meter): the inner
// area each leaves for its bar, scale or track inside the object's rectangle and, in the J
// families, the largest scale font (code 0 to 3: 5 x 5, 6 x 8, 8 x 8, 8 x 16) whose labels fit.
// Rectangles are inclusive. The painters draw in these areas and the graphic records carry them.

struct InstrumentArea
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// An instrument's area from an object's corners, each brought within kInstrumentAreaLimit pixels of
// the origin: far beyond any display, and far enough from the integer limits that the layouts'
// insets and sums never overflow for an object whose position or size from a file lies at them.
constexpr int kInstrumentAreaLimit = 1 << 24;
InstrumentArea InstrumentAreaOf(int left, int top, int right, int bottom);

// The ends of a dial's arc of angle degrees in thirds of a degree, centred on straight up (810):
// the end wraps below 1080 and moves 3 back when it meets the start.
void MeterArcEnds(int angle, int& start, int& end);

// The characters of the longest "%g" text of max, min and division (the base family's labels).
int ScaleLabelChars(float min, float max, float division);

// Direction codes: 0 up, 1 down, 2 right, 3 left; indicator code 0 means none.
InstrumentArea LayoutBarAreaZAV90(const InstrumentArea& object, bool scale, int frame, float min, float max,
                                  float division, int direction, int indicator);
// The J families' bar; font starts at the size class of the bar's length.
InstrumentArea LayoutBarAreaJ(const InstrumentArea& object, bool scale, int frame, float min, float max,
                              float division, int direction, int indicator, int& font);

InstrumentArea LayoutVUScaleAreaZAV90(const InstrumentArea& object, int frame, float min, float max);
InstrumentArea LayoutVUScaleAreaJ(const InstrumentArea& object, int frame, float min, float max, float division,
                                  int& font);
// The VU scale's radius in a scale area: its width x 0.88235295, truncated.
int VURadius(const InstrumentArea& scaleArea);

// The base family's slide; labelChars counts the "%g" labels of max and min (and, for a vertical
// slide with countDivision, the division's).
InstrumentArea LayoutSlideAreaZAV90(const InstrumentArea& object, float min, float max, bool horizontal,
                                    float division, int frame, bool countDivision);
InstrumentArea LayoutSlideAreaJ(const InstrumentArea& object, float min, float max, bool horizontal, float division,
                                int frame, int& font);

// The rectangle a circular meter's dial of radius r and an opening of angle degrees covers around
// (cx, cy): its arc, the needle's hub below the centre and, with a frame, 4 pixels on each side and
// 4 (base family) or 7 (J families) below. The J families' label font is the size class of 2 r.
InstrumentArea MeterBoundsZAV90(int cx, int cy, int r, int angle, int frame);
InstrumentArea MeterBoundsJ700(int cx, int cy, int r, int angle, int frame, int& font);
// The J families' dial given by its square's corner: false when check is set and the centre lies
// outside the display (displayWidth x displayHeight), the meter is then neither drawn nor fitted.
bool MeterLayoutJ(int left, int top, int r, int angle, bool check, int displayWidth, int displayHeight,
                  InstrumentArea& covered, int& font);
