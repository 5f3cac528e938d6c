#pragma once

#include "terminals/NamedCreators.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class Terminal;

// A row of the model table: a model id and a registry name. Later rows with an id already listed
// are alias names (older display names, names of OEM variants) that only the name lookup finds.
struct ModelTableRow
{
    std::uint32_t id;
    const char* name;
};

// The model ids that exist, their names, and the models this installation hides.
class TerminalModelRegistry
{
public:
    // The hidden-model switches in profile order; each is named by its "General" value.
    enum Switch : int {
        kSwitchJ700_120z,
        kSwitchJ150_400,
        kSwitchJ150ET_410,
        kSwitchJ600T,
        kSwitchKos12J,
        kSwitchJ910Ralk,
        kSwitchTarvik30_420,
        kSwitchTarvik71,
        kSwitchWq90_4,
        kSwitchWq12,
        kSwitchCount
    };

    // Every switch off: every governed model hidden.
    void Reset();
    // Turns on each switch whose "General" profile value is exactly "Yes".
    void LoadSwitches();
    bool IsSwitchOn(Switch which) const { return m_switches[which]; }
    static const char* GetSwitchName(Switch which);

    // Hidden while the switch that governs the id is off; ids no switch governs are never hidden.
    bool IsHidden(std::uint32_t id) const;
    // The id of the first row whose name equals name ignoring letter case and whose id is not
    // hidden; 0 when none.
    std::uint32_t FindModelId(std::string_view name) const;
    // The name of the first row of the id; a hidden or unknown id falls back to the default id
    // once; empty when that has no row either.
    std::string GetModelName(std::uint32_t id) const;

    static std::span<const ModelTableRow> GetModelTable();

private:
    std::array<bool, kSwitchCount> m_switches{};
};

// The application's single registry.
TerminalModelRegistry& GetTerminalModelRegistry();

// Makes a new model object of the id's class, or null: only ids 87 to 140 have classes (not 89 and
// 91), and a class the program does not carry yields null too. Hidden switches are not consulted.
std::unique_ptr<Terminal> CreateTerminal(std::uint32_t id);
// CreateTerminal of the id FindModelId yields: null for unknown and hidden names.
std::unique_ptr<Terminal> CreateTerminalByName(std::string_view name);

// The class name the factory builds for an id; null for ids without a class.
const char* GetTerminalClassName(std::uint32_t id);

using TerminalCreator = std::unique_ptr<Terminal> (*)();

// The creators of the model classes by class name, filled on first use by InstallTerminalModelClasses.
NamedCreators<TerminalCreator>& TerminalModelClasses();
// The one place where the model classes are handed to the factory (TerminalModelClasses.cpp).
void InstallTerminalModelClasses(NamedCreators<TerminalCreator>& classes);

template <class Model>
std::unique_ptr<Terminal> CreateModel()
{
    return std::make_unique<Model>();
}
