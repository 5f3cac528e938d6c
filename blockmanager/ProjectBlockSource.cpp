/*
 * Answers the block diagram's questions from the project's parts: the block list supplies the
 * boxes, and LinkMacroEvents on the project, a block or the key part feeds the sink. The part
 * calls look their part up afresh, so nothing is cached, and a missing part yields an empty list,
 * false or no report.
 */
#include "blockmanager/ProjectBlockSource.h"

#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "project/DProject.h"

namespace {

BlockDiagramSource::Block Describe(DBlock& block)
{
    // The block's address travels with its texts, so the result is of use only while the project
    // keeps that block.
    return {block.GetBlockNumber(), block.GetNameField().GetText(), block.GetIODisplayField().GetText(), &block};
}

} // namespace

std::vector<BlockDiagramSource::Block> ProjectBlockSource::GetBlocks() const
{
    std::vector<Block> blocks;
    if (auto* container = dynamic_cast<DBlockContainer*>(m_project.GetPart(ProjectContents::kBlockList)))
        for (const auto& child : container->Children())
            if (auto* block = dynamic_cast<DBlock*>(child.get()))
                blocks.push_back(Describe(*block));
    return blocks;
}

bool ProjectBlockSource::FindBlock(std::uint32_t number, Block& block) const
{
    auto* container = dynamic_cast<DBlockContainer*>(m_project.GetPart(ProjectContents::kBlockList));
    DBlock* found = container ? container->FindBlock(number) : nullptr;
    // The caller's block is written on a hit alone; after false it holds what it held before.
    if (found)
        block = Describe(*found);
    return found != nullptr;
}

void ProjectBlockSource::ReportAll(BlockReferenceSink& sink) const
{
    m_project.LinkMacroEvents(sink);
}

void ProjectBlockSource::ReportBlock(std::uint32_t number, BlockReferenceSink& sink) const
{
    Block block;
    if (FindBlock(number, block))
        block.block->LinkMacroEvents(sink);
}

void ProjectBlockSource::ReportGlobalKeys(BlockReferenceSink& sink) const
{
    if (DBase* keys = m_project.GetPart(ProjectContents::kKeys))
        keys->LinkMacroEvents(sink);
}
