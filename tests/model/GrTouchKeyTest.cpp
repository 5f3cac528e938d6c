#include "tests/model/GraphicTestSupport.h"

#include "core/BlockReferenceSink.h"
#include "core/DFuncContainer.h"
#include "model/DFunc.h"
#include "model/DGraphicBlock.h"
#include "model/DGrGroup.h"
#include "model/DGrKeyBox.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTouchKey.h"
#include "model/TGrKeyBoxRules.h"
#include "model/TGrTouchKeyRules.h"

#include <sstream>

namespace {

// A touch-key adapter of the newest families: every optional field offered, texts of up to 30
// characters.
class NewestTouchKeyAdapter : public TestGraphicAdapter, public TGrTouchKeyRules
{
public:
    using TestGraphicAdapter::TestGraphicAdapter;
    bool IsOptionalFieldUsed(const DDataField&) const override { return true; }
    std::uint32_t GetMaxTextLength() const override { return 30; }
};

// The graphic test model (320 x 240: four key rows of 60 pixels) in colour, with security levels and
// with touch keys, key boxes or both.
class KeysTerminal : public GraphicTestTerminal
{
public:
    KeysTerminal(bool touch, bool box) : touchKeys(touch), keyBoxes(box) {}
    bool HasColors() const override { return true; }
    bool touchKeys;
    bool keyBoxes;
    bool newest = false;  // the newest families' touch-key adapter, else the root's rules

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        if (kind == AdapterKind::GrTouchKey)
            return touchKeys ? (newest ? "NewestTouchKey" : "TestGraphicKind") : nullptr;
        if (kind == AdapterKind::GrKeyBox)
            return keyBoxes ? "TestGraphicKind" : nullptr;
        if (kind == AdapterKind::SecurityLevel)
            return "TestGraphicKind";
        return GraphicTestTerminal::GetAdapterVariant(kind);
    }
};

class GrTouchKeyTest : public GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(
            AdapterCreators(), "NewestTouchKey", &CreateAdapter<NewestTouchKeyAdapter>));
        UseKeys(true, true);
    }
    KeysTerminal& UseKeys(bool touch, bool box, bool newest = false, std::uint32_t pixelHeight = 240)
    {
        auto terminal = std::make_unique<KeysTerminal>(touch, box);
        terminal->newest = newest;
        terminal->pixelHeight = pixelHeight;
        Use(std::move(terminal));
        return static_cast<KeysTerminal&>(*m_terminal);
    }
    // The keys of the key's own fields in the order of its field table.
    static std::vector<std::string> OwnKeys(DGrTouchKey& key)
    {
        std::vector<std::string> keys;
        FieldRef ref;
        for (int index = 0; DGrTouchKey::EnumFields(key, index, ref); ++index)
            keys.push_back(ref.field->GetKeyName());
        return keys;
    }
    // The keys of a text form's lines from the key's "Type" line on (the address's name line left out).
    static std::vector<std::string> TextKeysFromType(const std::string& text)
    {
        std::vector<std::string> keys;
        std::istringstream lines(text);
        bool started = false;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            std::string key = line.substr(0, equals);
            key.erase(0, key.find_first_not_of(" \t"));
            started = started || key == "Type";
            if (started && key != "IO_Name")
                keys.push_back(key);
        }
        return keys;
    }
};

const std::vector<std::string> kCommonKeys = {
    "Text", "Text", "Text", "Text", "Text", "Type", "SecurityLevel", "BgColor", "ButtonType",
    "SecurityLevel", "IOEvent", "Symbol", "SymbolPosition", "TextPosition", "TextColor", "Adjust", "Font"};

std::vector<std::string> WithTail(std::vector<std::string> tail)
{
    std::vector<std::string> keys = kCommonKeys;
    keys.insert(keys.end(), tail.begin(), tail.end());
    return keys;
}

// The fields after the common ones follow Type and IOEvent, in the table, the archive and the text
// form; a key read back from either has the same fields.
TEST_F(GrTouchKeyTest, FieldOrderFollowsTypeAndEvent)
{
    UseKeys(true, false, true);
    struct Case
    {
        std::uint32_t type;
        std::uint32_t event;
        std::vector<std::string> tail;
    };
    const std::string ev = "EventValue";
    const Case cases[] = {
        {2, 1, {}},
        {11, 1, {"BlockNo"}},
        {32, 1, {"Value"}},
        {1, 1, {"IO"}},
        {1, 4, {"IO"}},
        {1, 5, {"IO", ev, ev, ev, ev}},
        {1, 6, {"IO", ev, ev, ev, ev}},
        {1, 8, {"IO", ev, ev, ev, ev}},
        {1, 9, {"IO", "MinValue", "MaxValue", "Offset", "Gain"}},
        {11, 9, {"BlockNo"}},
    };
    for (const Case& c : cases) {
        DGrTouchKey key;
        key.GetTypeField().SetValue(c.type);
        key.GetIOEventField().SetValue(c.event);
        key.GetTextField(2).SetText("Pump");
        key.GetEventValueField().SetText("12");
        key.GetMinValueField().SetValue(-5.0);
        key.GetBlockNoField().SetValue(7);
        key.GetValueField().SetValue(3);
        key.GetIOField().SetText("");
        EXPECT_EQ(OwnKeys(key), WithTail(c.tail)) << c.type << "/" << c.event;

        std::unique_ptr<DBase> back = ArchiveRoundTrip(key);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsEquivalent(key)) << c.type << "/" << c.event;
        EXPECT_EQ(OwnKeys(static_cast<DGrTouchKey&>(*back)), WithTail(c.tail));

        const std::string text = WriteTextForm(key);
        std::vector<std::string> expected = {"Type", "SecurityLevel", "BgColor", "ButtonType", "SecurityLevel",
                                             "IOEvent", "Symbol", "SymbolPosition", "TextPosition", "TextColor",
                                             "Adjust", "Font"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        std::vector<std::string> written = TextKeysFromType(text);
        ASSERT_GE(written.size(), expected.size()) << text;
        EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + std::ptrdiff_t(expected.size())), expected)
            << text;
        EXPECT_NE(text.find("Text_2=Pump"), std::string::npos) << text;
        DGrTouchKey read;
        ASSERT_TRUE(ReadTextForm(text, read));
        EXPECT_TRUE(read.IsEquivalent(key)) << text;
    }
}

// Root rules offer none of the optional fields: the text form leaves them out while the archive
// keeps them; "On" reads as Set and is written "Set".
TEST_F(GrTouchKeyTest, RootRulesLeaveOptionalFieldsOutOfTheTextForm)
{
    DGrTouchKey key;
    key.GetIOEventField().SetValue(6);
    key.GetTextField(0).SetText("Start");
    const std::string text = WriteTextForm(key);
    EXPECT_EQ(text.find("Text_0"), std::string::npos) << text;
    EXPECT_EQ(text.find("EventValue"), std::string::npos) << text;
    EXPECT_NE(text.find("IO="), std::string::npos) << text;
    std::unique_ptr<DBase> back = ArchiveRoundTrip(key);
    EXPECT_EQ(static_cast<DGrTouchKey&>(*back).GetTextField(0).GetText(), "Start");

    DGrTouchKey read;
    ASSERT_TRUE(ReadTextForm("[GrTouchKey]\nType=I/O\nIOEvent=On\n", read));
    EXPECT_EQ(read.GetIOEventField().GetValue(), 3u);
    EXPECT_EQ(read.GetIOEventField().GetTextFormValue(), "Set");
    read.GetIOEventField().SetFromTextFormValue("Off");
    EXPECT_EQ(read.GetIOEventField().GetValue(), 4u);
}

// A new key takes the root adapter's defaults; without an adapter the face is still rectangular.
// Choices and values are offered as the adapter checks them.
TEST_F(GrTouchKeyTest, DefaultsAndChecksOfTheRootRules)
{
    DGrTouchKey key;
    EXPECT_EQ(key.GetRect(), GrRect(0, 0, 40, 40));
    EXPECT_EQ(key.GetBgColorField().GetValue(), 7u);
    EXPECT_EQ(key.GetButtonTypeField().GetValue(), 2u);
    EXPECT_EQ(key.GetEventValueField().GetText(), "0");
    EXPECT_EQ(key.GetMinValueField().GetValue(), -32768.0);
    EXPECT_EQ(key.GetGainField().GetValue(), 1.0);
    EXPECT_TRUE(key.IsSupportedByTerminal());
    EXPECT_TRUE(key.Verify(0));
    EXPECT_TRUE(key.GetTypeField().IsChoiceAvailable(21));
    EXPECT_FALSE(key.GetTypeField().IsChoiceAvailable(14));
    EXPECT_FALSE(key.GetTypeField().IsChoiceAvailable(32));
    EXPECT_TRUE(key.GetIOEventField().IsChoiceAvailable(4));
    EXPECT_FALSE(key.GetIOEventField().IsChoiceAvailable(5));
    EXPECT_TRUE(key.GetButtonTypeField().IsChoiceAvailable(3));
    EXPECT_FALSE(key.GetButtonTypeField().IsChoiceAvailable(4));
    EXPECT_FALSE(key.GetGainField().IsInRange(0.0));
    EXPECT_FALSE(key.GetMaxValueField().IsInRange(1e39));
    EXPECT_FALSE(key.GetSymbolField().IsValidText("NOSUCH"));
    EXPECT_TRUE(key.GetSymbolField().IsValidText(""));
    EXPECT_FALSE(key.GetTextField(0).IsAvailable());
    EXPECT_TRUE(key.GetTypeField().IsAvailable());
    key.GetTypeField().SetValue(32);
    EXPECT_FALSE(key.Verify(0));

    UseKeys(false, true);
    DGrTouchKey bare;
    EXPECT_EQ(bare.GetButtonTypeField().GetValue(), 2u);
    EXPECT_EQ(bare.GetBgColorField().GetValue(), 0u);
    EXPECT_FALSE(bare.IsSupportedByTerminal());
    EXPECT_FALSE(bare.GetTypeField().IsAvailable());
    EXPECT_FALSE(bare.GetTypeField().IsChoiceAvailable(1));
    EXPECT_FALSE(bare.Verify(0));
}

// Used lines count to the last non-empty one; the longest text includes the "TEXTn" property
// dynamics and stops at the adapter's longest (0 in the root family). The size is raised to the
// minimum the texts need.
TEST_F(GrTouchKeyTest, TextCountLengthAndMinimumSize)
{
    UseKeys(true, false, true);
    DGrTouchKey key;
    EXPECT_EQ(key.GetUsedTextCount(), 0);
    key.GetTextField(2).SetText("Motor");
    EXPECT_EQ(key.GetUsedTextCount(), 3);
    EXPECT_EQ(key.GetMaxTextLength(), 5u);
    key.GetTextField(0).SetText(std::string(40, 'x'));
    EXPECT_EQ(key.GetMaxTextLength(), 30u);
    key.GetTextField(0).SetText("");
    // A digital property dynamic named "TEXT0" to "TEXT4" counts with its longer text; others not.
    for (const auto& [name, length] : {std::pair{"TEXT4", 12u}, std::pair{"TEXT", 5u}, std::pair{"TEXT5", 5u}}) {
        auto functions = std::make_unique<DFuncContainer>();
        auto prop = std::make_unique<DDigProp>();
        prop->GetPropertyName().SetText(name);
        prop->GetOffValue().SetText("off");
        prop->GetOnValue().SetText(std::string(12, 'o'));
        functions->AddTail(std::move(prop));
        key.SetFuncContainer(std::move(functions));
        EXPECT_EQ(key.GetMaxTextLength(), length) << name;
    }
    key.SetFuncContainer(nullptr);
    key.GetTextPositionField().SetValue(10);  // Fill: 5 pixels a character and a line
    key.SetRect({0, 0, 9, 9});
    EXPECT_EQ(key.GetWidth(), 12 + 5 * 5);
    EXPECT_EQ(key.GetHeight(), 12 + 5 * 3);
    key.GetButtonTypeField().SetValue(3);
    key.SetRect({0, 0, 9, 9});
    EXPECT_EQ(key.GetWidth(), 25);
    EXPECT_EQ(key.GetHeight(), 15);

    UseKeys(true, false);
    EXPECT_EQ(key.GetMaxTextLength(), 0u);
    key.SetRect({0, 0, 5, 5});
    EXPECT_EQ(key.GetRect(), GrRect(0, 0, 11, 11));
}

// After a change to a model whose adapter lacks the optional fields, a key keeps its action and
// the fields of that action the model lacks take a fresh key's values; keys of different actions
// differ also when every difference is listed.
TEST_F(GrTouchKeyTest, ModelChangeResetsTheFieldsOfTheKeysAction)
{
    auto previous = std::make_unique<KeysTerminal>(true, false);
    previous->newest = true;
    UseKeys(true, false);
    const ScopedPreviousTerminal change(previous.get());
    DGrTouchKey macro;
    macro.GetTypeField().SetValue(DGrTouchKey::kTypeMacro);
    macro.GetValueField().SetValue(5);
    macro.GetTextField(0).SetText("Go");
    DGrTouchKey input;
    input.GetIOEventField().SetValue(DGrTouchKey::kEventInputAnalog);
    input.GetMinValueField().SetValue(-5.0);
    input.GetGainField().SetValue(2.0);
    DGrTouchKey jump;
    jump.GetTypeField().SetValue(DGrTouchKey::kTypeBlockJump);
    jump.GetBlockNoField().SetValue(7);

    EXPECT_TRUE(macro.PurgeUnsupported(false));
    EXPECT_EQ(macro.GetValueField().GetValue(), 5u);
    EXPECT_TRUE(macro.PurgeUnsupported(true));
    EXPECT_EQ(macro.GetTypeField().GetValue(), DGrTouchKey::kTypeMacro);
    EXPECT_EQ(macro.GetValueField().GetValue(), 0u);
    EXPECT_EQ(macro.GetTextField(0).GetText(), "");
    EXPECT_TRUE(input.PurgeUnsupported(true));
    EXPECT_EQ(input.GetIOEventField().GetValue(), DGrTouchKey::kEventInputAnalog);
    EXPECT_EQ(input.GetMinValueField().GetValue(), -32768.0);
    EXPECT_EQ(input.GetGainField().GetValue(), 1.0);
    EXPECT_FALSE(jump.PurgeUnsupported(true));
    EXPECT_EQ(jump.GetBlockNoField().GetValue(), 7u);

    SetVerifyMode(true);
    EXPECT_FALSE(jump.IsEquivalent(macro));
    EXPECT_FALSE(input.IsEquivalent(jump));
}

struct Reference
{
    std::uint32_t from;
    std::uint32_t to;
    int kind;
};

struct Recorder final : BlockReferenceSink
{
    void AddReference(std::uint32_t from, std::uint32_t to, int kind, DBase&) override { seen.push_back({from, to, kind}); }
    std::vector<Reference> seen;
};

// A jump key, the alarm-list and main keys report their target blocks from the key's block.
TEST_F(GrTouchKeyTest, KeysReportTheirJumps)
{
    DGraphicBlock block(5);
    auto owned = std::make_unique<DGrTouchKey>();
    DGrTouchKey& key = *owned;
    block.AddTail(std::move(owned));
    const struct
    {
        std::uint32_t type;
        std::uint32_t target;
    } cases[] = {{11, 12}, {6, 990}, {8, 0}};
    for (const auto& c : cases) {
        key.GetTypeField().SetValue(c.type);
        key.GetBlockNoField().SetValue(12);
        Recorder sink;
        EXPECT_FALSE(key.LinkMacroEvents(sink));
        ASSERT_EQ(sink.seen.size(), 1u) << c.type;
        EXPECT_EQ(sink.seen[0].from, 5u);
        EXPECT_EQ(sink.seen[0].to, c.target);
        EXPECT_EQ(sink.seen[0].kind, 4);
    }
    key.GetTypeField().SetValue(2);
    Recorder none;
    key.LinkMacroEvents(none);
    EXPECT_TRUE(none.seen.empty());
}

// The key box stands on the key rows (four of 60 pixels on a 240-pixel display): its height is
// whole rows, 1 to 4 of them; the centre of a key is in the middle of its row.
TEST_F(GrTouchKeyTest, KeyBoxGeometryOnTheKeyRows)
{
    DGrKeyBox box;
    EXPECT_EQ(box.GetPositionsField().GetValue(), 4u);
    EXPECT_EQ(box.GetHeight(), 240);
    box.SetRect({10, 20, 49, 149});
    EXPECT_EQ(box.GetPositionsField().GetValue(), 2u);
    EXPECT_EQ(box.GetRect(), GrRect(10, 20, 49, 139));
    box.SetRect({10, 20, 49, 30});
    EXPECT_EQ(box.GetPositionsField().GetValue(), 1u);
    box.SetRect({0, 0, 39, 999});
    EXPECT_EQ(box.GetPositionsField().GetValue(), 4u);
    std::int32_t x = 0;
    std::int32_t y = 0;
    box.GetKeyCenter(1, x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 90);
    EXPECT_TRUE(box.Verify(0));
    box.GetPositionsField().SetValue(5);
    EXPECT_FALSE(box.Verify(0));
    EXPECT_FALSE(box.GetPositionsField().IsInRange(5));

    UseKeys(true, true, false, 480);  // six rows of 80 pixels
    DGrKeyBox tall;
    EXPECT_EQ(tall.GetPositionsField().GetValue(), 4u);
    EXPECT_EQ(tall.GetHeight(), 320);
}

// A key box of 3 keys, 20 x 60 at (100, 0), on a model with touch keys and no key boxes becomes
// three 20 x 20 touch keys held in the order y = 20, 40, 0, in its block and at the head of its
// group; a key box of no keys becomes one key. The check-only call changes nothing.
TEST_F(GrTouchKeyTest, KeyBoxesBecomeTouchKeysInBlocksAndGroups)
{
    auto previous = std::make_unique<KeysTerminal>(false, true);
    UseKeys(true, false);
    const ScopedPreviousTerminal change(previous.get());
    auto box = [](std::uint32_t positions, std::int32_t x) {
        auto made = std::make_unique<DGrKeyBox>();
        made->GetPositionsField().SetValue(positions);
        made->SetX(x);
        made->SetY(0);
        made->SetWidth(20);
        made->SetHeight(60);
        made->GetBgColorField().SetValue(3);
        made->RecalcSize();
        return made;
    };
    DGraphicBlock block(5);
    block.AddTail(std::make_unique<TestBar>(0, 200, 10, 10));
    block.AddTail(box(3, 100));
    block.AddTail(std::make_unique<TestBar>(50, 200, 10, 10));
    auto group = std::make_unique<DGrGroup>(200, 0, 40, 60);
    group->AddObject(std::make_unique<TestBar>(220, 0, 10, 10));
    group->AddObject(box(0, 200));
    group->AddObject(box(3, 230));
    DGrGroup* grouped = group.get();
    block.AddTail(std::move(group));

    const auto bytes = [&block] {
        Archive archive;
        archive.WriteObject(&block);
        return archive.GetBytes();
    };
    const auto before = bytes();
    EXPECT_TRUE(block.PurgeUnsupported(false));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(grouped->CountObjects(), 3u);

    EXPECT_TRUE(block.PurgeUnsupported(true));
    std::vector<std::pair<std::uint32_t, GrRect>> placed;
    for (const auto& child : block.Children())
        placed.emplace_back(child->GetType(), static_cast<DGrObject&>(*child).GetRect());
    const std::vector<std::pair<std::uint32_t, GrRect>> expected = {
        {kTypeGrAnaBar, {0, 200, 9, 209}},       {kTypeGrTouchKey, {100, 20, 119, 39}},
        {kTypeGrTouchKey, {100, 40, 119, 59}},  {kTypeGrTouchKey, {100, 0, 119, 19}},
        {kTypeGrAnaBar, {50, 200, 59, 209}},     {kTypeGrGroup, placed.back().second}};
    EXPECT_EQ(placed, expected);
    for (const auto& child : block.Children()) {
        if (child->GetType() == kTypeGrTouchKey) {
            EXPECT_EQ(static_cast<DGrTouchKey&>(*child).GetBgColorField().GetValue(), 3u);
        }
    }

    // The group: the keys of each box went to the head (the block visits members last to first, so
    // the box of three went first), the bar stayed.
    std::vector<std::pair<std::uint32_t, GrRect>> members;
    std::ptrdiff_t position = 0;
    for (DGrObject* member = grouped->GetFirstObject(position); member; member = grouped->GetNextObject(position))
        members.emplace_back(member->GetType(), member->GetRect());
    const std::vector<std::pair<std::uint32_t, GrRect>> expectedMembers = {
        {kTypeGrTouchKey, {200, 0, 219, 59}},  {kTypeGrTouchKey, {230, 40, 249, 59}},
        {kTypeGrTouchKey, {230, 20, 249, 39}}, {kTypeGrTouchKey, {230, 0, 249, 19}},
        {kTypeGrAnaBar, {220, 0, 229, 9}}};
    EXPECT_EQ(members, expectedMembers);
    EXPECT_FALSE(block.PurgeUnsupported(false));
}

// On a model with key boxes and no touch keys a touch key becomes a key box of one key at its
// place, width and colour, in its block and in its group; a key in no container stays.
TEST_F(GrTouchKeyTest, TouchKeysBecomeKeyBoxes)
{
    auto previous = std::make_unique<KeysTerminal>(true, false);
    std::unique_ptr<DGrTouchKey> loose;
    DGraphicBlock block(5);
    auto key = [&](std::int32_t x, std::int32_t y) {
        auto made = std::make_unique<DGrTouchKey>();
        made->SetRect({x, y, x + 29, y + 29});
        made->GetBgColorField().SetValue(4);
        made->RecalcSize();
        return made;
    };
    {
        const ScopedCurrentTerminal before(previous.get());
        block.AddTail(key(10, 70));
        block.AddTail(std::make_unique<TestBar>(0, 200, 10, 10));
        auto group = std::make_unique<DGrGroup>(100, 0, 60, 60);
        group->AddObject(key(100, 0));
        block.AddTail(std::move(group));
        loose = key(0, 0);
    }
    UseKeys(false, true);
    const ScopedPreviousTerminal change(previous.get());
    Archive before;
    before.WriteObject(&block);
    EXPECT_TRUE(block.PurgeUnsupported(false));
    Archive after;
    after.WriteObject(&block);
    EXPECT_EQ(after.GetBytes(), before.GetBytes());

    EXPECT_TRUE(block.PurgeUnsupported(true));
    ASSERT_EQ(block.GetCount(), 3u);
    const auto& first = static_cast<const DGrKeyBox&>(*block.Children().front());
    ASSERT_EQ(first.GetType(), kTypeGrKeyBox);
    EXPECT_EQ(first.GetRect(), GrRect(10, 70, 39, 129));
    EXPECT_EQ(first.GetPositionsField().GetValue(), 1u);
    EXPECT_EQ(first.GetBgColorField().GetValue(), 4u);
    const auto& group = static_cast<const DGrGroup&>(*block.Children().back());
    std::ptrdiff_t position = 0;
    const DGrObject* member = group.GetFirstObject(position);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetType(), kTypeGrKeyBox);
    EXPECT_EQ(member->GetRect(), GrRect(100, 0, 129, 59));
    EXPECT_EQ(group.GetNextObject(position), nullptr);

    EXPECT_TRUE(loose->PurgeUnsupported(true));
    EXPECT_EQ(loose->GetType(), kTypeGrTouchKey);
}

// An object gives its place to a new default key box of the given keys, fitted to the key rows,
// in its block and in its group; an object in neither stays.
TEST_F(GrTouchKeyTest, ObjectsAreReplacedByDefaultKeyBoxes)
{
    DGraphicBlock block(5);
    block.AddTail(std::make_unique<TestBar>(0, 0, 10, 10));
    auto bar = std::make_unique<TestBar>(30, 70, 10, 10);
    DGrObject* target = bar.get();
    block.AddTail(std::move(bar));
    auto group = std::make_unique<DGrGroup>(100, 0, 10, 10);
    auto member = std::make_unique<TestBar>(100, 0, 10, 10);
    DGrObject* grouped = member.get();
    group->AddObject(std::move(member));
    const DGrGroup* holder = group.get();
    block.AddTail(std::move(group));

    TestBar::s_deleted = 0;
    DGrKeyBox* one = DGrKeyBox::ReplaceWithDefault(*target, 1u);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(TestBar::s_deleted, 1);
    EXPECT_EQ(block.IndexOf(one), 1);
    EXPECT_EQ(one->GetRect(), GrRect(30, 70, 79, 129));
    DGrKeyBox* full = DGrKeyBox::ReplaceWithDefault(*grouped, std::nullopt);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(TestBar::s_deleted, 2);
    EXPECT_EQ(full->GetGroup(), holder);
    EXPECT_EQ(full->GetPositionsField().GetValue(), 4u);
    EXPECT_EQ(full->GetRect(), GrRect(100, 0, 149, 239));

    TestBar alone(5, 5);
    EXPECT_EQ(DGrKeyBox::ReplaceWithDefault(alone, 1u), nullptr);
    EXPECT_EQ(TestBar::s_deleted, 2);
}

// Static symbols named after the older models' key fields become key boxes when a project moves to
// another model: "KEYFLD" on any model, "ONEKEY" (one key) only where the model has key boxes; a
// symbol in no block or group stays.
TEST_F(GrTouchKeyTest, KeyFieldSymbolsBecomeKeyBoxes)
{
    struct Case
    {
        const char* name;
        bool keyBoxes;
        bool inBlock;
        bool becomesKeyBox;
        std::uint32_t positions;  // of the key box made
    };
    const Case cases[] = {
        {"KEYFLD", true, true, true, 4},  {"keyfld", true, true, false, 0}, {"KEYFLD", false, true, true, 0},
        {"ONEKEY", true, true, true, 1},  {"ONEKEY", false, true, false, 0}, {"KEYFLD", true, false, false, 0},
        {"PUMP", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.keyBoxes ? " with key boxes" : "") + (c.inBlock ? " in a block" : ""));
        UseKeys(true, c.keyBoxes);
        DGraphicBlock block(5);
        auto symbol = std::make_unique<DGrStaticSymbol>(30, 70);
        symbol->m_symbol.SetText(c.name);
        DGrStaticSymbol* placed = symbol.get();
        if (c.inBlock)
            block.AddTail(std::move(symbol));
        EXPECT_EQ(placed->PurgeUnsupported(false), false);  // the check alone replaces nothing
        placed->PurgeUnsupported(true);
        if (!c.inBlock) {
            EXPECT_EQ(symbol->GetType(), kTypeGrStaticSymbol);
            continue;
        }
        ASSERT_EQ(block.GetCount(), 1u);
        const DBase& object = *block.Children().front();
        EXPECT_EQ(object.GetType(), c.becomesKeyBox ? kTypeGrKeyBox : kTypeGrStaticSymbol);
        if (c.becomesKeyBox && c.keyBoxes) {
            const auto& keyBox = static_cast<const DGrKeyBox&>(object);
            EXPECT_EQ(keyBox.GetPositionsField().GetValue(), c.positions);
            EXPECT_EQ(keyBox.GetX(), 30);
        }
    }
}

// A member that replaces itself by new members at the head of its group and leaves the group:
// the group's walk goes on with the member that followed it.
class HeadReplacing : public TestBar
{
public:
    using TestBar::TestBar;
    bool PurgeUnsupported(bool apply) override
    {
        ++s_purged;
        if (!apply)
            return true;
        DGrGroup* group = GetGroup();
        group->AddObjectAtHead(std::make_unique<TestBar>(GetX(), GetY() + 20, 5, 5));
        group->AddObjectAtHead(std::make_unique<TestBar>(GetX(), GetY() + 40, 5, 5));
        group->RemoveMember(this);
        return true;
    }
    static inline int s_purged = 0;
};

TEST_F(GrTouchKeyTest, GroupWalkSurvivesMembersReplacedAtTheHead)
{
    DGrGroup group(0, 0, 100, 100);
    group.AddObject(std::make_unique<HeadReplacing>(0, 0, 10, 10));
    group.AddObject(std::make_unique<TestBar>(20, 0, 10, 10));
    group.AddObject(std::make_unique<HeadReplacing>(40, 0, 10, 10));
    HeadReplacing::s_purged = 0;
    EXPECT_TRUE(group.PurgeUnsupported(true));
    EXPECT_EQ(HeadReplacing::s_purged, 2);
    EXPECT_EQ(group.CountObjects(), 5u);
    std::ptrdiff_t position = 0;
    std::vector<GrPoint> places;
    for (DGrObject* member = group.GetFirstObject(position); member; member = group.GetNextObject(position))
        places.emplace_back(member->GetX(), member->GetY());
    const std::vector<GrPoint> expected = {{40, 40}, {40, 20}, {0, 40}, {0, 20}, {20, 0}};
    EXPECT_EQ(places, expected);
}

} // namespace
