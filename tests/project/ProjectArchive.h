#pragma once

#include "core/Archive.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <memory>
#include <string>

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

// The project a text-form file makes, read with the new project current as File/Open reads it;
// null when the file does not read.
inline std::unique_ptr<DProject> ReadBackFromTextForm(const std::string& path)
{
    auto project = std::make_unique<DProject>();
    ScopedCurrentProject current(project.get());
    if (!project->CreateSubObjects(false) || !project->ImportTextForm(path))
        return nullptr;
    return project;
}

// Writes the project's text form with the project current, as File/Save writes it.
inline void WriteTextFormOf(DProject& project, const std::string& path)
{
    ScopedCurrentProject current(&project);
    project.ExportTextForm(path);
}
