#include "drivers/DriverModule.h"

#include "drivers/DriverProbe.h"
#include "drivers/PlugInFile.h"
#include "platform/FilePathText.h"

#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>
#include <optional>

namespace {

struct LoadedModule
{
    std::unique_ptr<QLibrary> library;
    std::optional<PlugInFileStamp> stamp;  // the file the library was loaded from
    int users = 0;
};

std::map<std::string, LoadedModule>& Modules()
{
    static std::map<std::string, LoadedModule> modules;
    return modules;
}

// One key per file, however the path is spelt.
std::string KeyOf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return FilePathFromQt(canonical.isEmpty() ? path : canonical);
}

} // namespace

DriverModule::DriverModule(const std::string& path)
{
    const QString file = FilePathToQt(path);
    m_key = KeyOf(file);
    LoadedModule& module = Modules()[m_key];
    const std::optional<PlugInFileStamp> stamp = StampOfPlugIn(m_key);
    if (module.library && module.users == 0 && module.stamp != stamp) {
        module.library->unload();
        module.library.reset();
    }
    if (!module.library) {
        // A file cut short or with a damaged header would fault the loader, and so may one damaged
        // inside: neither passes the probe. A bare name is left to the loader's own search.
        if (!PassedDriverProbe(path)) {
            Modules().erase(m_key);
            return;
        }
        module.library = std::make_unique<QLibrary>(file);
        module.stamp = stamp;
        if (!module.library->load()) {
            Modules().erase(m_key);
            return;
        }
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
            it->second.library->unload();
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
    return Modules().at(m_key).library->resolve(name);
}
