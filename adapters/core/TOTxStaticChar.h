#pragma once

#include "adapters/core/TOTxObject.h"
#include "model/TTextBlockRules.h"

// The static character of a text block: its text unless the character is NUL or a line feed,
// behind the position from the _90 family on.
class TOTxStaticChar : public TOTxObject, public TStaticTextRules
{
public:
    TOTxStaticChar(Terminal& owner, TxFamily family) : TOTxObject(owner, AdapterKind::TxStaticChar, family) {}

    int ReadRecord(TransferMessage& message, DTxObject& object, std::uint32_t& row, std::uint32_t& column) override;
    // The J readers start from a space.
    void SetDefaults(DTxObject& object) const override;
    std::vector<TxRecordField> RecordFields(DTxObject& object) const override;
    std::uint32_t GetEmptyRecordSize() const override { return GetDefaultMemorySize(); }
    // A line end that the block records leave out takes no bytes.
    std::uint32_t GetCharRecordSize(char character) const override;

protected:
    // Base 1; _90 4 unless the character is NUL or a space (0); J both overheads, with an object
    // plus its text's transfer length + 1.
    std::uint32_t MemorySize(const DBase* object) const override;
};
