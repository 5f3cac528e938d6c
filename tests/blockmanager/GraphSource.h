/*
 * Supplies a BlockDiagram with blocks and jumps held in plain vectors, so that a test can set up
 * and change a project by numbers alone. The Add, Set and Drop methods edit the vectors, and the
 * diagram reads them back through the BlockDiagramSource overrides, which pass the jumps on to a
 * BlockReferenceSink. Graph joins both halves: it fills a GraphSource first, builds the diagram
 * from it, then offers short lookups by block number.
 */
#pragma once

#include "blockmanager/BlockDiagram.h"
#include "core/DBase.h"

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A project as the block diagram reads it, made of plain numbers: blocks and the jumps of objects.

constexpr std::uint32_t kNoBlock = BlockNode::kNone;

// An object that reports a jump; the diagram tells jumps apart by it.
class JumpObject final : public DBase
{
public:
    JumpObject() = default;
};

// A project as the diagram reads it: blocks in container order and the jumps of their objects.
class GraphSource final : public BlockDiagramSource
{
public:
    struct Jump
    {
        // A jump whose from is kNoBlock belongs to no block; ReportGlobalKeys picks out exactly
        // these.
        std::uint32_t from, to;
        int kind;
        // Must not be null, since Report dereferences it. It points into m_objects or at an object
        // the caller passed to AddJump.
        JumpObject* object;
    };

    void AddBlock(std::uint32_t number, std::string name = "", std::string io = "")
    {
        // An empty name becomes the number in words, such as "Block 7" for 7.
        m_blocks.push_back({number, name.empty() ? "Block " + std::to_string(number) : name, std::move(io), nullptr});
    }
    void SetName(std::uint32_t number, std::string name)
    {
        for (Block& block : m_blocks)
            if (block.number == number)
                block.name = std::move(name);
    }
    void DropBlock(std::uint32_t number)
    {
        // Jumps that lead to the block stay, so they then name a block this source lacks.
        std::erase_if(m_blocks, [&](const Block& block) { return block.number == number; });
        std::erase_if(m_jumps, [&](const Jump& jump) { return jump.from == number; });
    }
    // A jump of a new object, or a second report of an object's jump.
    JumpObject* AddJump(std::uint32_t from, std::uint32_t to, int kind = 1, JumpObject* object = nullptr)
    {
        if (!object)
            object = &m_objects.emplace_back();
        m_jumps.push_back({from, to, kind, object});
        return object;
    }
    void DropJumpsOf(const JumpObject* object)
    {
        std::erase_if(m_jumps, [&](const Jump& jump) { return jump.object == object; });
    }

    std::vector<Block> GetBlocks() const override { return m_blocks; }
    bool FindBlock(std::uint32_t number, Block& block) const override
    {
        // The first match wins, and the output argument stays untouched when nothing matches.
        for (const Block& candidate : m_blocks)
            if (candidate.number == number)
                return block = candidate, true;
        return false;
    }
    void ReportAll(BlockReferenceSink& sink) const override { Report(sink, [](const Jump&) { return true; }); }
    void ReportBlock(std::uint32_t number, BlockReferenceSink& sink) const override
    {
        Report(sink, [&](const Jump& jump) { return jump.from == number; });
    }
    void ReportGlobalKeys(BlockReferenceSink& sink) const override
    {
        Report(sink, [](const Jump& jump) { return jump.from == kNoBlock; });
    }

private:
    template <typename Filter>
    void Report(BlockReferenceSink& sink, Filter filter) const
    {
        for (const Jump& jump : m_jumps)
            if (filter(jump))
                sink.AddReference(jump.from, jump.to, jump.kind, *jump.object);
    }

    std::vector<Block> m_blocks;
    std::vector<Jump> m_jumps;
    // A deque, because emplace_back leaves the addresses of earlier elements valid while AddJump
    // hands out pointers to them. Dropping jumps keeps their objects here, so a dropped object can
    // be reported again.
    std::deque<JumpObject> m_objects;
};

// Blocks 0..count-1 and the given jumps.
struct Graph
{
    // Declared before the diagram, which is built on a reference to it: members are destroyed in
    // reverse order, so the diagram goes first.
    GraphSource source;
    std::unique_ptr<BlockDiagram> diagram;

    Graph(std::vector<std::uint32_t> blocks, std::vector<std::pair<std::uint32_t, std::uint32_t>> jumps,
          BlockDiagramOptions options = {})
    {
        for (std::uint32_t number : blocks)
            source.AddBlock(number);
        for (auto [from, to] : jumps)
            source.AddJump(from, to);
        diagram = std::make_unique<BlockDiagram>(source, options, "Global", "Unref");
    }
    // The number must be in the diagram, as the pointer found is dereferenced unchecked.
    BlockNode& Node(std::uint32_t number) const { return *diagram->FindNode(number); }
    std::pair<std::uint32_t, std::uint32_t> Cell(std::uint32_t number) const
    {
        const BlockNode& node = Node(number);
        return {node.column, node.row};
    }
    BlockReference& Ref(std::uint32_t from, std::uint32_t to) const
    {
        // Returns the first match; two jumps with the same ends cannot be told apart here.
        for (const auto& reference : diagram->References())
            if (reference->fromNumber == from && reference->toNumber == to)
                return *reference;
        throw std::logic_error("no such reference");
    }
};
