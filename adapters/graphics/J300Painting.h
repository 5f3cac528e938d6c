#pragma once

#include "adapters/graphics/TOGrShapes.h"

class DGrObject;
class TOGrAlarmBanner;
class TOGrAnaBar;
class TOGrAnaNumeric;
class TOGrAnaSlide;
class TOGrAnaSMeter;
class TOGrAnaVU;
class TOGrAscii;
class TOGrClockAnalog;
class TOGrClockDigital;
class TOGrDiagram;
class TOGrDigFill;
class TOGrDigText;
class TOGrJump;
class TOGrKeyBox;
class TOGrLibText;
class TOGrMultipleChoice;
class TOGrNumericTable;
class TOGrStaticText;
class TOGrTCPIPCmdPrompt;
class TOGrTrend;

// The previews of the J300 family's graphic objects: each reads the object's fields through its
// kind's adapter, maps them as the family's kit takes them (Adjust to an alignment, Pattern to a
// style, the font field to a font code), writes a font chosen by a layout back into the object and
// draws with the J300 kit into the current frame buffer. The kind adapters' Paint calls them on
// the models of the family.

void PaintJ300Line(const TOGrLine& adapter, DGrObject& object);
void PaintJ300Rectangle(const TOGrRectangle& adapter, DGrObject& object);
void PaintJ300Arc(const TOGrArc& adapter, DGrObject& object);
void PaintJ300Ellipse(const TOGrEllipse& adapter, DGrObject& object);
void PaintJ300DigFill(const TOGrDigFill& adapter, DGrObject& object);

void PaintJ300StaticText(const TOGrStaticText& adapter, DGrObject& object);
void PaintJ300AlarmBanner(const TOGrAlarmBanner& adapter, DGrObject& object);
void PaintJ300Jump(const TOGrJump& adapter, DGrObject& object);
void PaintJ300DigText(const TOGrDigText& adapter, DGrObject& object);
void PaintJ300MultipleChoice(const TOGrMultipleChoice& adapter, DGrObject& object);
void PaintJ300Ascii(const TOGrAscii& adapter, DGrObject& object);
void PaintJ300LibText(const TOGrLibText& adapter, DGrObject& object);
void PaintJ300AnaNumeric(const TOGrAnaNumeric& adapter, DGrObject& object);
void PaintJ300ClockDigital(const TOGrClockDigital& adapter, DGrObject& object);
void PaintJ300NumericTable(const TOGrNumericTable& adapter, DGrObject& object);
void PaintJ300CmdPrompt(const TOGrTCPIPCmdPrompt& adapter, DGrObject& object);
void PaintJ300KeyBox(const TOGrKeyBox& adapter, DGrObject& object);

void PaintJ300Bar(const TOGrAnaBar& adapter, DGrObject& object);
void PaintJ300Slide(const TOGrAnaSlide& adapter, DGrObject& object);
void PaintJ300Meter(const TOGrAnaSMeter& adapter, DGrObject& object);
void PaintJ300VU(const TOGrAnaVU& adapter, DGrObject& object);
void PaintJ300ClockAnalog(const TOGrClockAnalog& adapter, DGrObject& object);
void PaintJ300Trend(const TOGrTrend& adapter, DGrObject& object);
void PaintJ300Diagram(const TOGrDiagram& adapter, DGrObject& object);
