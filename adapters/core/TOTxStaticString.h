#pragma once

#include "adapters/core/TOTxObject.h"
#include "model/TTextBlockRules.h"

// The static string of the J families: row, column and its text.
class TOTxStaticString : public TOTxObject, public TStaticTextRules
{
public:
    explicit TOTxStaticString(Terminal& owner) : TOTxObject(owner, AdapterKind::TxStaticString, TxFamily::J) {}

    std::vector<TxRecordField> RecordFields(DTxObject& object) const override;
    std::uint32_t GetEmptyRecordSize() const override { return GetDefaultMemorySize(); }

protected:
    // 0 on a model that counts no object memory; else both overheads + 1, with an object plus two
    // positions and its text's transfer length.
    std::uint32_t MemorySize(const DBase* object) const override;
};
