#pragma once

class QFont;

// The one font of the 16-bit texts of multi-language projects: the face "General"/
// "UnicodeFontFaceName" (the control's own face while none is chosen) at the size of the control's
// own font, so that a list or an edit keeps its size, in normal weight. The face is asked for only
// where a Unicode language is made current.
QFont MakeUnicodeFont(const QFont& own);
