/*
 * Checks the binary form of the object archive in both directions, down to single bytes. Archives
 * are composed by hand through the archive's own primitive writers, then compared with what
 * storing a tree gives, or handed to the reader as damaged input. The primitives therefore have a
 * test against literal bytes, since a mistake in them would otherwise show on both sides and
 * cancel out. Classes and objects share one running number within an archive, counted from 1, and
 * the back references in the test data depend on it.
 */
#include "core/Archive.h"
#include "core/DataClassRegistry.h"
#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "core/RuntimeClass.h"
#include "platform/Exceptions.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Composes archive bytes by hand.
class Compose
{
public:
    // The comma operator drops the writer's result and gives back this object, so calls chain in
    // the order the bytes are to lie.
    Compose& Word(std::uint16_t value) { return m_archive.WriteWord(value), *this; }
    Compose& DWord(std::uint32_t value) { return m_archive.WriteDWord(value), *this; }
    Compose& Text(std::string_view text) { return m_archive.WriteString(text), *this; }
    Compose& NewClass(std::string_view name, std::uint16_t schema = 0)
    {
        // The name goes out as a word length and bare characters; WriteString would put its own
        // one-byte prefix there instead. "DContainer" takes 2 + 2 + 2 + 10 = 16 bytes.
        Word(0xFFFF).Word(schema).Word(std::uint16_t(name.size()));
        for (char c : name)
            m_archive.WriteByte(std::uint8_t(c));
        return *this;
    }
    // The DBase layer: the four fields, the dynamics flag, the size and the parent link.
    Compose& Base(std::uint16_t parent = 0, std::uint32_t dynamics = 0, std::uint32_t size = 0)
    {
        // Each date takes 9 bytes, a length byte and eight characters, and the empty text takes
        // one. The dates must stay the same as those in Stamp.
        return Text("20240102").Text("20240102").Text("").Word(0).DWord(dynamics).DWord(size).Word(parent);
    }
    Bytes Get() const { return m_archive.GetBytes(); }

private:
    Archive m_archive;
};

// Each call reads from a fresh archive, so class and object numbers start again at 1. With a null
// expected class, no particular class is demanded.
std::unique_ptr<DBase> Read(const Bytes& bytes, const RuntimeClass* expected = nullptr)
{
    Archive archive(bytes);
    return archive.ReadObject(expected);
}

// Storing touches the tree for a while: the parent links of a list's children are cleared and
// afterwards put back.
Bytes Write(DBase& object)
{
    Archive archive;
    archive.WriteObject(&object);
    return archive.GetBytes();
}

// Sets the fixed date that Compose::Base writes, so that an object made just now matches bytes
// composed by hand. Children carry their own times and need their own stamp.
void Stamp(DBase& object)
{
    object.GetCreateTime().SetText("20240102");
    object.GetModTime().SetText("20240102");
}

// A function of an object's dynamics, installed as the layer above installs its classes.
class DTestEvent final : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeEvent; }
};
// The name as it stands in a class record, the schema, the base class, and the function that makes
// an empty object.
const RuntimeClass DTestEvent::kRuntimeClass = {"DTestEvent", 0, &DBase::kRuntimeClass,
                                                [] { return std::unique_ptr<DBase>(std::make_unique<DTestEvent>()); }};
constexpr DataClass kTestClasses[] = {{&DTestEvent::kRuntimeClass, kTypeEvent}};

class ArchiveTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        // Keeps the set that was installed before; TearDown puts it back ahead of the base
        // fixture's own teardown, so no later test meets the test class.
        m_before = InstallDataClasses(kTestClasses);
    }
    void TearDown() override
    {
        InstallDataClasses(m_before);
        KernelTest::TearDown();
    }

    std::span<const DataClass> m_before;
};

TEST_F(ArchiveTest, StringAndCountPrefixesGrowWithTheLength)
{
    // The lengths lie on both sides of each step. Up to 254 one byte is enough; 0xFF announces a
    // word, and 0xFFFF in that word announces a double word. So 65534 is FF FE FF, while 65535
    // needs all seven bytes.
    const struct
    {
        std::size_t length;
        Bytes prefix;
    } strings[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65534, {0xFF, 0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const auto& row : strings) {
        SCOPED_TRACE(row.length);
        Archive out;
        const std::string text(row.length, 'q');
        out.WriteString(text);
        const Bytes& bytes = out.GetBytes();
        // Must stop the test on a mismatch, as the comparison below reads as many bytes as the
        // prefix has.
        ASSERT_EQ(bytes.size(), row.prefix.size() + row.length);
        EXPECT_TRUE(std::equal(row.prefix.begin(), row.prefix.end(), bytes.begin()));
        Archive in(bytes);
        EXPECT_EQ(in.ReadString(), text);
    }

    Archive out;
    out.WriteCount(0xFFFE);
    out.WriteCount(0x10000);
    out.WriteDouble(-2.5);
    // Counts start at a word: 0xFFFE still fits, while 0x10000 becomes the mark FF FF and the
    // double word 00 00 01 00. The last eight bytes are -2.5, lowest byte first.
    EXPECT_EQ(out.GetBytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0x04, 0xC0}));
    Archive in(out.GetBytes());
    EXPECT_EQ(in.ReadCount(), 0xFFFEu);
    EXPECT_EQ(in.ReadCount(), 0x10000u);
    EXPECT_EQ(in.ReadDouble(), -2.5);
    EXPECT_THROW(in.ReadByte(), ArchiveError);
}

TEST_F(ArchiveTest, ObjectRecordsNameTheirClassOnce)
{
    DContainer root;
    Stamp(root);
    for (int i = 0; i < 2; ++i) {
        auto child = std::make_unique<DContainer>();
        Stamp(*child);
        root.AddTail(std::move(child));
    }
    // The class record takes number 1 and the root number 2. A later object of the class names it
    // by 0x8000 plus its number, hence 0x8001.
    const Bytes expected = Compose()
                               .NewClass("DContainer")
                               .Base()
                               .Word(2)             // children
                               .Word(0x8001)        // class 1 again
                               .Base().Word(0)      // parent link cleared while stored
                               .Word(0x8001)
                               .Base().Word(0)
                               .Get();
    EXPECT_EQ(Write(root), expected);
    for (const auto& child : root.Children())
        EXPECT_EQ(child->GetParent(), &root);  // put back after storing
}

TEST_F(ArchiveTest, KeyedChildrenCarryTheirTypeAndLinkBackToTheMap)
{
    DMapContainer map;
    Stamp(map);
    std::unique_ptr<DBase> child = std::make_unique<DContainer>();
    Stamp(*child);
    ASSERT_TRUE(map.AddChild(child));
    // Unlike a list's child, a keyed child is stored with its parent link set. The map's class is
    // number 1, so the map itself is object 2.
    const Bytes expected = Compose()
                               .NewClass("DMapContainer")
                               .Base()
                               .Word(1)
                               .DWord(0xFFFFFFFF)   // key -1
                               .DWord(18)           // type id, no class record
                               .Base(2).Word(0)     // parent: object 2, the map
                               .Get();
    EXPECT_EQ(Write(map), expected);
    const std::unique_ptr<DBase> back = Read(expected);
    auto& loaded = dynamic_cast<DMapContainer&>(*back);
    ASSERT_NE(loaded.Lookup(-1), nullptr);
    EXPECT_EQ(loaded.Lookup(-1)->GetParent(), &loaded);
}

TEST_F(ArchiveTest, TreeRoundTripGivesTheSameBytes)
{
    // Gives containers a size in the model; without it the total could be 0, and comparing sizes
    // after loading would prove nothing.
    m_model.Add(kTypeContainer).size = 3;
    DContainer root;
    auto first = std::make_unique<DContainer>();
    first->GetDoc().SetText("line one\r\nline two \\ end");
    first->GetObjectId().SetValue(77);
    auto dynamics = std::make_unique<DFuncContainer>();
    dynamics->AddTail(std::make_unique<DTestEvent>());
    first->SetFuncContainer(std::move(dynamics));
    first->AddTail(std::make_unique<DContainer>());
    auto map = std::make_unique<DMapContainer>();
    std::unique_ptr<DBase> keyed = std::make_unique<DContainer>();
    map->AddChild(keyed);
    root.AddTail(std::move(first));
    root.AddTail(std::move(map));
    root.RecalcSize();
    const std::uint32_t size = root.GetSize();
    ASSERT_GT(size, 0u);

    const Bytes bytes = Write(root);
    const std::unique_ptr<DBase> loaded = Read(bytes, &DContainer::kRuntimeClass);
    // Storing the loaded tree again shows at once that no stored field was lost or changed. No
    // dates need stamping, as both sides carry the same ones.
    EXPECT_EQ(Write(*loaded), bytes);

    auto& copy = static_cast<DContainer&>(*loaded);
    EXPECT_EQ(copy.GetSize(), size);  // totals come from the stored sizes
    ASSERT_EQ(copy.GetCount(), 2u);
    auto& loadedFirst = static_cast<DContainer&>(*copy.Children().front());
    EXPECT_EQ(loadedFirst.GetParent(), &copy);
    EXPECT_EQ(loadedFirst.GetDoc().GetText(), "line one\r\nline two \\ end");
    EXPECT_EQ(loadedFirst.GetObjectId().GetValue(), 77u);
    ASSERT_NE(loadedFirst.GetFuncContainer(), nullptr);
    EXPECT_EQ(loadedFirst.GetFuncContainer()->GetParent(), &loadedFirst);
    EXPECT_EQ(loadedFirst.GetFuncContainer()->GetCount(), 1u);
    EXPECT_TRUE(copy.IsEquivalent(root));
}

struct BadArchive
{
    const char* name;
    std::function<Bytes()> bytes;
    bool truncated = false;  // the fault is the end of the bytes
};

TEST_F(ArchiveTest, DamagedArchivesThrowArchiveError)
{
    // The composed bytes are intact up to the one fault named. In "string longer than the archive"
    // the bytes read as FF, FF FF and the length 0xFFFFF0FF, with a single byte left after it.
    const BadArchive cases[] = {
        {"empty", [] { return Bytes{}; }, true},
        {"unknown class", [] { return Compose().NewClass("DNothing").Get(); }},
        {"abstract root class", [] { return Compose().NewClass("DBase", 0xFFFF).Base().Get(); }},
        {"class name too long", [] { return Compose().NewClass(std::string(64, 'D')).Get(); }},
        {"other schema", [] { return Compose().NewClass("DContainer", 1).Base().Word(0).Get(); }},
        {"unknown class index", [] { return Compose().Word(0x8005).Get(); }},
        {"back reference at the top", [] { return Compose().Word(1).Get(); }},
        {"truncated fields", [] { return Compose().NewClass("DContainer").Text("2024").Get(); }, true},
        {"string longer than the archive",
         [] { return Compose().NewClass("DContainer").Word(0xFFFF).Word(0xFFFF).DWord(0xFFFFFFF0).Get(); }, true},
        {"missing children", [] { return Compose().NewClass("DContainer").Base().Word(3).Get(); }, true},
        {"null child", [] { return Compose().NewClass("DContainer").Base().Word(1).Word(0).Get(); }},
        {"child stored twice",
         [] { return Compose().NewClass("DContainer").Base().Word(1).Word(2).Get(); }},
        {"its own parent", [] { return Compose().NewClass("DContainer").Base(2).Word(0).Get(); }},
        {"parent is an object record",
         [] { return Compose().NewClass("DContainer").Base(0x8001).Base().Word(0).Get(); }},
        {"parent is a finished sibling",
         [] {
             // The class is 1, the root 2, the first child 3. The second child names 3 as its
             // parent, an object that exists but does not enclose it.
             return Compose().NewClass("DContainer").Base().Word(2)
                 .Word(0x8001).Base().Word(0)
                 .Word(0x8001).Base(3).Word(0).Get();
         }},
        {"parent is a class", [] { return Compose().NewClass("DContainer").Base(1).Get(); }},
        {"bad dynamics flag", [] { return Compose().NewClass("DContainer").Base(0, 2).Get(); }},
        {"list among an object's dynamics",
         [] {
             // The flag 1 announces a dynamics container, whose body follows without a class
             // record. Its one entry is a plain container, not a function.
             return Compose().NewClass("DContainer").Base(0, 1)
                 .Base().Word(1).NewClass("DContainer").Base().Word(0).Get();
         }},
        {"keyed child of unknown type",
         [] { return Compose().NewClass("DMapContainer").Base().Word(1).DWord(5).DWord(2).Get(); }},
        {"key stored twice",
         [] {
             // Both children have key 5 and the valid type 18, so only the repeated key can be the
             // reason for the refusal.
             return Compose().NewClass("DMapContainer").Base().Word(2)
                 .DWord(5).DWord(18).Base().Word(0)
                 .DWord(5).DWord(18).Base().Word(0).Get();
         }},
        {"dynamics nested without end",
         [] {
             // Each Base is the body of one dynamics container and announces the next. The reader
             // has to give up by depth before the 300 levels run out, or the error would be the
             // end of the bytes.
             Compose compose;
             compose.NewClass("DContainer");
             for (int i = 0; i < 300; ++i)
                 compose.Base(0, 1);
             return compose.Get();
         }},
    };
    for (const BadArchive& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            // Only ArchiveError is caught; an exception of another type ends the whole test and
            // leaves the remaining rows unchecked.
            Read(row.bytes());
            ADD_FAILURE() << "read without error";
        } catch (const ArchiveError& error) {
            // Each case fails for its own reason, not merely at the end of the bytes.
            const bool endOfBytes = std::string(error.what()).find("unexpected end") != std::string::npos;
            EXPECT_EQ(endOfBytes, row.truncated) << error.what();
        }
    }
    // The counterpart to the damaged cases: the same composition without a fault is read. A
    // demanded class refuses an unrelated one but accepts a DFuncContainer as a DContainer.
    const Bytes container = Compose().NewClass("DContainer").Base().Word(0).Get();
    EXPECT_NE(Read(container), nullptr);
    EXPECT_THROW(Read(container, &DMapContainer::kRuntimeClass), ArchiveError);
    EXPECT_NE(Read(Compose().NewClass("DFuncContainer").Base().Word(0).Get(), &DContainer::kRuntimeClass), nullptr);
}

TEST_F(ArchiveTest, NullObjectAndErrorOffset)
{
    // A zero word in place of a class tag stands for a null object; at the top this is a valid
    // result, whereas a list refuses it as a child.
    EXPECT_EQ(Read(Bytes{0, 0}), nullptr);
    try {
        Read(Compose().NewClass("DContainer").Base(0, 7).Get());
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        // The offset lies just behind the bad flag: 16 bytes of class record, two dates of 9, the
        // empty text, a word and the flag itself, 41 in all. The size and parent link are not yet
        // read.
        EXPECT_EQ(error.Offset(), 2u + 2 + 2 + 10 + 9 + 9 + 1 + 2 + 4);
    }
}

} // namespace
