#pragma once

#include <cstdint>

class TerminalPainter;

// A device rectangle as the painters hand it to their surface: left and top inside, right and
// bottom one past the last pixel, except where an operation says the corners are inclusive.
struct DeviceRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const DeviceRect&) const = default;
    // Whether the two rectangles share a pixel.
    bool Meets(const DeviceRect& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    // Whether other lies wholly inside this one.
    bool Holds(const DeviceRect& other) const
    {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
};

// A rectangle of doubles: terminal pixels for keys, LEDs and strips, millimetres on the strip sheet.
struct TermRect
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    void Set(double l, double t, double r, double b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void Offset(double dx, double dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Moves the top-left corner; width and height stay.
    void MoveTo(double x, double y)
    {
        Offset(x - left, y - top);
    }
    // All four edges count as inside.
    bool Contains(int x, int y) const
    {
        return left <= double(x) && double(x) <= right && top <= double(y) && double(y) <= bottom;
    }
    double Height() const { return bottom - top; }
    bool operator==(const TermRect&) const = default;

    // The rectangle on the device where painter draws with scroll and zoom, from its margins and origin.
    DeviceRect ToDevice(const TerminalPainter& painter, int scrollX, int scrollY, int zoom) const;
};

// One key, LED, text strip or strip sheet outline of a terminal's front.
struct TermObject
{
    TermObject(std::uint32_t itemId, const TermRect& itemRect) : id(itemId), rect(itemRect) {}

    std::uint32_t id = 0;   // key, LED or strip number; 0 for outlines
    TermRect rect;          // terminal pixels; zero for outlines
    TermRect stripRect;     // millimetres: the label on the strip sheet, or an outline of the sheet
    std::int32_t ledNumber = -1;  // strips only
    std::int32_t keyNumber = -1;  // strips only
};
