#pragma once

#include "adapters/core/TObject.h"

// The security-level descriptor of a model: its presence means the model has security levels,
// and it tells which levels are valid. It transfers nothing.
class TFSecurityLevel : public TObject
{
public:
    using TObject::TObject;

    int WriteObject(TransferMessage&, DBase&) override { return 0; }
    int ReadObject(TransferMessage&, DBase&) override { return 0; }
    // The field's value as a signed number: 0 to 8 is valid, anything else 1035.
    virtual int Validate(const DDataField& field) const;
};
