#include "core/DBase.h"
#include "core/DContainer.h"
#include "core/DataClasses.h"
#include "core/ObjectTypeTable.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ObjectTypeTable, EveryRowAnswersAllFourLookups)
{
    std::set<std::uint32_t> ids;
    std::set<std::string> keys;
    for (const ObjectTypeRow& row : ObjectTypeRows()) {
        SCOPED_TRACE(row.keyName);
        EXPECT_TRUE(ids.insert(row.typeId).second);
        EXPECT_TRUE(keys.insert(AnsiToUpper(row.keyName)).second);
        EXPECT_STREQ(KeyNameOfType(row.typeId), row.keyName);
        EXPECT_EQ(TypeIdFromName(AnsiToLower(row.keyName)), row.typeId);
        std::string name;
        EXPECT_TRUE(TypeDisplayName(row.typeId, name));
        EXPECT_EQ(name.empty(), row.displayTextId == 0);
        EXPECT_EQ(name, AnsiToOem(LoadResString(row.displayTextId)));
    }
    EXPECT_EQ(ids.size(), 138u);
    for (std::uint32_t missing : {2, 28, 44, 79, 80, 84, 97})
        EXPECT_FALSE(ids.contains(missing)) << missing;
}

TEST(ObjectTypeTable, KnownRowsAndUnknownIds)
{
    EXPECT_EQ(TypeIdFromName("textblock"), 5u);
    EXPECT_EQ(TypeIdFromName("Text library table"), 106u);
    EXPECT_EQ(TypeIdFromName("NoSuchKind"), 0u);
    EXPECT_EQ(KeyNameOfType(2), nullptr);

    std::string name;
    EXPECT_FALSE(TypeDisplayName(2, name));
    EXPECT_EQ(name, "Undefined");
    EXPECT_TRUE(TypeDisplayName(93, name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(CreateObjectOfType(93), nullptr);
    EXPECT_EQ(CreateObjectOfType(2), nullptr);

    const std::pair<std::uint32_t, const char*> texts[] = {
        {18, "Container"}, {35, "VU-meter"}, {13, "Keyboard"}, {14, "Padlix"}, {86, "Recipes"},
        {91, "Setup of VR128J:card"}, {139, "Dynamics"}, {145, "Data logger"}, {104, "Message"}, {103, "Message"}};
    for (const auto& [type, text] : texts) {
        EXPECT_TRUE(TypeDisplayName(type, name));
        EXPECT_EQ(name, text) << type;
    }
}

TEST(ObjectTypeTable, EveryRegisteredClassIsMadeByTypeAndByName)
{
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
    // Both containers report type 18; the table makes the ordered one.
    EXPECT_EQ(&CreateObjectOfType(kTypeContainer)->GetRuntimeClass(), &DContainer::kRuntimeClass);
    EXPECT_EQ(FindRuntimeClass("DBase"), nullptr);  // abstract: never made from an archive
    EXPECT_EQ(FindRuntimeClass("dcontainer"), nullptr);
}

} // namespace
