#pragma once

#include "adapters/core/TObject.h"

#include <cstdint>
#include <string>

class DMacroKey;

// The macro step adapter: the checks of a step (an I/O step with its event kind, or a block jump)
// and the defaults of a new one. Every step field exists. Its two families differ only in the
// record layout of a step.
class TOMacroKey : public TObject
{
public:
    using TObject::TObject;

    // The step records belong to the family's record writer; this adapter reads none.
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 0; }

    int ValidateField(DDataField& field) override;

    // Function, security level, then by function the event kind and the address against it: the
    // first code other than 0, with its field.
    int ValidateMacroKey(DMacroKey& step, DDataField*& failing) const;
    // I/O and block jumps only (1005).
    static int ValidateType(std::uint32_t type);
    // Momentary and grouped events are refused (1005).
    static int ValidateIOEventType(std::uint32_t event);
    static int ValidateIO(DDataField& field) { return CheckIO(field); }
    // A value that is negative as a signed 32-bit number gives 1003.
    static int ValidateValue(std::int64_t value);
    static void SetDefaults(DMacroKey& step);
    // The number is not used: a new step takes the defaults.
    static void InitNewKey(std::uint32_t number, DMacroKey& step);
};

// The macro adapter: it writes and reads a whole macro; its record belongs to the family's record
// writer, so for now it writes nothing and reads none.
class TOMacroEventContainer : public TObject
{
public:
    using TObject::TObject;
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 0; }
    std::string GetKindTag() const override { return "MC"; }
};
