#include "adapters/core/TOGraphicBlock.h"
#include "adapters/core/TOSystemBlock.h"
#include "core/DFuncContainer.h"
#include "core/DNumericFields.h"
#include "core/DownloadCounter.h"
#include "core/ObjectTypeTable.h"
#include "core/Validation.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyField.h"
#include "model/DSystemBlock.h"
#include "model/DGrGroup.h"
#include "model/DGrObject.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV90_100.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ300_100.h"
#include "terminals/ZAVJ700_200.h"
#include "terminals/ZAVJ900_100.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/StandInCreators.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;  // graphic blocks of the J300 form
constexpr std::uint32_t kTarvik70_200 = 98;   // J700_200
constexpr std::uint32_t kTarvik90_400 = 115;  // J900, with the mail fields

// Stand-in adapter of the drawing kinds: x, y, the object's documentation text (a way to make a
// record of any length) and its ObjectId. Each object takes 7 bytes.
class StandInAdapter final : public TObject
{
public:
    using TObject::TObject;
    std::string GetRecordTag(const DBase& object) override
    {
        switch (object.GetType()) {
        case kTypeGrRectangle: return "SQ";
        case kTypeGrDigFill: return "FI";
        case kTypeGrAnaFill: return "AF";
        default: return "LI";
        }
    }
    int WriteObject(TransferMessage& message, DBase& object) override
    {
        const auto& shape = static_cast<const DGrObject&>(object);
        return message.PutShort(shape.GetX()) && message.PutShort(shape.GetY())
               && message.PutString(object.GetDoc().GetText()) && message.PutUShort(object.GetObjectId().GetValue());
    }
    int ReadObject(TransferMessage& message, DBase& object) override
    {
        auto& shape = static_cast<DGrObject&>(object);
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::string doc;
        std::uint32_t id = 0;
        if (!message.GetLong(x) || !message.GetLong(y) || !message.GetField(doc) || !message.GetUInt(id))
            return 0;
        shape.SetX(x);
        shape.SetY(y);
        object.GetObjectId().SetValue(id);
        return 1;
    }
    std::uint32_t GetMemorySize(const DBase&) override { return 7; }
};

constexpr AdapterKind kStandInKinds[] = {AdapterKind::GrRectangle, AdapterKind::GrLine, AdapterKind::GrDigFill,
                                        AdapterKind::GrAnaFill};

// A new object of a drawing kind at a place.
std::unique_ptr<DGrObject> Shape(std::uint32_t type, std::int32_t x, std::int32_t y)
{
    std::unique_ptr<DBase> object = CreateObjectOfType(type);
    auto* shape = dynamic_cast<DGrObject*>(object.get());
    if (!shape)
        return nullptr;
    object.release();
    shape->SetX(x);
    shape->SetY(y);
    return std::unique_ptr<DGrObject>(shape);
}

// The data of a sent frame.
std::string FrameData(TransferVariant variant, const Bytes& frame)
{
    TransferMessage reader(variant);
    if (!reader.ParseFrame(frame))
        return "<bad frame>";
    const TransferFrame& received = reader.GetReceivedFrame();
    const auto start = received.buffer.begin() + std::ptrdiff_t(received.dataStart);
    return std::string(start, start + std::ptrdiff_t(received.dataLength));
}

// A project of the model whose drawing kinds write through the stand-in; the stand-ins are in
// place before the project's terminal makes its adapters.
class GraphicBlockRecords : public ShippedDriverProjects
{
protected:
    void StandInsFor(const Terminal& model)
    {
        for (const AdapterKind kind : kStandInKinds)
            if (const char* variant = model.GetAdapterVariantName(kind))
                m_standIns.Replace(variant, &CreateAdapter<StandInAdapter>);
    }
    // A project of the model, made by the program.
    DProject& Project(std::uint32_t modelId)
    {
        StandInsFor(*CreateTerminal(modelId));
        DProject& project = NewProject(modelId);
        ResetDownloadObjectIds();
        return project;
    }
    // A model the program makes no projects of, current over a project.
    Terminal& Use(TerminalCreator create)
    {
        m_current.reset();
        m_model = create();
        StandInsFor(*m_model);
        NewProject(kTarvik30_400);
        m_current = std::make_unique<ScopedCurrentTerminal>(m_model.get());
        ResetDownloadObjectIds();
        return *m_model;
    }
    static Terminal& Model(DProject& project) { return *project.GetTerminal(); }
    static TOGraphicBlock& Graphic(Terminal& model)
    {
        return *dynamic_cast<TOGraphicBlock*>(model.GetAdapter(AdapterKind::GraphicBlock));
    }
    static TOSystemBlock& System(Terminal& model)
    {
        return *dynamic_cast<TOSystemBlock*>(model.GetAdapter(AdapterKind::SystemBlock));
    }
    static TOGraphicBlock& Graphic(DProject& project) { return Graphic(Model(project)); }
    static TOSystemBlock& System(DProject& project) { return System(Model(project)); }
    static DBlockContainer& Blocks(DProject& project) { return *project.Get<DBlockContainer>(DProject::kBlockList); }

    // Downloads the block through the project's own wiring; the frames' data.
    static std::vector<std::string> Download(DBlock& block, ScriptedMessage& link)
    {
        EXPECT_TRUE(block.WriteToTerminal(link.message));
        std::vector<std::string> data;
        for (const Bytes& frame : link.terminal.Frames())
            data.push_back(FrameData(link.message.GetVariant(), frame));
        return data;
    }

    // Uploads the frames through a scripted terminal into the block, as the block list does after
    // the header: past the ENQ of the first frame, then each frame's records.
    static int Upload(const std::vector<Bytes>& frames, TOGraphicBlock& adapter, DGraphicBlock& block,
                      TransferMessage& message, SimulatedTerminal& terminal)
    {
        terminal.Upload(frames);
        static_cast<ScriptedTerminalLink*>(message.GetLink())->Queue(terminal.TakeUpload());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (message.ReceiveFrame() != kResultOk || (i == 0 && !message.SkipPastEnq()))
                return -1;
            if (!adapter.ReadObject(message, block))
                return 0;
        }
        return 1;
    }

    StandInCreators m_standIns;
    std::unique_ptr<Terminal> m_model;
    std::unique_ptr<ScopedCurrentTerminal> m_current;  // before the model goes
};

std::string Types(const DGraphicBlock& block)
{
    std::string text;
    for (const auto& child : block.Children())
        text += std::to_string(child->GetType()) + "@" + std::to_string(static_cast<const DGrObject&>(*child).GetX()) + " ";
    return text;
}

// A rectangle, a digital fill, a group of a line and a second rectangle, and a symbol: the record
// holds the rectangle, the group's members (in the group's drawing order) and the fill last, no
// symbol; it reads back with the objects in record order.
TEST_F(GraphicBlockRecords, Zav90BlockGoesOutWithItsBaseHeaderFillsLastAndReadsBackEqual)
{
    Terminal& model = Use(&CreateModel<ZAV90_100>);
    DGraphicBlock block(12);
    block.GetHeaderField(DBlock::kIODisplay).SetText("M5");
    block.GetHeaderField(DBlock::kStatusWord).SetText("1");
    block.GetHeaderField(DBlock::kPassword).SetText("SECRET");
    dynamic_cast<DKeyContainer*>(block.GetKeyContainer())->AddKey(2)->m_io.SetText("M7");
    block.AddTail(Shape(kTypeGrRectangle, 10, 20));
    block.AddTail(Shape(kTypeGrDigFill, 30, 40));
    auto group = std::make_unique<DGrGroup>(0, 0, 100, 100);
    group->AddObject(Shape(kTypeGrLine, 50, 60));
    group->AddObject(Shape(kTypeGrRectangle, 70, 80));
    block.AddTail(std::move(group));
    block.AddTailNoSize(CreateObjectOfType(kTypeSymbol));
    EXPECT_EQ(Graphic(model).CountBlockRecords(block), 4u);

    ScriptedMessage link(TransferVariant::ZAV90);
    const std::vector<std::string> data = Download(block, link);
    const std::string end(1, '\x01');
    // No BEL on the 90 line; the keys are the 90 line's key records, 1 to 5.
    EXPECT_EQ(data, (std::vector<std::string>{
                        "12\nM5\n\nEOL\n\nN\n1\nSECRET\n1\n\n2\nM7\n3\n\n4\n\n5\n\n1\n1\n\x05"
                        "SQ\n10\n20\n\n0\n" + end + "SQ\n70\n80\n\n0\n" + end + "LI\n50\n60\n\n0\n" + end
                        + "FI\n30\n40\n\n0\n" + end}));
    EXPECT_EQ(link.message.GetBytesDone(), 51u + 4 * 7);

    ScriptedMessage up(TransferVariant::ZAV90);
    DGraphicBlock back;
    ASSERT_EQ(Upload(link.terminal.Frames(), Graphic(model), back, up.message, up.terminal), 1);
    EXPECT_EQ(Types(back), "55@10 55@70 50@50 41@30 ");
    EXPECT_EQ(up.message.GetBytesDone(), 4u * 7);
}

struct JHeaderCase
{
    TerminalCreator model;
    const char* golden;  // the record's header up to the ENQ
};

// The J700_200 header of a ZAVJ700_200 block and the J900 header of a ZAVJ900_100 block, then one
// object record and the BEL.
TEST_F(GraphicBlockRecords, JSeriesBlocksGoOutWithTheirFamilysHeader)
{
    const std::string blankKeys = "\n0\n0\n";
    const JHeaderCase cases[] = {
        {&CreateModel<ZAVJ700_200>, "12\nSTART\n1\n15\nM5\n\n\n0\n3\n2\n"},
        {&CreateModel<ZAVJ900_100>, "12\nSTART\n1\n15\nM5\n\n\n0\n3\n2\n1\n1\n15\n1\n0\n"},
    };
    for (const JHeaderCase& c : cases) {
        Terminal& model = Use(c.model);
        SCOPED_TRACE(model.GetModelName());
        DGraphicBlock block(12);
        block.GetHeaderField(DBlock::kName).SetText("START");
        block.GetHeaderField(DBlock::kIODisplay).SetText("M5");
        block.GetHeaderField(DBlock::kStatusWord).SetText("3");
        block.GetHeaderField(DBlock::kSecurityLevel).SetText("2");
        block.AddTail(Shape(kTypeGrRectangle, 10, 20));
        ScriptedMessage link;
        const std::vector<std::string> data = Download(block, link);
        ASSERT_EQ(data.size(), 1u);
        const std::string& record = data[0];
        EXPECT_EQ(record.substr(0, std::string(c.golden).size()), c.golden);
        const std::size_t enq = record.find('\x05');
        ASSERT_NE(enq, std::string::npos);
        EXPECT_EQ(record.substr(enq), "\x05SQ\n10\n20\n\n0\n#\x07");
    }
}

// Thirty objects with dynamics fill several frames: each record is whole in one frame, an object
// written again into the next frame keeps its number, and the frames read back into an equal block
// with the objects in their order.
TEST_F(GraphicBlockRecords, ABlockAcrossFramesKeepsItsObjectsNumbersAndOrder)
{
    DProject& project = Project(kTarvik70_200);
    DGraphicBlock& block = *NewGraphicBlock(project, 12);
    for (std::int32_t i = 0; i < 30; ++i) {
        std::unique_ptr<DGrObject> shape = Shape(i % 3 == 0 ? kTypeGrDigFill : kTypeGrRectangle, i, 2 * i);
        shape->GetDoc().SetText("a documentation text of some length");
        auto dynamics = std::make_unique<DFuncContainer>();
        dynamics->AddTail(std::make_unique<DContainer>());
        shape->SetFuncContainer(std::move(dynamics));
        block.AddTail(std::move(shape));
    }
    EXPECT_EQ(Graphic(project).CountBlockRecords(block), 60u);
    ScriptedMessage link;
    const std::vector<std::string> data = Download(block, link);
    ASSERT_GT(data.size(), 2u);
    std::string all;
    for (std::size_t i = 0; i < data.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_TRUE(data[i].starts_with("SQ\n") || data[i].starts_with("FI\n"));  // whole records
        }
        EXPECT_EQ(data[i].back(), i + 1 < data.size() ? '#' : '\x07');
        all += data[i];
    }
    EXPECT_LT(all.rfind("SQ\n"), all.find("FI\n"));  // the fills after every rectangle

    ScriptedMessage up;
    DGraphicBlock back;
    ASSERT_EQ(Upload(link.terminal.Frames(), Graphic(project), back, up.message, up.terminal), 1);
    ASSERT_EQ(back.GetCount(), 30u);
    std::string expected;
    std::vector<std::uint32_t> ids;
    for (const int fills : {0, 1})
        for (std::int32_t i = 0; i < 30; ++i)
            if ((i % 3 == 0) == (fills == 1))
                expected += std::to_string(fills ? kTypeGrDigFill : kTypeGrRectangle) + "@" + std::to_string(i) + " ";
    EXPECT_EQ(Types(back), expected);
    for (const auto& child : back.Children())
        ids.push_back(child->GetObjectId().GetValue());
    std::ranges::sort(ids);
    for (std::uint32_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], i + 1);  // numbered once each, none lost to a frame change
}

// Stop within a block ends it with state 37; an object that no frame can hold with 38.
TEST_F(GraphicBlockRecords, StopAndAnObjectLargerThanAFrameEndTheBlock)
{
    DProject& project = Project(kTarvik70_200);
    DGraphicBlock& block = *NewGraphicBlock(project, 12);
    DGrObject* last = nullptr;
    for (std::int32_t i = 0; i < 20; ++i) {
        std::unique_ptr<DGrObject> shape = Shape(kTypeGrRectangle, i, i);
        shape->GetDoc().SetText(std::string(40, 'd'));
        last = shape.get();
        block.AddTail(std::move(shape));
    }
    {
        ScriptedMessage link;
        link.message.SetAbortFlag(true);
        EXPECT_FALSE(block.WriteToTerminal(link.message));
        EXPECT_EQ(link.message.GetState(), kStateAborted);
    }
    last->GetDoc().SetText(std::string(300, 'd'));
    ScriptedMessage link;
    EXPECT_FALSE(block.WriteToTerminal(link.message));
    EXPECT_EQ(link.message.GetState(), kStateError);
}

// A model that knows a tag of a type no class is made for.
class UnmadeKindModel final : public ZAVJ700_200
{
public:
    std::uint32_t GetTypeForTag(std::string_view tag) const override
    {
        return tag == "XX" ? 250 : ZAVJ700_200::GetTypeForTag(tag);
    }
};

struct UploadCase
{
    const char* name;
    std::string records;  // after the header's ENQ
    int result;
    const char* types;
    std::uint32_t skipped;
};

// Unknown tags are skipped and counted; a tag the model knows for a kind it cannot make stops the
// upload with state 41 and keeps what was read.
TEST_F(GraphicBlockRecords, UploadSkipsUnknownTagsAndStopsAtAKnownTagItCannotMake)
{
    Terminal& model = Use(&CreateModel<UnmadeKindModel>);
    const UploadCase cases[] = {
        {"unknown tag", "QQ\n1\n2\n#SQ\n5\n6\n\n0\n#\x07", 1, "55@5 ", 1},
        {"a record that fails to read", "SQ\n5\n#SQ\n7\n8\n\n0\n#\x07", 1, "55@7 ", 0},
        {"known tag of an object that cannot be made", "SQ\n5\n6\n\n0\n#XX\n1\n#SQ\n7\n8\n\n0\n#\x07", 0,
         "55@5 ", 0},
    };
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessage up;
        DGraphicBlock back;
        EXPECT_EQ(Upload({RecordFrame("TX", "1\n\x05" + c.records)}, Graphic(model), back, up.message, up.terminal),
                  c.result);
        EXPECT_EQ(Types(back), c.types);
        EXPECT_EQ(up.message.GetSkippedObjects(), c.skipped);
        if (c.result == 0) {
            EXPECT_EQ(up.message.GetState(), kStateMemoryAllocFailed);
        }
    }
}

// A system block is a header alone, whatever the terminal sends after it.
TEST_F(GraphicBlockRecords, SystemBlockRecordIsItsHeaderAlone)
{
    Terminal& model = Use(&CreateModel<ZAVJ900_100>);
    DSystemBlock block(991);
    block.GetHeaderField(DBlock::kStatusWord).SetText("1");
    ScriptedMessage link;
    const std::vector<std::string> data = Download(block, link);
    std::string keys;
    for (int n = 1; n <= 22; ++n)
        keys += std::to_string(n) + "\n;0\n0\n";
    EXPECT_EQ(data, (std::vector<std::string>{"991\nTime channels\n1\n15\n\n\n\n0\n1\n0\n1\n0\n15\n1\n0\n" + keys
                                              + "\x05\x07"}));
    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(link.terminal.Frames()[0]));
    EXPECT_EQ(System(model).ReadObject(reply, block), 1);
}

// A model of the 90 line with touch keys.
class TouchModel final : public ZAV90_110
{
protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::GrTouchKey ? "TOGrTouchKey" : ZAV90_110::GetAdapterVariant(kind);
    }
};

struct VariantCase
{
    const char* variant;
    std::uint32_t bg;
    std::uint32_t fg;
    const char* options;       // options 1 to 9 on block 5 without touch keys, '1' allowed
    const char* touchOptions;  // the same with touch keys
    std::uint32_t maxSize;
    std::uint32_t emptySize;
};

// Defaults, block options, size limit and the size of an empty block of each variant.
TEST_F(GraphicBlockRecords, EachVariantHasItsDefaultsOptionsAndSizes)
{
    NewProject(kTarvik70_200);
    const std::unique_ptr<Terminal> plain = CreateModel<ZAV90_110>();
    const std::unique_ptr<Terminal> touch = CreateModel<TouchModel>();
    const VariantCase cases[] = {
        {"TOGraphicBlock", 15, 0, "001100000", "000000000", 65535, 51},
        {"TOGraphicBlock_90_11", 15, 0, "001101000", "000001000", 65535, 51},
        {"TOGraphicBlock_J700", 15, 0, "001101000", "000000000", 4294967295u, 114},
        {"TOGraphicBlock_J700_110", 1, 15, "001101000", "000000000", 4294967295u, 114},
        {"TOGraphicBlock_J700_120", 1, 15, "001101010", "000000000", 4294967295u, 114},
        {"TOGraphicBlock_J700_200", 1, 15, "001101010", "000000000", 4294967295u, 114},
        {"TOGraphicBlock_J300", 15, 0, "001101010", "000000000", 4294967295u, 114},
        {"TOGraphicBlock_J900", 1, 15, "001101010", "000000000", 4294967295u, 114},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.variant);
        for (Terminal* model : {plain.get(), touch.get()}) {
            ScopedCurrentTerminal current(model);
            std::unique_ptr<ObjectAdapter> made = AdapterCreators().Find(c.variant)(*model);
            auto* adapter = dynamic_cast<TOGraphicBlock*>(made.get());
            ASSERT_NE(adapter, nullptr);
            std::string options;
            for (int option = 1; option <= 9; ++option)
                options += adapter->IsOptionAllowed(option, 5) ? '1' : '0';
            EXPECT_EQ(options, model == plain.get() ? c.options : c.touchOptions);
            DGraphicBlock block;
            adapter->SetGraphicBlockDefaults(block);
            EXPECT_EQ(block.GetBgColorField().GetValue(), c.bg);
            EXPECT_EQ(block.GetFgColorField().GetValue(), c.fg);
            EXPECT_EQ(adapter->GetMaxBlockSize(), c.maxSize);
            EXPECT_EQ(adapter->GetBlockMemorySize(nullptr), c.emptySize);
        }
    }
    // The older system blocks: a fixed size for a block that carries anything, nothing for one that
    // does not; the J-series count.
    ScopedCurrentTerminal current(plain.get());
    for (const auto& [variant, size] : {std::pair{"TOSystemBlock", 19u}, std::pair{"TOSystemBlock_50_3", 44u},
                                        std::pair{"TOSystemBlock_90", 51u}, std::pair{"TOSystemBlock_J700", 114u}}) {
        SCOPED_TRACE(variant);
        std::unique_ptr<ObjectAdapter> made = AdapterCreators().Find(variant)(*plain);
        auto* adapter = dynamic_cast<TOSystemBlock*>(made.get());
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->GetBlockMemorySize(nullptr), size);
        DSystemBlock block(991);
        if (size != 114) {
            EXPECT_EQ(adapter->GetBlockMemorySize(&block), 0u);
            block.GetHeaderField(DBlock::kIODisplay).SetText("M5");
            EXPECT_EQ(adapter->GetBlockMemorySize(&block), size);
        }
    }
}

struct TermCase
{
    const char* name;
    DBlock::Field field;
    const char* value;
    std::uint32_t bytes;
};

// Each header field that differs from a new block's adds its term to a J-series block's size; so do
// defined block keys and, on the system blocks, the security level and keys at their own rates.
TEST_F(GraphicBlockRecords, JSeriesSizesCountEachDifferingField)
{
    DProject& project = Project(kTarvik70_200);
    const Terminal& model = Model(project);
    const std::uint32_t ioRef = std::uint32_t(model.GetIOReferenceSize());
    const TermCase cases[] = {
        {"status word", DBlock::kStatusWord, "3", 3},
        {"name", DBlock::kName, "START", 3 + 5},
        {"display signal", DBlock::kIODisplay, "M5", 1 + ioRef},
        {"background colour", DBlock::kBgColor, "3", 2},
        {"security level", DBlock::kSecurityLevel, "2", 3},
        {"cursor colour", DBlock::kCursorColor, "3", 2},
        {"cursor thickness, counted twice", DBlock::kCursorThickness, "2", 4},
        {"background block", DBlock::kPreloadBlockNo, "8", 3},
    };
    TOGraphicBlock& adapter = Graphic(project);
    DGraphicBlock block;
    const std::uint32_t base = adapter.GetBlockMemorySize(&block);
    // Beside the empty block's size: the adapter's 2 bytes and the key field.
    ObjectAdapter* keyField = model.GetAdapter(AdapterKind::KeyField);
    EXPECT_EQ(base, adapter.GetBlockMemorySize(nullptr) + 2 + (keyField ? keyField->GetMemorySize(*block.GetKeyField()) : 0));
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.name);
        DDataField& field = block.GetHeaderField(c.field);
        const std::string before = field.GetText();
        field.SetText(c.value);
        EXPECT_EQ(adapter.GetBlockMemorySize(&block), base + c.bytes);
        field.SetText(before);
    }
    const TFKey* keys = model.GetBlockFunctionKeys();
    ASSERT_NE(keys, nullptr);
    dynamic_cast<DKeyContainer*>(block.GetKeyContainer())->AddKey(std::uint32_t(keys->GetFirst()))->m_io.SetText("M7");
    EXPECT_EQ(adapter.GetBlockMemorySize(&block), base + std::uint32_t(keys->GetCount()) * (ioRef + 8));

    DSystemBlock system;
    const std::uint32_t systemBase = System(project).GetBlockMemorySize(&system);
    system.GetHeaderField(DBlock::kSecurityLevel).SetText("2");
    EXPECT_EQ(System(project).GetBlockMemorySize(&system), systemBase + 2);
    dynamic_cast<DKeyContainer*>(system.GetKeyContainer())->AddKey(std::uint32_t(keys->GetFirst()))->m_io.SetText("M7");
    EXPECT_EQ(System(project).GetBlockMemorySize(&system), systemBase + 2 + std::uint32_t(keys->GetCount()) * (ioRef + 2));
}

// A graphic block's counted size follows its objects: the first one adds them and the block's 3
// bytes for holding objects, and the download counts the same bytes; emptied, the block is as new.
TEST_F(GraphicBlockRecords, ACountedBlockSizeIsWhatItsRecordsCount)
{
    DProject& project = Project(kTarvik70_200);
    DGraphicBlock& block = *NewGraphicBlock(project, 12);
    const std::uint32_t empty = block.GetSize();
    EXPECT_EQ(empty, Graphic(project).GetBlockMemorySize(&block));
    const std::uint32_t listEmpty = Blocks(project).GetSize();
    std::uint32_t objects = 0;
    for (std::int32_t x : {10, 40}) {
        std::unique_ptr<DGrObject> shape = Shape(kTypeGrRectangle, x, 20);
        shape->RecalcSize();
        objects += shape->GetSize();
        block.AddTail(std::move(shape));
    }
    EXPECT_EQ(block.GetSize(), empty + 3 + objects);
    EXPECT_EQ(Blocks(project).GetSize(), listEmpty + 3 + objects);
    ScriptedMessage link;
    Download(block, link);
    EXPECT_EQ(link.message.GetBytesDone(), block.GetSize());

    block.DeleteAll();
    EXPECT_EQ(block.GetSize(), empty);
    EXPECT_EQ(Blocks(project).GetSize(), listEmpty);
}

struct CheckCase
{
    const char* name;
    TerminalCreator model;
    bool system;
    DBlock::Field field;
    const char* value;
    int code;
};

// The graphic block's number may pass the ordinary range only as a graphic special block; a system
// block's must be special; the J-series check goes on past a colour check that does not apply.
TEST_F(GraphicBlockRecords, BlockChecksByKindAndFamily)
{
    const CheckCase cases[] = {
        {"graphic 990 on the J700 line", &CreateModel<ZAVJ700_200>, false, DBlock::kNo, "990", kValid},
        {"graphic 995", &CreateModel<ZAVJ700_200>, false, DBlock::kNo, "995", kErrTooLarge},
        {"graphic 990 on the 90 line", &CreateModel<ZAV90_100>, false, DBlock::kNo, "990", kErrTooLarge},
        {"background block 0", &CreateModel<ZAVJ700_200>, false, DBlock::kPreloadBlockNo, "0", kValid},
        {"background block 991", &CreateModel<ZAVJ700_200>, false, DBlock::kPreloadBlockNo, "991", kErrTooLarge},
        {"security level 9", &CreateModel<ZAVJ700_200>, false, DBlock::kSecurityLevel, "9", kErrSecurityLevel},
        {"security level 9 without block colours", &CreateModel<ZAVJ300_100>, false, DBlock::kSecurityLevel, "9", kErrSecurityLevel},
        {"password of 7 on the 90 line", &CreateModel<ZAV90_100>, false, DBlock::kPassword, "1234567", kErrStringTooLong},
        {"system block 991", &CreateModel<ZAVJ900_100>, true, DBlock::kNo, "991", kValid},
        {"system block 998 of a model without it", &CreateModel<ZAVJ900_100>, true, DBlock::kNo, "998", kErrBlockNumber},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal& model = Use(c.model);
        std::unique_ptr<DBlock> block =
            c.system ? std::unique_ptr<DBlock>(new DSystemBlock(991)) : std::unique_ptr<DBlock>(new DGraphicBlock(5));
        block->GetHeaderField(c.field).SetText(c.value);
        if (c.field == DBlock::kPreloadBlockNo)
            block->GetHeaderField(DBlock::kPreloadBlock).SetText("TRUE");
        if (c.field == DBlock::kNo && c.system)
            block->SetNumber(std::uint32_t(std::stoul(c.value)));
        int badField = -1;
        const TBlockRules* rules = c.system ? static_cast<const TBlockRules*>(&System(model))
                                            : static_cast<const TBlockRules*>(&Graphic(model));
        const int code = rules->ValidateBlock(*block, badField);
        EXPECT_EQ(code, c.code);
        if (code != kValid) {
            EXPECT_EQ(badField, c.field);
        }
    }
}

} // namespace
