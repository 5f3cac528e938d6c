/*
 * Works out, without drawing or keeping state, how much of an object's rectangle is left for a
 * bar, scale, slide track or dial once frame, labels and indicator have their room. The ZAV90
 * layouts make one pass with a fixed 5 x 5 cell. The J layouts of bar, VU scale and slide start
 * from the font GetSizeClass gives for the object's length, lay the area out, ask TooLarge whether
 * neighbouring labels would collide, and retry one font lower. The dial functions take their arc
 * ends from MeterArcEnds and their box from DialBox.
 */
#include "raster/canvas/InstrumentLayout.h"

#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterText.h"
#include "raster/canvas/TextCells.h"

#include <algorithm>
#include <cstdint>

namespace {

// The base family's labels are counted in cells of its font 0, 5 x 5.
constexpr int kBaseCell = 5;

struct Cell
{
    int w = 1;
    int h = 1;
};

// The scale fonts 0 to 3 are the same cells in both J families.
Cell ScaleCell(int font)
{
    Cell cell;
    GetCharCellSize(font, cell.w, cell.h);
    return cell;
}

int TextLength(float value)
{
    return int(FormatG(double(value)).size());
}

// Divisions along a scale; 0 without a division step.
double Steps(float min, float max, float division)
{
    return division != 0 ? (double(max) - double(min)) / double(division) : 0;
}

// Whether a scale font is lowered once more: only while a division is set and the font is above 0.
bool TooLarge(float division, int font, double label, double length, double steps)
{
    return division != 0 && steps != 0 && font > 0 && label > length / steps;
}

// Nothing stops the sides from crossing, so a small object can come out with left > right or top >
// bottom.
void Inset(InstrumentArea& area, int by)
{
    area.left += by;
    area.top += by;
    area.right -= by;
    area.bottom -= by;
}

// pointAt supplies the family's own circle rounding, so both families share this box. The arc is
// symmetric about straight up, so the height of its first end serves for both ends.
template <class PointAt>
InstrumentArea DialBox(int cx, int cy, int r, int angle, PointAt pointAt)
{
    int start = 0, end = 0;
    MeterArcEnds(angle, start, end);
    const RasterPoint first = pointAt(start);
    InstrumentArea box;
    // The floor of cy + 3 keeps room below the centre when the arc ends above it.
    box.bottom = std::max(first.y + 1, cy + 3);
    box.top = cy - r;
    // Below a half circle the arc's ends are its widest points; from 180 degrees on it reaches the
    // full radius on both sides.
    if (angle < 180) {
        box.left = first.x;
        box.right = pointAt(end).x;
    } else {
        box.left = cx - r;
        box.right = cx + r;
    }
    return box;
}

void GrowForFrame(InstrumentArea& box, int frame, int below)
{
    if (frame == 0)
        return;
    box.left -= 4;
    box.top -= 4;
    box.right += 4;
    box.bottom += below;
}

} // namespace

// Corners are limited one by one and not put in order. Two of them are then at most 33554432
// apart, which still fits an int when the VU layout multiplies a height by 20.
InstrumentArea InstrumentAreaOf(int left, int top, int right, int bottom)
{
    const auto near = [](int value) { return std::clamp(value, -kInstrumentAreaLimit, kInstrumentAreaLimit); };
    return {near(left), near(top), near(right), near(bottom)};
}

// An opening of 90 gives 675 and 945. An opening of 270 gives 405 and 1215, which wraps to 135, so
// end may be smaller than start. A full 360 gives 270 twice, and end becomes 267 so that the arc
// does not vanish.
void MeterArcEnds(int angle, int& start, int& end)
{
    const int half = std::int16_t(3 * angle) / 2;
    start = 810 - half;
    end = 810 + half;
    if (end > 1080)
        end -= 1080;
    if (end == start)
        end -= 3;
}

// Signs, points and exponents count too: -50, 100 and 12.5 give 4. A division of 0 is the single
// character "0" and so cannot raise the result, which lets callers pass 0 to leave it out.
int ScaleLabelChars(float min, float max, float division)
{
    return std::max({TextLength(max), TextLength(min), TextLength(division)});
}

// For a vertical bar at (0, 0, 100, 200) with frame, scale, a division and 3 characters but no
// indicator, the frame leaves (5, 6, 95, 194) and the scale (24, 8, 95, 192). A direction outside
// 0 to 3 returns the object unchanged.
InstrumentArea LayoutBarAreaZAV90(const InstrumentArea& object, bool scale, int frame, float min, float max,
                                  float division, int direction, int indicator)
{
    InstrumentArea area = object;
    const int n = ScaleLabelChars(min, max, division);
    if (direction == 0 || direction == 1) {
        if (frame != 0) {
            area.left += 5;
            area.right -= 5;
            area.top += kBaseCell / 2 + 4;
            area.bottom -= kBaseCell / 2 + 4;
        }
        if (indicator != 0)
            area.right -= 7;
        if (scale) {
            area.top += 2;
            area.bottom -= 2;
            // Labels stand to the left of a vertical bar. A "%g" text of a float has at most 12
            // characters, so the product stays at or below 60 and the byte cast does not cut it.
            if (division != 0)
                area.left += 4 + std::uint8_t(kBaseCell * n);
        }
    } else if (direction == 2 || direction == 3) {
        if (frame != 0) {
            area.left += 3;
            area.right -= 3;
            area.top += 5;
            area.bottom -= 5;
        }
        if (indicator != 0)
            area.bottom -= 7;
        if (scale && division != 0) {
            area.top += 5 + 4;
            // Labels are centred on their divisions, so half of one sticks out at each end of the
            // scale.
            const int t = std::uint8_t((kBaseCell * n) / 2);
            area.left += t;
            area.right -= t;
        }
    }
    return area;
}

// Any direction other than 0 and 1 is laid out as horizontal here.
InstrumentArea LayoutBarAreaJ(const InstrumentArea& object, bool scale, int frame, float min, float max,
                              float division, int direction, int indicator, int& font)
{
    const int labels = GetScaleLabelWidth(min, max, division);
    const double steps = Steps(min, max, division);
    const bool vertical = direction == 0 || direction == 1;
    font = GetSizeClass(vertical ? object.bottom - object.top : object.right - object.left);
    for (;;) {
        const Cell cell = ScaleCell(font);
        // Restarts from the object on each round, because the insets depend on the cell; shrinking
        // the previous area would count them twice.
        InstrumentArea area = object;
        if (vertical) {
            if (frame != 0) {
                area = {object.left + 8, object.top + 7 + cell.h / 2, object.right - 8, object.bottom - 7 - cell.h / 2};
            } else {
                Inset(area, 1);
            }
            if (indicator != 0) {
                area.right -= 9;
                area.top += 3;
                area.bottom -= 3;
            }
            if (scale) {
                area.top += cell.h / 2;
                // The odd pixel goes to the bottom: a 5-pixel cell takes 2 above and 3 below,
                // together its full height.
                area.bottom -= cell.h / 2 + cell.h % 2;
                if (division != 0)
                    area.left += 4 + cell.w * labels;
            }
            // Along a vertical scale the labels stack, so their height has to fit a division;
            // along a horizontal one it is their width.
            if (!TooLarge(division, font, cell.h, area.bottom - area.top, steps))
                return area;
        } else {
            Inset(area, frame != 0 ? 6 : 1);
            if (indicator != 0) {
                area.bottom -= 8;
                area.left += 3;
                area.right -= 3;
            }
            if (scale && division != 0) {
                area.top += 5 + cell.h;
                area.left += cell.w * labels / 2;
                area.right -= cell.w * labels / 2;
            }
            if (!TooLarge(division, font, cell.w * labels, area.right - area.left, steps))
                return area;
        }
        --font;
    }
}

// The division is left out of the label count, as the margins only have to hold half of an end
// label. The bottom rises by a fifth of the height: from 0 to 100 it ends at 80.
InstrumentArea LayoutVUScaleAreaZAV90(const InstrumentArea& object, int frame, float min, float max)
{
    const int n = ScaleLabelChars(min, max, 0);
    const int t = std::uint8_t((n * kBaseCell) / 2 + 4);
    InstrumentArea rect = object;
    if (frame != 0)
        Inset(rect, 2);
    return {rect.left + t, rect.top + 11, rect.right - t, rect.bottom + ((rect.top - rect.bottom) * 20) / 100};
}

InstrumentArea LayoutVUScaleAreaJ(const InstrumentArea& object, int frame, float min, float max, float division,
                                  int& font)
{
    const int labels = GetScaleLabelWidth(min, max, division);
    // Two widths are kept: the end labels alone set the side margins, while the crowding test also
    // counts the division's text.
    const int ends = GetScaleLabelWidth(min, max, 0);
    const double steps = Steps(min, max, division);
    InstrumentArea rect = object;
    if (frame != 0)
        Inset(rect, 5);
    // Taken from the whole object, before the frame's inset.
    font = GetSizeClass(object.right - object.left);
    for (;;) {
        const Cell cell = ScaleCell(font);
        const int m = std::uint8_t(ends * cell.w / 2 + 5);
        const InstrumentArea area{rect.left + m, rect.top + cell.h * 3 / 2 + 4, rect.right - m,
                                  rect.bottom - (rect.bottom - rect.top) * 20 / 100};
        if (!TooLarge(division, font, labels * cell.w, area.right - area.left, steps))
            return area;
        --font;
    }
}

// The fraction is dropped: a width of 100 gives 88.
int VURadius(const InstrumentArea& scaleArea)
{
    return int(float(scaleArea.right - scaleArea.left) * 0.88235295f);
}

InstrumentArea LayoutSlideAreaZAV90(const InstrumentArea& object, float min, float max, bool horizontal,
                                    float division, int frame, bool countDivision)
{
    const int n = ScaleLabelChars(min, max, countDivision && !horizontal ? division : 0);
    InstrumentArea area = object;
    if (horizontal) {
        // The side margin is half a label but at least 7, plus 5 for a frame: 3 characters give 15
        // / 2 = 7, or 12 with a frame.
        int t = division != 0 ? (kBaseCell * n) / 2 : 0;
        t = std::uint8_t(std::max(t, 7) + (frame != 0 ? 5 : 0));
        area.left = object.left + t;
        area.right = object.right - t;
        // The offset from the top comes to 14 with frame and division, 9 with either one alone,
        // and 2 with neither.
        area.top = object.top + 3 + (division != 0 ? kBaseCell : 0) + (frame != 0 ? 6 : division != 0 ? 1 : -1);
        area.bottom = object.bottom - (frame != 0 ? 6 : 0);
    } else {
        const int t = std::uint8_t((division != 0 ? kBaseCell * n + 3 : 2) + (frame != 0 ? 5 : 0));
        area.left = object.left + t;
        area.right = object.right - (frame != 0 ? 6 : 0);
        area.top = object.top + (frame != 0 ? 13 : 7);
        area.bottom = object.bottom - (frame != 0 ? 13 : 7);
    }
    return area;
}

// The extra pixel on each side applies with or without a frame; a frame adds 5 more before the
// test, so that the test sees the final track length.
InstrumentArea LayoutSlideAreaJ(const InstrumentArea& object, float min, float max, bool horizontal, float division,
                                int frame, int& font)
{
    const int labels = GetScaleLabelWidth(min, max, division);
    const double steps = Steps(min, max, division);
    font = GetSizeClass(horizontal ? object.right - object.left : object.bottom - object.top);
    for (;;) {
        const Cell cell = ScaleCell(font);
        InstrumentArea area;
        if (horizontal) {
            const int m = std::max(division != 0 ? cell.w * labels / 2 : 0, 7);
            area = {object.left + m + 1, object.top + 1 + (division != 0 ? cell.h + 5 : 0), object.right - m - 1,
                    object.bottom - 1};
        } else {
            const int m = std::max(division != 0 ? cell.w * labels + 5 : 0, 7);
            // Half a label reaches past each end of a vertical track: the 16-pixel cell takes 8,
            // lower ones the minimum of 7.
            const int k = std::max(cell.h / 2, 7);
            area = {object.left + m + 1, object.top + k + 1, object.right - 1, object.bottom - k - 1};
        }
        if (frame != 0)
            Inset(area, 5);
        const bool tooLarge = horizontal ? TooLarge(division, font, cell.w * labels, area.right - area.left, steps)
                                         : TooLarge(division, font, cell.h, area.bottom - area.top, steps);
        if (!tooLarge)
            return area;
        --font;
    }
}

InstrumentArea MeterBoundsZAV90(int cx, int cy, int r, int angle, int frame)
{
    InstrumentArea box = DialBox(cx, cy, r, angle, [&](int at) { return PointOnCircleZAV90(cx, cy, r, at); });
    GrowForFrame(box, frame, 4);
    return box;
}

// No division is involved, so the font comes straight from the diameter and is not lowered.
InstrumentArea MeterBoundsJ700(int cx, int cy, int r, int angle, int frame, int& font)
{
    InstrumentArea box = DialBox(cx, cy, r, angle,
                                 [&](int at) { return PointOnCircleJ(cx, cy, std::int16_t(r), std::int16_t(at)); });
    GrowForFrame(box, frame, 7);
    font = GetSizeClass(2 * r);
    return box;
}

// The font is set even when the result is false, while covered is then left untouched. A corner at
// (10, 20) with r = 50 puts the centre at (60, 70); an opening of 180 covers 10 to 110 across and
// 20 to 80 down. The box is not clipped to the display.
bool MeterLayoutJ(int left, int top, int r, int angle, bool check, int displayWidth, int displayHeight,
                  InstrumentArea& covered, int& font)
{
    const int cx = left + r;
    const int cy = top + r;
    font = GetSizeClass(2 * r);
    if (check && (cx < 0 || cy < 0 || cx >= displayWidth || cy >= displayHeight))
        return false;
    int start = 0, end = 0;
    MeterArcEnds(angle, start, end);
    const auto pointAt = [&](int at) { return PointOnCircleJ(cx, cy, std::int16_t(r), std::int16_t(at)); };
    covered = DialBox(cx, cy, r, angle, pointAt);
    // An open dial without the check keeps a shorter box: at most 70 pixels below its end point.
    const int endY = pointAt(end).y;
    if (!check && angle < 160 && covered.bottom < endY)
        covered.bottom = endY + std::min((covered.bottom - endY) / 2, 70);
    // Added without regard to a frame, as this function takes none.
    covered.bottom += 7;
    return true;
}
