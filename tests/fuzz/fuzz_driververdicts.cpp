// Feeds arbitrary bytes, as the driver probe's cache file in the user's settings folder, to its
// reader: whatever it holds, the verdicts read are written back in a form that reads back to the
// same under the same key, and a file whose first line names no form of ours holds none.
#include "drivers/DriverVerdictCache.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view kKey = "the program's own key";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DriverVerdictCache cache = DriverVerdictCache::Parse(text, kKey);
    if (!text.starts_with("driver-probe-verdicts 4\n") && cache.Size() != 0)
        __builtin_trap();
    const std::string written = cache.Format(kKey);
    const DriverVerdictCache again = DriverVerdictCache::Parse(written, kKey);
    if (again.Size() != cache.Size() || again.Format(kKey) != written)
        __builtin_trap();
    return 0;
}
