/*
 * Keeps the open projects as owned children and one plain pointer to the current project, from
 * which the free functions at the end answer. The first DMain built registers itself in a
 * function-local static, and only the registered one passes a change of the current project on to
 * the project services. A new project goes through Adopt, which makes it current before building
 * its sub-objects and takes it in as a child only when that succeeds.
 */
#include "project/DMain.h"

#include "adapters/graphics/AdapterFamilies.h"
#include "core/ProjectServices.h"
#include "core/VerifyList.h"
#include "drivers/DriverSelection.h"
#include "platform/FreedMemoryKeeper.h"
#include "platform/Profile.h"
#include "project/DProject.h"
#include "project/DataClasses.h"
#include "project/ProjectEnvironment.h"

#include <utility>

namespace {

DMain*& Application()
{
    static DMain* main = nullptr;
    return main;
}

} // namespace

const RuntimeClass DMain::kRuntimeClass = {"DMain", 0, &DContainer::kRuntimeClass,
                                           [] { return std::unique_ptr<DBase>(std::make_unique<DMain>()); }};

DMain::DMain()
{
    // The program reuses the memory it frees rather than faulting fresh pages in for every list
    // it fills and every project it opens.
    FreedMemoryKeeper::KeepForTheProcess();
    RegisterDataClasses();
    InstallAdapterFamilies();
    m_printSelection.Reset();
    m_printSelection.LoadFromProfile();
    // A DMain made later, for instance by CreateNew, leaves the registration alone and gets no
    // environment.
    if (!Application()) {
        Application() = this;
        m_environment = std::make_unique<ProjectEnvironment>();
    }
}

DMain::~DMain()
{
    // The pointer is cleared before the children go, so no caller is handed a project that is
    // being destroyed. The registration is dropped last.
    SetCurrentProject(nullptr);
    DeleteAll();
    m_environment.reset();
    if (Application() == this)
        Application() = nullptr;
}

void DMain::LoadProjectDirectory()
{
    m_projectDirectory = Profile::GetString("Project directories", "ProjectDir");
}

void DMain::SaveProjectDirectory() const
{
    Profile::WriteString("Project directories", "ProjectDir", m_projectDirectory);
}

bool DMain::NewProject()
{
    return Adopt(std::make_unique<DProject>());
}

bool DMain::NewProjectFor(std::uint32_t modelId, const DriverSelection& selection)
{
    return Adopt(std::make_unique<DProject>(modelId, selection));
}

bool DMain::Adopt(std::unique_ptr<DProject> project)
{
    if (!project->IsValidFlagSet())
        return false;
    DProject* previous = SetCurrentProject(project.get());
    if (!project->CreateSubObjects(false)) {
        // The earlier project has to be current again before the new one dies with the parameter:
        // the destructor of a current project sets the current project to null.
        SetCurrentProject(previous);
        return false;
    }
    AddTail(std::move(project));
    return true;
}

DProject* DMain::SetCurrentProject(DProject* project)
{
    // The application's current project is the one the kernel's fields ask.
    if (Application() == this)
        InstallProjectServices(project);
    return std::exchange(m_currentProject, project);
}

bool DMain::CompareCurrentWithOpenProjects()
{
    DProject* current = m_currentProject;
    if (!current)
        return true;
    for (const auto& child : Children()) {
        const auto* other = dynamic_cast<const DProject*>(child.get());
        if (!other || other == current)
            continue;
        const bool equal = CompareReportingDifferences(*current, *other);
        if (!equal)
            ShowVerifyErrors(true);
        // The list holds the differences of one pair, so they are shown first and cleared before
        // the next project is compared.
        DeleteVerifyList();
        if (!equal)
            return false;
    }
    return true;
}

DMain* GetMain()
{
    return Application();
}

DProject* GetProject()
{
    return Application() ? Application()->GetCurrentProject() : nullptr;
}

DProject* SetProject(DProject* project)
{
    return Application() ? Application()->SetCurrentProject(project) : nullptr;
}

CLangTool* GetProjectLangTool()
{
    const DProject* project = GetProject();
    return project ? project->GetLangTool() : nullptr;
}
