#include "transfer/LinkModule.h"

#include "LinkModuleStamp.h"
#include "platform/FilePathText.h"
#include "platform/ProgramFiles.h"
#include "platform/TextConversion.h"

#include <dlfcn.h>

#include <cstring>

namespace {

// A stamp is a version and a hash; a longer one is quoted only this far.
constexpr std::size_t kLongestStamp = 80;

// dlerror's text, without the file name it starts with: the failure names the file already.
std::u16string LoaderReason(const std::string& path)
{
    const char* text = dlerror();
    std::string reason = text ? text : "unknown reason";
    if (reason.starts_with(path + ": "))
        reason.erase(0, path.size() + 2);
    return FilePathToUtf16(reason);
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
    const std::u16string failing = u"The link module " + FilePathToUtf16(path) + u" cannot be loaded: ";
    // Loaded once and kept for the rest of the run: the devices it makes live in its code.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return {nullptr, failing + LoaderReason(path)};
    const auto entry = reinterpret_cast<LinkModuleEntryFunction*>(dlsym(module, kLinkModuleEntryName));
    if (!entry) {
        dlclose(module);
        return {nullptr, failing + u"it has no entry " + AnsiToUtf16(kLinkModuleEntryName) + u"."};
    }
    const LinkModuleEntry* made = entry();
    const char* stamp = made ? made->buildStamp : nullptr;
    if (!stamp || std::strcmp(stamp, HMI_LINK_MODULE_STAMP) != 0) {
        const std::u16string its = stamp ? AnsiToUtf16(std::string(stamp, strnlen(stamp, kLongestStamp))) : u"";
        dlclose(module);
        return {nullptr, failing + u"it was made by another build (\"" + its + u"\"; this program is \"" +
                             AnsiToUtf16(HMI_LINK_MODULE_STAMP) + u"\")."};
    }
    if (!made->devices) {
        dlclose(module);
        return {nullptr, failing + u"it made no devices."};
    }
    return {made->devices, {}};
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
