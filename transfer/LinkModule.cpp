#include "transfer/LinkModule.h"

#include "LinkModuleHash.h"
#include "core/StringTable.h"
#include "platform/AtomicFile.h"
#include "platform/FilePathText.h"
#include "platform/ProgramFiles.h"
#include "platform/ScopedDescriptor.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr unsigned kIdsCannotBeLoaded = 62600;
constexpr unsigned kIdsNotThisBuildsModule = 62601;
constexpr unsigned kIdsNoEntry = 62602;
constexpr unsigned kIdsNoDevices = 62603;

// dlerror's text, without the file name it starts with: the failure names the file already.
std::u16string LoaderReason(const std::string& loadedAs)
{
    const char* text = dlerror();
    std::string reason = text ? text : "unknown reason";
    if (reason.starts_with(loadedAs + ": "))
        reason.erase(0, loadedAs.size() + 2);
    return FilePathToUtf16(reason);
}

// The bytes that were checked, loaded from memory: what the loader maps is what was checked,
// whatever becomes of the file meanwhile.
LinkModuleLoad LoadCheckedBytes(const std::string& bytes, const std::u16string& failing)
{
    const ScopedDescriptor memory(::memfd_create("tarvikdiva-links.so", MFD_CLOEXEC));
    if (memory.Get() < 0)
        return {nullptr, failing + AnsiToUtf16(std::strerror(errno)) + u"."};
    for (std::string_view left = bytes; !left.empty();) {
        const ssize_t written = ::write(memory.Get(), left.data(), left.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return {nullptr, failing + AnsiToUtf16(std::strerror(written < 0 ? errno : EIO)) + u"."};
        left.remove_prefix(std::size_t(written));
    }
    const std::string loadedAs = "/proc/self/fd/" + std::to_string(memory.Get());
    // Loaded once and kept for the rest of the run: the devices it makes live in its code.
    void* module = dlopen(loadedAs.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return {nullptr, failing + LoaderReason(loadedAs)};
    const auto entry = reinterpret_cast<LinkModuleEntryFunction*>(dlsym(module, kLinkModuleEntryName));
    LinkDevices* devices = entry ? entry() : nullptr;
    if (!devices) {
        dlclose(module);
        return {nullptr, failing + (entry ? AnsiToUtf16(LoadResString(kIdsNoDevices))
                                          : TextNaming(LoadResString(kIdsNoEntry), "%s", AnsiToUtf16(kLinkModuleEntryName)))};
    }
    return {devices, {}};
}

// The program's module, once loaded; else why the last try failed.
LinkModuleLoad& Loaded()
{
    static LinkModuleLoad loaded;
    return loaded;
}

} // namespace

LinkModuleLoad LoadLinkModule(const std::string& path)
{
    const std::u16string failing =
        TextNaming(LoadResString(kIdsCannotBeLoaded), "%s", FilePathToUtf16(path)) + u" ";
    // A FIFO, a device or a folder in its place is refused without waiting on it.
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const FileError& failure) {
        return {nullptr, failing + AnsiToUtf16(failure.Reason()) + u"."};
    }
    // A module cut short, damaged or of another build would fault the loader or the program.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha256);
    if (hash.toHex() != HMI_LINK_MODULE_SHA256)
        return {nullptr, failing + AnsiToUtf16(LoadResString(kIdsNotThisBuildsModule))};
    return LoadCheckedBytes(bytes, failing);
}

LinkDevices* GetLinkDevices()
{
    LinkModuleLoad& loaded = Loaded();
    if (!loaded.devices)
        loaded = LoadLinkModule(FileBesideProgram(HMI_BUILT_LINK_MODULE));
    return loaded.devices;
}

const std::u16string& LinkModuleFailure()
{
    return Loaded().failure;
}
