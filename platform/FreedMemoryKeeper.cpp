#include "platform/FreedMemoryKeeper.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Blocks up to this size come from the heap rather than a mapping of their own (the library's largest
// such size), and the heap's free top is returned to the system only past twice that.
constexpr int kHeapBlockLimit = 32 << 20;
constexpr int kKeptTop = 2 * kHeapBlockLimit;
#endif

int g_keepers = 0;
bool g_keeping = false;

} // namespace

FreedMemoryKeeper::FreedMemoryKeeper()
{
    KeepForTheProcess();
    ++g_keepers;
}

void FreedMemoryKeeper::KeepForTheProcess()
{
#if defined(__GLIBC__)
    // Set once: the library has no way back to its own sliding limits, and the setting only keeps
    // memory a while longer.
    if (!g_keeping)
        g_keeping = ::mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit) == 1 && ::mallopt(M_TRIM_THRESHOLD, kKeptTop) == 1;
#endif
}

FreedMemoryKeeper::~FreedMemoryKeeper()
{
#if defined(__GLIBC__)
    if (--g_keepers == 0 && g_keeping)
        ::malloc_trim(0);
#else
    --g_keepers;
#endif
}

bool FreedMemoryKeeper::IsKeeping()
{
    return g_keeping;
}
