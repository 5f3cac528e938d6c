/*
 * Checks that trees of objects survive being written as text and read back, and that what the
 * reader cannot use is either kept in its place or reported. Most tests build a tree from the
 * small kinds defined here, write it, often alter the text, read it into a new container, and
 * compare field values, the load report and the text of a second write. The reader makes objects
 * through creators registered by type number, so the fixture registers them before each test body
 * runs. Several leaf classes share one type number, and a test that needs another of them
 * registers its creator over the fixture's for its own scope.
 */
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/DataClassRegistry.h"
#include "core/TextFormFile.h"
#include "core/VerifyList.h"
#include "platform/Exceptions.h"
#include "tests/core/KernelFixtures.h"
#include "tests/support/TextFormTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace {

// A leaf standing in for any kind: numbers, a text, a group of three lines sharing one key, an
// enumeration and a double.
template <std::uint32_t Type>
class DLeaf : public DBase
{
public:
    // The number comes from the template argument, so the Alarm and Event leaves share their code
    // and fields yet are written under different section names.
    std::uint32_t GetType() const override { return Type; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DLeaf>(); }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DLeaf>(); }
    // The type test comes first because EnumFields casts the object it gets to DLeaf without a
    // check; the && keeps CompareFields from running when the types differ.
    bool IsEquivalent(const DBase& other) const override
    {
        return IsSameType(other) && CompareFields(other, &EnumFields);
    }
    // Level 0 is this class's own table. A higher level is handed to the base with one taken off,
    // so level 1 here is the base's level 0, and the base fields such as ObjectId are reached that
    // way.
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }

    DUnsigned m_number{"Number"};
    DString m_name{"Name"};
    // The three fields have the same key, so the key alone cannot tell them apart; the repeatIndex
    // set in EnumFields does, and they are written as Line_0, Line_1 and Line_2.
    DString m_lines[3] = {DString{"Line"}, DString{"Line"}, DString{"Line"}};
    DFParity m_parity;
    DDouble m_ratio{"Ratio"};

private:
    // Gives out one field per call, chosen by index. The order of the table is the order in which
    // the entries are written, so moving a field here changes the text that the tests expect.
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& leaf = static_cast<DLeaf&>(object);
        DDataField* const fields[] = {&leaf.m_number, &leaf.m_lines[0], &leaf.m_lines[1], &leaf.m_lines[2],
                                      &leaf.m_name,   &leaf.m_parity,   &leaf.m_ratio};
        // A failed selection is passed on at once, so repeatIndex is set only for a field that was
        // really chosen.
        if (!ref.Select(fields, index))
            return false;
        // Indexes 1 to 3 are the three lines, which gives them repeat indexes 0 to 2: index 2 is
        // m_lines[1] and is written as Line_1. The bounds must follow the table if a field is put
        // before the lines.
        if (index >= 1 && index <= 3)
            ref.repeatIndex = index - 1;
        return true;
    }
};

// A leaf whose level hands out its whole table for each object, as most of the program's kinds with
// plain member fields do: the reader takes lines straight from that table.
class DWholeLeaf : public DBase
{
public:
    // The same type number as DItem, so both are written as [[Alarm]]. Which class a read builds
    // depends on the creator registered for the number at that time.
    std::uint32_t GetType() const override { return kTypeAlarm; }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DWholeLeaf>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }

    DUnsigned m_number{"Number"};
    DString m_name{"Name"};
    DDouble m_ratio{"Ratio"};

private:
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& leaf = static_cast<DWholeLeaf&>(object);
        DDataField* const fields[] = {&leaf.m_number, &leaf.m_name, &leaf.m_ratio};
        // Unlike DLeaf, this passes the table through SelectWhole, which is what lets the reader
        // match lines against all three fields without asking index by index. The entries point
        // into this one object, so a table must not be used for another.
        return ref.SelectWhole(fields, index);
    }
};

// A whole-table leaf whose name is left out of its table in verify mode, as a comparison leaves
// out the texts of some kinds.
class DVerifiedLeaf : public DBase
{
public:
    std::uint32_t GetType() const override { return kTypeAlarm; }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DVerifiedLeaf>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }

    DUnsigned m_number{"Number"};
    DString m_name{"Name"};

private:
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& leaf = static_cast<DVerifiedLeaf&>(object);
        DDataField* const all[] = {&leaf.m_number, &leaf.m_name};
        // In verify mode the span is cut to its first entry, which leaves the number alone;
        // otherwise both entries count. The name must therefore stay last in the table, since the
        // cut takes entries off the end.
        return ref.SelectWhole(std::span(all).first(GetVerifyMode() ? 1 : 2), index);
    }
};

using DItem = DLeaf<kTypeAlarm>;
using DEventLeaf = DLeaf<kTypeEvent>;

// A list that holds items and lists (and text objects, which have no class here).
class DList : public DContainer
{
public:
    std::uint32_t GetType() const override { return kTypeAlarmContainer; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DList>(); }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DList>(); }
    // Text objects are accepted although no creator is registered for them, so a [[TxText]]
    // section fails for want of a class. Events have a creator but are not accepted here, so an
    // [[Event]] section directly in a list fails for the other reason. The tests of kept sections
    // rely on both cases.
    bool AcceptsChildType(std::uint32_t type) const override
    {
        return type == kTypeAlarm || type == kTypeAlarmContainer || type == kTypeTextLibrary || type == kTypeTxText;
    }
};

// A keyed container whose children are keyed by their number.
class DKeyed : public DMapContainer
{
public:
    std::uint32_t GetType() const override { return kTypeTextLibrary; }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DKeyed>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeAlarm; }
    // The cast is unchecked. Accepting only kTypeAlarm is not enough to make it right, because the
    // whole-table leaves have that type too, so a test must add nothing but DItem objects to this
    // container.
    std::int32_t GetChildKey(const DBase& child) const override
    {
        return std::int32_t(static_cast<const DItem&>(child).m_number.GetValue());
    }
};

// Builds on KernelTest, whose m_model one test changes, and adds the creators that the reader
// needs. GoogleTest makes a new fixture object for each test, so a registration does not outlive
// the test that used it.
class ObjectTextForm : public KernelTest
{
protected:
    static std::string Write(DBase& object) { return TextForm(object); }
    static void Read(const std::string& text, DBase& object) { ReadFirstSectionInto(text, object); }

    // Reads text into object as Read does; what the reader kept and left out.
    static TextFormLoadReport ReadWithReport(const std::string& text, DBase& object)
    {
        TextFormFile file;
        file.OpenText(text);
        // Passes over whatever stands before the first section header, such as comment lines and
        // blank lines. The file is then left on the header itself.
        while (file.NextLine() && !file.IsSection()) {
        }
        // One Enter for each level of the header, so a text that starts with [AlarmContainer] is
        // entered once.
        for (unsigned level = 0; level < file.GetSectionDepth(); ++level)
            file.Enter();
        // ReadText expects the file to stand on the line after the header, so the header has to be
        // left behind first.
        file.NextLine();
        // An EXPECT rather than an ASSERT, because GoogleTest's fatal checks return without a
        // value and cannot be used in a function that returns one. A failed read still gives its
        // report to the caller.
        EXPECT_TRUE(object.ReadText(file));
        return file.Report();
    }

    static std::unique_ptr<DItem> Item(std::uint32_t number, const std::string& name)
    {
        auto item = std::make_unique<DItem>();
        item->m_number.SetValue(number);
        item->m_name.SetText(name);
        return item;
    }

    // These hold their registrations for as long as the fixture lives. A ScopedTypeCreator for
    // kTypeAlarm inside a test takes the place of m_items until that test's scope ends.
    ScopedTypeCreator m_items{kTypeAlarm, &DItem::Create};
    ScopedTypeCreator m_lists{kTypeAlarmContainer, &DList::Create};
    ScopedTypeCreator m_keyed{kTypeTextLibrary, &DKeyed::Create};
    ScopedTypeCreator m_events{kTypeEvent, &DEventLeaf::Create};
};

TEST_F(ObjectTextForm, WritesSectionsFieldsDynamicsAndChildren)
{
    DList list;
    auto item = Item(7, " padded");
    // Only the middle line is given a text, which shows that the empty ones around it are written
    // too and that the index in the key follows the position in the array.
    item->m_lines[1].SetText("second");
    item->m_ratio.SetValue(0.25);
    auto dynamics = std::make_unique<DFuncContainer>();
    dynamics->AddTail(std::make_unique<DEventLeaf>());
    item->SetFuncContainer(std::move(dynamics));
    list.AddTail(std::move(item));

    std::string text = Write(list);
    // The times are taken from the list itself, so the expected text does not depend on when the
    // test runs.
    std::string expected =
        "[AlarmContainer]\n"
        "CreateTime=" + list.GetCreateTime().GetText() + "\n"
        "ModTime=" + list.GetModTime().GetText() + "\n"
        "Doc=\n"
        "ObjectId=0\n"
        "\n"
        "    [[Alarm]]\n";
    // Only the start is compared, up to the header of the child, whose own entries begin with
    // times of its own. The rest is checked piece by piece below.
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    // Each level indents by four blanks more. The blank at the start of " padded" is kept right
    // after the equals sign, and the dynamics header follows the last field without a blank line.
    EXPECT_NE(text.find("    Number=7\n    Line_0=\n    Line_1=second\n    Line_2=\n    Name= padded\n"
                        "    Parity=None\n    Ratio=0.25\n        [[[FuncContainer]]]\n"),
              std::string::npos)
        << text;
    // A child's section, unlike the dynamics section above, has a blank line before it.
    EXPECT_NE(text.find("\n\n            [[[[Event]]]]\n"), std::string::npos) << text;
}

TEST_F(ObjectTextForm, NestedTreeRoundTripsByteForByte)
{
    DList list;
    // The text holds a backslash and the letter n, not a line break.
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
    // AddChild takes a reference to a std::unique_ptr<DBase>, so the item needs a variable of just
    // that type; the pointer that Item returns would only give a temporary. The variable is filled
    // again for each child.
    std::unique_ptr<DBase> keyedChild = Item(40, "forty");
    keyed->AddChild(keyedChild);
    keyedChild = Item(12, "twelve");
    keyed->AddChild(keyedChild);
    keyedChild = Item(3, "three");  // shares twelve's bucket: the two keep their order
    keyed->AddChild(keyedChild);
    list.AddTail(std::move(keyed));
    list.AddTail(Item(4, "last"));

    const std::string text = Write(list);
    DList back;
    Read(text, back);
    // The four are item 1, the inner list, the keyed container and item 4; the objects further in
    // are not counted.
    EXPECT_EQ(back.GetCount(), 4u);
    // Comparing the two texts covers values, order and nesting at once, the order of the keyed
    // children included.
    EXPECT_EQ(Write(back), text);
    DContainer::Position position;
    auto* innerBack = dynamic_cast<DList*>(back.FindIndex(1, position));
    ASSERT_NE(innerBack, nullptr);
    // GetFirst steps over item 2, so the next call gives item 3, the one with dynamics.
    innerBack->GetFirst(position);
    DBase* moving = innerBack->GetNext(position);
    ASSERT_NE(moving->GetFuncContainer(), nullptr);
    EXPECT_EQ(moving->GetFuncContainer()->GetCount(), 1u);
    // The link to the parent does not show in the text, so it is checked on the object itself.
    EXPECT_EQ(moving->GetFuncContainer()->GetParent(), moving);
}

// Each child with a type is written once, in its order, whatever the number of children and wherever
// children of other classes or without a type (left out) stand among them; a keyed container's
// children as a list's.
TEST_F(ObjectTextForm, ChildrenAreWrittenInTheirOrderAndThoseWithoutATypeLeftOut)
{
    // A letter for each child: i an item, w a whole-table leaf, n a child without a type.
    const char* const rows[] = {"", "i", "n", "wi", "ni", "iwn", "winiw", "iiiiin", "nnwiiw"};
    // The rows put untyped children at the start, in the middle and at the end, alone and not at
    // all, and the empty row covers a container without children.
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        DList mixed;
        DList typedOnly;
        DKeyed keyed;
        // Makes a new object at each call, because a container takes over the child it is given
        // and the same child is needed in up to three containers. The same letter and number give
        // the same field values.
        const auto child = [](char kind, std::uint32_t number) -> std::unique_ptr<DBase> {
            if (kind == 'n')
                return std::make_unique<DLeaf<kTypeNone>>();
            if (kind == 'w') {
                auto leaf = std::make_unique<DWholeLeaf>();
                leaf->m_number.SetValue(number);
                leaf->m_name.SetText("\xC4\xD6\xDC\xDF");
                return leaf;
            }
            return Item(number, "\xE9t\xE9");
        };
        std::uint32_t number = 0;
        for (const char* kind = row; *kind; ++kind) {
            // The number goes up for untyped children as well, so a gap shows in what remains. For
            // "winiw" the mixed list gets 1 to 5, the typed list 1, 2, 4 and 5, and the keyed
            // container 2 and 4.
            mixed.AddTail(child(*kind, ++number));
            if (*kind != 'n')
                typedOnly.AddTail(child(*kind, number));
            if (*kind == 'i') {
                std::unique_ptr<DBase> item = child(*kind, number);
                keyed.AddChild(item);
            }
        }
        // A child without a type must leave no trace, not even the blank line that would go before
        // its section.
        EXPECT_EQ(Write(mixed), Write(typedOnly));
        // The same items in a list, in the keyed container's order.
        std::vector<DBase*> inKeyedOrder;
        // The keyed container has an order of its own, so it is asked for that order; comparing
        // with the order of adding would fail wherever the two differ.
        keyed.AppendChildrenTo(inKeyedOrder);
        DList items;
        for (const DBase* item : inKeyedOrder)
            items.AddTail(child('i', static_cast<const DItem&>(*item).m_number.GetValue()));
        const std::string keyedText = Write(keyed);
        const std::string itemsText = Write(items);
        // The first line holds the section name, which differs between the two containers, so the
        // comparison starts at the end of that line.
        EXPECT_EQ(keyedText.substr(keyedText.find('\n')), itemsText.substr(itemsText.find('\n')));
    }
}

TEST_F(ObjectTextForm, UnknownKeysAndSectionsAreSkipped)
{
    // The [[[Alarm]]] under [[NoSuchKind]] goes with its parent although the kind itself is known,
    // so 98 must not turn up anywhere. [[Project]] is not taken by the list, and [Sibling] stands
    // at the list's own level and so ends it.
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
    // The first item has no Number entry of its own, so 0 shows that neither 99 nor 98 from the
    // section before it has reached it.
    EXPECT_EQ(first->m_number.GetValue(), 0u);
    EXPECT_EQ(first->m_lines[0].GetText(), "plain key goes to the first line");
    EXPECT_EQ(first->m_lines[2].GetText(), "third");
    EXPECT_EQ(first->m_parity.GetValue(), 1u);  // keywords are exact: "even" is not taken
    // Still 6, because the Number=1 under [Sibling] is no longer read into this tree.
    EXPECT_EQ(second->m_number.GetValue(), 6u);
}

TEST_F(ObjectTextForm, DynamicsSectionOfAnyDepthBelongsToTheObject)
{
    DItem item;
    // The dynamics header has one bracket, the same depth as the object's own, and its child has
    // five. Even so the section is attached to the item instead of ending it.
    Read("[Alarm]\nNumber=3\n[FuncContainer]\n\n[[[[[Event]]]]]\nName=e\n", item);
    EXPECT_EQ(item.m_number.GetValue(), 3u);
    ASSERT_NE(item.GetFuncContainer(), nullptr);
}

TEST_F(ObjectTextForm, FieldsTheModelLacksAreNotWritten)
{
    DTestItem item;
    // The model is changed between two writes of the same object, so the writer has to follow the
    // model as it is at each write. With the list emptied again, the entry comes back with the
    // item's value.
    m_model.Add(kTypeAlarm).unused = {"Level"};
    EXPECT_EQ(Write(item).find("Level="), std::string::npos);
    m_model.Add(kTypeAlarm).unused = {};
    EXPECT_NE(Write(item).find("Level=5"), std::string::npos);
}

TEST_F(ObjectTextForm, ReadingInAnyFieldOrderFindsEveryField)
{
    DItem item;
    // Ratio is given twice, and the later line wins, so 3 is expected and not 2.5.
    Read("[Alarm]\nRatio=2.5\nName=n\nNumber=4\nLine_1=b\nRatio=3\n", item);
    EXPECT_EQ(item.m_ratio.GetValue(), 3.0);
    EXPECT_EQ(item.m_name.GetText(), "n");
    EXPECT_EQ(item.m_number.GetValue(), 4u);
    EXPECT_EQ(item.m_lines[1].GetText(), "b");
}

TEST_F(ObjectTextForm, SectionsItCannotBuildAreKeptInTheirPlaces)
{
    DList list;
    list.AddTail(Item(1, "first"));
    auto moving = Item(2, "moving");
    auto dynamics = std::make_unique<DFuncContainer>();
    dynamics->AddTail(std::make_unique<DEventLeaf>());
    moving->SetFuncContainer(std::move(dynamics));
    list.AddTail(std::move(moving));
    const std::string written = Write(list);
    // The leading line break is the blank line before the header, so a position found with it lies
    // before that blank line. A section inserted there brings a blank line of its own and leaves
    // the child's in place.
    const std::string first = "\n    [[Alarm]]\n";
    const std::size_t second = written.find(first, written.find(first) + 1);
    ASSERT_NE(second, std::string::npos);
    // The search starts at the first child, and the row below goes on from here to the end of the
    // same line, so its section is inserted right after that child's last field.
    const std::size_t firstFields = written.find("    Ratio=", written.find(first)) + 1;

    // Each section is inserted with the blank line that goes before every nested section.
    struct Row
    {
        const char* name;
        std::size_t at;
        std::string section;
        const char* kind;
    };
    // The last child carries dynamics, so at the end of the text the depth decides the owner:
    // [[Event]] with two brackets belongs to the list, while [[[Future]]] with three belongs to
    // the last item, after its dynamics.
    const Row rows[] = {
        {"a name no kind has, before the first child", written.find(first),
         "\n    [[NoSuchKind]]\n    Value=1\n\n        [[[Alarm]]]\n        Number=2\n", "NoSuchKind"},
        {"a kind without a class, between children", second, "\n    [[TxText]]\n    Text=abc\n", "TxText"},
        {"a kind the list does not take, after the last child", written.size(), "\n    [[Event]]\n    Name=e\n",
         "Event"},
        {"a section inside an object that reads none", written.find("\n", firstFields) + 1,
         "\n        [[[Future]]]\n        Value=3\n", "Future"},
        {"after an object's dynamics", written.size(), "\n        [[[Future]]]\n        Value=4\n", "Future"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.at, std::string::npos);
        std::string text = written;
        text.insert(row.at, row.section);
        DList back;
        const TextFormLoadReport report = ReadWithReport(text, back);
        // Only the outermost name is expected: the first row's section has an [[[Alarm]]] inside,
        // but it is kept as part of NoSuchKind and not named apart.
        EXPECT_EQ(report.keptKinds, std::vector<std::string>{row.kind});
        EXPECT_FALSE(report.DroppedData());
        // Kept sections are not children, so the count stays at two although the text holds
        // another section.
        EXPECT_EQ(back.GetCount(), 2u);
        EXPECT_EQ(Write(back), text);
    }
}

TEST_F(ObjectTextForm, DamagedSectionLinesAreLeftOutAndReportedWithTheirLines)
{
    const std::string text = "[AlarmContainer]\n"
                             "\n"
                             "    [[Alarm\n"
                             "    Number=1\n"
                             "        [[[Alarm]]]\n"
                             "\n"
                             "    [[]]\n"
                             "\n"
                             "    [[Alarm]]\n"
                             "    Number=3\n";
    DList list;
    const TextFormLoadReport report = ReadWithReport(text, list);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(static_cast<DItem*>(list.Children().front().get())->m_number.GetValue(), 3u);
    ASSERT_EQ(report.skipped.size(), 2u);
    EXPECT_EQ(report.skipped[0].line, 3u);
    EXPECT_EQ(report.skipped[0].reason, TextFormLoadReport::Skip::DamagedName);
    EXPECT_EQ(report.skipped[1].line, 7u);
    EXPECT_NE(report.Describe().find("3: "), std::string::npos) << report.Describe();
}

TEST_F(ObjectTextForm, NestingDeeperThanTheArchiveAllowsIsAFileErrorWithItsLine)
{
    // 100,000 nested dynamics sections: 1.6 MB that would otherwise exhaust the stack.
    std::string text = "[Alarm]\n";
    // The headers all have one bracket, yet each nests in the one before, because a dynamics
    // section belongs to the object being read whatever its depth.
    for (int i = 0; i < 100000; ++i)
        text += "[FuncContainer]\n";
    DItem item;
    TextFormFile file;
    // The second argument is the name that the error message is expected to contain. The calls
    // after it bring the file to the line after the header, as ReadWithReport does.
    file.OpenText(text, "deep.tva");
    file.NextLine();
    file.Enter();
    file.NextLine();
    try {
        // The depth limit has to end this with a FileError; a normal return, even with an empty
        // object, counts as a failure.
        item.ReadText(file);
        FAIL() << "read without error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("deep.tva"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("nested too deeply at line 2"), std::string::npos) << error.what();
    }
}

} // namespace

namespace {

std::size_t LineNumberAt(const std::string& text, std::size_t at)
{
    return std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
}

} // namespace

// Entries no field has, wherever they stand among an object's entries, come back where they were
// and are named in the report; nothing in the file changes.
TEST_F(ObjectTextForm, EntriesNoFieldHasAreKeptInTheirPlacesAndNamed)
{
    DList list;
    list.AddTail(Item(7, "first"));
    list.AddTail(Item(8, "second"));
    std::string text = Write(list);
    const std::size_t firstItem = text.find("    [[Alarm]]\n");
    // The header line is 4 blanks, 9 characters and a line break, 14 in all. The position is used
    // before any other insertion, since text put in front of it would shift it.
    text.insert(firstItem + 14, "    Future=1\n");  // before the item's first entry
    // The 13 characters are the whole Number=7 line. Number_Unit starts like a field with an index
    // but has none, so it must not be taken for Number, and the line after it has a tab and no
    // equals sign.
    text.insert(text.find("    Number=7\n") + 13, "    Number_Unit=mm\n\tnot an entry\n");
    text.append("    Last=z\n");  // after the last entry
    text.insert(text.find("[AlarmContainer]\n") + 17, "Top=2\n");  // the container's own
    DList back;
    const TextFormLoadReport report = ReadWithReport(text, back);
    // The names come in the order of the file, not in the order the test inserted them. A line
    // without an equals sign is named by its text without the indent.
    EXPECT_EQ(report.keptKeys, (std::vector<std::string>{"Top", "Future", "Number_Unit", "not an entry", "Last"}));
    EXPECT_FALSE(report.SaveChangesFile());
    EXPECT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(Write(back), text);
    EXPECT_NE(report.Describe().find("Number_Unit"), std::string::npos) << report.Describe();
}

// What the reader reads otherwise than the file has it is noted with its line: the save would
// write something else.
// Each object's lines go to that object's fields, in the written order or in any other, and a key
// given twice in one object is told, not in the next object that has it once.
TEST_F(ObjectTextForm, WholeTableObjectsTakeTheirOwnLinesInAnyOrder)
{
    // Replaces the fixture's creator for this test, so [[Alarm]] sections become DWholeLeaf
    // objects; the casts below depend on it.
    const ScopedTypeCreator wholeLeaves{kTypeAlarm, &DWholeLeaf::Create};
    struct Row
    {
        const char* name;
        const char* first;   // the first object's entries
        const char* second;  // the second one's
        // How many changes the report must count for both objects together. Only the last row has
        // one, for the second Number in its first object.
        std::size_t repeated;
    };
    const Row rows[] = {
        {"written order", "Number=1\nName=\xC4\xD6\xDC\xDF\nRatio=0.5\n",
         "ObjectId=0\nNumber=2\nName=\xE9t\xE9\nRatio=1.5\n", 0},
        {"reversed", "Ratio=0.5\nName=\xC4\xD6\xDC\xDF\nNumber=1\n",
         "Ratio=1.5\nName=\xE9t\xE9\nNumber=2\nObjectId=0\n", 0},
        {"base fields between", "Number=1\nCreateTime=20240101\nName=\xC4\xD6\xDC\xDF\nRatio=0.5\n",
         "Name=\xE9t\xE9\nModTime=20240102\nRatio=1.5\nNumber=2\n", 0},
        {"a key twice", "Number=7\nNumber=1\nName=\xC4\xD6\xDC\xDF\nRatio=0.5\n",
         "Number=2\nName=\xE9t\xE9\nRatio=1.5\n", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The sections are not indented here: the number of brackets gives the depth, and the
        // blanks that the writer puts in front are not needed for reading.
        const std::string text =
            std::string("[AlarmContainer]\n\n[[Alarm]]\n") + row.first + "\n[[Alarm]]\n" + row.second;
        DList list;
        const TextFormLoadReport report = ReadWithReport(text, list);
        ASSERT_EQ(list.GetCount(), 2u);
        const auto& first = static_cast<const DWholeLeaf&>(*list.Children().front());
        const auto& second = static_cast<const DWholeLeaf&>(*list.Children().back());
        // The expected values are the same for all rows. In the row with the key given twice,
        // Number=7 comes first and Number=1 replaces it.
        EXPECT_EQ(first.m_number.GetValue(), 1u);
        EXPECT_EQ(first.m_name.GetText(), "\xC4\xD6\xDC\xDF");
        EXPECT_EQ(first.m_ratio.GetValue(), 0.5);
        EXPECT_EQ(second.m_number.GetValue(), 2u);
        EXPECT_EQ(second.m_name.GetText(), "\xE9t\xE9");
        EXPECT_EQ(second.m_ratio.GetValue(), 1.5);
        EXPECT_EQ(report.changedCount, row.repeated);
        EXPECT_TRUE(report.keptKeys.empty());
    }
}

// Objects of other classes in between, with their own places for the fields every object has:
// each object's lines still go to its own fields.
TEST_F(ObjectTextForm, WholeTableObjectsBetweenOtherKindsTakeTheirOwnLines)
{
    const ScopedTypeCreator wholeLeaves{kTypeAlarm, &DWholeLeaf::Create};
    // The third Alarm has two brackets after one with three, so it closes the inner list and goes
    // to the outer one, which then has three children and the inner list one.
    const std::string text = "[AlarmContainer]\n"
                             "\n[[Alarm]]\nObjectId=1\nNumber=11\nName=\xC4\xD6\n"
                             "\n[[AlarmContainer]]\nObjectId=2\n"
                             "\n[[[Alarm]]]\nObjectId=3\nNumber=33\nName=\xE9\n"
                             "\n[[Alarm]]\nObjectId=4\nNumber=44\nName=\xDF\n";
    DList list;
    const TextFormLoadReport report = ReadWithReport(text, list);
    EXPECT_TRUE(report.Empty()) << report.Describe();
    ASSERT_EQ(list.GetCount(), 3u);
    std::vector<const DBase*> children;
    for (const auto& child : list.Children())
        children.push_back(child.get());
    const auto& inner = static_cast<const DList&>(*children[1]);
    ASSERT_EQ(inner.GetCount(), 1u);
    // The ids and numbers all differ, so a line that went to the wrong object would show as a
    // wrong value in at least one row.
    const struct
    {
        const DBase* object;
        std::uint32_t id;
        std::uint32_t number;  // 0: not a leaf
        const char* name;
    } rows[] = {{children[0], 1, 11, "\xC4\xD6"},
                {&inner, 2, 0, nullptr},
                {inner.Children().front().get(), 3, 33, "\xE9"},
                {children[2], 4, 44, "\xDF"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(row.object->GetObjectId().GetValue(), row.id);
        // The inner list has none of the leaf's fields, so only its id is checked and the cast
        // below is not reached.
        if (row.number == 0)
            continue;
        const auto& leaf = static_cast<const DWholeLeaf&>(*row.object);
        EXPECT_EQ(leaf.m_number.GetValue(), row.number);
        EXPECT_EQ(leaf.m_name.GetText(), row.name);
    }
}

// The reader keeps what it learns of a class's fields apart for each verify mode: whichever mode
// reads first, a read in the other takes the fields that mode has (the second object's lines come
// after the reader has learnt the class, and a key no field has sends it through every way it knows).
TEST_F(ObjectTextForm, ReadsInEitherVerifyModeTakeTheFieldsOfThatMode)
{
    const ScopedTypeCreator verifiedLeaves{kTypeAlarm, &DVerifiedLeaf::Create};
    const std::string text = "[AlarmContainer]\n\n[[Alarm]]\nNumber=1\nName=\xC4\xD6\xDC\xDF\nRatio=1\n"
                             "\n[[Alarm]]\nNumber=1\nName=\xC4\xD6\xDC\xDF\nRatio=1\n";
    // Reads the text once in the given mode and returns the name that the second object got. The
    // mode is set before the read and holds to the end of the lambda.
    const auto readName = [&](bool verify) {
        const ScopedVerifyMode mode(verify);
        DList list;
        const TextFormLoadReport report = ReadWithReport(text, list);
        EXPECT_EQ(list.GetCount(), 2u);
        const auto& leaf = static_cast<const DVerifiedLeaf&>(*list.Children().back());
        EXPECT_EQ(leaf.m_number.GetValue(), 1u);
        using Keys = std::vector<std::string>;
        // DVerifiedLeaf has no Ratio field in either mode, so that key is left over both times;
        // Name joins it when verify mode takes it out of the table. Both objects have these
        // entries, but each key is named once.
        EXPECT_EQ(report.keptKeys, (verify ? Keys{"Name", "Ratio"} : Keys{"Ratio"}));
        return leaf.m_name.GetText();
    };
    for (const bool verifyFirst : {false, true}) {
        SCOPED_TRACE(verifyFirst ? "verify mode first" : "normal mode first");
        // The third read goes back to the first mode, so a read in the other mode in between must
        // not have changed which fields the first one takes.
        for (const bool verify : {verifyFirst, !verifyFirst, verifyFirst})
            EXPECT_EQ(readName(verify), verify ? "" : "\xC4\xD6\xDC\xDF");
    }
}

TEST_F(ObjectTextForm, ValuesReadOtherwiseThanTheFileHasThemAreReportedWithTheirLines)
{
    using Change = TextFormLoadReport::Change;
    DList list;
    list.AddTail(Item(7, "first"));
    const std::string written = Write(list);
    struct Row
    {
        const char* name;
        const char* line;     // the written line it replaces
        const char* changed;  // and what stands in its place (several lines: the last one changed)
        Change reason;
        // The value that a save would write in place of the one in the file, as the report gives
        // it; null where the row does not check it.
        const char* saved;
    };
    const Row rows[] = {
        {"a number beyond its field", "    Number=7", "    Number=70000", Change::ValueReplaced, "0"},
        {"a negative number", "    Number=7", "    Number=-5", Change::ValueReplaced, "0"},
        {"not a number", "    Number=7", "    Number=seven", Change::ValueReplaced, "0"},
        {"the keyword for one", "    Number=7", "    Number=true", Change::ValueReplaced, "1"},
        {"a number with a tail", "    Number=7", "    Number=7mm", Change::ValueReplaced, "7"},
        {"a double that is no number", "    Ratio=0", "    Ratio=half", Change::ValueReplaced, "0"},
        {"a double with a tail", "    Ratio=0", "    Ratio=2.5cm", Change::ValueReplaced, "2.5"},
        {"a double with a blank after it", "    Ratio=0", "    Ratio=2.5 ", Change::ValueReplaced, "2.5"},
        {"a double with two signs", "    Ratio=0", "    Ratio=+-2.5", Change::ValueReplaced, "0"},
        {"a keyword the field does not know", "    Parity=None", "    Parity=SOMETIMES", Change::ValueRefused,
         "None"},
        {"a key given twice", "    Number=7", "    Number=7\n    Number=9", Change::RepeatedKey, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text = written;
        // The line break is part of the search so that only a whole line matches, but the
        // replacement below covers just the line's own length and leaves the break standing.
        const std::size_t at = text.find(std::string(row.line) + "\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(row.line), row.changed);
        // Takes what follows the last line break, so for the key given twice this is the second
        // line, Number=9. Without a break, rfind gives npos, adding one wraps to 0, and the whole
        // string is taken.
        const std::string changedLine = std::string(row.changed).substr(std::string(row.changed).rfind('\n') + 1);
        DList back;
        const TextFormLoadReport report = ReadWithReport(text, back);
        EXPECT_TRUE(report.SaveChangesFile());
        ASSERT_EQ(report.changed.size(), 1u);
        EXPECT_EQ(report.changed[0].reason, row.reason);
        EXPECT_EQ(report.changed[0].line, LineNumberAt(text, text.find(changedLine)));
        // The report has the line without the four blanks of indent but otherwise as it stands,
        // including the blank after 2.5 in the row for it.
        EXPECT_EQ(report.changed[0].text, changedLine.substr(4));
        if (row.saved) {
            EXPECT_EQ(report.changed[0].saved, row.saved);
        }
        EXPECT_NE(report.Describe().find(std::to_string(report.changed[0].line) + ": "), std::string::npos)
            << report.Describe();
        // A value that was read otherwise still belongs to a known field, so its key must not be
        // listed among the keys that no field has.
        EXPECT_TRUE(report.keptKeys.empty());
    }
    // The same value written otherwise is no change.
    const std::pair<const char*, const char*> sameValues[] = {
        {"    Number=7\n", "    Number=+007\n"},
        {"    Number=7\n", "    Number=07\n"},
        {"    Number=7\n", "    Number=00000000007\n"},
        {"    Ratio=0\n", "    Ratio= +0.0E0\n"},
    };
    for (const auto& [line, otherwise] : sameValues) {
        SCOPED_TRACE(otherwise);
        std::string padded = written;
        padded.replace(padded.find(line), std::strlen(line), otherwise);
        DList back;
        EXPECT_FALSE(ReadWithReport(padded, back).SaveChangesFile());
    }
}

// A kept section comes back with the blank lines that stood before it: none right after the fields,
// two where the file had two.
TEST_F(ObjectTextForm, KeptSectionsComeBackWithTheBlankLinesTheyHad)
{
    DList list;
    list.AddTail(Item(7, "first"));
    list.AddTail(Item(8, "second"));
    const std::string written = Write(list);
    // The added one steps past the blank line, so the position is the start of the second item's
    // header line.
    const std::size_t second = written.find("\n    [[Alarm]]\n", written.find("Number=7")) + 1;
    // The first row puts the section straight after the container's fields, with no blank line
    // before it. The second adds a blank line to the one already there, which makes two, and ends
    // with one for the item that follows. The third has two blank lines at the end of the text.
    const std::string rows[] = {
        std::string(written).insert(written.find("\n\n") + 1, "    [[Future]]\n    A=1\n"),
        std::string(written).insert(second, "\n    [[Future]]\n    A=2\n\n"),
        written + "\n\n    [[Future]]\n    A=3\n",
    };
    for (const std::string& text : rows) {
        SCOPED_TRACE(text);
        DList back;
        const TextFormLoadReport report = ReadWithReport(text, back);
        EXPECT_EQ(report.keptKinds, std::vector<std::string>{"Future"});
        // The writer puts one blank line before a child's section by itself, so an equal text
        // shows that kept sections use their own number of blank lines instead.
        EXPECT_EQ(Write(back), text);
    }
}
