#include "drivers/DriverModule.h"

#include "platform/FilePathText.h"
#include "platform/TextConversion.h"

#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>

namespace {

struct LoadedModule
{
    std::unique_ptr<QLibrary> library;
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
    const QString file = QString::fromStdU16String(AnsiToUtf16(path));
    m_key = KeyOf(file);
    LoadedModule& module = Modules()[m_key];
    if (!module.library) {
        module.library = std::make_unique<QLibrary>(file);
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
    auto it = Modules().find(m_key);
    if (it != Modules().end() && --it->second.users == 0) {
        it->second.library->unload();
        Modules().erase(it);
    }
}

DriverModule::EntryPoint DriverModule::Resolve(const char* name) const
{
    if (!m_loaded)
        return nullptr;
    return Modules().at(m_key).library->resolve(name);
}
