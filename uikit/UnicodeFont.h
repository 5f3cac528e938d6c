#pragma once

class QFont;

// The one font of the 16-bit texts of multi-language projects: the face "General"/
// "UnicodeFontFaceName" (the main frame asks the user for one while it is empty), 16 pixels high,
// normal weight.
QFont MakeUnicodeFont();
