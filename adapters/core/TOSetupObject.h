#pragma once

#include "adapters/core/TObject.h"
#include "model/TSetupRules.h"

#include <cstdint>
#include <span>

class DBase;
class DDataField;

// The root of the adapters of the setup objects: besides the field questions of TObject (answered
// per field key by each family), an adapter writes its model's defaults into a new object and
// checks a whole object, naming the first field that fails.
class TOSetupObject : public TObject, public TSetupObjectRules
{
public:
    using TObject::TObject;

    // The setup objects travel inside the terminal setup record, which the setup adapter writes;
    // on their own they transfer nothing and succeed.
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    std::string GetKindTag() const override { return "??"; }

    void SetDefaults(DBase&) override {}
    // The first code other than 0 of the object's checks, with its field in failing (null when the
    // object passes); 0 when it passes.
    int ValidateObject(DBase& object, DDataField*& failing) override;

    // A word register followed by count more registers that the controller has: else 1068.
    int CheckWordIORange(DDataField& field, int count);

protected:
    // Checks fields in order through ValidateField; fields the model does not use are skipped when
    // onlyUsed is set. 1001 (the check does not apply) passes the field; the walk stops at the first
    // other code than 0.
    int ValidateInOrder(std::span<DDataField* const> fields, DDataField*& failing, bool onlyUsed);

    // One field of a whole-object walk; a field checked only when offered is skipped otherwise.
    struct Step
    {
        DDataField* field;
        bool onlyWhenUsed = false;
    };
    // Checks the steps in order through ValidateField. 0 and 1001 accept the field and the walk goes
    // on; the first other code ends it, with its field in failing.
    int ValidateSteps(std::span<const Step> steps, DDataField*& failing);
};

// The slave setup adapter: nothing of the slave settings travels or is checked, and its download
// and upload succeed.
class TOSetupSlave final : public TOSetupObject
{
public:
    using TOSetupObject::TOSetupObject;
};
