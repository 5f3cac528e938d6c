#pragma once

#include <string>

// A driver library loaded into the process while this object lives. Every library is loaded once
// however many users hold it, and stays loaded when the last one lets it go: a project loads its
// drivers on every open and change of model, and mapping a library anew costs more than most of what
// the project does with it. A file replaced since its library was loaded (a driver update) is loaded
// anew by the next user once no one holds the old one. A file is loaded only when it has passed the
// driver probe (DriverProbe.h), which takes only a whole library. Paths are the file system's bytes.
class DriverModule
{
public:
    using EntryPoint = void (*)();

    explicit DriverModule(const std::string& path);  // a path as the file system spells it, or a bare file name
    ~DriverModule();
    DriverModule(const DriverModule&) = delete;
    DriverModule& operator=(const DriverModule&) = delete;

    bool IsLoaded() const { return m_loaded; }
    // Unloads every library that no one holds.
    static void UnloadUnused();
    // The export of that name; null when it is missing or the library did not load.
    EntryPoint Resolve(const char* name) const;

private:
    std::string m_key;
    bool m_loaded = false;
};
