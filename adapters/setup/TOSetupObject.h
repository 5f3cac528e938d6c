#pragma once

#include "adapters/core/TObject.h"

#include <cstdint>
#include <span>

class DBase;
class DDataField;

// The root of the adapters of the setup objects: besides the field questions of TObject (answered
// per field key by each family), an adapter writes its model's defaults into a new object and
// checks a whole object, naming the first field that fails.
class TOSetupObject : public TObject
{
public:
    using TObject::TObject;

    // The setup objects travel inside the terminal setup record, which the setup adapter writes;
    // on their own they transfer nothing and succeed.
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    std::string GetKindTag() const override { return "??"; }

    virtual void SetDefaults(DBase&) {}
    // The first code other than 0 of the object's checks, with its field in failing (null when the
    // object passes); 0 when it passes.
    virtual int ValidateObject(DBase& object, DDataField*& failing);

    // A word register followed by count more registers that the controller has: else 1068.
    int CheckWordIORange(DDataField& field, int count);

protected:
    // Checks fields in order through ValidateField; fields the model does not use are skipped when
    // onlyUsed is set. Stops at the first code other than 0.
    int ValidateInOrder(std::span<DDataField* const> fields, DDataField*& failing, bool onlyUsed);
};
