#pragma once

#include <string>
#include <vector>

class DDataField;
class DPassword;
class QComboBox;
class QFont;
class QWidget;

// Fills combo boxes with the choices of a field and selects the field's text.

// The texts of the choices the field accepts, in choice order, appended to texts.
void CollectValidChoices(const DDataField& field, std::vector<std::string>& texts);
// Adds the text of every accepted choice; each item's data is the index of its choice, which may
// differ from the item's position because refused choices are skipped.
void FillChoiceList(const DDataField& field, QComboBox& combo);
// Selects the item whose text is the field's text (letter case ignored); clears the selection
// when none is. True when an item was found.
bool SelectFieldTextInCombo(const DDataField& field, QComboBox& combo);
void FillChoiceListAndSelect(const DDataField& field, QComboBox& combo);
// The level combo gets "0" to "8"; the name combo an empty item and the names of the eight
// password levels, shown in the ANSI code page unless the combo's font is an OEM one.
bool FillSecurityLevelCombos(const DPassword& passwords, QComboBox& levels, QComboBox& names);
// The control's current font.
QFont GetControlFont(const QWidget& control);
