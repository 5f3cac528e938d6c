#pragma once

#include <QString>

#include <string>
#include <string_view>

class QWidget;

// How the symbol pages show a stored symbol name and turn a shown text back into one. Objects store
// a symbol's "Name" (OEM); the pages show its display text: a built-in symbol's name, a library
// symbol's long name where the terminal has long names (its Name where the long name is empty),
// else its Name; empty for a name that is neither.
std::string GetSymbolDisplayName(std::string_view name);
// The stored name of a shown text (OEM): a built-in symbol or the library symbol the text shows;
// empty when it shows none.
std::string GetSymbolNameFromDisplayName(std::string_view text);

// The same at a widget's edge: the display text of a stored name, and the stored name of a typed text.
QString SymbolDisplayText(std::string_view name);
std::string SymbolNameOfText(const QString& text);

// Runs the symbol selection dialog on the stored name; true after OK with the stored name of the
// chosen symbol in chosen (empty when nothing was selected).
bool ChooseSymbol(std::string_view current, QWidget* parent, std::string& chosen);

class QComboBox;

// Lists the display names of the library's symbols and then the names of the terminal's built-in
// symbols, sorted.
void FillSymbolNameCombo(QComboBox& combo);
// The name a symbol combo's text stores: a shown display name becomes its symbol's Name, any other
// text is stored as it stands (OEM).
std::string SymbolNameOfComboText(const QString& text);
