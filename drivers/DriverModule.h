#pragma once

#include <string>

// A driver library loaded into the process while this object lives. Every library is loaded once
// however many users hold it and unloaded when the last one lets it go: QLibrary's own count is
// lost once a library has been unloaded and loaded again.
class DriverModule
{
public:
    using EntryPoint = void (*)();

    explicit DriverModule(const std::string& path);  // ANSI path or bare file name
    ~DriverModule();
    DriverModule(const DriverModule&) = delete;
    DriverModule& operator=(const DriverModule&) = delete;

    bool IsLoaded() const { return m_loaded; }
    // The export of that name; null when it is missing or the library did not load.
    EntryPoint Resolve(const char* name) const;

private:
    std::string m_key;
    bool m_loaded = false;
};
