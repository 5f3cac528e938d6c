/*
 * Checks what all project objects share: time stamps, the modified flag, field-wise copy and
 * compare, download, terminal changes and check reports. Fields are reached through enumerators,
 * one per class level, which copy, compare and the terminal defaults use in common. What an
 * operation does also depends on the current model with its fake adapters, on the previous model
 * and on the verify and project test state. The tests set these up first, mostly through scoped
 * objects that undo them at the end.
 */
#include "core/DBase.h"
#include "core/DContainer.h"
#include "core/DFColor.h"
#include "core/DFuncContainer.h"
#include "core/DownloadCounter.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

class DBaseTest : public KernelTest
{
};

TEST_F(DBaseTest, FreshObjectIsAliveValidAndStampedToday)
{
    DTestItem item;
    DFTimeStamp today("Today");
    EXPECT_EQ(item.GetTag(), DBase::kTagAlive);
    EXPECT_TRUE(item.IsValidFlagSet());
    EXPECT_FALSE(item.IsModified());
    EXPECT_EQ(item.GetOwnSize(), 0u);
    EXPECT_EQ(item.GetParent(), nullptr);
    EXPECT_EQ(item.GetCreateTime().GetText(), today.GetText());
    EXPECT_EQ(item.GetModTime().GetText(), today.GetText());
    EXPECT_EQ(item.GetObjectId().GetValue(), 0u);
}

TEST_F(DBaseTest, SetModifiedTravelsUpTheParentChainAndClearingStaysLocal)
{
    DContainer root;
    auto middle = std::make_unique<DContainer>();
    auto leaf = std::make_unique<DTestItem>();
    // References are taken before the moves; the objects stay where they are while their ownership
    // passes to the containers.
    DTestItem& item = *leaf;
    DContainer& container = *middle;
    middle->AddTail(std::move(leaf));
    root.AddTail(std::move(middle));
    // An old date on all three, or the stamp of today could not show that SetModified() wrote it.
    for (DBase* object : {static_cast<DBase*>(&root), static_cast<DBase*>(&container), static_cast<DBase*>(&item)})
        object->GetModTime().SetText("19990101");

    item.SetModified(true);
    for (DBase* object : {static_cast<DBase*>(&root), static_cast<DBase*>(&container), static_cast<DBase*>(&item)}) {
        EXPECT_TRUE(object->IsModified());
        EXPECT_EQ(object->GetModTime().GetText(), DFTimeStamp("Today").GetText());
    }
    // The parents stay modified: clearing one child says nothing about its siblings.
    item.SetModified(false);
    EXPECT_FALSE(item.IsModified());
    EXPECT_TRUE(container.IsModified());
    EXPECT_TRUE(root.IsModified());
}

TEST_F(DBaseTest, CompareStopsAtTheFirstDifferenceWithoutReporting)
{
    // A list is there on purpose, so the count of 0 below proves that the compare stayed silent
    // and not that a report was dropped.
    CreateVerifyList();
    DTestItem a;
    DTestItem b;
    a.m_count.SetValue(1);
    a.m_name.SetText("x");
    EXPECT_FALSE(a.IsEquivalent(b));
    EXPECT_EQ(GetVerifyList()->GetCount(), 0u);

    b.CopyFrom(a);
    EXPECT_TRUE(a.IsEquivalent(b));
    b.m_note.SetValue(1);  // left out of comparisons
    EXPECT_TRUE(a.IsEquivalent(b));
}

TEST_F(DBaseTest, CompareReportsEveryDifferenceInVerifyMode)
{
    CreateVerifyList();
    ScopedVerifyMode verify(true);
    m_model.Add(kTypeAlarm);
    DTestItem a;
    DTestItem b;
    a.m_count.SetValue(1);
    a.m_name.SetText("x");
    // Left at its default of 5 in a, so Level becomes the third difference beside Count and Name.
    b.m_level.SetValue(6);
    EXPECT_FALSE(a.IsEquivalent(b));
    const CVerifyPointList& list = *GetVerifyList();
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(0)->message, "\nVerify failed on Object Alarm, Count:[1] != [0]\n");
    EXPECT_EQ(list.GetAt(0)->objectText, "Alarm");
    // Entries refer to the object on which IsEquivalent() was called, and its value stands first
    // in the message.
    EXPECT_EQ(list.GetAt(0)->object, &a);
    EXPECT_EQ(list.GetAt(1)->message, "\nVerify failed on Object Alarm, Name:[x] != []\n");
    EXPECT_EQ(list.GetAt(2)->message, "\nVerify failed on Object Alarm, Level:[5] != [6]\n");
}

TEST_F(DBaseTest, ObjectsOfAnotherClassAreNeverReadThroughTheTable)
{
    // Adds nothing and has the same type id, yet it is another class. Copy and compare must go by
    // the exact class, since the enumerators cast an object to the class they belong to.
    class DOtherItem : public DTestItem
    {
    };
    DTestItem item;
    DOtherItem other;
    other.m_count.SetValue(8);
    item.CopyFrom(other);
    EXPECT_EQ(item.m_count.GetValue(), 0u);
    EXPECT_FALSE(item.IsEquivalent(other));
    EXPECT_FALSE(DContainer().IsEquivalent(item));
}

TEST_F(DBaseTest, FieldsTheTerminalLacksAreNoDifference)
{
    CreateVerifyList();
    ScopedVerifyMode verify(true);
    // The adapter marks Level as unused, so a compare must pass over it even in verify mode.
    m_model.Add(kTypeAlarm).unused.insert("Level");
    DTestItem a;
    DTestItem b;
    b.m_level.SetValue(6);
    EXPECT_TRUE(a.IsEquivalent(b));
    EXPECT_EQ(GetVerifyList()->GetCount(), 0u);
}

TEST_F(DBaseTest, CopyTakesFieldsAndDynamics)
{
    DTestItem source;
    source.GetDoc().SetText("two\nlines");
    source.m_count.SetValue(42);
    auto dynamics = std::make_unique<DFuncContainer>();
    dynamics->AddTail(std::make_unique<DContainer>());
    source.SetFuncContainer(std::move(dynamics));

    DTestItem copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetDoc().GetText(), "two\nlines");
    EXPECT_EQ(copy.m_count.GetValue(), 42u);
    ASSERT_NE(copy.GetFuncContainer(), nullptr);
    // The dynamics are copied as well: sharing the container would give it two owners.
    EXPECT_NE(copy.GetFuncContainer(), source.GetFuncContainer());
    EXPECT_EQ(copy.GetFuncContainer()->GetCount(), 1u);
    // The copied dynamics must point to their new owner, or changes in them would be passed up to
    // the source.
    EXPECT_EQ(copy.GetFuncContainer()->GetParent(), &copy);

    DTestItem plain;
    copy.CopyFrom(plain);  // a source without dynamics leaves the copy's alone
    EXPECT_NE(copy.GetFuncContainer(), nullptr);
}

TEST_F(DBaseTest, DownloadNumbersObjectsThatCarryDynamics)
{
    FakeAdapter& adapter = m_model.Add(kTypeAlarm);
    FakeAdapter& dynamicsAdapter = m_model.Add(kTypeFuncContainer);
    alignas(std::max_align_t) char storage[16];
    auto* message = reinterpret_cast<TransferMessage*>(storage);  // the fake adapters never touch it
    // Numbers come from a global counter; without the reset the first one would depend on what ran
    // before.
    ResetDownloadObjectIds();

    DTestItem item;
    // A leftover number must not be sent: an object without dynamics gets 0.
    item.GetObjectId().SetValue(9);
    EXPECT_TRUE(item.WriteToTerminal(*message));
    EXPECT_EQ(item.GetObjectId().GetValue(), 0u);

    item.SetFuncContainer(std::make_unique<DFuncContainer>());
    EXPECT_TRUE(item.WriteToTerminal(*message));
    EXPECT_EQ(item.GetObjectId().GetValue(), 0u);  // empty dynamics get no number
    // Empty dynamics are still written, although the object gets no number for them.
    EXPECT_EQ(dynamicsAdapter.written, 1);

    item.GetFuncContainer()->AddTail(std::make_unique<DContainer>());
    EXPECT_TRUE(item.WriteToTerminal(*message));
    EXPECT_EQ(item.GetObjectId().GetValue(), 1u);
    // Number 1 is taken, so this uses up 2 to 65535 and leaves the counter at its end.
    for (int i = 2; i <= 65535; ++i)
        NextDownloadObjectId();
    EXPECT_TRUE(item.WriteToTerminal(*message));
    EXPECT_EQ(item.GetObjectId().GetValue(), 0u);  // 65535 is followed by 0
    EXPECT_EQ(adapter.written, 4);

    // A result of 0 means failure. The object is written before its dynamics, so they stay at the
    // 3 writes of the earlier calls.
    adapter.writeResult = 0;
    EXPECT_FALSE(item.WriteToTerminal(*message));
    EXPECT_EQ(dynamicsAdapter.written, 3);  // not after a failed object

    DTestItem elsewhere;
    ScopedCurrentModel none(nullptr);
    EXPECT_TRUE(elsewhere.WriteToTerminal(*message));  // a model without the kind skips it
    EXPECT_FALSE(elsewhere.IsSupportedByTerminal());
}

TEST_F(DBaseTest, TerminalChangeResetsFieldsTheNewModelLacks)
{
    FakeModel previous;
    previous.Add(kTypeAlarm);
    m_model.Add(kTypeAlarm).unused.insert("Level");
    DTestItem item;
    item.m_level.SetValue(50);
    item.m_count.SetValue(3);

    // Level is unused in the current model, but without a previous model there is no change to
    // react to.
    item.ApplyTerminalDefaults(true, item.GetFieldEnumerator(0));
    EXPECT_EQ(item.m_level.GetValue(), 50u);  // no model change under way

    ScopedPreviousModel change(&previous);
    // With false the item keeps its value even during a change; the reset needs both the flag and
    // a previous model.
    item.ApplyTerminalDefaults(false, item.GetFieldEnumerator(0));
    EXPECT_EQ(item.m_level.GetValue(), 50u);
    item.ApplyTerminalDefaults(true, item.GetFieldEnumerator(0));
    EXPECT_EQ(item.m_level.GetValue(), 5u);  // the value of a new item
    EXPECT_EQ(item.m_count.GetValue(), 3u);
}

TEST_F(DBaseTest, TerminalChangeResetsFieldsTheOldModelLacked)
{
    FakeModel previous;
    // The other direction: the value of 50 had no meaning on the old terminal, so the new one
    // starts from the default.
    previous.Add(kTypeAlarm).unused.insert("Level");
    m_model.Add(kTypeAlarm);
    ScopedPreviousModel change(&previous);
    DTestItem item;
    item.m_level.SetValue(50);
    item.ApplyTerminalDefaults(true, item.GetFieldEnumerator(0));
    EXPECT_EQ(item.m_level.GetValue(), 5u);
}

// An item with a colour level of its own: a new one has colour 7.
class DColoredItem final : public DTestItem
{
public:
    // Without this override, a new object would not be a DColoredItem and could not supply the
    // default colour 7.
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DColoredItem>(); }
    // Level 0 is this class's own fields; higher levels are passed on one lower, so level 1 here
    // is level 0 of DTestItem.
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumColorLevel : DTestItem::GetFieldEnumerator(level - 1);
    }
    static bool EnumColorLevel(DBase& object, int index, FieldRef& ref)
    {
        auto& item = static_cast<DColoredItem&>(object);
        DDataField* const fields[] = {&item.m_color, &item.m_size};
        return ref.Select(fields, index);
    }

    DFColor m_color{"Color", 7};
    DUnsigned m_size{"Size"};
};

TEST_F(DBaseTest, TerminalChangeToADisplayWithTheModelFlagTakesNewColours)
{
    FakeModel previous;
    previous.Add(kTypeAlarm);
    m_model.Add(kTypeAlarm);
    ScopedPreviousModel change(&previous);
    struct Case
    {
        bool modelFlag;
        bool apply;
        std::uint32_t color;
    };
    // Both the display's model flag and the apply argument are needed for the colour to go from
    // 200 to 7; with either missing it stays.
    for (const Case c : {Case{true, true, 7}, Case{true, false, 200}, Case{false, true, 200}}) {
        SCOPED_TRACE(testing::Message() << "flag " << c.modelFlag << ", apply " << c.apply);
        m_model.displayModelFlag = c.modelFlag;
        DColoredItem item;
        item.m_color.SetValue(200);
        item.m_size.SetValue(9);
        item.ApplyTerminalDefaults(c.apply, &DColoredItem::EnumColorLevel);
        EXPECT_EQ(item.m_color.GetValue(), c.color);
        EXPECT_EQ(item.m_size.GetValue(), 9u);  // only colours follow the flag
    }
}

TEST_F(DBaseTest, ChecksReportOnlyWhileAProjectTestRuns)
{
    DTestItem item;
    // Called for its side effect: the text stays pending and becomes the message of the next
    // reported failure.
    GetValidationText(kErrOutOfRange);
    EXPECT_FALSE(item.ReportCheckResult(false));
    EXPECT_FALSE(item.CheckFieldNotEmpty(item.m_name) && IsProjectTestActive());

    SetProjectTestActive(true, false);
    GetValidationText(kErrOutOfRange);
    EXPECT_FALSE(item.ReportCheckResult(false));
    EXPECT_FALSE(item.CheckFieldNotEmpty(item.m_name));

    auto dynamics = std::make_unique<DFuncContainer>();
    auto failing = std::make_unique<DTestItem>();
    failing->m_valid = false;
    dynamics->AddTail(std::move(failing));
    item.SetFuncContainer(std::move(dynamics));
    // The argument says that the item's own check passed; the failing function in its dynamics
    // still turns the result to false.
    EXPECT_FALSE(item.ReportCheckResult(true));

    const CTestPointList& list = *GetCheckReport();
    ASSERT_EQ(list.GetCount(), 4u);  // the failing function reports itself, then its owner
    EXPECT_EQ(list.GetAt(0)->text, u"Alarm - Value is too small or too large");
    EXPECT_EQ(list.GetAt(1)->text, u"Alarm - The object is not connected to an IO");
    EXPECT_NE(list.GetAt(2)->object, &item);
    EXPECT_EQ(list.GetAt(3)->text.substr(0, 11), u"Dynamics - ");
    EXPECT_EQ(list.GetAt(3)->object, &item);
    EXPECT_EQ(GetTestErrorCount(), 4);
}

TEST_F(DBaseTest, TypeNamesOfUnknownTypes)
{
    DContainer container;
    EXPECT_STREQ(container.GetKeyNameOfType(), "Container");
    EXPECT_EQ(container.GetTypeDisplayName(), "Container");

    class DUnknown : public DBase
    {
    public:
        // A type without a known name: the key name is null, so callers must test it before use,
        // while the display name falls back to a text.
        std::uint32_t GetType() const override { return 2; }
    } unknown;
    EXPECT_EQ(unknown.GetKeyNameOfType(), nullptr);
    EXPECT_EQ(unknown.GetTypeDisplayName(), "Undefined");
    EXPECT_EQ(unknown.CreateNew(), nullptr);
}

} // namespace
