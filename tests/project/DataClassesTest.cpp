#include "core/DBase.h"
#include "core/ObjectTypeTable.h"
#include "core/RuntimeClass.h"
#include "project/DMain.h"
#include "project/DataClasses.h"

#include <gtest/gtest.h>

namespace {

TEST(DataClasses, TheProgramMakesEveryDataClassByTypeAndByName)
{
    DMain application;  // registers the program's data classes, as at start-up
    for (const DataClass& dataClass : DataClasses()) {
        if (dataClass.runtimeClass) {
            SCOPED_TRACE(dataClass.runtimeClass->name);
            EXPECT_EQ(FindRuntimeClass(dataClass.runtimeClass->name), dataClass.runtimeClass);
            EXPECT_EQ(dataClass.runtimeClass->schema, 0);
            const std::unique_ptr<DBase> byName = dataClass.runtimeClass->create();
            ASSERT_NE(byName, nullptr);
            EXPECT_EQ(&byName->GetRuntimeClass(), dataClass.runtimeClass);
            EXPECT_EQ(&byName->CreateNew()->GetRuntimeClass(), dataClass.runtimeClass);
        }
        if (dataClass.typeId != kTypeNone) {
            const std::unique_ptr<DBase> byType = CreateObjectOfType(dataClass.typeId);
            ASSERT_NE(byType, nullptr);
            EXPECT_EQ(byType->GetType(), dataClass.typeId);
            EXPECT_NE(byType->GetKeyNameOfType(), nullptr);
            if (dataClass.runtimeClass && !dataClass.createOfType) {
                EXPECT_EQ(&byType->GetRuntimeClass(), dataClass.runtimeClass);
            }
        }
    }
}

} // namespace
