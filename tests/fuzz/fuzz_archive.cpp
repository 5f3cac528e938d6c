// Feeds arbitrary bytes to the object archive reader as a damaged project archive could.
#include "core/Archive.h"
#include "core/DBase.h"
#include "platform/Exceptions.h"
#include "project/DataClasses.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace {

// Class records of the containers, so most inputs get past the first record into the objects.
constexpr std::string_view kClassNames[] = {"DContainer", "DMapContainer", "DFuncContainer"};

std::vector<std::uint8_t> WithClassRecord(std::string_view name, std::span<const std::uint8_t> body)
{
    std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0x00, 0x00, std::uint8_t(name.size()), 0x00};
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

} // namespace

// Every class of the program can be named by an archive, as when the program reads one.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterDataClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses a class record to put in front, or none (the bytes as they come).
    const std::span<const std::uint8_t> body(data + 1, size - 1);
    const std::size_t choice = data[0] % (std::size(kClassNames) + 1);
    const std::vector<std::uint8_t> bytes =
        choice < std::size(kClassNames) ? WithClassRecord(kClassNames[choice], body)
                                        : std::vector<std::uint8_t>(body.begin(), body.end());
    try {
        Archive archive(bytes);
        std::unique_ptr<DBase> object = archive.ReadObject(nullptr);
        if (object) {
            // What was read must store again without fault.
            Archive out;
            out.WriteObject(object.get());
        }
    } catch (const ArchiveError&) {
    } catch (const UserCancel&) {
        // A project record whose controller driver cannot be opened abandons the load, as designed.
    }
    return 0;
}
