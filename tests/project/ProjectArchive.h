#pragma once

#include "core/Archive.h"
#include "project/DProject.h"

#include <memory>

// The project as its archive brings it back: written, then read as a new project object; null when
// the bytes do not read as a project.
inline std::unique_ptr<DProject> ReadBackFromArchive(DProject& project)
{
    Archive out;
    out.WriteObject(&project);
    Archive in(out.GetBytes());
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    if (!dynamic_cast<DProject*>(loaded.get()))
        return nullptr;
    return std::unique_ptr<DProject>(static_cast<DProject*>(loaded.release()));
}
