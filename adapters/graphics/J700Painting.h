#pragma once

#include <array>
#include <cstdint>

class DGrObject;
struct InstrumentArea;
struct PlotRect;

// How the J700-family adapters paint their objects: each reads its object's fields and calls one
// routine of the family's drawing kit with them. Fonts a layout chooses are stored back into the
// object's "Font" field. Kinds whose layout the adapter computes pass the layout's result in.

void PaintRectangle_J700(const DGrObject& object);
void PaintLine_J700(const DGrObject& object);
void PaintEllipse_J700(const DGrObject& object);
void PaintArc_J700(const DGrObject& object);
// The point where a digital or analog fill starts: an X of nine pixels in colour 0.
void PaintFillPoint_J700(const DGrObject& object);

// scalableFonts: the model has scalable fonts (else the static text is plain raster text).
void PaintStaticText_J700(const DGrObject& object, bool scalableFonts);
// lengthOverride: the character count the model fixes for the kind, 0 for none.
void PaintDigText_J700(const DGrObject& object, int lengthOverride);
void PaintJump_J700(const DGrObject& object, int lengthOverride);
void PaintMultipleChoice_J700(const DGrObject& object, int lengthOverride);
void PaintNumeric_J700(const DGrObject& object);
void PaintAscii_J700(const DGrObject& object);
void PaintLibText_J700(const DGrObject& object);
void PaintAlarmBanner_J700(const DGrObject& object);
void PaintNumericTable_J700(const DGrObject& object);
void PaintClockDigital_J700(const DGrObject& object);
void PaintClockAnalog_J700(const DGrObject& object);

void PaintBar_J700(DGrObject& object, const InstrumentArea& bar, int font);
void PaintVU_J700(DGrObject& object, const InstrumentArea& window, int font, bool gFormat);
void PaintSlide_J700(DGrObject& object, const InstrumentArea& track, int font);
// The dial of centre (cx, cy) and radius r; nothing when the layout refuses it.
void PaintMeter_J700(DGrObject& object, int cx, int cy, int r);

void PaintKeyBox_J700(const DGrObject& object);
void PaintTouchKey_J700(const DGrObject& object);
void PaintSysMonitor_J700(const DGrObject& object, std::uint8_t font, int rightMargin);
void PaintTcpIpPrompt_J700(const DGrObject& object, bool touchKeys);

// Times in seconds; the plot area and font come from the adapter's layout. sixCurves: the preview of
// the later generations, else that of the first with its first two curves.
void PaintTrend_J700(DGrObject& object, const PlotRect& plot, int font, int timeRange, int timeDivision, int timeTick,
                     int side, const std::array<std::uint8_t, 6>& curveColours, bool touchKeys, bool sixCurves);
void PaintDiagram_J700(DGrObject& object, const PlotRect& plot, int font);
