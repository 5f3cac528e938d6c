#pragma once

#include <memory>
#include <string_view>

class Terminal;
class TerminalPainter;

// Makes the painter of a model name ("J900", "TARVIK30", "J610Portrait" ...); null for a name
// without painter. The terminal is the one that asks; the painters need nothing of it.
std::unique_ptr<TerminalPainter> CreateTerminalPainter(std::string_view modelName, const Terminal* terminal);
// The painter of the 16-key expansion keyboard (the strip sheet keeps one for the run).
std::unique_ptr<TerminalPainter> CreateKeyboardPainter();
