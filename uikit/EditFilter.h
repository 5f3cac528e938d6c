#pragma once

#include "core/CharClasses.h"

#include <string>

class QComboBox;
class QLineEdit;
class QWidget;

// Character filters on edits: a typed character that the class refuses is dropped with a beep and a
// tip under the edit that names it and what the field takes; pasted text is inserted and then
// stripped of the refused characters. Installing again
// replaces the previous filter; a null class removes it. The OEM name classes filter the shown
// text as the plain name class; IsUpperNameCharOem also turns typed and pasted letters to upper case.
// In an edit of 16-bit text the name classes also take the letters and digits that the ANSI page
// does not hold (a Cyrillic name in a 16-bit language).
void InstallEditFilter(QLineEdit& edit, CharClass charClass);
// The letters the edit's filter refused while the edit held nothing else, with what the field takes
// ("\"ß\" is not taken here. A name takes ..."); empty when none were.
std::u16string RefusedLettersNote(const QWidget& edit);
// The same filter testing each character's OEM code as it stands: an OEM class without any case
// change, so a small letter where only capitals are names is refused.
void InstallOemCodeFilter(QLineEdit& edit, CharClass oemClass);
// Combo boxes take only the printable and name-character classes (others are ignored) and only
// when they have an edit part.
void InstallComboFilter(QComboBox& combo, CharClass charClass);
