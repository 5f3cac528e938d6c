/*
 * Keeps one process-wide 16-bit count; a reset sets 0, so the next number given is 1.
 */
#include "core/DownloadCounter.h"

namespace {

std::uint16_t& Counter()
{
    static std::uint16_t counter = 0;
    return counter;
}

} // namespace

void ResetDownloadObjectIds()
{
    Counter() = 0;
}

std::uint16_t NextDownloadObjectId()
{
    return ++Counter();
}

std::uint16_t CurrentDownloadObjectId()
{
    return Counter();
}
