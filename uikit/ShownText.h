#pragma once

#include <QString>

class DMultiLangString;

// A multi-language text as the project shows it, for a widget: its 16-bit text while the
// project's 16-bit texts are active, else its 8-bit (OEM) text.
QString ShownText(const DMultiLangString& text);
