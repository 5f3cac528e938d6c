// Feeds arbitrary bytes to the reader of a driver update list as the download address (or a
// disk) could deliver it, and compares every offered version as the update list does.
#include "drivers/DriverUpdateList.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    std::size_t fields = 0;
    for (const DriverOffer& offer : ParseDriverList(content)) {
        DriverVersionKey(offer.version);
        fields += offer.name.size() + offer.description.size() + offer.version.size() + offer.location.size();
    }
    // The fields are pieces of the content, the separators left out.
    if (fields > size)
        __builtin_trap();
    return 0;
}
