#pragma once

#include <cstdint>

class ObjectAdapter;
struct FontSize;

// What the kernel's objects and fields ask of a terminal model. The terminal models implement it;
// the kernel names no model. Validators answer validation codes (0 valid).
class ModelQueries
{
public:
    virtual ~ModelQueries() = default;

    // The adapter of an object type id; null for ids no adapter serves and kinds the model lacks.
    virtual ObjectAdapter* FindAdapter(std::uint32_t typeId) = 0;
    // Whether the model has the kind of object at all, whether or not its adapter is built.
    virtual bool HasObjectKind(std::uint32_t typeId) = 0;
    // The adapter that answers the field questions of objects of a type id: the model's own or,
    // while the model's variant of the kind is not built into this program, one that answers as
    // the kind's base adapter. Null when the model lacks the kind.
    virtual ObjectAdapter* FindFieldAdapter(std::uint32_t typeId) { return FindAdapter(typeId); }

    // Font lists offer 9 sizes instead of 8.
    virtual bool HasScalableFonts() const = 0;
    virtual int ValidateFontSize(const FontSize& font) const = 0;
    virtual int ValidateFixedFontSize(const FontSize& font) const = 0;

    virtual bool IsIODataTypeAllowed(std::uint32_t dataType) const = 0;
    // The model shows object colours; without it colour schemes do nothing.
    virtual bool HasColors() const { return false; }
    // The largest colour index of the model's display; -1 without a display.
    virtual int GetMaxColorIndex() const = 0;
    // The display's model flag: after a model change every colour field takes the new default.
    virtual bool GetDisplayModelFlag() const = 0;
    // The model loads controller drivers itself, so data types above the plain ones are allowed.
    virtual bool SupportsDriverDownload() const = 0;
};

// The model that model-dependent questions go to: one installed for a scope, else the current
// project's. Null when there is none; objects then count as unsupported and size 0.
ModelQueries* GetCurrentModel();

// Makes a model current for a scope and restores the previous one on exit, also when an exception
// leaves the scope (a model change installs its previous model this way while it compares fields).
class ScopedCurrentModel
{
public:
    explicit ScopedCurrentModel(ModelQueries* model);
    ~ScopedCurrentModel();
    ScopedCurrentModel(const ScopedCurrentModel&) = delete;
    ScopedCurrentModel& operator=(const ScopedCurrentModel&) = delete;

private:
    ModelQueries* m_previous;
    bool m_wasActive;
};

// The current model's adapter of an object type id; null without a model or when it lacks the kind.
ObjectAdapter* FindCurrentAdapter(std::uint32_t typeId);
// The current model's adapter for the field questions of a type id (ModelQueries::FindFieldAdapter).
ObjectAdapter* FindCurrentFieldAdapter(std::uint32_t typeId);

// For a walk that changes neither the current model nor its adapters (a project's save, where every
// field of every object asks whether its model uses it): while one lives, FindCurrentFieldAdapter
// keeps the answer it gave last and gives it again for the same model and type id without asking.
class ScopedSteadyFieldAdapters
{
public:
    ScopedSteadyFieldAdapters();
    ~ScopedSteadyFieldAdapters();
    ScopedSteadyFieldAdapters(const ScopedSteadyFieldAdapters&) = delete;
    ScopedSteadyFieldAdapters& operator=(const ScopedSteadyFieldAdapters&) = delete;
};
// Whether the current model has the kind (see ModelQueries::HasObjectKind); false without a model.
bool CurrentModelHasKind(std::uint32_t typeId);

// The model a project had before its model changed, held while objects are reset to the new
// model's defaults; null otherwise.
ModelQueries* GetPreviousModel();

class ScopedPreviousModel
{
public:
    explicit ScopedPreviousModel(ModelQueries* model);
    ~ScopedPreviousModel();
    ScopedPreviousModel(const ScopedPreviousModel&) = delete;
    ScopedPreviousModel& operator=(const ScopedPreviousModel&) = delete;

private:
    ModelQueries* m_previous;
};
