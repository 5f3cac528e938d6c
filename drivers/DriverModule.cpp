#include "drivers/DriverModule.h"

#include "drivers/DriverProbe.h"
#include "drivers/LibraryImage.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"

#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>
#include <tuple>

#include <sys/stat.h>

namespace {

// What tells one file at a path from another put there later: a replaced file has another inode
// or, written over in place, another size or time.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const
    {
        const auto fields = [](const FileStamp& s) {
            return std::tie(s.device, s.inode, s.size, s.modified.tv_sec, s.modified.tv_nsec, s.changed.tv_sec,
                            s.changed.tv_nsec);
        };
        return fields(*this) == fields(other);
    }
};

// All zero for a path that cannot be asked (a bare name the loader looks up).
FileStamp StampOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

struct LoadedModule
{
    std::unique_ptr<QLibrary> library;
    FileStamp stamp;  // the file the library was loaded from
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
    const FileStamp stamp = StampOf(m_key);
    if (module.library && module.users == 0 && !(module.stamp == stamp)) {
        module.library->unload();
        module.library.reset();
    }
    if (!module.library) {
        // A file cut short or with a damaged header would fault the loader, and so may one damaged
        // inside: neither is loaded. A bare name (no file at it) is left to the loader's own search,
        // in the probe too.
        if ((stamp.inode != 0 && !IsWholeLibraryFile(m_key)) || !PassedDriverProbe(path)) {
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
