#include "project/DataClasses.h"

#include <gtest/gtest.h>

namespace {

// The model's objects are made and read by type and class name as in the program, which registers
// its data classes when it starts.
class DataClassesEnvironment final : public testing::Environment
{
public:
    void SetUp() override { RegisterDataClasses(); }
};

[[maybe_unused]] testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new DataClassesEnvironment);

} // namespace
