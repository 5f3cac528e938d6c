#pragma once

#include "core/DataClassRegistry.h"

#include <span>

// Every data class of the program above the kernel's own: the model's, DMain and DProject.
std::span<const DataClass> DataClasses();

// Makes the program's data classes the ones the kernel reads and makes objects of. The application
// and every project do it before they read or make objects; doing it again changes nothing.
void RegisterDataClasses();
