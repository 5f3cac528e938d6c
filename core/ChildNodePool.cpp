#include "core/ChildNodePool.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kFirstBlockNodes = 4;
constexpr std::size_t kLargestBlockNodes = 1024;

} // namespace

struct ChildNodePool::Blocks
{
    struct FreeNode
    {
        FreeNode* next;
    };
    struct Block
    {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t nodes;
    };

    // The stride keeps every node aligned as a pointer, which is all a list node needs.
    explicit Blocks(std::size_t bytes)
        : nodeSize(bytes), stride((std::max(bytes, sizeof(FreeNode)) + alignof(FreeNode) - 1) / alignof(FreeNode) *
                                  alignof(FreeNode))
    {
    }

    void* Take()
    {
        if (live == 0) {
            // Every node is back: start over at the first block, so the nodes follow the children again.
            freeNodes = nullptr;
            current = 0;
            used = 0;
        }
        ++live;
        if (freeNodes) {
            FreeNode* node = freeNodes;
            freeNodes = node->next;
            return node;
        }
        while (current < blocks.size() && used == blocks[current].nodes) {
            ++current;
            used = 0;
        }
        if (current == blocks.size()) {
            const std::size_t nodes =
                blocks.empty() ? kFirstBlockNodes : std::min(2 * blocks.back().nodes, kLargestBlockNodes);
            try {
                blocks.push_back({std::unique_ptr<std::byte[]>(new std::byte[nodes * stride]), nodes});
            } catch (...) {
                --live;
                throw;
            }
        }
        std::byte* node = blocks[current].bytes.get() + stride * used++;
        // The next node is asked for ahead of the writes that fill it: a list made of thousands
        // of records then finds each one's memory at hand.
        if (used < blocks[current].nodes)
            __builtin_prefetch(node + stride, 1);
        return node;
    }

    void Give(void* node)
    {
        freeNodes = new (node) FreeNode{freeNodes};
        --live;
    }

    const std::size_t nodeSize;  // the size the list asks for
    const std::size_t stride;
    std::vector<Block> blocks;
    std::size_t current = 0;  // the block nodes are cut from
    std::size_t used = 0;     // nodes cut from it so far
    std::size_t live = 0;     // nodes handed out and not given back
    FreeNode* freeNodes = nullptr;
};

ChildNodePool::ChildNodePool() = default;

ChildNodePool::~ChildNodePool() = default;

void* ChildNodePool::Allocate(std::size_t bytes, std::size_t alignment)
{
    if (alignment > alignof(void*))
        return ::operator new(bytes, std::align_val_t(alignment));
    if (!m_blocks)
        m_blocks = std::make_unique<Blocks>(bytes);
    // The list asks for one node at a time, always of one size; anything else comes from the heap.
    if (bytes != m_blocks->nodeSize)
        return ::operator new(bytes);
    return m_blocks->Take();
}

void ChildNodePool::Release(void* node, std::size_t bytes, std::size_t alignment) noexcept
{
    if (alignment > alignof(void*))
        ::operator delete(node, std::align_val_t(alignment));
    else if (m_blocks && bytes == m_blocks->nodeSize)
        m_blocks->Give(node);
    else
        ::operator delete(node);
}
