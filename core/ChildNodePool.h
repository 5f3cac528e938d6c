#pragma once

#include <cstddef>
#include <memory>

// The nodes of one container's child list (and the records of the name lists). They come from
// blocks the pool owns, in the order they are asked for, so a walk of the list reads neighbouring
// memory: with one heap allocation per node, between the children's own allocations, every step of
// a walk over thousands of children waits for a cache miss of its own. A node given back is used
// again; once every node is back, the next ones are taken from the start of the first block again.
class ChildNodePool
{
public:
    ChildNodePool();
    ~ChildNodePool();
    ChildNodePool(const ChildNodePool&) = delete;
    ChildNodePool& operator=(const ChildNodePool&) = delete;

    void* Allocate(std::size_t bytes, std::size_t alignment);
    void Release(void* node, std::size_t bytes, std::size_t alignment) noexcept;

private:
    struct Blocks;
    std::unique_ptr<Blocks> m_blocks;  // made with the first node: most containers never hold one
};

// The list's allocator: every copy hands out the nodes of the same pool.
template <class T>
class ChildNodeAllocator
{
public:
    using value_type = T;

    explicit ChildNodeAllocator(ChildNodePool& pool) noexcept : m_pool(&pool) {}
    template <class U>
    ChildNodeAllocator(const ChildNodeAllocator<U>& other) noexcept : m_pool(other.Pool())
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(m_pool->Allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T* node, std::size_t count) noexcept { m_pool->Release(node, count * sizeof(T), alignof(T)); }
    ChildNodePool* Pool() const noexcept { return m_pool; }

    template <class U>
    bool operator==(const ChildNodeAllocator<U>& other) const noexcept
    {
        return m_pool == other.Pool();
    }

private:
    ChildNodePool* m_pool;
};
