#pragma once

#include "core/DataClassRegistry.h"

#include <span>

// Every data class of the model, listed in ModelDataClasses.cpp.
std::span<const DataClass> ModelDataClasses();

// Makes classes (the model's, or a list of a floor above that holds them) the ones the kernel reads
// and makes objects of; doing it again changes nothing.
void RegisterModelDataClasses(std::span<const DataClass> classes = ModelDataClasses());
