#pragma once

// Enters the text-block objects' sheets into the program: their General pages, the steps each kind
// adds to the common sheet (scaling controls of the signal, the rules of operator input, the jump's
// current block) and the launchers of the kinds.
void RegisterTextObjectSheets();
