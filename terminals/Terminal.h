#pragma once

#include <cstdint>

class TObject;

// One terminal model: everything model-dependent is asked of the current project's Terminal.
class Terminal
{
public:
    Terminal() = default;
    virtual ~Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The model's adapter for an object type id; null when the model lacks the kind.
    virtual TObject* GetObjectHandler(std::uint32_t typeId);
};
