#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The models a user may choose for a project, in the order the project settings offer them.
// Two hidden-model switches add entries; an entry whose switch is off takes no position.
struct CatalogueEntry
{
    std::uint32_t modelId = 0;
    std::string text;  // in the user's language
};

// The entry at a position (from 0 over the entries present); nullopt past the end.
std::optional<CatalogueEntry> GetTerminalCatalogueEntry(int index);
// The first entry of a model id.
std::optional<CatalogueEntry> FindCatalogueEntry(std::uint32_t modelId);
// The first entry whose text equals text exactly.
std::optional<CatalogueEntry> FindCatalogueEntryByText(std::string_view text);
