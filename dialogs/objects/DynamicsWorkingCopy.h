#pragma once

#include <memory>

class DBase;
class DFuncContainer;

// The dynamics an object's Dynamics page edits: while the page is open the object holds a working
// copy of its function container, and the container it held before is kept as the restore point.
// Commit keeps the edits, Apply keeps them and starts a new working copy, Cancel puts the restore
// point back. An object that had no dynamics and got none keeps having none.
class DynamicsWorkingCopy
{
public:
    DynamicsWorkingCopy();
    ~DynamicsWorkingCopy();  // the object keeps whatever it holds
    DynamicsWorkingCopy(const DynamicsWorkingCopy&) = delete;
    DynamicsWorkingCopy& operator=(const DynamicsWorkingCopy&) = delete;

    // Installs a working copy of the object's container; the one it held becomes the restore point.
    void Open(DBase& object);
    bool IsOpen() const { return m_object != nullptr; }
    // The edits stay in the object; the restore point is dropped and the working copy closed.
    void Commit();
    // The edits stay; they become the restore point and a fresh copy of them the working container.
    void Apply();
    // The restore point (none when the object had none) goes back into the object; the edits go.
    void Cancel();

    // The container the object held before the last Open or Apply; null when it held none.
    const DFuncContainer* GetRestorePoint() const { return m_restorePoint.get(); }

private:
    void KeepCommitted();
    void InstallWorkingCopy();

    DBase* m_object = nullptr;  // borrowed while open
    std::unique_ptr<DFuncContainer> m_restorePoint;
};
