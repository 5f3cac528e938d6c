#include "drivers/DriverModule.h"

#include "drivers/DriverProbe.h"
#include "drivers/PlugInFile.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <optional>

namespace {

struct LoadedModule
{
    void* handle = nullptr;
    std::optional<PlugInFileStamp> stamp;  // the file the library was loaded from
    int users = 0;
};

std::map<std::string, LoadedModule>& Modules()
{
    static std::map<std::string, LoadedModule> modules;
    return modules;
}

// One key per file, however the path is spelt; a bare name, which the loader looks up, as it is.
std::string KeyOf(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical.string();
}

} // namespace

DriverModule::DriverModule(const std::string& path) : m_key(KeyOf(path))
{
    LoadedModule& module = Modules()[m_key];
    const std::optional<PlugInFileStamp> stamp = StampOfPlugIn(m_key);
    if (module.handle && module.users == 0 && module.stamp != stamp) {
        ::dlclose(module.handle);
        module.handle = nullptr;
    }
    if (!module.handle) {
        // A file cut short or with a damaged header would fault the loader, and so may one damaged
        // inside: neither passes the probe. A bare name is left to the loader's own search. Every
        // symbol is bound at once, so that one the library lacks fails the load in the probe, not a
        // call in the program.
        if (!PassedDriverProbe(path) || !(module.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))) {
            Modules().erase(m_key);
            return;
        }
        module.stamp = stamp;
    }
    ++module.users;
    m_loaded = true;
}

DriverModule::~DriverModule()
{
    if (!m_loaded)
        return;
    if (auto it = Modules().find(m_key); it != Modules().end())
        --it->second.users;
}

void DriverModule::UnloadUnused()
{
    for (auto it = Modules().begin(); it != Modules().end();) {
        if (it->second.users == 0) {
            ::dlclose(it->second.handle);
            it = Modules().erase(it);
        } else {
            ++it;
        }
    }
}

DriverModule::EntryPoint DriverModule::Resolve(const char* name) const
{
    if (!m_loaded)
        return nullptr;
    return reinterpret_cast<EntryPoint>(::dlsym(Modules().at(m_key).handle, name));
}
