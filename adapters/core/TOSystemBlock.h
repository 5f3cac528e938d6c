#pragma once

#include "adapters/core/TOBlock.h"

#include <cstdint>

// The adapter of system blocks of a terminal family: the blocks that carry only the header of one
// of the terminal's own screens. Their record is a header without objects; nothing is read back
// for them. The variants are rows of data.
class TOSystemBlock : public TOBlock, public TSystemBlockRules
{
public:
    struct SystemVariant
    {
        const TOBlock::Variant& fields;  // whether the password is offered
        std::uint32_t size;              // bytes of a block that carries anything; 0: counted
    };

    TOSystemBlock(Terminal& owner, const SystemVariant& variant);

    using TOBlock::ValidateField;
    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    std::uint32_t GetMemorySize(const DBase& object) override;
    // The size of the block in terminal memory; with none, that of an empty block of the variant.
    std::uint32_t GetBlockMemorySize(const DBlock* block) const;

    // A system block's number must be one the model reserves (1048).
    int ValidateField(const DBlock& block, int field, const DDataField& candidate) const override;
    // The text-block header of the family.
    int WriteBlockHeader(TransferMessage& message, DBlock& block) override;
    // A record of the header alone.
    int WriteBlock(TransferMessage& message, DBlock& block);

private:
    const SystemVariant& m_system;
};
