#include "core/ModelQueries.h"

#include "core/ProjectServices.h"

#include <utility>

namespace {

// A model installed for a scope; without one the current project's model answers.
struct Installed
{
    bool active = false;
    ModelQueries* model = nullptr;
};

Installed g_current;
ModelQueries* g_previous = nullptr;

// The field adapter answered last while a steady scope lives, and where the model it came from was
// found: the model a scope installed, or the current project, whose model a steady scope does not
// change. Asked again from the same place for the same type id, the answer is given without
// asking the project for its model.
struct SteadyFieldAdapter
{
    int scopes = 0;
    bool known = false;
    bool installed = false;
    const void* source = nullptr;
    ModelQueries* model = nullptr;
    std::uint32_t typeId = 0;
    ObjectAdapter* adapter = nullptr;
};

SteadyFieldAdapter g_steady;

} // namespace

ModelQueries* GetCurrentModel()
{
    if (g_current.active)
        return g_current.model;
    ProjectServices* project = GetProjectServices();
    return project ? project->GetModel() : nullptr;
}

ScopedCurrentModel::ScopedCurrentModel(ModelQueries* model)
    : m_previous(g_current.model), m_wasActive(g_current.active)
{
    g_current = {true, model};
}

ScopedCurrentModel::~ScopedCurrentModel()
{
    g_current = {m_wasActive, m_previous};
}

ObjectAdapter* FindCurrentAdapter(std::uint32_t typeId)
{
    ModelQueries* model = GetCurrentModel();
    return model ? model->FindAdapter(typeId) : nullptr;
}

ObjectAdapter* FindCurrentFieldAdapter(std::uint32_t typeId)
{
    if (g_steady.scopes == 0) {
        ModelQueries* model = GetCurrentModel();
        return model ? model->FindFieldAdapter(typeId) : nullptr;
    }
    // A save asks for every field of every object: the same place and type id answer at once.
    const void* source = g_current.active ? static_cast<const void*>(g_current.model) : GetProjectServices();
    if (g_steady.known && g_steady.typeId == typeId && g_steady.installed == g_current.active &&
        g_steady.source == source)
        return g_steady.adapter;
    ModelQueries* model = GetCurrentModel();
    if (!model)
        return nullptr;
    if (!g_steady.known || g_steady.model != model || g_steady.typeId != typeId)
        g_steady.adapter = model->FindFieldAdapter(typeId);
    g_steady.model = model;
    g_steady.typeId = typeId;
    g_steady.installed = g_current.active;
    g_steady.source = source;
    g_steady.known = true;
    return g_steady.adapter;
}

ScopedSteadyFieldAdapters::ScopedSteadyFieldAdapters()
{
    ++g_steady.scopes;
}

ScopedSteadyFieldAdapters::~ScopedSteadyFieldAdapters()
{
    if (--g_steady.scopes == 0)
        g_steady.known = false;  // outside the scope the model may change and its address be reused
}

bool CurrentModelHasKind(std::uint32_t typeId)
{
    ModelQueries* model = GetCurrentModel();
    return model && model->HasObjectKind(typeId);
}

ModelQueries* GetPreviousModel()
{
    return g_previous;
}

ScopedPreviousModel::ScopedPreviousModel(ModelQueries* model) : m_previous(std::exchange(g_previous, model))
{
}

ScopedPreviousModel::~ScopedPreviousModel()
{
    g_previous = m_previous;
}
