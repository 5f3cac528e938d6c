#include "adapters/core/TOTextBlock.h"
#include "core/DNumericFields.h"
#include "core/Validation.h"
#include "model/DBlockContainer.h"
#include "model/DKeyField.h"
#include "model/DSystemBlock.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/DTxStaticText.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV50_300.h"
#include "terminals/ZAV90_100.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ300_100.h"
#include "terminals/ZAVJ50_100.h"
#include "terminals/ZAVJ700_100.h"
#include "terminals/ZAVJ700_200.h"
#include "terminals/ZAVJ900_100.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;

std::unique_ptr<DTxJump> Jump(std::uint32_t row, std::uint32_t col, int target = 7)
{
    auto jump = std::make_unique<DTxJump>(row, col);
    jump->SetNumber("BlockNo", target);
    return jump;
}

// The data of a sent frame.
std::string DataOf(TransferVariant variant, const Bytes& frame)
{
    TransferMessage reader(variant);
    if (!reader.ParseFrame(frame))
        return "<bad frame>";
    const TransferFrame& received = reader.GetReceivedFrame();
    const auto start = received.buffer.begin() + std::ptrdiff_t(received.dataStart);
    return std::string(start, start + std::ptrdiff_t(received.dataLength));
}

// A model made current over a project of the shipped driver (the older models are not offered for
// new projects).
class TextBlockRecords : public ShippedDriverProjects
{
protected:
    Terminal& Use(TerminalCreator create)
    {
        m_current.reset();
        m_model = create();
        NewProject(kTarvik30_400);
        m_current = std::make_unique<ScopedCurrentTerminal>(m_model.get());
        return *m_model;
    }
    static TOTextBlock& Text(const Terminal& model)
    {
        return *dynamic_cast<TOTextBlock*>(model.GetAdapter(AdapterKind::TextBlock));
    }

    // Downloads the block through its own adapter; the frames' data.
    static std::vector<std::string> Download(DBlock& block, ScriptedMessage& link)
    {
        EXPECT_TRUE(block.WriteToTerminal(link.message));
        std::vector<std::string> data;
        for (const Bytes& frame : link.terminal.Frames())
            data.push_back(DataOf(link.message.GetVariant(), frame));
        return data;
    }

    // Uploads the frames as the block list does: the header into the block, past its ENQ with the
    // text cursor at the start, then each frame's contents.
    static int Upload(const std::vector<Bytes>& frames, TOTextBlock& adapter, DTextBlock& block,
                      ScriptedMessage& up, int& blockKind)
    {
        up.terminal.Upload(frames);
        static_cast<ScriptedTerminalLink*>(up.message.GetLink())->Queue(up.terminal.TakeUpload());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (up.message.ReceiveFrame() != kResultOk)
                return -1;
            if (i == 0) {
                if (!adapter.ReadBlockHeader(up.message, block, blockKind) || !up.message.SkipPastEnq())
                    return -1;
                up.message.SetTextCursor(0, 0);
            }
            if (!adapter.ReadObject(up.message, block))
                return 0;
        }
        return 1;
    }

    std::unique_ptr<Terminal> m_model;
    std::unique_ptr<ScopedCurrentTerminal> m_current;  // before the model goes
};

struct GoldenCase
{
    const char* name;
    TerminalCreator model;
    std::uint32_t width;
    bool lineEnds;  // the fixed text ends its rows with line ends (rows of free length)
    bool widthSent; // the header carries the row width (the J families' records carry their cells)
    bool keys;      // the header carries the block's function keys
    bool named;     // the header carries the block's name
    std::string golden;
};

// A block of each layout, byte for byte, read back into an equal block: the fixed text "AB" and
// "C D" and a jump, with a function key on the models that send block keys.
TEST_F(TextBlockRecords, GoldenRecordsReadBackEqual)
{
    const GoldenCase cases[] = {
        {"ZAV50_230 width 20", &CreateModel<ZAV50_230>, 20, false, true, false, false,
         "12\n\n\n20\n\nN\n1\n\x5   AB               C D                   #3\n7\n#\a"},
        {"ZAV50_230 rows of free length", &CreateModel<ZAV50_230>, 0, true, true, false, false,
         "12\n\n\nEOL\n\nN\n1\n\x5   AB\rC D\r  #3\n7\n#\a"},
        {"ZAV90_100 two passes", &CreateModel<ZAV90_100>, 40, false, true, true, false,
         "12\n\n\n40\n\nN\n1\n\n1\n\n2\nM7\n3\n\n4\n\n5\n\n0\n1\n\x5TJ\n2\n2\n7\n\x1" "CH\n0\n3\nA\n"
         "\x1" "CH\n0\n4\nB\n\x1" "CH\n1\n0\nC\n\x1" "CH\n1\n2\nD\n\x1"},
        {"ZAVJ700_100 characters", &CreateModel<ZAVJ700_100>, 0, false, false, true, true,
         "12\nSTART\n15\n0\n\n\n\n0\n1\n0\n1\n\n0\n2\nM7\n0\n3\n\n0\n4\n\n0\n5\n\n0\n6\n\n0\n7\n\n0\n8\n\n0\n"
         "0\n5\n\x5" "CH\n0\n3\nA\n\x1" "CH\n0\n4\nB\n\x1" "CH\n1\n0\nC\n\x1" "CH\n1\n2\nD\n\x1TJ\n2\n2\n7\n"
         "\x1\a"},
        {"ZAVJ700_200 strings", &CreateModel<ZAVJ700_200>, 0, false, false, true, true,
         "12\nSTART\n1\n15\n\n\n\n0\n1\n0\n1\n;0\n0\n2\nM7;0\n0\n3\n;0\n0\n4\n;0\n0\n5\n;0\n0\n6\n;0\n0\n7\n"
         ";0\n0\n8\n;0\n0\n0\n3\n15\n1\n0\n9\n;0\n0\n10\n;0\n0\n11\n;0\n0\n12\n;0\n0\n13\n;0\n0\n14\n;0\n0\n"
         "15\n;0\n0\n16\n;0\n0\n\x5ST\n0\n3\nAB\n\x1ST\n1\n0\nC D\n\x1TJ\n2\n2\n7\n\x1\a"},
        {"ZAVJ300_100", &CreateModel<ZAVJ300_100>, 0, false, false, true, true,
         "12\nSTART\n\n\n\n0\n1\n0\n1\n\n0\n2\nM7\n0\n3\n\n0\n4\n\n0\n5\n\n0\n6\n\n0\n7\n\n0\n8\n\n0\n1\n3\n"
         "1\n\n\n\n\n\n\n\n\n\n\n\n\n\x5ST\n0\n3\nAB\n\x1ST\n1\n0\nC D\n\x1TJ\n2\n2\n7\n\x1\a"},
        {"ZAVJ50_100", &CreateModel<ZAVJ50_100>, 16, false, false, true, false,
         "12\n1\n\n0\n0\n2\nM7\n0\n0\n3\n\n0\n0\n4\n\n0\n0\n3\n\x5ST\n0\n3\nAB\n\x1ST\n1\n0\nC D\n\x1TJ\n2\n"
         "2\n7\n\x1\a"},
        {"ZAVJ900_100", &CreateModel<ZAVJ900_100>, 0, false, false, true, true,
         "12\nSTART\n1\n15\n\n\n\n0\n1\n0\n0\n3\n15\n1\n0\n1\n;0\n0\n2\nM7;0\n0\n3\n;0\n0\n4\n;0\n0\n5\n;0\n"
         "0\n6\n;0\n0\n7\n;0\n0\n8\n;0\n0\n9\n;0\n0\n10\n;0\n0\n11\n;0\n0\n12\n;0\n0\n13\n;0\n0\n14\n;0\n0\n"
         "15\n;0\n0\n16\n;0\n0\n17\n;0\n0\n18\n;0\n0\n19\n;0\n0\n20\n;0\n0\n21\n;0\n0\n22\n;0\n0\n\x5ST\n0\n"
         "3\nAB\n\x1ST\n1\n0\nC D\n\x1TJ\n2\n2\n7\n\x1\a"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal& model = Use(c.model);
        DTextBlock block(12);
        block.GetBlockWidthField().SetValue(c.width);
        if (Text(model).IsFieldOffered(block, DBlock::kStatusWord))
            block.GetHeaderField(DBlock::kStatusWord).SetText("1");
        if (c.named)
            block.GetHeaderField(DBlock::kName).SetText("START");
        if (const TFKey* keys = model.GetBlockFunctionKeys(); keys && c.keys)
            dynamic_cast<DKeyContainer*>(block.GetKeyContainer())->AddKey(std::uint32_t(keys->GetFirst() + 1))->m_io.SetText("M7");
        const std::string end = c.lineEnds ? "\r" : "";
        block.AddTail(std::make_unique<DTxStaticString>("AB" + end, 0, 3));
        block.AddTail(std::make_unique<DTxStaticString>("C D" + end, 1, 0));
        block.AddTail(Jump(2, 2));

        ScriptedMessage link(VariantOf(model));
        const std::vector<std::string> data = Download(block, link);
        ASSERT_EQ(data.size(), 1u);
        EXPECT_EQ(data[0], c.golden);

        ScriptedMessage up(VariantOf(model));
        DTextBlock back;
        int kind = -1;
        ASSERT_EQ(Upload(link.terminal.Frames(), Text(model), back, up, kind), 1);
        EXPECT_EQ(kind, 0);
        if (!c.widthSent)
            back.GetBlockWidthField().SetValue(c.width);
        EXPECT_EQ(back.GetBlockWidth(), c.width);
        EXPECT_TRUE(back.IsEquivalent(block));
    }
}

// A system block's record is the text-block header of its family, marked as another kind of block
// where the header has the field, and nothing after it.
TEST_F(TextBlockRecords, SystemBlocksTakeTheTextHeaderOfTheirFamily)
{
    std::string j700Keys[2];
    for (int n = 1; n <= 16; ++n)
        j700Keys[n > 8] += std::to_string(n) + "\n;0\n0\n";
    const std::pair<TerminalCreator, std::string> cases[] = {
        {&CreateModel<ZAV50_300>, "991\n\n\nEOL\n\nN\n1\n\n1\n\n2\n\n3\n\n4\n\n5\n\n6\n\n\x05\x07"},
        {&CreateModel<ZAVJ700_200>, "991\nTime channels\n1\n15\n\n\n\n0\n1\n0\n" + j700Keys[0] + "1\n0\n15\n1\n0\n"
                                        + j700Keys[1] + "\x05\x07"},
    };
    for (const auto& [create, golden] : cases) {
        Terminal& model = Use(create);
        SCOPED_TRACE(model.GetModelName());
        DSystemBlock block(991);
        block.GetHeaderField(DBlock::kStatusWord).SetText("1");
        ScriptedMessage link(VariantOf(model));
        EXPECT_EQ(Download(block, link), std::vector<std::string>{golden});
    }
}

enum class Fill { StringWithBlank, StringWithLineEnd, LineEndChar, BlankChar, CharA, JumpThenLaterRow };

struct ContentCase
{
    const char* name;
    TerminalCreator model;
    std::uint32_t width;
    Fill fill;
    std::string contents;  // between the header's ENQ and the record's end; '#' the group end
    std::uint32_t records;
};

// What the layouts make of fixed text: blanks and (on the J families) line ends are not sent, a J
// string goes as one record per line, and a row of free length that ends with a dynamic object is
// left with a row end; the J headers count the records.
TEST_F(TextBlockRecords, FixedTextAndRowEndsByLayout)
{
    const ContentCase cases[] = {
        {"characters: A, blank, B", &CreateModel<ZAVJ700_100>, 0, Fill::StringWithBlank, "CH\n2\n5\nA\n#CH\n2\n7\nB\n#", 2},
        {"strings: A, blank, B", &CreateModel<ZAVJ700_200>, 0, Fill::StringWithBlank, "ST\n2\n5\nA B\n#", 1},
        {"strings: A, line end, B", &CreateModel<ZAVJ700_200>, 0, Fill::StringWithLineEnd, "ST\n3\n4\nA\n#ST\n4\n0\nB\n#", 2},
        {"characters: a line end character", &CreateModel<ZAVJ700_100>, 0, Fill::LineEndChar, "", 0},
        {"strings: a blank character", &CreateModel<ZAVJ700_200>, 0, Fill::BlankChar, "", 1},
        {"strings: a character", &CreateModel<ZAVJ700_200>, 0, Fill::CharA, "ST\n3\n4\nA\n#", 1},
        {"two passes: A, blank, B", &CreateModel<ZAV90_100>, 40, Fill::StringWithBlank, "CH\n2\n5\nA\n#CH\n2\n7\nB\n#", 0},
        {"stream: a row end after a jump", &CreateModel<ZAV50_230>, 0, Fill::JumpThenLaterRow, "#3\n7\n#\rX", 0},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal& model = Use(c.model);
        DTextBlock block(12);
        block.GetBlockWidthField().SetValue(c.width);
        switch (c.fill) {
        case Fill::StringWithBlank: block.AddTail(std::make_unique<DTxStaticString>("A B", 2, 5)); break;
        case Fill::StringWithLineEnd: block.AddTail(std::make_unique<DTxStaticString>("A\rB", 3, 4)); break;
        case Fill::LineEndChar: block.AddTail(std::make_unique<DTxStaticChar>('\r', 3, 4)); break;
        case Fill::BlankChar: block.AddTail(std::make_unique<DTxStaticChar>(' ', 3, 4)); break;
        case Fill::CharA: block.AddTail(std::make_unique<DTxStaticChar>('A', 3, 4)); break;
        case Fill::JumpThenLaterRow:
            block.AddTail(Jump(0, 0));
            block.AddTail(std::make_unique<DTxStaticString>("X", 1, 0));
            break;
        }
        ScriptedMessage link(VariantOf(model));
        const std::vector<std::string> data = Download(block, link);
        ASSERT_EQ(data.size(), 1u);
        const std::size_t enq = data[0].find('\x05');
        ASSERT_NE(enq, std::string::npos);
        const std::string tail = data[0].substr(enq + 1);
        std::string contents = c.contents;
        std::ranges::replace(contents, '#', char(link.message.GetGroupEnd()));
        EXPECT_EQ(tail.substr(0, tail.size() - (tail.ends_with('\x07') ? 1 : 0)), contents);
        EXPECT_EQ(Text(model).CountTextBlockRecords(block), c.records);
    }
}

// A block larger than a frame goes out in several frames of whole groups; it reads back equal with
// its objects in their order, the stream's cell carried from frame to frame.
TEST_F(TextBlockRecords, ABlockAcrossFramesReadsBackEqual)
{
    for (const TerminalCreator create : {&CreateModel<ZAV50_230>, &CreateModel<ZAVJ50_100>, &CreateModel<ZAV90_100>}) {
        Terminal& model = Use(create);
        const TransferVariant variant = VariantOf(model);
        SCOPED_TRACE(model.GetModelName());
        DTextBlock block(12);
        block.GetBlockWidthField().SetValue(16);
        for (std::uint32_t row = 0; row < 24; ++row) {
            block.AddTail(std::make_unique<DTxStaticString>("ROW" + std::to_string(row), row, 1));
            block.AddTail(Jump(row, 9, int(row)));
        }
        ScriptedMessage link(variant);
        const std::vector<std::string> data = Download(block, link);
        ASSERT_GT(data.size(), 2u);
        ScriptedMessage up(variant);
        DTextBlock back;
        int kind = -1;
        ASSERT_EQ(Upload(link.terminal.Frames(), Text(model), back, up, kind), 1);
        back.GetBlockWidthField().SetValue(16);  // the J headers carry no width
        EXPECT_TRUE(back.IsEquivalent(block));
        std::vector<int> targets;
        for (const auto& child : back.Children())
            if (const auto* jump = dynamic_cast<const DTxJump*>(child.get()))
                targets.push_back(int(jump->GetNumber("BlockNo")));
        ASSERT_EQ(targets.size(), 24u);
        for (std::size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(targets[i], int(i));
    }
}

// Models that know a tag of a type no class is made for.
class UnmadeKindJ700 final : public ZAVJ700_200
{
public:
    std::uint32_t GetTypeForTag(std::string_view tag) const override
    {
        return tag == "XX" ? 250 : ZAVJ700_200::GetTypeForTag(tag);
    }
};
class UnmadeKind50 final : public ZAV50_230
{
public:
    std::uint32_t GetTypeForTag(std::string_view tag) const override
    {
        return tag == "XX" ? 250 : ZAV50_230::GetTypeForTag(tag);
    }
};

struct UploadCase
{
    const char* name;
    TerminalCreator model;
    std::string contents;  // after the header's ENQ
    int result;
    std::size_t objects;
    std::uint32_t skipped;
};

// Unknown tags, fixed blanks and graphic objects are skipped and counted; a record that fails to
// read is dropped; a tag the model knows for a kind it cannot make stops the upload with state 41.
TEST_F(TextBlockRecords, UploadSkipsWhatItCannotKeep)
{
    const UploadCase cases[] = {
        {"records: unknown tag", &CreateModel<UnmadeKindJ700>, "QQ\n1\n#TJ\n1\n2\n7\n#\x07", 1, 1, 1},
        {"records: a blank character", &CreateModel<UnmadeKindJ700>, "CH\n1\n2\n \n#TJ\n1\n2\n7\n#\x07", 1, 1, 1},
        {"records: a graphic object's tag", &CreateModel<UnmadeKindJ700>,
         "GX\n24\n0\nLabel\n1\n0\n54\n8\n0\n0\n#TJ\n1\n2\n7\n#\x07", 1, 1, 1},
        {"records: known tag of an object that cannot be made", &CreateModel<UnmadeKindJ700>,
         "TJ\n1\n2\n7\n#XX\n1\n#TJ\n1\n2\n7\n#\x07", 0, 1, 0},
        {"stream: unknown tag", &CreateModel<UnmadeKind50>, "A#QQ\n1\n#B\x07", 1, 2, 1},
        {"stream: known tag of an object that cannot be made", &CreateModel<UnmadeKind50>, "A#XX\n1\n#B\x07", 0, 1, 0},
    };
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal& model = Use(c.model);
        ScriptedMessage up;
        DTextBlock back;
        int kind = -1;
        EXPECT_EQ(Upload({RecordFrame("TX", "1\n\x05" + c.contents)}, Text(model), back, up, kind), c.result);
        EXPECT_EQ(back.GetCount(), c.objects);
        EXPECT_EQ(up.message.GetSkippedObjects(), c.skipped);
        if (c.result == 0) {
            EXPECT_EQ(up.message.GetState(), kStateMemoryAllocFailed);
        }
    }
}

// Stop within a block ends it with state 37; an object that no frame can hold with 38.
TEST_F(TextBlockRecords, StopAndAnObjectLargerThanAFrameEndTheBlock)
{
    Terminal& model = Use(&CreateModel<ZAVJ700_200>);
    DTextBlock block(12);
    for (std::uint32_t row = 0; row < 40; ++row)
        block.AddTail(std::make_unique<DTxStaticString>(std::string(30, 'x'), row, 0));
    {
        ScriptedMessage link(VariantOf(model));
        link.message.SetAbortFlag(true);
        EXPECT_FALSE(block.WriteToTerminal(link.message));
        EXPECT_EQ(link.message.GetState(), kStateAborted);
    }
    block.AddTail(std::make_unique<DTxStaticString>(std::string(600, 'y'), 40, 0));
    ScriptedMessage link(VariantOf(model));
    EXPECT_FALSE(block.WriteToTerminal(link.message));
    EXPECT_EQ(link.message.GetState(), kStateError);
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

constexpr std::uint32_t kOfDisplay = 0;
constexpr std::uint32_t kKept = 99;

struct VariantCase
{
    const char* variant;
    const char* options;       // options 1 to 9 on block 5 without touch keys, '1' allowed
    const char* touchOptions;  // the same with touch keys
    std::uint32_t bg;          // the defaults' colours
    std::uint32_t fg;
    std::uint32_t screen;      // the defaults' screen size; kOfDisplay, or kKept: as it was
    std::uint32_t maxSize;
    std::uint32_t emptySize;
    bool zeroWidth;            // a row width of 0 is accepted
    std::uint32_t lineLength;
    std::uint32_t lastRow;
    bool scrollable;
};

// Options, defaults, limits and the size of an empty block of each variant.
TEST_F(TextBlockRecords, EachVariantHasItsOptionsDefaultsAndLimits)
{
    NewProject(kTarvik30_400);
    const std::unique_ptr<Terminal> plain = CreateModel<ZAV90_110>();
    const std::unique_ptr<Terminal> touch = CreateModel<TouchModel>();
    const VariantCase cases[] = {
        {"TOTextBlock", "111111000", "110011000", 15, 0, kOfDisplay, 65535, 19, true, 0, 0, true},
        {"TOTextBlock_50_3", "111111000", "110011000", 15, 0, kOfDisplay, 65535, 44, true, 0, 0, true},
        {"TOTextBlock_90", "111111000", "110011000", 15, 0, kOfDisplay, 65535, 51, true, 150, 65535, true},
        {"TOTextBlock_90_11", "111111000", "110011000", 15, 0, kOfDisplay, 65535, 51, true, 150, 65535, true},
        {"TOTextBlock_J700", "111111000", "110010000", 15, 0, kKept, 32000, 114, true, 150, 65535, true},
        {"TOTextBlock_J700_110", "111111000", "110010000", 1, 15, kKept, 32000, 114, true, 150, 65535, true},
        {"TOTextBlock_J700_120", "111111010", "110010000", 1, 15, kKept, 32000, 114, true, 150, 65535, true},
        {"TOTextBlock_J300", "111111010", "110010000", 1, 15, kOfDisplay, 32000, 114, true, 150, 65535, true},
        {"TOTextBlock_J200", "111111000", "110010000", 15, 0, 4, 10000, 114, true, 150, 65535, true},
        {"TOTextBlock_J100", "110011000", "110010000", 15, 0, 5, 10000, 114, true, 150, 65535, true},
        {"TOTextBlock_J50", "000000000", "000000000", 15, 0, 6, 10000, 114, false, 16, 1, false},
        {"TOTextBlock_TARVIK10", "111011010", "111010010", 15, 0, 5, 10000, 114, true, 150, 65535, true},
        {"TOTextBlock_TARVIK20", "111111010", "111010010", 15, 0, 4, 10000, 114, true, 150, 65535, true},
        {"TOTextBlock_J700_200", "111111010", "110010000", 1, 15, kKept, 32000, 114, true, 150, 65535, true},
        {"TOTextBlock_J610_600", "111111010", "110010000", 0, 15, kKept, 32000, 114, true, 150, 65535, true},
        {"TOTextBlock_TARVIK41_420", "111111010", "110010000", 15, 0, kKept, 32000, 114, true, 150, 65535, true},
        {"TOTextBlock_J900", "111111010", "110010000", 1, 15, kKept, 32000, 114, true, 150, 65535, true},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.variant);
        for (Terminal* model : {plain.get(), touch.get()}) {
            ScopedCurrentTerminal current(model);
            std::unique_ptr<ObjectAdapter> made = AdapterCreators().Find(c.variant)(*model);
            auto* adapter = dynamic_cast<TOTextBlock*>(made.get());
            ASSERT_NE(adapter, nullptr);
            std::string options;
            for (int option = 1; option <= 9; ++option)
                options += adapter->IsOptionAllowed(option, 5) ? '1' : '0';
            EXPECT_EQ(options, model == plain.get() ? c.options : c.touchOptions);
        }
        ScopedCurrentTerminal current(plain.get());
        std::unique_ptr<ObjectAdapter> made = AdapterCreators().Find(c.variant)(*plain);
        auto& adapter = dynamic_cast<TOTextBlock&>(*made);
        DTextBlock block;
        block.GetBlockWidthField().SetValue(3);
        block.GetScreenSizeField().SetValue(2);
        adapter.SetTextBlockDefaults(block);
        EXPECT_EQ(block.GetBgColorField().GetValue(), c.bg);
        EXPECT_EQ(block.GetFgColorField().GetValue(), c.fg);
        EXPECT_EQ(block.GetBlockWidth(), 0u);
        DTextBlock display;
        display.GetScreenSizeField().SetRowsColumns(std::uint32_t(plain->GetDisplay()->GetTextRows()),
                                                    std::uint32_t(plain->GetDisplay()->GetTextCols()));
        const std::uint32_t screen = c.screen == kKept ? 2u : c.screen == kOfDisplay ? display.GetScreenSizeField().GetValue() : c.screen;
        EXPECT_EQ(block.GetScreenSizeField().GetValue(), screen);
        EXPECT_EQ(adapter.GetMaxBlockSize(), c.maxSize);
        EXPECT_EQ(adapter.GetBlockMemorySize(nullptr), c.emptySize);
        EXPECT_EQ(adapter.ValidateWidth(block.GetBlockWidthField()) == kValid, c.zeroWidth);
        EXPECT_EQ(adapter.GetMaxColumns(), c.lineLength);
        EXPECT_EQ(adapter.GetMaxRows(), c.lastRow);
        EXPECT_EQ(adapter.IsScrollable(), c.scrollable);
    }
}

struct CheckCase
{
    const char* name;
    TerminalCreator model;
    DBlock::Field field;
    const char* value;
    int code;
};

// A text block's number is an ordinary one; the J check goes on past a colour check that does not
// apply to the security level; the J50 rows have a width.
TEST_F(TextBlockRecords, BlockChecksByFamily)
{
    const CheckCase cases[] = {
        {"number 989", &CreateModel<ZAVJ700_200>, DBlock::kNo, "989", kValid},
        {"number 990, a reserved one", &CreateModel<ZAVJ700_200>, DBlock::kNo, "990", kErrTooLarge},
        {"security level 9", &CreateModel<ZAVJ700_200>, DBlock::kSecurityLevel, "9", kErrSecurityLevel},
        {"security level 9 without block colours", &CreateModel<ZAVJ300_100>, DBlock::kSecurityLevel, "9", kErrSecurityLevel},
        {"password of 7 on the 90 line", &CreateModel<ZAV90_100>, DBlock::kPassword, "1234567", kErrStringTooLong},
        {"password of 6 on the 90 line", &CreateModel<ZAV90_100>, DBlock::kPassword, "123456", kValid},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal& model = Use(c.model);
        DTextBlock block(5);
        block.GetHeaderField(c.field).SetText(c.value);
        int badField = -1;
        const int code = Text(model).ValidateTextBlock(block, badField);
        EXPECT_EQ(code, c.code);
        if (code != kValid) {
            EXPECT_EQ(badField, c.field);
        }
    }
    Terminal& j50 = Use(&CreateModel<ZAVJ50_100>);
    DTextBlock block(5);
    int badField = -1;
    EXPECT_EQ(Text(j50).ValidateTextBlock(block, badField), kErrNotValid);
    block.GetBlockWidthField().SetValue(16);
    EXPECT_EQ(Text(j50).ValidateTextBlock(block, badField), kValid);
}

struct TermCase
{
    const char* name;
    DBlock::Field field;
    const char* value;
    std::uint32_t bytes;
};

// Each header field that differs from a new block's adds its term to a J block's size; a model that
// counts no memory gives every text block 300.
TEST_F(TextBlockRecords, JSizesCountEachDifferingField)
{
    DProject& project = NewProject(98);  // TARVIK70_200: the J700_200 text block
    const Terminal& model = *project.GetTerminal();
    const std::uint32_t ioRef = std::uint32_t(model.GetIOReferenceSize());
    const TermCase cases[] = {
        {"number", DBlock::kNo, "12", 3},
        {"name", DBlock::kName, "START", 3 + 5},
        {"status word", DBlock::kStatusWord, "3", 3},
        {"display signal", DBlock::kIODisplay, "M5", 1 + ioRef},
        {"background colour", DBlock::kBgColor, "3", 2},
        {"security level", DBlock::kSecurityLevel, "2", 3},
        {"background block", DBlock::kPreloadBlockNo, "8", 3},
    };
    TOTextBlock& adapter = Text(model);
    DTextBlock block;
    const std::uint32_t base = adapter.GetBlockMemorySize(&block);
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

    Terminal& j50 = Use(&CreateModel<ZAVJ50_100>);
    DTextBlock named(12);
    named.GetHeaderField(DBlock::kStatusWord).SetText("3");
    EXPECT_EQ(Text(j50).GetBlockMemorySize(&named), 300u);
}

// The block kind of a header read back: the J300 family's codes follow the screen size, the other
// J families read a missing field as another kind of block, and a background block number read
// back switches the background block on.
TEST_F(TextBlockRecords, HeaderReadersSetKindScreenAndBackgroundBlock)
{
    {
        Terminal& model = Use(&CreateModel<ZAVJ700_200>);
        DTextBlock back;
        int kind = -1;
        Received header("12\nSTART\n1\n15\n\n\n\n0\n0\n");  // ends after the security level
        EXPECT_EQ(Text(model).ReadBlockHeader(header.message, back, kind), 1);
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(back.GetNumber(), 12u);
        EXPECT_EQ(back.GetHeaderField(DBlock::kName).GetText(), "START");
    }
    {
        // A block whose background block number is 0, the default.
        Terminal& model = Use(&CreateModel<ZAVJ700_200>);
        DTextBlock block(12);
        ScriptedMessage link(TransferVariant::J300);
        ASSERT_EQ(Download(block, link).size(), 1u);
        DTextBlock back;
        int kind = -1;
        TransferMessage reply(TransferVariant::J300);
        ASSERT_TRUE(reply.ParseFrame(link.terminal.Frames()[0]));
        EXPECT_EQ(Text(model).ReadBlockHeader(reply, back, kind), 1);
        EXPECT_EQ(kind, 0);
        // Switched on, the block would refuse its own background block 0 after an upload.
        EXPECT_EQ(static_cast<const DBoolean&>(back.GetHeaderField(DBlock::kPreloadBlock)).GetValue(), 0);
    }
    Terminal& j300 = Use(&CreateModel<ZAVJ300_100>);
    const TDisplay* display = j300.GetDisplay();
    ASSERT_NE(display, nullptr);
    if (!display->HasLargeText())
        GTEST_SKIP() << "no large text grid";
    DTextBlock large(12);
    large.GetScreenSizeField().SetRowsColumns(std::uint32_t(display->GetLargeTextRows()),
                                              std::uint32_t(display->GetLargeTextCols()));
    EXPECT_EQ(Text(j300).GetBlockKindCode(large), 2);
    DTextBlock back;
    int kind = -1;
    Text(j300).ApplyBlockKindCode(2, back, kind);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(back.GetScreenSizeField().GetValue(), large.GetScreenSizeField().GetValue());
    Text(j300).ApplyBlockKindCode(0, back, kind);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(back.GetScreenSizeField().GetValue(), 0u);
}

// A project's text block goes out through the project's own block list and comes back equal.
TEST_F(TextBlockRecords, ProjectBlockListSendsItsTextBlock)
{
    DProject& project = NewProject(kTarvik30_400);
    auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    auto* block = dynamic_cast<DTextBlock*>(blocks->CreateBlock(12, false));
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->InsertObject(std::make_unique<DTxStaticString>("PUMP", 0, 0)));
    ASSERT_TRUE(block->InsertObject(Jump(1, 2, 20)));
    ScriptedMessage link;
    link.message.SetProject(&project);
    ASSERT_TRUE(blocks->WriteBlocksToTerminal(link.message, BlockSelection{2, 12, 12}));
    ASSERT_FALSE(link.terminal.Frames().empty());

    const Terminal& model = *project.GetTerminal();
    ScriptedMessage up;
    DTextBlock back;
    int kind = -1;
    ASSERT_EQ(Upload(link.terminal.Frames(), Text(model), back, up, kind), 1);
    EXPECT_EQ(back.GetNumber(), 12u);
    // The J records leave out the line ends of rows of free length; the block list puts them back.
    back.InsertLineEnds();
    EXPECT_TRUE(back.IsEquivalent(*block));
}

// A text block's counted size follows its objects: the first one adds them and the block's 3 bytes
// for holding objects, and the download counts the same bytes; emptied, the block is as new again.
TEST_F(TextBlockRecords, ACountedBlockSizeIsWhatItsRecordCounts)
{
    DProject& project = NewProject(kTarvik30_400);
    auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    auto* block = dynamic_cast<DTextBlock*>(blocks->CreateBlock(12, false));
    ASSERT_NE(block, nullptr);
    const std::uint32_t empty = block->GetSize();
    const std::uint32_t listEmpty = blocks->GetSize();
    TxCell cell{0, 0};
    for (int target : {20, 21}) {
        std::unique_ptr<DTxJump> jump = Jump(0, 0, target);
        jump->RecalcSize();
        ASSERT_TRUE(block->InsertObjectAt(cell, std::move(jump)));
    }
    ASSERT_EQ(block->GetCount(), 2u);
    std::uint32_t objects = 0;
    for (const auto& child : block->Children())
        objects += child->GetSize();
    EXPECT_EQ(block->GetSize(), empty + 3 + objects);
    EXPECT_EQ(blocks->GetSize(), listEmpty + 3 + objects);
    ScriptedMessage link;
    link.message.SetProject(&project);
    ASSERT_TRUE(block->WriteToTerminal(link.message));
    EXPECT_EQ(link.message.GetBytesDone(), block->GetSize());

    block->DeleteAll();
    EXPECT_EQ(block->GetSize(), empty);
    EXPECT_EQ(blocks->GetSize(), listEmpty);
}

// Rows of free length: a jump on each of three rows, each row ended by a line-end character.
void FillRowsEndedByLineEnds(DTextBlock& block)
{
    for (std::uint32_t row = 0; row < 3; ++row) {
        std::unique_ptr<DTxJump> jump = Jump(row, 1, int(row) + 20);
        jump->RecalcSize();
        const TxCell end = jump->GetEnd();
        ASSERT_TRUE(block.AddTail(std::move(jump)));
        ASSERT_TRUE(block.AddTail(std::make_unique<DTxStaticChar>('\r', end.row, end.col)));
    }
}

// The J records end their rows themselves and never write a block's line-end characters, so these
// count no bytes: a block with rows of free length counts what its download counts, on each J
// layout and in a project's block list.
TEST_F(TextBlockRecords, LineEndCharactersCountWhatTheDownloadWrites)
{
    {
        DProject& project = NewProject(kTarvik30_400);
        auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
        auto* block = dynamic_cast<DTextBlock*>(blocks->CreateBlock(12, false));
        ASSERT_NE(block, nullptr);
        const std::uint32_t listEmpty = blocks->GetSize() - block->GetSize();
        FillRowsEndedByLineEnds(*block);
        EXPECT_EQ(blocks->GetSize(), listEmpty + block->GetSize());
        ScriptedMessage link;
        link.message.SetProject(&project);
        ASSERT_TRUE(block->WriteToTerminal(link.message));
        EXPECT_EQ(link.message.GetBytesDone(), block->GetSize());
    }
    const TerminalCreator layouts[] = {&CreateModel<ZAVJ700_100>, &CreateModel<ZAVJ700_200>, &CreateModel<ZAVJ300_100>,
                                       &CreateModel<ZAVJ50_100>, &CreateModel<ZAVJ900_100>};
    for (const TerminalCreator create : layouts) {
        Terminal& model = Use(create);
        SCOPED_TRACE(model.GetModelName());
        DTextBlock block(12);
        block.RecalcSize();
        FillRowsEndedByLineEnds(block);
        ScriptedMessage link(VariantOf(model));
        ASSERT_TRUE(block.WriteToTerminal(link.message));
        EXPECT_EQ(link.message.GetBytesDone(), block.GetSize());
    }
}

} // namespace
