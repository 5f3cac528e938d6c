#pragma once

#include "core/ObjectAdapter.h"
#include "terminals/AdapterKind.h"
#include "terminals/NamedCreators.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

class Terminal;

// Makes one adapter variant for a terminal, owned by the caller (the terminal's adapter cache).
using AdapterCreator = std::unique_ptr<ObjectAdapter> (*)(Terminal& owner);

struct AdapterCreatorRow
{
    std::string_view variant;  // the adapter's class name, e.g. "TOAlarm_J900"
    AdapterCreator create;
};

// The creators of every adapter variant by class name. The terminal models name the variant of
// each kind; a variant without a creator yields no adapter (the model lacks the kind for now).
// Empty until the adapter families put their creators in: the program does it at start-up.
NamedCreators<AdapterCreator>& AdapterCreators();

// Adds a family's creator table.
void AddAdapterCreators(NamedCreators<AdapterCreator>& creators, std::span<const AdapterCreatorRow> rows);

// The name of the creator of a kind's base field answers (which fields it uses, how it checks their
// values), for a model that names the kind while its variant is not built into this program.
inline constexpr std::string_view kBaseAnswersAdapter = "TOBaseAnswers";

// The usual creator of an adapter class constructed with its owning terminal.
template <class Adapter>
std::unique_ptr<ObjectAdapter> CreateAdapter(Terminal& owner)
{
    return std::make_unique<Adapter>(owner);
}

// The creator of a family adapter constructed with its owning terminal and one of the family's
// variant records.
template <class Adapter, const auto& variant>
std::unique_ptr<ObjectAdapter> CreateVariantAdapter(Terminal& owner)
{
    return std::make_unique<Adapter>(owner, variant);
}

// The same for the variant at an index of a family's table of variant records.
template <class Adapter, const auto& variants, std::size_t index>
std::unique_ptr<ObjectAdapter> CreateVariantAdapterAt(Terminal& owner)
{
    return std::make_unique<Adapter>(owner, variants[index]);
}
