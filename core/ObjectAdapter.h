#pragma once

#include <cstdint>

class DBase;
class DDataField;
class TransferMessage;

// What the kernel asks of the terminal side of one kind of object on the current model: how it
// goes into and comes out of the terminal's transfer records, whether a field applies, whether a
// value passes, and how much terminal memory the object takes. The terminal models' adapters
// implement it; the kernel names no model.
class ObjectAdapter
{
public:
    virtual ~ObjectAdapter() = default;

    // Nonzero when the object was written into / read from the message.
    virtual int WriteObject(TransferMessage& message, DBase& object) = 0;
    virtual int ReadObject(TransferMessage& message, DBase& object) = 0;
    // A validation code for a temporary field holding the value to check.
    virtual int ValidateField(DDataField& field) = 0;
    // Whether the field applies on this model.
    virtual bool IsFieldUsed(const DDataField& field) = 0;
    // Bytes the object takes in terminal memory.
    virtual std::uint32_t GetMemorySize(const DBase& object) = 0;
    // The adapter that judges the objects of the type that this adapter's objects hold, on a model
    // without an adapter of its own for them; null for none.
    virtual ObjectAdapter* GetMemberAdapter(std::uint32_t) { return nullptr; }
};
