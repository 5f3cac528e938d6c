#pragma once

#include <memory>
#include <string_view>

class Terminal;
class TerminalPainter;

// Makes the painter of a model name for the terminal that asks.
using PainterCreator = std::unique_ptr<TerminalPainter> (*)(std::string_view modelName, const Terminal* terminal);

// The program-wide painters, one per model name, kept until the program ends so that a model's
// picture is made once however many projects use it.
//
// The painter cached under modelName (exact comparison), with one more use; otherwise a new entry
// holding what creator makes. Null when the creator makes none (nothing is cached then).
TerminalPainter* GetCachedPainter(std::string_view modelName, PainterCreator creator, const Terminal* terminal);
// One use less (never below 0); the painter stays. False for null or a painter not in the cache.
bool ReleaseCachedPainter(const TerminalPainter* painter);
// The uses of a cached painter; -1 for one not in the cache.
int GetCachedPainterUses(const TerminalPainter* painter);
