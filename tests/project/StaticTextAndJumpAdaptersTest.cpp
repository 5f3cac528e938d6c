#include "adapters/core/TOTxObject.h"
#include "core/ObjectTypeTable.h"
#include "core/TextFormFile.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/DTxStaticText.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV50_300.h"
#include "terminals/ZAV90_100.h"
#include "terminals/ZAVJ50_100.h"
#include "terminals/ZAVJ700_200.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr TerminalCreator kZav50_230 = &CreateModel<ZAV50_230>;
constexpr TerminalCreator kZav50_300 = &CreateModel<ZAV50_300>;
constexpr TerminalCreator kZav90_100 = &CreateModel<ZAV90_100>;
constexpr TerminalCreator kZavJ50_100 = &CreateModel<ZAVJ50_100>;
constexpr TerminalCreator kZavJ700_200 = &CreateModel<ZAVJ700_200>;
constexpr std::uint32_t kTarvik30_400 = 111;
constexpr TerminalCreator kTarvik30 = &CreateModel<TARVIK30_400>;

// A model made current for a scope, over a project of the shipped FX driver (the older models are
// hidden from File/New).
struct CurrentModel
{
    explicit CurrentModel(TerminalCreator create) : model(create()), scope(model.get()) {}
    std::unique_ptr<Terminal> model;
    ScopedCurrentTerminal scope;
};

enum class Kind { CharA, CharSpace, CharLineFeed, String, Jump };

// The objects the tests write: "A", a space or a line feed, "ABC", a jump to block 12; all at row 2,
// column 5.
std::unique_ptr<DTxObject> Make(Kind kind)
{
    switch (kind) {
    case Kind::CharA: return std::make_unique<DTxStaticChar>('A', 2, 5);
    case Kind::CharSpace: return std::make_unique<DTxStaticChar>(' ', 2, 5);
    case Kind::CharLineFeed: return std::make_unique<DTxStaticChar>('\n', 2, 5);
    case Kind::String: return std::make_unique<DTxStaticString>("ABC", 2, 5);
    case Kind::Jump: break;
    }
    auto jump = std::make_unique<DTxJump>(2, 5);
    jump->SetNumber("BlockNo", 12);
    return jump;
}

AdapterKind AdapterOf(const DTxObject& object)
{
    return object.IsStaticChar() ? AdapterKind::TxStaticChar
         : object.IsStaticString() ? AdapterKind::TxStaticString
                                   : AdapterKind::TxJump;
}

// What the records carry of an object: its text in transfer form or its block number.
std::string Content(DTxObject& object)
{
    if (auto* character = dynamic_cast<DTxStaticChar*>(&object))
        return character->GetTextField().GetIndexText();
    if (auto* string = dynamic_cast<DTxStaticString*>(&object))
        return string->GetTextField().GetIndexText();
    return std::to_string(int(static_cast<DTxJump&>(object).GetNumber("BlockNo")));
}

std::string TextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

class StaticTextAndJumpAdapters : public ShippedDriverProjects
{
protected:
    // The model's adapter of the object's kind.
    static TOTxObject& AdapterFor(const Terminal& model, const DTxObject& object)
    {
        auto* adapter = dynamic_cast<TOTxObject*>(model.GetAdapter(AdapterOf(object)));
        EXPECT_NE(adapter, nullptr);
        return *adapter;
    }
};

struct GoldenCase
{
    TerminalCreator model;
    bool library;  // texts kept in the text library
    Kind kind;
    const char* golden;
};

// One record per variant, byte for byte, read back into an equal object (the old families' position
// comes from the text block, so only the content is compared there).
TEST_F(StaticTextAndJumpAdapters, GoldenRecordsReadBackEqual)
{
    const GoldenCase cases[] = {
        {kZav50_230, false, Kind::CharA, "A\n"},
        {kZav50_230, false, Kind::Jump, "12\n"},
        {kZav50_300, false, Kind::Jump, "12\n"},
        {kZav90_100, false, Kind::CharA, "2\n5\nA\n"},
        {kZav90_100, false, Kind::Jump, "2\n5\n12\n"},
        {kZavJ700_200, false, Kind::CharA, "2\n5\nA\n"},
        {kZavJ700_200, false, Kind::String, "2\n5\nABC\n"},
        {kZavJ700_200, false, Kind::Jump, "2\n5\n12\n"},
        {kTarvik30, true, Kind::CharA, "2\n5\n@7\n"},
        {kTarvik30, true, Kind::String, "2\n5\n@7\n"},
        {kTarvik30, true, Kind::Jump, "2\n5\n12\n"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        DProject& project = NewProject(kTarvik30_400);
        if (c.library) {
            ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
            ASSERT_TRUE(project.UsesTextLibrary());
        }
        CurrentModel current(c.model);
        const std::unique_ptr<DTxObject> object = Make(c.kind);
        TOTxObject& adapter = AdapterFor(*current.model, *object);
        TransferMessage message;
        message.BeginMessage(kCodeBlock);
        ASSERT_EQ(object->WriteToTerminal(message), true);
        EXPECT_EQ(SentData(message), c.golden);

        Received reply(c.golden);
        const std::unique_ptr<DBase> made = object->CreateNew();
        auto& read = static_cast<DTxObject&>(*made);
        ASSERT_TRUE(read.ReadFromTerminal(reply.message));
        EXPECT_EQ(Content(read), Content(*object));
        if (adapter.WritesPosition()) {
            EXPECT_EQ(read.GetCell(), object->GetCell());
        }
        if (c.library) {
            EXPECT_EQ(read.GetText(), object->GetText());
        }
    }
}

struct ShortCase
{
    TerminalCreator model;
    Kind kind;
    const char* data;
    int result;
    std::string content;
    TxCell cell;
};

// Records cut short: a character without its text (NUL in the base family, a space from the _90
// family on), a J jump without its block number (0, and the read fails), a _90 jump without its
// column (fails, the object stays), a J string without its text.
TEST_F(StaticTextAndJumpAdapters, ShortRecordsReadBack)
{
    const ShortCase cases[] = {
        {kZav50_230, Kind::CharA, "", 1, std::string(1, '\0'), {2, 5}},
        {kZav90_100, Kind::CharA, "3\n0\n", 1, " ", {3, 0}},
        {kZavJ700_200, Kind::CharA, "3\n", 1, " ", {3, 0}},
        {kZavJ700_200, Kind::Jump, "3\n4\n", 0, "0", {2, 5}},
        {kZav90_100, Kind::Jump, "3\n", 0, "12", {2, 5}},
        {kZavJ700_200, Kind::String, "3\n4\n", 1, "ABC", {3, 4}},
    };
    NewProject(kTarvik30_400);
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.data);
        CurrentModel current(c.model);
        const std::unique_ptr<DTxObject> object = Make(c.kind);
        Received reply(c.data);
        EXPECT_EQ(AdapterFor(*current.model, *object).ReadObject(reply.message, *object), c.result);
        EXPECT_EQ(Content(*object), c.content);
        EXPECT_EQ(object->GetCell(), c.cell);
    }
}

// A line feed is no text: from the _90 family on only the position goes.
TEST_F(StaticTextAndJumpAdapters, LineFeedCharacterWritesOnlyItsPosition)
{
    NewProject(kTarvik30_400);
    for (const auto& [model, golden] : {std::pair{kZav50_230, ""}, std::pair{kZav90_100, "2\n5\n"},
                                         std::pair{kZavJ700_200, "2\n5\n"}}) {
        CurrentModel current(model);
        SCOPED_TRACE(current.model->GetModelName());
        const std::unique_ptr<DTxObject> object = Make(Kind::CharLineFeed);
        TransferMessage message;
        message.BeginMessage(kCodeBlock);
        ASSERT_TRUE(object->WriteToTerminal(message));
        EXPECT_EQ(SentData(message), golden);
    }
}

struct SizeCase
{
    TerminalCreator model;
    Kind kind;
    std::uint32_t size;
    std::uint32_t defaultSize;  // without an object
};

// Memory by variant, with the two object overheads of 2 each.
TEST_F(StaticTextAndJumpAdapters, SizesByVariant)
{
    const SizeCase cases[] = {
        {kZav50_230, Kind::CharA, 1, 1},     {kZav50_230, Kind::CharSpace, 1, 1},
        {kZav90_100, Kind::CharA, 4, 4},     {kZav90_100, Kind::CharSpace, 0, 4},
        {kZav50_300, Kind::Jump, 9, 9},      {kZav90_100, Kind::Jump, 9, 9},
        {kZavJ700_200, Kind::CharA, 6, 4},   {kZavJ700_200, Kind::String, 12, 5},
        {kZavJ700_200, Kind::Jump, 10, 10},  {kZavJ50_100, Kind::String, 0, 0},
        {kZavJ50_100, Kind::Jump, 0, 0},     {kZavJ50_100, Kind::CharA, 6, 4},
    };
    NewProject(kTarvik30_400);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(int(c.kind));
        CurrentModel current(c.model);
        const std::unique_ptr<DTxObject> object = Make(c.kind);
        TOTxObject& adapter = AdapterFor(*current.model, *object);
        EXPECT_EQ(adapter.GetMemorySize(*object), c.size);
        EXPECT_EQ(adapter.GetDefaultMemorySize(), c.defaultSize);
    }
}

// A text block's static texts and jump, and a static character, go out through the adapters the
// model creates, each behind its tag, and come back by their tags into equal objects.
TEST_F(StaticTextAndJumpAdapters, TextBlockObjectsDownloadAndUploadEqual)
{
    DProject& project = NewProject(kTarvik30_400);
    auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    auto* block = dynamic_cast<DTextBlock*>(blocks->CreateBlock(12, false));
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->InsertObject(std::make_unique<DTxStaticString>("PUMP", 0, 0)));
    auto jump = std::make_unique<DTxJump>(1, 2);
    jump->SetNumber("BlockNo", 20);
    ASSERT_TRUE(block->InsertObject(std::move(jump)));
    DTxStaticChar character('>', 3, 7);
    std::vector<DBase*> objects;
    DContainer::Position position;
    for (DBase* object = block->GetFirst(position); object; object = block->GetNext(position))
        objects.push_back(object);
    objects.push_back(&character);

    ScriptedMessage link;
    link.message.SetProject(&project);
    link.message.BeginMessage(kCodeBlock);
    const Terminal& model = *project.GetTerminal();
    std::vector<std::string> tags;
    std::vector<std::string> before;
    for (DBase* object : objects) {
        tags.push_back(KindTagOf(model, object->GetType()));
        before.push_back(TextForm(*object));
        ASSERT_TRUE(link.message.PutRecordTag(tags.back()));
        ASSERT_TRUE(object->WriteToTerminal(link.message));
        ASSERT_TRUE(link.message.PutGroupEnd());
    }
    // The block keeps the line end before the jump's row as a character of its own.
    EXPECT_EQ(tags, (std::vector<std::string>{"ST", "CH", "TJ", "CH"}));
    ASSERT_TRUE(link.message.SendAndConfirm(0, false));
    ASSERT_EQ(link.Letters(), (std::vector<std::string>{"TX"}));

    DProject& other = NewProject(kTarvik30_400);
    TransferMessage reply;
    reply.SetProject(&other);
    ASSERT_TRUE(reply.ParseFrame(link.terminal.Frames()[0]));
    std::vector<std::string> after;
    std::string tag;
    while (reply.GetField(tag)) {
        const std::unique_ptr<DBase> object = CreateObjectOfType(other.GetTerminal()->GetTypeForTag(tag));
        ASSERT_NE(object, nullptr) << tag;
        ASSERT_TRUE(object->ReadFromTerminal(reply)) << tag;
        after.push_back(TextForm(*object));
        reply.SkipPastGroupEnd();
    }
    EXPECT_EQ(after, before);
}

} // namespace
