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
class TOGrMultipleChoice;
class TOGrStaticText;
class TOGrTrend;

// The previews of the base family's graphic objects (the monochrome models whose adapters carry no
// family suffix): each reads the object's fields through its kind's adapter and draws with the base
// kit of drawing/base into the current frame buffer, in the font index the model gives the object's
// font. The kind adapters' Paint calls them on the models of the family.

void PaintBaseLine(const TOGrLine& adapter, DGrObject& object);
void PaintBaseRectangle(const TOGrRectangle& adapter, DGrObject& object);
void PaintBaseArc(const TOGrArc& adapter, DGrObject& object);
void PaintBaseEllipse(const TOGrEllipse& adapter, DGrObject& object);
void PaintBaseDigFill(const TOGrDigFill& adapter, DGrObject& object);

void PaintBaseStaticText(const TOGrStaticText& adapter, DGrObject& object);
void PaintBaseAlarmBanner(const TOGrAlarmBanner& adapter, DGrObject& object);
void PaintBaseJump(const TOGrJump& adapter, DGrObject& object);
void PaintBaseDigText(const TOGrDigText& adapter, DGrObject& object);
void PaintBaseMultipleChoice(const TOGrMultipleChoice& adapter, DGrObject& object);
void PaintBaseAscii(const TOGrAscii& adapter, DGrObject& object);
void PaintBaseAnaNumeric(const TOGrAnaNumeric& adapter, DGrObject& object);
void PaintBaseClockDigital(const TOGrClockDigital& adapter, DGrObject& object);

void PaintBaseBar(const TOGrAnaBar& adapter, DGrObject& object);
void PaintBaseSlide(const TOGrAnaSlide& adapter, DGrObject& object);
void PaintBaseMeter(const TOGrAnaSMeter& adapter, DGrObject& object);
void PaintBaseVU(const TOGrAnaVU& adapter, DGrObject& object);
void PaintBaseClockAnalog(const TOGrClockAnalog& adapter, DGrObject& object);
void PaintBaseTrend(const TOGrTrend& adapter, DGrObject& object);
void PaintBaseDiagram(const TOGrDiagram& adapter, DGrObject& object);
