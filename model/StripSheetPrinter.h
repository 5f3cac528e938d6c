#pragma once

class DJkey;
class PrintContext;

// Prints the text strips' sheet to cut out: every strip's label at its real size on the housing of
// the current terminal, or of keyboard when one is given. The terminal's picture lives in a layer
// above the model; the program installs its printer at start-up. While none is installed the strips
// print their heading only.
using StripSheetPrinter = void (*)(PrintContext& context, DJkey* keyboard, bool fillPage);

// The installed printer; null when none is.
StripSheetPrinter GetStripSheetPrinter();
// Installs printer (null: none) and returns the one installed before.
StripSheetPrinter SetStripSheetPrinter(StripSheetPrinter printer);
