#pragma once

#include <cstdint>

class DKey;
class DProject;

// The key adapter's default definitions: a model whose key adapter knows default functions for
// its keys answers through this interface.
class KeyDefaults
{
public:
    virtual ~KeyDefaults() = default;
    // Writes the model's default definition of key number into key.
    virtual void ApplyKeyDefaults(std::uint32_t number, DKey& key) = 0;
};

// Every key definition of the project takes the model's default, blank function keys of the
// model's range are dropped, and the range's keys whose default is not blank are added. The
// project must be the current one (its model answers).
void ApplyFunctionKeyDefaults(DProject& project);

// A new project's setup and function keys set to its model's defaults, then the ports of the
// functions that follow the controllers' ports placed.
void InitializeNewProject(DProject& project);
