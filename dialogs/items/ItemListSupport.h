#pragma once

#include <string>

class CDiaGeneral;
class DIOValue;

// What the key and LED list dialogs share.

// The guard of an edit not yet stored: with the dialog marked modified, asks "Changes have been
// made. These will be discarded. Proceed?"; No keeps the edit (false, the focus back where it was),
// Yes or an unmodified dialog clears the mark (true).
bool ConfirmDiscard(CDiaGeneral& dialog);

// The question before the selected item is cleared, under "Delete": Yes/No, No the default; true
// for Yes.
bool ConfirmClear(const char* question);

// An address as its driver writes it and the I/O name of that address, both for display (ANSI).
std::string AddressText(const DIOValue& address);
std::string AddressName(const DIOValue& address);
