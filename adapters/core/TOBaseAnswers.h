#pragma once

#include "adapters/core/TObject.h"

// The field answers of a kind whose family adapter is not built into this program: every field is
// used and accepts every value (TObject's answers), so that a model naming such a kind still offers
// and checks the kind's fields.
class TOBaseAnswers final : public TObject
{
public:
    using TObject::TObject;

    // Nothing is written or read: the kind's records belong to its real adapter.
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
};
