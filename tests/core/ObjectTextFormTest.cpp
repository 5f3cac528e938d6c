#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/DataClassRegistry.h"
#include "core/TextFormFile.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

namespace {

// A leaf standing in for any kind: numbers, a text, a group of three lines sharing one key, an
// enumeration and a double.
template <std::uint32_t Type>
class DLeaf : public DBase
{
public:
    std::uint32_t GetType() const override { return Type; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DLeaf>(); }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DLeaf>(); }
    bool IsEquivalent(const DBase& other) const override
    {
        return IsSameType(other) && CompareFields(other, &EnumFields);
    }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }

    DUnsigned m_number{"Number"};
    DString m_name{"Name"};
    DString m_lines[3] = {DString{"Line"}, DString{"Line"}, DString{"Line"}};
    DFParity m_parity;
    DDouble m_ratio{"Ratio"};

private:
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& leaf = static_cast<DLeaf&>(object);
        DDataField* const fields[] = {&leaf.m_number, &leaf.m_lines[0], &leaf.m_lines[1], &leaf.m_lines[2],
                                      &leaf.m_name,   &leaf.m_parity,   &leaf.m_ratio};
        if (!ref.Select(fields, index))
            return false;
        if (index >= 1 && index <= 3)
            ref.repeatIndex = index - 1;
        return true;
    }
};

using DItem = DLeaf<kTypeAlarm>;
using DEventLeaf = DLeaf<kTypeEvent>;

// A list that holds items and lists.
class DList : public DContainer
{
public:
    std::uint32_t GetType() const override { return kTypeAlarmContainer; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DList>(); }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DList>(); }
    bool AcceptsChildType(std::uint32_t type) const override
    {
        return type == kTypeAlarm || type == kTypeAlarmContainer || type == kTypeTextLibrary;
    }
};

// A keyed container whose children are keyed by their number.
class DKeyed : public DMapContainer
{
public:
    std::uint32_t GetType() const override { return kTypeTextLibrary; }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DKeyed>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeAlarm; }
    std::int32_t GetChildKey(const DBase& child) const override
    {
        return std::int32_t(static_cast<const DItem&>(child).m_number.GetValue());
    }
};

class ObjectTextForm : public KernelTest
{
protected:
    static std::string Write(DBase& object)
    {
        TextFormFile file;
        file.OpenMemory();
        EXPECT_TRUE(object.WriteText(file));
        return file.Text();
    }

    // Reads the first section of text into object, as the project import does.
    static void Read(const std::string& text, DBase& object)
    {
        TextFormFile file;
        file.OpenText(text);
        while (file.NextLine() && !file.IsSection()) {
        }
        ASSERT_TRUE(file.IsSection());
        for (unsigned level = 0; level < file.GetSectionDepth(); ++level)
            file.Enter();
        file.NextLine();
        EXPECT_TRUE(object.ReadText(file));
    }

    static std::unique_ptr<DItem> Item(std::uint32_t number, const std::string& name)
    {
        auto item = std::make_unique<DItem>();
        item->m_number.SetValue(number);
        item->m_name.SetText(name);
        return item;
    }

    ScopedTypeCreator m_items{kTypeAlarm, &DItem::Create};
    ScopedTypeCreator m_lists{kTypeAlarmContainer, &DList::Create};
    ScopedTypeCreator m_keyed{kTypeTextLibrary, &DKeyed::Create};
    ScopedTypeCreator m_events{kTypeEvent, &DEventLeaf::Create};
};

TEST_F(ObjectTextForm, WritesSectionsFieldsDynamicsAndChildren)
{
    DList list;
    auto item = Item(7, " padded");
    item->m_lines[1].SetText("second");
    item->m_ratio.SetValue(0.25);
    auto dynamics = std::make_unique<DFuncContainer>();
    dynamics->AddTail(std::make_unique<DEventLeaf>());
    item->SetFuncContainer(std::move(dynamics));
    list.AddTail(std::move(item));

    std::string text = Write(list);
    std::string expected =
        "[AlarmContainer]\n"
        "CreateTime=" + list.GetCreateTime().GetText() + "\n"
        "ModTime=" + list.GetModTime().GetText() + "\n"
        "Doc=\n"
        "ObjectId=0\n"
        "\n"
        "    [[Alarm]]\n";
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_NE(text.find("    Number=7\n    Line_0=\n    Line_1=second\n    Line_2=\n    Name= padded\n"
                        "    Parity=None\n    Ratio=0.25\n        [[[FuncContainer]]]\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n\n            [[[[Event]]]]\n"), std::string::npos) << text;
}

TEST_F(ObjectTextForm, NestedTreeRoundTripsByteForByte)
{
    DList list;
    list.GetDoc().SetText("two\\nlines");
    list.AddTail(Item(1, "first"));
    auto inner = std::make_unique<DList>();
    inner->AddTail(Item(2, "inner"));
    auto withDynamics = Item(3, "moving");
    auto dynamics = std::make_unique<DFuncContainer>();
    dynamics->AddTail(std::make_unique<DEventLeaf>());
    withDynamics->SetFuncContainer(std::move(dynamics));
    inner->AddTail(std::move(withDynamics));
    list.AddTail(std::move(inner));
    auto keyed = std::make_unique<DKeyed>();
    std::unique_ptr<DBase> keyedChild = Item(40, "forty");
    keyed->AddChild(keyedChild);
    keyedChild = Item(12, "twelve");
    keyed->AddChild(keyedChild);
    list.AddTail(std::move(keyed));
    list.AddTail(Item(4, "last"));

    const std::string text = Write(list);
    DList back;
    Read(text, back);
    EXPECT_EQ(back.GetCount(), 4u);
    EXPECT_EQ(Write(back), text);
    DContainer::Position position;
    auto* innerBack = dynamic_cast<DList*>(back.FindIndex(1, position));
    ASSERT_NE(innerBack, nullptr);
    innerBack->GetFirst(position);
    DBase* moving = innerBack->GetNext(position);
    ASSERT_NE(moving->GetFuncContainer(), nullptr);
    EXPECT_EQ(moving->GetFuncContainer()->GetCount(), 1u);
    EXPECT_EQ(moving->GetFuncContainer()->GetParent(), moving);
}

TEST_F(ObjectTextForm, UnknownKeysAndSectionsAreSkipped)
{
    const std::string text = "; header\n\n"
                             "[AlarmContainer]\n"
                             "Unknown=1\n"
                             "\n"
                             "    [[NoSuchKind]]\n"
                             "    Number=99\n"
                             "        [[[Alarm]]]\n"
                             "        Number=98\n"
                             "\n"
                             "    [[Alarm]]\n"
                             "    Name=kept\n"
                             "    Bogus line without equals\n"
                             "    Line=plain key goes to the first line\n"
                             "    Line_2=third\n"
                             "    Parity=even\n"
                             "\n"
                             "    [[Project]]\n"
                             "    Number=5\n"
                             "\n"
                             "    [[Alarm]]\n"
                             "    Number=6\n"
                             "[Sibling]\n"
                             "Number=1\n";
    DList list;
    Read(text, list);
    ASSERT_EQ(list.GetCount(), 2u);
    DContainer::Position position;
    auto* first = static_cast<DItem*>(list.GetFirst(position));
    auto* second = static_cast<DItem*>(list.GetNext(position));
    EXPECT_EQ(first->m_name.GetText(), "kept");
    EXPECT_EQ(first->m_number.GetValue(), 0u);
    EXPECT_EQ(first->m_lines[0].GetText(), "plain key goes to the first line");
    EXPECT_EQ(first->m_lines[2].GetText(), "third");
    EXPECT_EQ(first->m_parity.GetValue(), 1u);  // keywords are exact: "even" is not taken
    EXPECT_EQ(second->m_number.GetValue(), 6u);
}

TEST_F(ObjectTextForm, DynamicsSectionOfAnyDepthBelongsToTheObject)
{
    DItem item;
    Read("[Alarm]\nNumber=3\n[FuncContainer]\n\n[[[[[Event]]]]]\nName=e\n", item);
    EXPECT_EQ(item.m_number.GetValue(), 3u);
    ASSERT_NE(item.GetFuncContainer(), nullptr);
}

TEST_F(ObjectTextForm, FieldsTheModelLacksAreNotWritten)
{
    DTestItem item;
    m_model.Add(kTypeAlarm).unused = {"Level"};
    EXPECT_EQ(Write(item).find("Level="), std::string::npos);
    m_model.Add(kTypeAlarm).unused = {};
    EXPECT_NE(Write(item).find("Level=5"), std::string::npos);
}

TEST_F(ObjectTextForm, ReadingInAnyFieldOrderFindsEveryField)
{
    DItem item;
    Read("[Alarm]\nRatio=2.5\nName=n\nNumber=4\nLine_1=b\nRatio=3\n", item);
    EXPECT_EQ(item.m_ratio.GetValue(), 3.0);
    EXPECT_EQ(item.m_name.GetText(), "n");
    EXPECT_EQ(item.m_number.GetValue(), 4u);
    EXPECT_EQ(item.m_lines[1].GetText(), "b");
}

} // namespace
