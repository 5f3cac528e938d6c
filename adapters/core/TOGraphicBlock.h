#pragma once

#include "adapters/core/TOBlock.h"

#include <cstdint>

class DGraphicBlock;
class DGrObject;

// The adapter of graphic blocks of a terminal family: which header fields and block options a
// graphic block has, its checks and defaults, its header in the family's form, the record of the
// block with one object record per object (fills last) and the upload of the objects, the records
// the objects take and the block's size in terminal memory. The objects themselves go through
// their own adapters. The variants are rows of data.
class TOGraphicBlock : public TOBlock, public TGraphicBlockRules
{
public:
    enum class Header : std::uint8_t { Base, J700, J700_200, J300, J900 };
    // The block options a generation offers (see IsOptionAllowed).
    enum class Options : std::uint8_t { Base, G90_11, J700, J700_120 };
    struct GraphicVariant
    {
        const TOBlock::Variant& fields;  // password, or name and colours
        Header header;
        Options options;
        bool cursorAndPreload;  // cursor and background-block fields offered and sent
        bool family;            // a J family: counted size, no size limit, colour and level check
        std::uint8_t bgColor;
        std::uint8_t fgColor;
        bool cursorDefaults;    // the defaults also reset cursor and security level
    };

    TOGraphicBlock(Terminal& owner, const GraphicVariant& variant);

    using TOBlock::ValidateField;
    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;
    // The size of the block in terminal memory; with none, that of an empty block of the variant.
    std::uint32_t GetBlockMemorySize(const DBlock* block) const;

    bool IsKindFieldOffered(const DBlock& block, int field) const override;
    int ValidateField(const DBlock& block, int field, const DDataField& candidate) const override;
    // The header check; the J families then check the colours and the security level, where a
    // colour check that does not apply (1001) lets the check go on.
    int ValidateBlock(const DBlock& block, int& badField) const override;
    bool IsOptionAllowed(int option, std::uint32_t blockNumber) const override;
    std::uint32_t GetMaxBlockSize() const override;
    void SetGraphicBlockDefaults(DBlock& block) const override;

    int WriteBlockHeader(TransferMessage& message, DBlock& block) override;
    // The block record: header, the objects other than fills, then the fills, each object record
    // whole in one frame.
    int WriteBlock(TransferMessage& message, DGraphicBlock& block);
    // The object records after the header, appended in the order they come; 0 with state 41 for a
    // tag the model knows but whose object cannot be made.
    int ReadBlock(TransferMessage& message, DGraphicBlock& block);
    // One record per object (groups give their members, symbols none) and per dynamic.
    std::uint32_t CountBlockRecords(const DBlock& block) override;

private:
    int WriteBaseHeader(TransferMessage& message, DBlock& block);
    // The J700 header; the J300 form sends every block key and the key field.
    int WriteJ700Header(TransferMessage& message, DBlock& block, bool j300);
    int WriteJ700_200Tail(TransferMessage& message, DBlock& block);
    int WriteExtensionAndDirectory(TransferMessage& message, DBlock& block);
    bool WriteObjectRecord(TransferMessage& message, DGrObject& object);
    std::uint32_t CountFamilySize(const DBlock* block) const;

    const GraphicVariant& m_graphic;
};
