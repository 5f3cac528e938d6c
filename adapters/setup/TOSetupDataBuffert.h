#pragma once

#include "adapters/setup/TOSetupObject.h"

#include <cstdint>

// The data-buffer setup adapter of the ZAV90 models. The read register is never offered.
class TOSetupDataBuffert : public TOSetupObject
{
public:
    using TOSetupObject::TOSetupObject;

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
    // Two bytes a value and five of heading; nothing without a buffer.
    std::uint32_t GetMemorySize(const DBase& object) override;

    // The model's project memory, at most 65535 bytes; the buffer may take half of it.
    std::uint32_t GetMaxSize() const;
};
