#pragma once

#include "core/ObjectAdapter.h"
#include "terminals/CurrentTerminal.h"

#include <cstdint>

// Changes whenever a terminal is made or destroyed and whenever a terminal makes an adapter.
std::uint64_t TerminalAdapterGeneration();
// For Terminal when it makes an adapter.
void NoteAdapterMade();

// The current terminal's adapter of kind as the rules interface Rules of a higher floor; null when
// there is none or it has no such rules. The cross cast climbs the adapter's class tree comparing
// type names, and every new object of a kind asks while a project is read. The answer for the
// adapter asked last is kept while no terminal or adapter was made or destroyed, so no other
// adapter can stand at the remembered address.
template <class Rules>
Rules* CurrentAdapterRules(AdapterKind kind)
{
    struct Answer
    {
        ObjectAdapter* adapter = nullptr;
        Rules* rules = nullptr;
        std::uint64_t generation = 0;
    };
    static Answer last;
    ObjectAdapter* const adapter = GetCurrentAdapter(kind);
    const std::uint64_t generation = TerminalAdapterGeneration();
    if (adapter != last.adapter || generation != last.generation)
        last = {adapter, dynamic_cast<Rules*>(adapter), generation};
    return last.rules;
}
