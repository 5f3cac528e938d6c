#pragma once

#include "adapters/core/TObject.h"
#include "core/FieldChecks.h"
#include "model/TItemRules.h"

class DDriverDataExchange;

// The data exchange adapter: the checks of an exchange between the two controllers (bit trigger
// signals, two start addresses whose kind follows the mode) and the defaults of a new one.
class TODDX : public TObject, public TDataExchangeRules
{
public:
    using TObject::TObject;

    // One exchange into the record the container frames: its nine fields, stopping at the first
    // that does not fit (0).
    int WriteObject(TransferMessage& message, DBase& object) override;
    // The defaults, then every field that is not empty; 0 when the data holds no field at all.
    int ReadObject(TransferMessage& message, DBase& object) override;

    int ValidateField(DDataField& field) override;

    // The triggers, the areas, then the areas against the mode: the first code other than 0, with
    // its field.
    int ValidateDDX(DDriverDataExchange& exchange, DDataField*& failing) const override;
    // A blank address or one the driver calls a bit (1009, 1010).
    static int ValidateTriggerIO(DDataField& field) { return CheckBitIO(field); }
    // An address the driver accepts (1009); a blank one gives 1013.
    static int ValidateAreaIO(DDataField& field);
};
