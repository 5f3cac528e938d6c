#pragma once

#include "core/ObjectAdapter.h"

#include <cstdint>
#include <string>

class Terminal;

// The root of every terminal adapter: writes objects of one kind into a terminal's transfer records,
// reads them back, says whether a field applies and counts terminal memory, for one terminal family.
// An adapter keeps no object data, only the terminal model that created it.
class TObject : public ObjectAdapter
{
public:
    explicit TObject(Terminal& owner) : m_owner(&owner) {}
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The root's answers: every value passes, every field applies, no memory is counted.
    int ValidateField(DDataField& field) override;
    bool IsFieldUsed(const DDataField& field) override;
    std::uint32_t GetMemorySize(const DBase& object) override;
    virtual std::string GetRecordTag(const DBase& object);
    virtual std::string GetKindTag() const;

    Terminal& GetTerminal() const { return *m_owner; }

    // The register checks the adapters share: a blank address passes, one that the controller's
    // driver rejects (or without a driver) gives 1009, then the driver must call it a word (1012)
    // or a bit (1010).
    static int CheckWordIO(DDataField& field);
    // The same without the kind: a blank address or one the driver accepts (else 1009).
    static int CheckIO(DDataField& field);
    static int CheckBitIO(DDataField& field);
    // The field holds an address; the controller's driver calls it a bit or a word.
    static bool HasIO(const DDataField& field);
    static bool IsDigitalIO(const DDataField& field);
    static bool IsAnalogIO(const DDataField& field);
    // The value of a number, switch or enumerated field; 0 for other kinds.
    static std::int64_t FieldValue(const DDataField& field);
    // Sets a number, switch (non-zero is on) or enumerated field; other kinds are left alone.
    static void SetFieldValue(DDataField& field, std::int64_t value);
    // For the object checks that stop at the first failing field: true when code is a failure,
    // which names field in failing. 1001 ("not checked here") lets the checks go on.
    static bool FailsAt(int code, DDataField& field, DDataField*& failing);

private:
    Terminal* m_owner;  // not owned; the terminal owns its adapters
};
