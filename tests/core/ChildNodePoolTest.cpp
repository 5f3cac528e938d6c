#include "core/ChildNodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kNodeBytes = 24;

struct LiveNode
{
    void* node;
    std::uint8_t mark;
};

// No node is handed out twice while it is in use: each live node keeps the mark written into it
// through takes and gives in every order, across blocks and after the pool ran empty.
TEST(ChildNodePool, LiveNodesNeverShareMemory)
{
    ChildNodePool pool;
    std::vector<LiveNode> live;
    std::uint32_t random = 12345;
    std::uint8_t nextMark = 1;
    const auto check = [&live] {
        for (const LiveNode& each : live)
            for (std::size_t i = 0; i < kNodeBytes; ++i)
                ASSERT_EQ(static_cast<const std::uint8_t*>(each.node)[i], each.mark);
    };
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 3000; ++step) {
            random = random * 1103515245u + 12345u;
            if (live.empty() || (random >> 16) % 3 != 0) {
                void* node = pool.Allocate(kNodeBytes, alignof(void*));
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(node) % alignof(void*), 0u);
                std::memset(node, nextMark, kNodeBytes);
                live.push_back({node, nextMark});
                nextMark = std::uint8_t(nextMark % 250 + 1);
            } else {
                const std::size_t index = (random >> 8) % live.size();
                pool.Release(live[index].node, kNodeBytes, alignof(void*));
                live.erase(live.begin() + std::ptrdiff_t(index));
            }
        }
        check();
        // Empty: the next nodes come from the first block again.
        for (const LiveNode& each : live)
            pool.Release(each.node, kNodeBytes, alignof(void*));
        live.clear();
    }
}

// A size other than the first one the pool served comes from the heap and goes back there.
TEST(ChildNodePool, OtherSizesAreServedToo)
{
    ChildNodePool pool;
    void* node = pool.Allocate(kNodeBytes, alignof(void*));
    void* other = pool.Allocate(3 * kNodeBytes, alignof(void*));
    std::memset(other, 0x5a, 3 * kNodeBytes);
    std::memset(node, 0xa5, kNodeBytes);
    EXPECT_EQ(static_cast<std::uint8_t*>(other)[3 * kNodeBytes - 1], 0x5a);
    pool.Release(other, 3 * kNodeBytes, alignof(void*));
    pool.Release(node, kNodeBytes, alignof(void*));
}

} // namespace
