/*
 * Walks the data class table twice, after constructing a DMain to register the classes. The first
 * pass creates objects by runtime class and by type id and checks that they report the identity
 * their table entry gives. The second records the field level on which a key first appears and
 * rejects its reuse on another.
 */
#include "core/DBase.h"
#include "core/ObjectTypeTable.h"
#include "core/RuntimeClass.h"
#include "project/DMain.h"
#include "project/DataClasses.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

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
            // An entry with its own createOfType is held only to the type and key name checks
            // above.
            if (dataClass.runtimeClass && !dataClass.createOfType) {
                EXPECT_EQ(&byType->GetRuntimeClass(), dataClass.runtimeClass);
            }
        }
    }
}

// The text form reader takes a line for the first level whose remembered field matches it, so no
// key may name fields on two levels of one class.
TEST(DataClasses, NoKeyNamesFieldsOnTwoLevelsOfAClass)
{
    DMain application;
    for (const DataClass& dataClass : DataClasses()) {
        // The type id takes precedence; an entry with neither id nor runtime class yields null and
        // is skipped.
        const std::unique_ptr<DBase> object =
            dataClass.typeId != kTypeNone ? CreateObjectOfType(dataClass.typeId)
            : dataClass.runtimeClass ? dataClass.runtimeClass->create() : nullptr;
        if (!object)
            continue;
        SCOPED_TRACE(dataClass.runtimeClass ? dataClass.runtimeClass->name : object->GetKeyNameOfType());
        std::map<std::string, int> levelOfKey;
        for (int level = 0; FieldEnumerator enumerator = object->GetFieldEnumerator(level); ++level) {
            FieldRef ref;
            for (int i = 0; DBase::GetFieldRef(*object, enumerator, i, ref); ++i) {
                for (const char* name : {ref.field->GetKeyName(), ref.field->GetLegacyKeyName()}) {
                    if (!name)
                        continue;
                    std::string key = name;
                    // Repeat 0 keeps the bare name, while repeat 1 of GraphName becomes
                    // GraphName_1, so repeats count as separate keys.
                    if (ref.repeatIndex > 0)
                        key += '_' + std::to_string(ref.repeatIndex);
                    // try_emplace keeps the first level seen: a key met again on level 0 passes,
                    // but one first stored at 0 and met at 2 fails.
                    const auto [at, added] = levelOfKey.try_emplace(key, level);
                    EXPECT_TRUE(added || at->second == level) << key << " on levels " << at->second << " and " << level;
                }
            }
        }
    }
}

} // namespace
