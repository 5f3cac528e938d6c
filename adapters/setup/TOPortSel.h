#pragma once

#include "adapters/core/TOSetupObject.h"
#include "terminals/AdapterCreators.h"

#include <array>
#include <cstdint>

class DPortSel;
class TransferMessage;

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
    // The checks of the roles the model has, in order, then the shared-port rules among them (1059).
    int ValidateObject(DBase& object, DDataField*& failing) override;

    // The roles' terminal codes in a setup record: printer, no-protocol mode, tools program,
    // controller 1, transparent mode (3 and 4 when it shares TCP/IP connection 1's or 2's port),
    // then TCP/IP connections 1 and 2 and the modem where offered. 0 when a field did not fit.
    int WriteFields(TransferMessage& message, DPortSel& selection);
    // The same fields back: each code becomes a port value; an empty field or a code that names no
    // port leaves the role's port as it was.
    int ReadFields(TransferMessage& message, DPortSel& selection);
    // Controller 2's port code; 0 when it did not fit.
    int WritePLC2Field(TransferMessage& message, DPortSel& selection);
    // The keyboard network's port code where the model has that role; 0 when it did not fit.
    int WritePadlixField(TransferMessage& message, DPortSel& selection);
    // The two fields back, decoded as ReadFields does.
    int ReadPLC2Field(TransferMessage& message, DPortSel& selection);
    int ReadPadlixField(TransferMessage& message, DPortSel& selection);
    // The port of a terminal code: 0 none, 2 RS-232, 1 RS-422, 16 x slot + position the fitted
    // card's port; 0 for a code that names no port.
    static std::uint32_t PortFromCode(const DPortSel& selection, int code);

    bool IsRoleUsed(int role) const;
    int CheckRolePort(int role, const DDataField& field) const;

private:
    const Variant& m_variant;
};

void InstallPortSelAdapters(NamedCreators<AdapterCreator>& creators);
