#include "platform/FreedMemoryKeeper.h"

#include "tests/support/GlibcHeap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Two blocks of 16 MB taken, written a little and freed, as the PDF writer's buffers are on every
// page, stay in the heap while a keeper lives; the last keeper's end gives them back. The library's
// limits stay set for the rest of this executable: nothing here depends on them.
TEST(FreedMemoryKeeper, KeepsPageBuffersForTheNextPageAndReturnsThemAtTheEnd)
{
#if !HMI_GLIBC_HEAP
    GTEST_SKIP() << "the heap is not the GNU C library's";
#else
    constexpr std::size_t kBlock = 16u << 20;
    std::size_t kept = 0;
    {
        FreedMemoryKeeper keeper;
        ASSERT_TRUE(FreedMemoryKeeper::IsKeeping());
        for (int page = 0; page < 2; ++page) {
            void* first = std::malloc(kBlock);
            void* second = std::malloc(kBlock);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            std::memset(first, 1, 4096);
            std::memset(second, 2, 4096);
            const std::size_t taken = mallinfo2().arena;
            std::free(second);
            std::free(first);
            kept = mallinfo2().arena;
            EXPECT_GE(kept, taken) << "page " << page;
            EXPECT_GE(kept, 2 * kBlock) << "page " << page;
        }
    }
    EXPECT_LT(mallinfo2().arena, kept);
#endif
}

} // namespace
