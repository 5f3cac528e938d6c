#pragma once

#include "adapters/core/TOGrObject.h"
#include "model/TGrKindRules.h"
#include "terminals/AdapterCreators.h"

// The OPC object's adapter: the kind's rules and its record "OP", sent against a new object (fields
// equal to its values go empty), with the right and bottom edges of the stored size on the models
// that resize objects.
class TOGrOPC : public TOGrObject, public TGrKindRules
{
public:
    explicit TOGrOPC(Terminal& owner);

    int WriteObject(TransferMessage& message, DBase& object) override;
    // Stores the fields that came; 0 when the record ends before its twelfth field.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // 1, the fields that differ from a new object, the dynamics and the overheads.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "OP"; }
};

void InstallOPCAdapters(NamedCreators<AdapterCreator>& creators);
