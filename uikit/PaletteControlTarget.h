#pragma once

// An editor view that takes what the user picks in the controls of the floating palettes (pattern,
// line width and font boxes, colour buttons, the terminal character box, Update). The main frame
// hands a control's id only to the active view of the kind the control belongs to; the view reads
// the control's choice itself.
class PaletteControlTarget
{
public:
    virtual ~PaletteControlTarget() = default;
    virtual void OnPaletteControl(int controlId) = 0;
};
