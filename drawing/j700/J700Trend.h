#pragma once

#include <array>
#include <cstdint>
#include <string>

// The J700 family's preview of the trend and the XY diagram: frame, plot window, scales, grid and,
// for the trend, straight sample curves over a time axis at a fixed sample time: two curves on the
// first firmware generation (DrawTrendPreview), six from the second on (DrawTrend_J700).
// Times are seconds since 1970-01-01 00:00. A count that comes out 0 or negative (an empty range, a
// step beyond the range, a negative step) leaves its part undrawn and its font unfitted.

// The trend preview's time axis starts at 2000-01-01 23:00:00, so it crosses midnight.
inline constexpr std::int64_t kTrendSampleStart = 946767600;

// The plot area and the font; side: 1 left, 2 right, 3 both Y scales. Lowers the font while its
// cell is higher than a Y division.
void LayoutTrend_J700(float yMin, float yMax, int side, int top, int left, int bottom, int right, int& plotLeft,
                      int& plotTop, int& plotBottom, int& plotRight, bool shortLabels, std::uint8_t frame,
                      float yDivision, std::uint8_t& font, bool touchKeys);
void DrawTrend_J700(int left, int top, int right, int bottom, int plotLeft, int plotTop, int plotRight, int plotBottom,
                    float yMin, float yMax, float yTick, float yDivision, int side, int timeRange, int timeDivision,
                    int timeTick, std::uint8_t frame, bool grid, std::uint8_t font, std::uint8_t bg,
                    std::uint8_t scaleColour, std::uint8_t gridColour, const std::array<std::uint8_t, 6>& curveColours,
                    bool touchKeys);
// The first generation's preview: a frame clear of the touch keys' 31 rows, one row of time labels
// that end at the sample time on the plot's right end, and two curves a quarter in from the plot's
// edges.
void DrawTrendPreview(int left, int top, int right, int bottom, int plotLeft, int plotTop, int plotRight,
                      int plotBottom, float yMin, float yMax, float yTick, float yDivision, int side, int timeRange,
                      int timeDivision, int timeTick, std::uint8_t frame, bool grid, std::uint8_t font,
                      std::uint8_t bg, std::uint8_t scaleColour, std::uint8_t gridColour,
                      const std::array<std::uint8_t, 2>& curveColours, bool touchKeys);
void DrawTrendYScales_J700(int left, int top, int right, int bottom, int plotLeft, int plotTop, int plotRight,
                           int plotBottom, float yMin, float yMax, float yTick, float yDivision, int side,
                           std::uint8_t font, std::uint8_t colour, bool touchKeys);
// The axis under the plot from x1 to x2 at row y: tick marks, labels and, where the day changes, the date.
void DrawTrendTimeAxis_J700(int left, int right, int x1, int x2, int y, int range, int division, int tick,
                            std::int64_t start, bool noSeconds, std::uint8_t frame, std::uint8_t font, std::uint8_t bg,
                            std::uint8_t colour);
// The first generation's axis under the plot from x1 to x2 at row y: tick marks and one row of
// labels, the time start on the plot's right end.
void DrawTrendTimeLabels(int left, int right, int x1, int x2, int y, int range, int division, int tick,
                         std::int64_t start, bool noSeconds, std::uint8_t frame, std::uint8_t font, std::uint8_t bg,
                         std::uint8_t colour);
void DrawTrendGrid_J700(int x1, int y1, int x2, int y2, float yMax, float yMin, int range, int timeTick,
                        float yDivision, float yTick, std::int64_t start, std::uint8_t colour);

// A time of day (with the days flag, hours counting on over the days) in the clock setup's time picture.
std::string FormatTrendTimeLabel(std::int64_t time, bool noSeconds, bool withDays);
// The clock setup's time picture filled; noSeconds cuts it at its seconds ("HH:MM:SS" gives "HH:MM").
std::string FormatTimePicture(int hours, int minutes, int seconds, bool noSeconds);
// The date and time pictures filled with a time value's date (full year) and time of day.
void FormatDateOfTime(std::string& dateOut, std::string& timeOut, std::int64_t time);
bool DayChanged(std::int64_t a, std::int64_t b);

void LayoutDiagram_J700(float yMin, float yMax, float yDivision, float xMin, float xMax, float xDivision, int top,
                        int left, int bottom, int right, int& plotTop, int& plotLeft, int& plotBottom, int& plotRight,
                        std::uint8_t frame, std::uint8_t& font);
void DrawDiagram_J700(int left, int top, int right, int bottom, int plotLeft, int plotTop, int plotRight,
                      int plotBottom, float yMin, float yMax, float yDivision, float yTick, float xMin, float xMax,
                      float xDivision, float xTick, std::uint8_t frame, std::uint8_t bg, std::uint8_t scaleColour,
                      std::uint8_t font, bool grid, std::uint8_t gridColour);
void DrawDiagramGrid_J700(int plotLeft, int plotTop, int plotRight, int plotBottom, float yMin, float yMax,
                          float yDivision, float yTick, float xMin, float xMax, float xDivision, float xTick,
                          std::uint8_t colour);
