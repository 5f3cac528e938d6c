#pragma once

#include "adapters/core/TObject.h"

#include <cstdint>

class DTxObject;

// The base of the adapters of the objects of a text block: an object's fields are written and read
// at a row and column of the block.
class TOTxObject : public TObject
{
public:
    using TObject::TObject;

    virtual int WriteFields(TransferMessage& message, DTxObject& object, std::int32_t row, std::int32_t column) = 0;
    virtual int ReadFields(TransferMessage& message, DTxObject& object, std::int32_t& row, std::int32_t& column) = 0;
};
