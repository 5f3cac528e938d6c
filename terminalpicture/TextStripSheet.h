#pragma once

class DJkey;
class PrintContext;
class TerminalPainter;

// The text strips' sheet as the model prints it (its StripSheetPrinter).

// The painter that shows an expansion keyboard's strips, bound to it: the 16-key keyboard's painter
// (one for the run) when the current model has a keyboard adapter, else fallback; null when fallback
// is null then.
TerminalPainter* BindKeyboardPainter(DJkey& keyboard, TerminalPainter* fallback);
// The picture that shows the keys, LEDs and strips: the keyboard's own, bound to it, or the current
// terminal's when keyboard is null; null when there is none.
TerminalPainter* ItemsPicture(DJkey* keyboard);

// The strips at their real size on the current terminal's housing, or on keyboard's when one is
// given; on a model without keyboard adapter the terminal's painter stands in for the keyboard's.
// Nothing without a painter.
void PrintTextStripSheet(PrintContext& context, DJkey* keyboard, bool fillPage);
