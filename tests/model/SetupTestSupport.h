/*
 * Supplies setup tests with terminal models chosen by class name and with archive conversions in
 * memory. CurrentModel obtains its terminal from MakeModel, owns it and keeps it installed as the
 * current one until the CurrentModel is destroyed. RenamedVariants derives from one of these
 * models and swaps the adapter variant of chosen kinds, leaving the answers for other kinds as
 * they were.
 */
#pragma once

#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TARVIK12_400.h"
#include "terminals/TARVIK20_100.h"
#include "terminals/TARVIK20_200.h"
#include "terminals/TARVIK30_200.h"
#include "terminals/TARVIK30_100.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/TARVIK30_420.h"
#include "terminals/TARVIK60_420.h"
#include "terminals/TARVIK69PORTRAIT_420.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV50_300.h"
#include "terminals/ZAV90_100.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ200_400.h"
#include "terminals/ZAVJ300_100.h"
#include "terminals/ZAVJ300_110.h"
#include "terminals/ZAVJ50_100.h"
#include "terminals/ZAVJ700_100.h"
#include "terminals/ZAVJ700_110.h"
#include "terminals/ZAVJ700_120.h"
#include "terminals/ZAVJ700_200.h"
#include "terminals/ZAVJ700_400.h"
#include "terminals/ZAVJ900_100.h"
#include "tests/support/TextFormTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

// The models the setup tests use, made by class name (hidden models included).
inline std::unique_ptr<Terminal> MakeModel(std::string_view name)
{
    // Built on the first call and kept. The views point at string literals, which live as long as
    // the program.
    static const std::pair<std::string_view, TerminalCreator> kModels[] = {
        {"ZAV50_230", &CreateModel<ZAV50_230>},     {"ZAV50_300", &CreateModel<ZAV50_300>},
        {"ZAV90_100", &CreateModel<ZAV90_100>},     {"ZAV90_110", &CreateModel<ZAV90_110>},
        {"ZAVJ700_100", &CreateModel<ZAVJ700_100>}, {"ZAVJ700_110", &CreateModel<ZAVJ700_110>},
        {"ZAVJ300_100", &CreateModel<ZAVJ300_100>}, {"ZAVJ200_400", &CreateModel<ZAVJ200_400>},
        {"ZAVJ50_100", &CreateModel<ZAVJ50_100>},   {"TARVIK12_400", &CreateModel<TARVIK12_400>},
        {"TARVIK30_400", &CreateModel<TARVIK30_400>},   {"TARVIK30_420", &CreateModel<TARVIK30_420>},
        {"TARVIK60_420", &CreateModel<TARVIK60_420>},   {"TARVIK30_100", &CreateModel<TARVIK30_100>},
        {"TARVIK20_100", &CreateModel<TARVIK20_100>},   {"ZAVJ300_110", &CreateModel<ZAVJ300_110>},
        {"ZAVJ700_120", &CreateModel<ZAVJ700_120>},     {"TARVIK20_200", &CreateModel<TARVIK20_200>},
        {"TARVIK30_200", &CreateModel<TARVIK30_200>},
        {"ZAVJ200_100", &CreateModel<ZAVJ200_100>},    {"ZAVJ700_400", &CreateModel<ZAVJ700_400>},
        {"ZAVJ700_200", &CreateModel<ZAVJ700_200>},    {"TARVIK69PORTRAIT_420", &CreateModel<TARVIK69PORTRAIT_420>},
        {"ZAVJ900_100", &CreateModel<ZAVJ900_100>},
    };
    for (const auto& [model, create] : kModels)
        if (model == name)
            return create();
    // A name without a row gives null; the comparison is exact, including case.
    return nullptr;
}

// A terminal model made by name and installed as the current terminal for a test's scope.
class CurrentModel
{
public:
    // The scope takes the raw pointer, so the terminal has to be made first. An unknown name is
    // reported without ending the test, and Get() then returns null.
    explicit CurrentModel(const std::string& name) : m_terminal(MakeModel(name)), m_scope(m_terminal.get())
    {
        EXPECT_NE(m_terminal, nullptr) << name;
    }
    Terminal* Get() const { return m_terminal.get(); }

private:
    // Keep this above m_scope: construction follows the declaration order, and on destruction the
    // scope ends before the terminal it points at is deleted.
    std::unique_ptr<Terminal> m_terminal;
    ScopedCurrentTerminal m_scope;
};

inline std::vector<std::uint8_t> ArchiveBytes(DBase& object)
{
    Archive archive;
    archive.WriteObject(&object);
    return archive.GetBytes();
}

inline std::unique_ptr<DBase> FromArchive(const std::vector<std::uint8_t>& bytes, const RuntimeClass& expected)
{
    Archive archive(bytes);
    return archive.ReadObject(&expected);
}

// A ZAVJ700_120 that names other adapter variants of some kinds, for the variants no model built
// here uses.
class RenamedVariants final : public ZAVJ700_120
{
public:
    // The map stores pointers and does not copy the names, so the strings must live as long as the
    // model.
    explicit RenamedVariants(std::map<AdapterKind, const char*> variants) : m_variants(std::move(variants)) {}

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        const auto found = m_variants.find(kind);
        // An entry wins even if its value is null; a kind missing from the map gets the base
        // model's answer.
        return found != m_variants.end() ? found->second : ZAVJ700_120::GetAdapterVariant(kind);
    }

private:
    std::map<AdapterKind, const char*> m_variants;
};
