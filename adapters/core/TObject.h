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

private:
    Terminal* m_owner;  // not owned; the terminal owns its adapters
};

// The kind tag of the model's adapter of an object type; empty when the model has no adapter for it.
std::string KindTagOf(const Terminal& model, std::uint32_t typeId);
