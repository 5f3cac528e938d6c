#pragma once

#include <memory>

class DProject;
class DriverDll;
class ScopedPreviousDriver;

// Older terminal models talk to the S5 and S7 controllers (legacy model codes 36 and 37) through the
// legacy controller driver, not the one the project selected. While a transfer runs, controller 1's
// driver is swapped for a temporary legacy driver; the swap is undone on every way out of the scope,
// and the I/O addresses are re-expressed each way.
class LegacyDriverSubstitution
{
public:
    // anyModel: the upload substitutes on every model; the download only on models that take no
    // driver download.
    LegacyDriverSubstitution(DProject& project, bool anyModel);
    ~LegacyDriverSubstitution();
    LegacyDriverSubstitution(const LegacyDriverSubstitution&) = delete;
    LegacyDriverSubstitution& operator=(const LegacyDriverSubstitution&) = delete;

    bool IsActive() const { return m_held != nullptr; }

private:
    DProject& m_project;
    std::unique_ptr<DriverDll> m_held;  // the project's own driver while the temporary one is in
    std::unique_ptr<ScopedPreviousDriver> m_previous;
};
