/*
 * Answers which models a project may choose, from one fixed table whose row order is the order
 * offered. The three lookups, by position, by model id and by text, differ only in the test they
 * hand to WalkCatalogue, which skips rows whose switch is off and builds the entry for the first
 * match. The switches are read anew on each walk and nothing is cached, so positions can shift
 * between calls when a switch changes.
 */
#include "terminals/TerminalCatalogue.h"

#include "core/StringTable.h"
#include "terminals/TerminalModelRegistry.h"

#include <array>

namespace {

// The word of an entry's text that is shown in the user's language.
enum class Orientation { None, Portrait, Landscape };

struct CatalogueRow
{
    std::uint32_t modelId;
    unsigned textId;
    Orientation orientation;
    std::optional<TerminalModelRegistry::Switch> requiredSwitch;  // listed only while this switch is on
};

constexpr auto N = Orientation::None;
constexpr auto P = Orientation::Portrait;
constexpr auto L = Orientation::Landscape;
constexpr auto kTarvik71 = TerminalModelRegistry::kSwitchTarvik71;

// Rows follow the order of offer, not of id: 109 stands between 88 and 90. With its switch on, 99
// has position 13 and 100 has 14; with it off, 100 moves up to 13. The model id, not the position,
// therefore identifies a model lastingly.
constexpr auto kCatalogue = std::to_array<CatalogueRow>({
    {87, 32015, N, {}}, {88, 32002, N, {}}, {109, 32004, N, {}}, {90, 32007, N, {}}, {92, 32010, N, {}},
    {133, 32209, L, {}}, {134, 32208, P, {}}, {93, 32016, N, {}}, {94, 32024, L, {}}, {95, 32021, P, {}},
    {96, 32030, L, {}}, {97, 32027, P, {}}, {98, 32033, N, {}}, {99, 32038, N, kTarvik71},
    {100, 32044, N, {}}, {101, 32049, N, {}}, {102, 32011, N, {}}, {103, 32017, N, {}}, {104, 32034, N, {}},
    {105, 32039, N, kTarvik71}, {106, 32045, N, {}}, {107, 32050, N, {}}, {108, 32003, N, {}},
    {110, 32008, N, {}}, {111, 32012, N, {}}, {112, 32018, N, {}}, {113, 32035, N, {}},
    {114, 32040, N, kTarvik71}, {115, 32046, N, {}}, {116, 32051, N, {}}, {117, 32013, N, {}},
    {118, 32019, N, {}}, {119, 32025, L, {}}, {120, 32022, P, {}}, {121, 32031, L, {}}, {122, 32028, P, {}},
    {123, 32036, N, {}}, {124, 32041, N, kTarvik71}, {125, 32047, N, {}}, {126, 32052, N, {}},
    {128, 32210, N, {}}, {129, 32014, N, TerminalModelRegistry::kSwitchTarvik30_420},
});

constexpr unsigned kStringPortrait = 10352;
constexpr unsigned kStringLandscape = 10353;

std::string EntryText(const CatalogueRow& row)
{
    std::string text = LoadResString(row.textId);
    if (row.orientation == Orientation::None)
        return text;
    const bool portrait = row.orientation == Orientation::Portrait;
    const std::string_view word = portrait ? "Portrait" : "Landscape";
    // Only the first occurrence is replaced; a text without the English word is returned as
    // loaded.
    if (auto at = text.find(word); at != std::string::npos)
        text.replace(at, word.size(), LoadResString(portrait ? kStringPortrait : kStringLandscape));
    return text;
}

// Walks the entries present in order until visit returns true; that entry is the answer.
template <class Visit>
std::optional<CatalogueEntry> WalkCatalogue(Visit visit)
{
    const TerminalModelRegistry& registry = GetTerminalModelRegistry();
    int position = 0;
    for (const CatalogueRow& row : kCatalogue) {
        if (row.requiredSwitch && !registry.IsSwitchOn(*row.requiredSwitch))
            continue;
        // The position advances only for rows that passed the switch test, which keeps the
        // numbering free of gaps.
        if (visit(position++, row))
            return CatalogueEntry{row.modelId, EntryText(row)};
    }
    return std::nullopt;
}

} // namespace

std::optional<CatalogueEntry> GetTerminalCatalogueEntry(int index)
{
    // A negative index matches no row and gives nullopt, just as one past the end does.
    return WalkCatalogue([index](int position, const CatalogueRow&) { return position == index; });
}

std::optional<CatalogueEntry> FindCatalogueEntry(std::uint32_t modelId)
{
    return WalkCatalogue([modelId](int, const CatalogueRow& row) { return row.modelId == modelId; });
}

std::optional<CatalogueEntry> FindCatalogueEntryByText(std::string_view text)
{
    // The comparison uses the text after the orientation word is replaced, so a text kept from
    // another language may find nothing.
    return WalkCatalogue([text](int, const CatalogueRow& row) { return EntryText(row) == text; });
}
