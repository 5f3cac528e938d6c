#pragma once

#include "core/DContainer.h"

#include <cstdint>
#include <memory>

class DBlock;
class TransferMessage;

// Which blocks a download sends: mode 1 every block, mode 2 the numbers first..last, any other
// mode none.
struct BlockSelection
{
    int mode = 1;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// The project's block list: owns every block, in ascending block number with each number at most
// once. It makes blocks by number and kind, keeps the blocks the terminal model reserves, rebuilds
// itself when the project changes model and checks the block count against the model's limit.
class DBlockContainer : public DContainer
{
public:
    static const RuntimeClass kRuntimeClass;

    // Ensures the model's special blocks; unless noDefaultBlock (a project being loaded), also
    // block 0 "Main": graphic on a graphic display, else a text block.
    explicit DBlockContainer(bool noDefaultBlock = false);

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    // The container copy, then the current model's special blocks again.
    void CopyFrom(const DBase& source) override;
    bool Verify(std::uint32_t context) override;
    std::uint32_t GetType() const override { return kTypeBlockContainer; }
    // Compares the blocks of equal number, both lists taken in number order.
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DBlockContainer>(); }
    // After a model change: blocks the new model cannot keep go (with apply) and its special blocks
    // are made; without apply only says whether anything would go.
    bool PurgeUnsupported(bool apply) override;
    bool AcceptsChildType(std::uint32_t type) const override;
    // The blocks in file order; a block whose number a block before it has is not taken: its section
    // is kept as it stands and the line of its number is noted in the file's report.
    bool ReadChildrenText(TextFormFile& file) override;
    // The block list when "PrintBlockList" asks for it (with each printed block's first page when the
    // contents are printed too), then the blocks "PrintAll" selects.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext& context, const PrintSelection& selection) override;

    // One frame of a block record from the terminal: a first frame's header makes (or, for the
    // alarm and system-monitor blocks, empties) the block of its number, which then reads the
    // objects of this and the following frames. False (state 41) without a block to read into.
    bool ReadFromTerminal(TransferMessage& message) override;
    // Sends the selected blocks in list order; false at the first block that fails.
    virtual bool WriteBlocksToTerminal(TransferMessage& message, const BlockSelection& selection);

    DBlock* FindBlock(std::uint32_t number) const;
    // Zero-based place in the list; -1 when absent.
    int IndexOfBlock(std::uint32_t number) const;
    // Deletes the block; false when there is none of that number.
    bool RemoveBlock(std::uint32_t number);
    // The block of that number, made when missing: a reserved number gets the kind the model gives
    // it (and the model's contents), an ordinary one the kind asked for. Null when a block of the
    // other kind has the number, the user declines a text block in a project with 16-bit texts, or
    // the block cannot be inserted.
    DBlock* CreateBlock(std::uint32_t number, bool graphic);
    // CreateBlock, then the header of source.
    DBlock* CreateBlockFrom(std::uint32_t number, bool graphic, const DBlock& source);
    // Makes every special block of the current model that is missing.
    void EnsureSpecialBlocks();
    // Whether the list with `added` more blocks would exceed the model's block limit.
    bool ExceedsBlockLimit(int added) const;
    // Gives every graphic object that lies partly off the display its rectangle again, which moves
    // it back; true when any object was touched.
    bool FitObjectsToScreen();

private:
    bool PrintBlockList(PrintContext& context, CPageData& pageData, const PrintSelection& selection);
    // A new block of the kind the current model gives the number, filled as the model fills it;
    // null when the user declines a text block in a project with 16-bit texts.
    static std::unique_ptr<DBlock> MakeBlock(std::uint32_t number, bool graphic);
    // Whether a block the list holds must go when the model changes from previous to the current one.
    static bool MustGo(const DBlock& block, const class Terminal& current, const class Terminal* previous, bool apply);
};
