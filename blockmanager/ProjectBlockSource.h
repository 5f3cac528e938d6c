#pragma once

#include "blockmanager/BlockDiagram.h"

class DProject;

// The block diagram's view of a project: its block list, and the jumps its objects report.
class ProjectBlockSource final : public BlockDiagramSource
{
public:
    explicit ProjectBlockSource(DProject& project) : m_project(project) {}

    std::vector<Block> GetBlocks() const override;
    bool FindBlock(std::uint32_t number, Block& block) const override;
    void ReportAll(BlockReferenceSink& sink) const override;
    void ReportBlock(std::uint32_t number, BlockReferenceSink& sink) const override;
    void ReportGlobalKeys(BlockReferenceSink& sink) const override;

private:
    DProject& m_project;
};
