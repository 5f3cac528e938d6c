// Feeds arbitrary bytes to the object archive reader as a damaged project archive or foreign
// clipboard data could: either as clipboard data, pasted as the program pastes it (read in the
// configuration the data names, sized, then brought into the project's own configuration), or as a
// bare object record.
#include "core/Archive.h"
#include "core/DBase.h"
#include "platform/Exceptions.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DataClasses.h"
#include "tests/fuzz/FuzzProject.h"
#include "uikit/ProjectClipboard.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

namespace {

// Class records of the containers, so most bare inputs get past the first record into the objects.
constexpr std::string_view kClassNames[] = {"DContainer", "DMapContainer", "DFuncContainer"};
constexpr std::size_t kBareBytes = std::size(kClassNames);
constexpr std::size_t kClipboardData = kBareBytes + 1;

std::vector<std::uint8_t> WithClassRecord(std::string_view name, std::span<const std::uint8_t> body)
{
    std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0x00, 0x00, std::uint8_t(name.size()), 0x00};
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

void ReadBareObject(const std::vector<std::uint8_t>& bytes)
{
    Archive archive(bytes);
    std::unique_ptr<DBase> object = archive.ReadObject(nullptr);
    if (object) {
        object->RecalcSize();
        // What was read must store again without fault.
        Archive out;
        out.WriteObject(object.get());
    }
}

void Paste(std::span<const std::uint8_t> body)
{
    const QByteArray data(reinterpret_cast<const char*>(body.data()), qsizetype(body.size()));
    if (std::unique_ptr<DBase> object = ReadProjectClipboardObject(data))
        WriteProjectClipboardData(*object);
}

} // namespace

// Every class of the program can be named by an archive, and a project with the shipped controller
// drivers is current, as when the program pastes. The fuzzer keeps its settings in the build tree;
// a test that replays inputs has its own settings folder already.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv(Profile::kSettingsDirVariable, HMI_FUZZ_SETTINGS_DIR, 0);
    Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
    RegisterDataClasses();
    // A paste under another configuration loads and unloads its driver.
    KeepShippedDriversMapped();
    // The application's settings object lives as long as the process, as in the program.
    static DMain* const main = new DMain;
    if (!main->GetCurrentProject() && !main->NewProject())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses a class record to put in front, the bytes as they come, or clipboard data.
    const std::span<const std::uint8_t> body(data + 1, size - 1);
    const std::size_t choice = data[0] % (kClipboardData + 1);
    try {
        if (choice == kClipboardData)
            Paste(body);
        else if (choice == kBareBytes)
            ReadBareObject(std::vector<std::uint8_t>(body.begin(), body.end()));
        else
            ReadBareObject(WithClassRecord(kClassNames[choice], body));
    } catch (const ArchiveError&) {
    } catch (const UserCancel&) {
        // A project record whose controller driver cannot be opened abandons the load, as designed.
    }
    return 0;
}
