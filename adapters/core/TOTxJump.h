#pragma once

#include "adapters/core/TOTxObject.h"
#include "model/TTxDynamicRules.h"

class DTxFieldObject;

// The jump of a text block: "BlockNo", behind the position from the _90 family on. Its field
// answers (the block number always offered and valid, 0 by default) are those of the kind's base.
class TOTxJump : public TOTxObject, public TTxDynamicRules
{
public:
    TOTxJump(Terminal& owner, TxFamily family) : TOTxObject(owner, AdapterKind::TxJump, family) {}

    using TObject::ValidateField;
    using TOTxObject::GetMemorySize;
    using TTxDynamicRules::SetDefaults;
    std::uint32_t GetMemorySize(const DTxFieldObject& object) const override;
    // The jump's edit takes a block number of at most 3 characters.
    std::uint32_t GetBlockNoTextLimit() const override { return 3; }

    // The J reader reads only while the record goes on: 1 when row, column and "BlockNo" were there.
    int ReadRecord(TransferMessage& message, DTxObject& object, std::uint32_t& row, std::uint32_t& column) override;
    void SetDefaults(DTxObject& object) const override;
    std::vector<TxRecordField> RecordFields(DTxObject& object) const override;

protected:
    // 9 in the old families; in the J families both overheads + 6, or 0 on a model that counts no
    // object memory.
    std::uint32_t MemorySize(const DBase* object) const override;
};
