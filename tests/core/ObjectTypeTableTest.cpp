/*
 * Checks the table that ties object type ids to key names and display texts, and the creation of
 * objects from it. The first two tests only read the table: one walks its rows and asks each
 * lookup for the same answer, the other pins known values and the replies to unknown ids. The last
 * test swaps the process-wide list of installed classes, so it must put the former list back
 * before it ends.
 */
#include "core/DBase.h"
#include "core/DContainer.h"
#include "core/DMapContainer.h"
#include "core/DataClassRegistry.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "core/RuntimeClass.h"
#include "core/StringTable.h"
#include "platform/TextConversion.h"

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
        // Keys are compared in upper case, so two names differing only in case count as
        // duplicates; the name lookup below, given lower case, could not tell them apart.
        EXPECT_TRUE(keys.insert(AnsiToUpper(row.keyName)).second);
        EXPECT_STREQ(KeyNameOfType(row.typeId), row.keyName);
        EXPECT_EQ(TypeIdFromName(AnsiToLower(row.keyName)), row.typeId);
        std::string name;
        EXPECT_TRUE(TypeDisplayName(row.typeId, name));
        EXPECT_EQ(name.empty(), row.displayTextId == 0);
        // Display texts come out in the OEM set, and text id 0 must load as an empty string for
        // this to agree with the line above.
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
    // A failed lookup still writes its output, while type 93 succeeds with an empty text that
    // replaces "Undefined". Only the return value tells an unknown type from an untitled one.
    EXPECT_FALSE(TypeDisplayName(2, name));
    EXPECT_EQ(name, "Undefined");
    EXPECT_TRUE(TypeDisplayName(93, name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(CreateObjectOfType(93), nullptr);
    EXPECT_EQ(CreateObjectOfType(2), nullptr);

    // Types 104 and 103 share "Message", so a display text, unlike a key name, does not identify a
    // type.
    const std::pair<std::uint32_t, const char*> texts[] = {
        {18, "Container"}, {35, "VU-meter"}, {13, "Keyboard"}, {14, "Padlix"}, {86, "Recipes"},
        {91, "Setup of VR128J:card"}, {139, "Dynamics"}, {145, "Data logger"}, {104, "Message"}, {103, "Message"}};
    for (const auto& [type, text] : texts) {
        EXPECT_TRUE(TypeDisplayName(type, name));
        EXPECT_EQ(name, text) << type;
    }
}

// A class of the layer above, installed the way that layer installs its list.
class DInstalledItem final : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeAlarm; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DInstalledItem>(); }
};
const RuntimeClass DInstalledItem::kRuntimeClass = {"DInstalledItem", 0, &DBase::kRuntimeClass,
                                                    [] { return std::unique_ptr<DBase>(std::make_unique<DInstalledItem>()); }};

TEST(ObjectTypeTable, TheKernelMakesItsOwnContainersAndTheInstalledClasses)
{
    static constexpr DataClass kInstalled[] = {{&DInstalledItem::kRuntimeClass, kTypeAlarm}};
    // The empty list gives a known start whatever was installed earlier. An ASSERT that returned
    // early would skip the restore at the end.
    const std::span<const DataClass> before = InstallDataClasses({});
    EXPECT_EQ(CreateObjectOfType(kTypeAlarm), nullptr);
    EXPECT_EQ(FindRuntimeClass("DInstalledItem"), nullptr);
    // Both containers report type 18; the ordered one is made for it.
    EXPECT_EQ(&CreateObjectOfType(kTypeContainer)->GetRuntimeClass(), &DContainer::kRuntimeClass);
    EXPECT_EQ(FindRuntimeClass("DMapContainer"), &DMapContainer::kRuntimeClass);
    EXPECT_EQ(FindRuntimeClass("DBase"), nullptr);  // abstract: never made from an archive
    // Class names match by exact case, unlike the key names of types.
    EXPECT_EQ(FindRuntimeClass("dcontainer"), nullptr);

    InstallDataClasses(kInstalled);
    EXPECT_EQ(&CreateObjectOfType(kTypeAlarm)->GetRuntimeClass(), &DInstalledItem::kRuntimeClass);
    EXPECT_EQ(FindRuntimeClass("DInstalledItem"), &DInstalledItem::kRuntimeClass);
    InstallDataClasses(before);
}

} // namespace
