#pragma once

#include "core/DContainer.h"
#include "core/PrintSelection.h"
#include "model/DOstPort.h"

#include <memory>
#include <string>

class CLangTool;
class DProject;
class DriverSelection;
class ProjectEnvironment;

// The application's settings object: the workstation's settings (the project directory, the print
// selection) and, as its children, the open projects, one of which is the current project that the
// global accessors answer for. The application makes one at start-up and keeps it for its life.
class DMain final : public DContainer
{
public:
    static const RuntimeClass kRuntimeClass;

    // Every DMain registers the data classes and installs the adapter families, for good. The first
    // one made becomes the application's (GetMain) and installs what the layers below ask of the
    // current project (ProjectEnvironment); its destruction undoes both.
    DMain();
    ~DMain() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeMain; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DMain>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeProject; }

    const std::string& GetProjectDirectory() const { return m_projectDirectory; }
    void SetProjectDirectory(std::string directory) { m_projectDirectory = std::move(directory); }
    // "Project directories"/"ProjectDir": read at start-up, written back on exit.
    void LoadProjectDirectory();
    void SaveProjectDirectory() const;

    PrintSelection& GetPrintSelection() { return m_printSelection; }
    // The workstation's transfer link settings and protocol (a member, not a child).
    DOstPort& GetTransferPort() { return m_transferPort; }

    // States of the main window that new projects and the text fields follow: the terminal drawn
    // around the screen, copies keeping their text numbers, texts shown as their index numbers.
    bool showTerminalAround = false;
    bool reuseIndex = false;
    bool showIndex = false;
    // The main window's "DisableSizeWarnings": additions beyond the terminal's memory and block
    // limits go ahead without asking.
    bool disableSizeWarnings = false;
    // The application's version stamping: a text-form export then records the program's version
    // in the project without asking.
    bool stampVersion = false;

    // A new project (the profile's model and driver, or the given ones) with its sub-objects and
    // block 0, made current and held as a child; false, and nothing added, when it is unusable.
    bool NewProject();
    bool NewProjectFor(std::uint32_t modelId, const DriverSelection& selection);

    // Compares the current project with each other open project in turn and shows the differences
    // of the first one that differs; nothing is shown when none differs. True when none differs.
    bool CompareCurrentWithOpenProjects();

    DProject* GetCurrentProject() const { return m_currentProject; }
    // Makes project current (null allowed) and returns the project that was current.
    DProject* SetCurrentProject(DProject* project);

private:
    bool Adopt(std::unique_ptr<DProject> project);

    std::string m_projectDirectory;
    PrintSelection m_printSelection;
    DOstPort m_transferPort;
    DProject* m_currentProject = nullptr;  // normally one of the children; not owned here
    std::unique_ptr<ProjectEnvironment> m_environment;  // the application's DMain only
};

// The application's DMain; null before start-up.
DMain* GetMain();
// The current project; null without DMain or without a current project.
DProject* GetProject();
// Makes project current and returns the previous current project (requires DMain; null without).
DProject* SetProject(DProject* project);
// The current project's language tool; null without a current project.
CLangTool* GetProjectLangTool();

// Makes a project current for a scope and restores the previous one on exit, also on exceptions.
class ScopedCurrentProject
{
public:
    explicit ScopedCurrentProject(DProject* project) : m_previous(SetProject(project)) {}
    ~ScopedCurrentProject() { SetProject(m_previous); }
    ScopedCurrentProject(const ScopedCurrentProject&) = delete;
    ScopedCurrentProject& operator=(const ScopedCurrentProject&) = delete;

private:
    DProject* m_previous;
};
