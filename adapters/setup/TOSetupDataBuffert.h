#pragma once

#include "adapters/core/TOSetupObject.h"

#include <cstdint>

// The data-buffer setup adapter of the ZAV90 models. The read register is never offered. Unlike
// the other setup objects the buffer travels in a record of its own, "DL".
class TOSetupDataBuffert : public TOSetupObject
{
public:
    using TOSetupObject::TOSetupObject;

    // Frames the control register and the size and sends them; 1 when the terminal acknowledged.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // Takes the fields of the received record; a missing field, or an empty size, keeps its value.
    int ReadObject(TransferMessage& message, DBase& object) override;

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
    // Two bytes a value and five of heading; nothing without a buffer.
    std::uint32_t GetMemorySize(const DBase& object) override;

    // The model's project memory, at most 65535 bytes; the buffer may take half of it.
    std::uint32_t GetMaxSize() const;
};
