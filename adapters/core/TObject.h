#pragma once

#include <cstdint>
#include <string>

class DBase;
class DDataField;
class Terminal;
class TransferMessage;

// The root of every terminal adapter: writes objects of one kind into a terminal's transfer records,
// reads them back, says whether a field applies and counts terminal memory, for one terminal family.
// An adapter keeps no object data, only the terminal model that created it.
class TObject
{
public:
    explicit TObject(Terminal& owner) : m_owner(&owner) {}
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // Nonzero when the object was written into / read from the message.
    virtual int WriteObject(TransferMessage& message, DBase& object) = 0;
    virtual int ReadObject(TransferMessage& message, DBase& object) = 0;

    // A validation code for a temporary field holding the value to check; no model restricts here.
    virtual int ValidateField(DDataField& field);
    // Whether the field applies on this model.
    virtual bool IsFieldUsed(const DDataField& field);
    // Bytes the object takes in terminal memory.
    virtual std::uint32_t GetMemorySize(const DBase& object);
    virtual std::string GetRecordTag(const DBase& object);
    virtual std::string GetKindTag() const;

    Terminal& GetTerminal() const { return *m_owner; }

private:
    Terminal* m_owner;  // not owned; the terminal owns its adapters
};
