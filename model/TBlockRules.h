#pragma once

#include <cstddef>
#include <cstdint>

class DBlock;
class DDataField;
class DGraphicBlock;
class ObjectAdapter;
class TransferMessage;

// What the block adapter of a terminal family decides for block headers. A block adapter variant
// derives from TObject and from this class and overrides what its family changes; an adapter that
// does not derive from it answers as written here, which are the values of the base block adapter.
// The kind adapters of blocks are block adapters too, so the kind rules derive from it virtually.
class TBlockRules
{
public:
    virtual ~TBlockRules() = default;

    // Whether the terminal offers header field `field` (a DBlock::Field) on this block.
    virtual bool IsFieldOffered(const DBlock& block, int field) const;
    // The answer of a text-block or graphic-block adapter for the cursor and background-block
    // fields of its blocks (the base text-block and graphic-block adapters offer none of them).
    virtual bool IsKindFieldOffered(const DBlock&, int) const { return false; }
    // Validation code of a temporary field holding a value for header field `field`.
    virtual int ValidateField(const DBlock& block, int field, const DDataField& candidate) const;
    // The check of a whole header: the first failing code and its field, or 0.
    virtual int ValidateBlock(const DBlock& block, int& badField) const;
    // Whether block option n (1 to 9) may be used on a block of that number.
    virtual bool IsOptionAllowed(int, std::uint32_t) const { return true; }
    // The header values of a new block.
    virtual void SetDefaults(DBlock& block) const;
    virtual std::size_t GetMaxNameLength() const { return 30; }
    // The longest line of text typed for a block (a key-field label): as long as its name may be.
    std::size_t GetMaxLineLength() const { return GetMaxNameLength(); }
    virtual int GetNumberEntryWidth() const { return 3; }
    // The largest number of objects a block may hold in terminal memory (bytes).
    virtual std::uint32_t GetMaxBlockSize() const { return 65535; }

    // For option index k (1 to 9): the option it stands for on a block of that number and its
    // status-word bit.
    void MapOption(int k, std::uint32_t blockNumber, int& option, std::uint32_t& bit) const;

    // The rules of an adapter that answers none of the questions itself.
    static const TBlockRules& Base();

protected:
    static bool IsOfferedByKind(const DBlock& block, int field);
    static bool IsRecipeDirectoryOffered();
};

// What the graphic-block adapter of a terminal family decides beyond the block header; an adapter
// that does not derive from it answers as written here (the base graphic-block adapter).
class TGraphicBlockRules : public virtual TBlockRules
{
public:
    // The check of a graphic block: the header check.
    virtual int ValidateGraphicBlock(const DGraphicBlock& block, int& badField) const;
    // A graphic block's header values on a model change: number 0, empty name, signals and
    // password, no reset, status word 0 and no background block; colours and cursor stay.
    virtual void SetGraphicBlockDefaults(DBlock& block) const;

    // The rules an adapter of the kind answers: its own, the base rules for an adapter (or a kind of
    // the model) that answers none, null when the model lacks the kind.
    static const TGraphicBlockRules* Of(const ObjectAdapter* adapter, bool modelHasKind);
};

// What the system-block adapter of a terminal family decides; the base system-block adapter's
// answers otherwise.
class TSystemBlockRules : public virtual TBlockRules
{
public:
    // A new system block: number 0, empty name, signals and password, no reset, status word 0 and
    // no background block; colours and cursor stay as the block has them.
    virtual void SetSystemBlockDefaults(DBlock& block) const;

    static const TSystemBlockRules* Of(const ObjectAdapter* adapter, bool modelHasKind);
};

// The block adapter's reading of a block header: the block list reads the header of each block the
// terminal sends before it knows the block's kind.
class TBlockHeaderReader
{
public:
    virtual ~TBlockHeaderReader() = default;
    // blockKind becomes 0 for a text block, 1 for any other kind.
    virtual int ReadBlockHeader(TransferMessage& message, DBlock& block, int& blockKind) = 0;
};
