#pragma once

#include "adapters/setup/TOSetupObject.h"
#include "terminals/AdapterCreators.h"

#include <array>
#include <cstdint>

// The port-selection adapter: which roles the model has, which ports each may take (the model's
// role capabilities and the fitted cards), the shared-port rules and the model's default
// assignment. The variants differ only in the defaults.
class TOPortSel : public TOSetupObject
{
public:
    struct Variant
    {
        // The default port of each role, in the selection's field order.
        std::array<std::uint32_t, 11> defaults;
    };

    TOPortSel(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    // A role exists where the model gives it bit 0x1; transparent mode also on the models of the
    // fourth firmware generation.
    bool IsFieldUsed(const DDataField& field) override;
    // The role check of the candidate port (0 or 1005).
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    // The role checks in order, then the shared-port rules (1059).
    int ValidateObject(DBase& object, DDataField*& failing) override;

    bool IsRoleUsed(int role) const;
    int CheckRolePort(int role, const DDataField& field) const;

private:
    const Variant& m_variant;
};

void InstallPortSelAdapters(NamedCreators<AdapterCreator>& creators);
