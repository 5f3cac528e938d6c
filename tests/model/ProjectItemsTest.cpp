/*
 * Puts the password, alarm and alarm group classes and their containers through the generic object
 * calls: creation by type number or class name, default field values, and copies made by archive,
 * text form and CopyFrom. The tests run over tables, so a new kind or tree is covered by adding a
 * row. Store and Load convert to archive bytes and back, WriteText and ReadText to the text form
 * and back. A round trip is judged twice, by writing the result again and comparing the output,
 * and by IsEquivalent against the tree it came from. The fixture keeps an ItemTerminal installed
 * as the current model while a test runs.
 */
#include "core/Archive.h"
#include "core/DataClasses.h"
#include "core/ObjectTypeTable.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "core/TextFormFile.h"
#include "model/items/DAlarm.h"
#include "model/items/DAlarmContainer.h"
#include "model/items/DAlarmGroup.h"
#include "model/items/DAlarmGroupContainer.h"
#include "model/items/DPassword.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// "key=value" of every field of the most derived level, with "key_N" for grouped fields, joined
// by "|".
std::string DescribeOwnFields(DBase& object)
{
    std::string text;
    FieldRef ref;
    for (int i = 0; DBase::GetFieldRef(object, object.GetFieldEnumerator(0), i, ref); ++i) {
        if (!text.empty())
            text += '|';
        text += ref.field->GetKeyName();
        // A negative repeatIndex means the field is not part of a group, so Printer stays bare
        // while the first password reads Password_0.
        if (ref.repeatIndex >= 0)
            text += '_' + std::to_string(ref.repeatIndex);
        text += '=' + ref.field->GetText();
    }
    return text;
}

// "key_0=value|key_1=value ..." for a group of count fields with one value.
std::string Group(const std::string& key, int count, const std::string& value = {})
{
    std::string text;
    // The separator goes before every entry but the first, so callers add their own "|" around a
    // group. Group("Name", 2) gives "Name_0=|Name_1=".
    for (int i = 0; i < count; ++i)
        text += (i ? "|" : "") + key + '_' + std::to_string(i) + '=' + value;
    return text;
}

Bytes Store(DBase& object)
{
    Archive archive;
    archive.WriteObject(&object);
    return archive.GetBytes();
}

std::unique_ptr<DBase> Load(const Bytes& bytes)
{
    Archive archive(bytes);
    return archive.ReadObject(nullptr);
}

std::string WriteText(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// Reads the first section of text into a new object of its type, as the project import does.
std::unique_ptr<DBase> ReadText(const std::string& text)
{
    TextFormFile file;
    file.OpenText(text);
    while (file.NextLine() && !file.IsSection()) {
    }
    std::unique_ptr<DBase> object = CreateObjectOfType(TypeIdFromName(file.GetSectionName()));
    // A section name without a creatable type ends here with null, which the calling test has to
    // check.
    if (!object)
        return nullptr;
    // ReadText begins at the current line, so the section is entered and its first line fetched
    // before the call.
    file.Enter();
    file.NextLine();
    EXPECT_TRUE(object->ReadText(file));
    return object;
}

// A model with a colour display that has the adapters of every item kind.
class ItemTerminal : public FakeTerminal
{
public:
    ItemTerminal()
    {
        for (std::uint32_t type : {kTypePassword, kTypeAlarm, kTypeAlarmGroup})
            Add(type);
    }
    bool HasColors() const override { return true; }
};

class ProjectItems : public KernelTest
{
protected:
    // Declared before m_itemModel, which holds its address. Members are destroyed in reverse
    // order, so the terminal outlives the scope pointing at it.
    ItemTerminal m_items;
    ScopedCurrentTerminal m_itemModel{&m_items};
};

struct TypeCase
{
    std::uint32_t type;
    const char* keyName;
    const char* className;
};

const TypeCase kTypes[] = {
    {kTypePassword, "Password", "DPassword"},
    {kTypeAlarm, "Alarm", "DAlarm"},
    {kTypeAlarmContainer, "AlarmContainer", "DAlarmContainer"},
    {kTypeAlarmGroup, "AlarmGroup", "DAlarmGroup"},
    {kTypeAlarmGroupContainer, "AlarmGroupContainer", "DAlarmGroupContainer"},
};

TEST_F(ProjectItems, EveryClassIsMadeByTypeAndByClassName)
{
    for (const TypeCase& row : kTypes) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<DBase> object = CreateObjectOfType(row.type);
        // Fatal because the following lines dereference the object; a failure also skips the
        // remaining rows.
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetType(), row.type);
        EXPECT_STREQ(object->GetKeyNameOfType(), row.keyName);
        EXPECT_STREQ(object->GetRuntimeClass().name, row.className);
        std::string display;
        EXPECT_TRUE(TypeDisplayName(row.type, display));
        EXPECT_FALSE(display.empty());
        // An object may append more to the plain type name, such as its position, so just the
        // front part is compared.
        EXPECT_EQ(object->GetTypeDisplayName().substr(0, display.size()), display);
        const RuntimeClass* runtimeClass = FindRuntimeClass(row.className);
        ASSERT_TRUE(runtimeClass && runtimeClass->create);
        EXPECT_EQ(runtimeClass->create()->GetType(), row.type);
        EXPECT_EQ(object->CreateNew()->GetType(), row.type);
    }
}

struct FieldsCase
{
    std::uint32_t type;
    std::string fields;
};

TEST_F(ProjectItems, FieldsComeInFileOrderWithTheirDefaults)
{
    // Keys, order and defaults are compared as one string, so moving a field fails the row just as
    // a changed default does.
    const FieldsCase cases[] = {
        {kTypePassword, "IOLogin=|IOLogout=|" + Group("Password", 8) + '|' + Group("Name", 8) + "|TimeoutLimit=0|"
                            + Group("ConfirmText", 8) + "|IOCurrentLevel=|PasswordRunProg=|IOLoginLevel=|AutoLogin=FALSE"},
        {kTypeAlarm, "IOActive=|IOAck=|IORemoteAck=|Printer=FALSE|Acknowledge=TRUE|History=TRUE|AckIOReset=FALSE|"
                     "GroupName=|BlockNo=0|AlarmOnFalling=FALSE|MailTo=|TagID=0|Repeat=FALSE|Condition=|"
                     "ConditionValue=|Text="},
        {kTypeAlarmGroup, "GroupName=DEFAULT|IOActive=|IOUnAck=|IOGrpAck=|ActiveBgColor=4|ActiveFgColor=15|"
                          "AckBgColor=4|AckFgColor=14|InactiveBgColor=7|InactiveFgColor=14|NormalBgColor=7|"
                          "NormalFgColor=0"},
    };
    for (const FieldsCase& row : cases) {
        SCOPED_TRACE(row.type);
        std::unique_ptr<DBase> object = CreateObjectOfType(row.type);
        ASSERT_TRUE(object);
        EXPECT_EQ(DescribeOwnFields(*object), row.fields);
    }
}

// Builds a small tree of a container kind with children whose fields differ from the defaults.
struct TreeCase
{
    const char* name;
    // A builder instead of a finished tree, because an initializer list copies its elements and a
    // unique_ptr cannot be copied.
    std::function<std::unique_ptr<DBase>()> build;
};

std::vector<TreeCase> Trees()
{
    return {
        {"password",
         [] {
             auto password = std::make_unique<DPassword>();
             // Slot 3 lies inside the group of eight and slot 7 is its last, so a mix-up of the
             // repeated fields shows.
             password->m_passwords[3].SetText("secret");
             password->m_names[7].SetText("Boss");
             password->m_timeoutLimit.SetValue(12);
             password->m_autoLogin.SetValue(1);
             return password;
         }},
        {"alarms",
         [] {
             auto alarms = std::make_unique<DAlarmContainer>();
             for (const char* text : {"Pump stopped", "Tank full"}) {
                 auto alarm = std::make_unique<DAlarm>();
                 alarm->m_text.SetText(text);
                 alarm->m_condition.SetValue(3);
                 // 70000 does not fit in 16 bits; cut to that size it would come back as 4464.
                 alarm->m_tagID.SetValue(70000);
                 alarm->m_groupName.SetText("TANKS");
                 alarms->AddTail(std::move(alarm));
             }
             return alarms;
         }},
        {"alarm groups",
         [] {
             auto groups = std::make_unique<DAlarmGroupContainer>();
             auto group = std::make_unique<DAlarmGroup>();
             group->m_groupName.SetText("TANKS");
             // No colour field has 9 as its default, so a value lost on the way cannot pass
             // unnoticed.
             group->m_colors[2].SetValue(9);
             groups->AddTail(std::move(group));
             return groups;
         }},
    };
}

TEST_F(ProjectItems, TreesRoundTripThroughArchiveAndTextForm)
{
    for (const TreeCase& row : Trees()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<DBase> tree = row.build();
        const Bytes bytes = Store(*tree);
        std::unique_ptr<DBase> loaded = Load(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Store(*loaded), bytes);
        EXPECT_TRUE(loaded->IsEquivalent(*tree));

        const std::string text = WriteText(*tree);
        std::unique_ptr<DBase> read = ReadText(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(WriteText(*read), text);
        EXPECT_TRUE(read->IsEquivalent(*tree));

        // The new object starts with defaults, so CopyFrom must bring over both fields and
        // children for the stored bytes to match.
        std::unique_ptr<DBase> copy = tree->CreateNew();
        copy->CopyFrom(*tree);
        EXPECT_EQ(Store(*copy), bytes);
    }
}

} // namespace
