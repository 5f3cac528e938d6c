#include "adapters/graphics/TOSymbol.h"
#include "core/CLzoBuffer.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrSymbolKinds.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/FrameData.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// By class name: the hidden models too.
std::unique_ptr<Terminal> Model(std::string_view name)
{
    const TerminalCreator create = TerminalModelClasses().Find(name);
    return create ? create() : MakeModel(name);
}

TOSymbol& SymbolAdapter(Terminal& terminal)
{
    auto* adapter = dynamic_cast<TOSymbol*>(terminal.GetAdapter(AdapterKind::Symbol));
    EXPECT_NE(adapter, nullptr);
    return *adapter;
}

// A symbol of the size with pixel (x, y) = colour(x, y).
template <class Colour>
std::unique_ptr<DSymbol> Painted(const std::string& name, std::uint32_t width, std::uint32_t height, Colour colour)
{
    auto symbol = std::make_unique<DSymbol>();
    symbol->m_name.SetText(name);
    EXPECT_EQ(symbol->CreateBlankBitmap(width, height), 1);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            symbol->SetPixel(int(x), int(y), colour(x, y));
    return symbol;
}

std::vector<std::uint8_t> Pixels(const DSymbol& symbol)
{
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < symbol.m_ySize.GetValue(); ++y)
        for (std::uint32_t x = 0; x < symbol.m_xSize.GetValue(); ++x)
            pixels.push_back(symbol.GetPixel(int(x), int(y)));
    return pixels;
}

// The frames of a record as the adapter writes them into frames of the message's size.
std::vector<std::string> Record(TOSymbol& adapter, DSymbol& symbol, TransferVariant variant = TransferVariant::Base)
{
    std::vector<std::string> frames;
    TransferMessage message(variant);
    message.BeginMessage(kCodeSymbol);
    for (std::uint32_t sequence = 1;; ++sequence) {
        const int done = adapter.WriteFields(message, symbol);
        frames.push_back(SentData(message));
        if (done || sequence > 200)
            break;
        message.BeginMessage(kCodeSymbol);
        message.SetSendSequence(sequence);
    }
    return frames;
}

// Reads the frames into the symbol; the result of the last.
int Read(TOSymbol& adapter, DSymbol& symbol, const std::vector<std::string>& frames, TransferMessage& upload)
{
    int read = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(upload.ParseFrame(RecordFrame("SY", frames[i], unsigned(i))));
        read = adapter.ReadFields(upload, symbol);
    }
    return read;
}

struct GoldenCase
{
    const char* model;
    std::uint32_t width;
    std::uint32_t height;
    int (*colour)(std::uint32_t x, std::uint32_t y);
    const char* record;
};

// The plain bit stream (20 pixels in 3 bytes, though the count says 4) and the four planes (the
// fill bits of a row's last byte repeat its last pixel), read back to the same pixels.
TEST(SymbolRecords, PlainAndFourPlaneGoldenRecordsReadBackEqual)
{
    const auto stripes = [](std::uint32_t x, std::uint32_t y) { return y == 0 ? int(x % 2 == 0) : int(x >= 5); };
    const auto ramp = [](std::uint32_t x, std::uint32_t) { return int(x); };
    const GoldenCase cases[] = {
        {"ZAV90_100", 10, 2, stripes, "S\n4\n10\n2\n\x05" "AA81F0"},
        {"ZAVJ300_100", 10, 2, stripes, "S\n4\n10\n2\n\x05" "AA81F0"},
        {"TARVIK30_420", 10, 2, stripes, "S\n4\n10\n2\n\x05" "AA81F0"},  // the long name is not sent
        {"ZAVJ700_100", 10, 1, ramp, "S\n8\n10\n1\n255\n\x05" "557F" "3300" "0F00" "00FF"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.model);
        const std::unique_ptr<Terminal> terminal = Model(c.model);
        ScopedCurrentTerminal current(terminal.get());
        const auto symbol = Painted("S", c.width, c.height, [&](std::uint32_t x, std::uint32_t y) {
            return std::uint8_t(c.colour(x, y));
        });
        symbol->m_longName.SetText("Long");
        TOSymbol& adapter = SymbolAdapter(*terminal);
        const std::vector<std::string> frames = Record(adapter, *symbol);
        ASSERT_EQ(frames, std::vector<std::string>{c.record});
        EXPECT_EQ(symbol->RecordStream(), nullptr) << "the record's state goes with its last frame";

        DSymbol back;
        TransferMessage upload;
        EXPECT_EQ(Read(adapter, back, frames, upload), 1);
        EXPECT_EQ(back.m_name.GetString(), "S");
        EXPECT_EQ(back.m_maskColor.GetValue(), DSymbol::kNoMaskColor);
        EXPECT_EQ(Pixels(back), Pixels(*symbol));
        EXPECT_EQ(Record(adapter, back), frames);
    }
}

class SymbolTransfer : public testing::Test
{
protected:
    void Open(std::uint32_t model)
    {
        UseShippedDrivers();
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        ASSERT_TRUE(m_main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        m_project = m_main.GetCurrentProject();
        m_block = m_project->Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(20, true);
        ASSERT_NE(m_block, nullptr);
    }
    DSymbolContainer& Symbols() { return *m_project->Get<DSymbolContainer>(DProject::kSymbols); }
    // Adds the symbol to the library and shows it on the block, so that it is sent.
    DSymbol& Use(std::unique_ptr<DSymbol> symbol)
    {
        auto shown = std::make_unique<DGrStaticSymbol>();
        shown->m_symbol.SetText(symbol->m_name.GetString());
        EXPECT_TRUE(m_block->AddTail(std::move(shown)));
        DSymbol* added = Symbols().AddSymbolCopy(*symbol);
        EXPECT_NE(added, nullptr);
        return *added;
    }

    SteppedClock m_clock;
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
    DBlock* m_block = nullptr;
};

constexpr std::uint32_t kTarvik30_400 = 111;  // the plain encoding
constexpr std::uint32_t kTarvik90_420 = 139;  // chunks with long names, 256 colours

// Symbols of 16 and 256 colours larger than a chunk go out through the library in many frames,
// every chunk after the first at the start of a frame with its length, and come back through
// the library's upload to the same pixels.
TEST_F(SymbolTransfer, ChunkedSymbolsDownloadInFramesAndUploadToTheSamePixels)
{
    Open(kTarvik90_420);
    ASSERT_NE(dynamic_cast<TOSymbol*>(GetCurrentTerminal()->GetAdapter(AdapterKind::Symbol)), nullptr);
    const std::string variant = GetCurrentTerminal()->GetAdapterVariantName(AdapterKind::Symbol);
    ASSERT_EQ(variant, "TOSymbol_J700_620");
    // 101 pixels of 16 colours make 51 bytes a row, 49 rows a chunk: three chunks.
    auto sixteen = Painted("SIXTEEN", 101, 120, [](std::uint32_t x, std::uint32_t y) {
        return std::uint8_t((x * 7 + y * 3 + x * y) % 16);
    });
    sixteen->m_nbrOfColors.SetValue(2);
    sixteen->m_maskColor.SetValue(9);
    sixteen->m_longName.SetText("Sixteen colours");
    // 100 pixels a row, 25 rows a chunk: three chunks.
    auto full = Painted("FULL", 100, 60, [](std::uint32_t x, std::uint32_t y) {
        return std::uint8_t((x * 31 + y * 17 + (x ^ y)) % 256);
    });
    full->m_nbrOfColors.SetValue(3);
    const DSymbol& sent16 = Use(std::move(sixteen));
    const DSymbol& sent256 = Use(std::move(full));

    SimulatedTerminal terminal;
    TransferMessage message;
    message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
    ASSERT_TRUE(Symbols().WriteToTerminal(message));
    ASSERT_GT(terminal.Frames().size(), 6u);
    // The last symbol goes first; the 16-colour header gives (101 + 1) / 2 x 120 raw bytes.
    const std::string first16 = "SIXTEEN\n6120\n101\n120\n9\n1\n16\nSixteen colours\n\x05";
    bool found16 = false;
    std::size_t lengthFirst = 0;
    for (const Bytes& frame : terminal.Frames()) {
        const std::string data = FrameData(frame);
        found16 = found16 || data.starts_with(first16);
        const unsigned sequence = unsigned(std::stoul(std::string(frame.begin() + 3, frame.begin() + 5)));
        if (sequence == 0)
            continue;
        // A frame after a chunk's end starts with the next chunk's length field.
        const std::size_t digits = data.find_first_not_of("0123456789");
        lengthFirst += digits > 0 && digits != std::string::npos && data[digits] == '\n' ? 1 : 0;
    }
    EXPECT_TRUE(found16);
    EXPECT_GE(lengthFirst, 4u) << "two chunks after the first of each symbol";

    DSymbolContainer received;
    TransferMessage upload;
    for (const Bytes& frame : terminal.Frames()) {
        ASSERT_TRUE(upload.ParseFrame(frame));
        ASSERT_TRUE(received.ReadFromTerminal(upload));
    }
    for (const DSymbol* sent : {&sent16, &sent256}) {
        SCOPED_TRACE(sent->m_name.GetString());
        const DSymbol* back = received.FindByName(sent->m_name.GetString());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Pixels(*back), Pixels(*sent));
        EXPECT_EQ(back->m_nbrOfColors.GetValue(), sent->m_nbrOfColors.GetValue());
        EXPECT_EQ(back->m_maskColor.GetValue(), sent->m_maskColor.GetValue());
        EXPECT_EQ(back->m_longName.GetString(), sent->m_longName.GetString());
        EXPECT_EQ(back->GetOwnSize(), GetCurrentTerminal()->GetAdapter(AdapterKind::Symbol)->GetMemorySize(*sent));
    }
}

// The container sends the used symbols last first, each in as many packages as it needs, and
// takes them back frame by frame; a symbol whose name the library has cannot be added.
TEST_F(SymbolTransfer, UsedSymbolsGoLastFirstInPackagesAndComeBackFrameByFrame)
{
    Open(kTarvik30_400);
    const auto dots = [](std::uint32_t x, std::uint32_t y) { return std::uint8_t((x + y) % 3 == 0); };
    const DSymbol& first = Use(Painted("FIRST", 8, 8, dots));
    Symbols().AddSymbolCopy(*Painted("UNUSED", 8, 8, dots));
    const DSymbol& big = Use(Painted("BIG", 64, 48, dots));
    const DSymbol& last = Use(Painted("LAST", 8, 8, dots));

    SimulatedTerminal terminal;
    TransferMessage message;
    message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
    ASSERT_TRUE(Symbols().WriteToTerminal(message));
    EXPECT_EQ(message.GetState(), kStateSymbols);
    EXPECT_EQ(message.GetCurrentName(), "");
    // Packages of the big symbol number on over the download; each record ends with BEL.
    std::vector<std::pair<std::string, unsigned>> sent;
    for (const Bytes& frame : terminal.Frames()) {
        const std::string text(frame.begin(), frame.end());
        sent.emplace_back(FrameData(frame), unsigned(std::stoul(text.substr(3, 2))));
        EXPECT_EQ(text.substr(5, 2), "SY");
    }
    ASSERT_GE(sent.size(), 5u);
    EXPECT_TRUE(sent.front().first.starts_with("LAST\n15\n8\n8\n\x05")) << sent.front().first;
    EXPECT_EQ(sent.front().first.back(), '\x07');
    EXPECT_TRUE(sent[1].first.starts_with("BIG\n426\n64\n48\n\x05"));  // (64 + 7) x 48 / 8
    for (std::size_t i = 1; i + 1 < sent.size(); ++i)
        EXPECT_EQ(sent[i].second, unsigned(i - 1));
    EXPECT_TRUE(sent.back().first.starts_with("FIRST\n"));
    EXPECT_EQ(sent.back().second, 0u);

    // A refused frame ends the download with a transmission error.
    SimulatedTerminal refusing;
    refusing.Script(std::vector<TerminalAnswer>(8, TerminalAnswer::Nak));
    TransferMessage failing;
    failing.AttachLink(std::make_unique<ScriptedTerminalLink>(refusing));
    EXPECT_FALSE(Symbols().WriteToTerminal(failing));
    EXPECT_EQ(failing.GetState(), kStateError);

    // Upload: a first frame adds the symbol, the next frames go on with it.
    DSymbolContainer received;
    TransferMessage upload;
    for (const Bytes& frame : terminal.Frames()) {
        ASSERT_TRUE(upload.ParseFrame(frame));
        EXPECT_TRUE(received.ReadFromTerminal(upload));
    }
    EXPECT_EQ(received.GetCount(), 3u);
    for (const DSymbol* symbol : {&first, &big, &last}) {
        const DSymbol* back = received.FindByName(symbol->m_name.GetString());
        ASSERT_NE(back, nullptr) << symbol->m_name.GetString();
        EXPECT_EQ(Pixels(*back), Pixels(*symbol)) << symbol->m_name.GetString();
    }
    ASSERT_TRUE(upload.ParseFrame(terminal.Frames().front()));
    EXPECT_FALSE(received.ReadFromTerminal(upload));
    EXPECT_EQ(upload.GetState(), kStateMemoryAllocFailed);
}

// Two records written frame by frame in turn come out as each does alone, and read in turn come
// back whole: each symbol holds where its own record stands.
TEST(SymbolRecords, EachRecordKeepsItsOwnPlace)
{
    const std::unique_ptr<Terminal> terminal = Model("TARVIK90_420");
    ScopedCurrentTerminal current(terminal.get());
    TOSymbol& adapter = SymbolAdapter(*terminal);
    auto a = Painted("A", 100, 60, [](std::uint32_t x, std::uint32_t y) { return std::uint8_t(x * y + x); });
    auto b = Painted("B", 90, 70, [](std::uint32_t x, std::uint32_t y) { return std::uint8_t(x ^ (y * 5)); });
    a->m_nbrOfColors.SetValue(3);
    b->m_nbrOfColors.SetValue(3);
    const std::vector<std::string> aloneA = Record(adapter, *a);
    const std::vector<std::string> aloneB = Record(adapter, *b);
    ASSERT_GT(aloneA.size(), 1u);

    std::vector<std::string> turnA, turnB;
    TransferMessage ma, mb;
    ma.BeginMessage(kCodeSymbol);
    mb.BeginMessage(kCodeSymbol);
    bool doneA = false, doneB = false;
    for (std::uint32_t sequence = 1; (!doneA || !doneB) && sequence < 100; ++sequence)
        for (auto [message, symbol, frames, done] : {std::tuple{&ma, a.get(), &turnA, &doneA}, {&mb, b.get(), &turnB, &doneB}})
            if (!*done) {
                *done = adapter.WriteFields(*message, *symbol) == 1;
                frames->push_back(SentData(*message));
                message->BeginMessage(kCodeSymbol);
                message->SetSendSequence(sequence);
            }
    EXPECT_EQ(turnA, aloneA);
    EXPECT_EQ(turnB, aloneB);

    DSymbol backA, backB;
    TransferMessage upload;
    for (std::size_t i = 0; i < std::max(aloneA.size(), aloneB.size()); ++i)
        for (auto [frames, symbol] : {std::pair{&aloneA, &backA}, {&aloneB, &backB}})
            if (i < frames->size()) {
                ASSERT_TRUE(upload.ParseFrame(RecordFrame("SY", (*frames)[i], unsigned(i))));
                EXPECT_EQ(adapter.ReadFields(upload, *symbol), 1);
            }
    EXPECT_EQ(Pixels(backA), Pixels(*a));
    EXPECT_EQ(Pixels(backB), Pixels(*b));
}

// A first frame as the terminal would send it: the header fields, ENQ, then each chunk's length
// and its escaped bytes.
struct Chunk
{
    std::uint32_t length;
    std::string bytes;
};

std::string Frame(const std::vector<std::string>& header, const std::vector<Chunk>& chunks = {})
{
    TransferMessage sender;
    sender.BeginMessage(kCodeSymbol);
    for (const std::string& field : header)
        sender.PutString(field);
    sender.PutEnq();
    for (const Chunk& chunk : chunks) {
        sender.PutULong(chunk.length);
        for (char byte : chunk.bytes)
            EXPECT_EQ(sender.PutEscapedByte(std::uint8_t(byte)), 1);
    }
    return SentData(sender);
}

Chunk Compressed(std::size_t length)
{
    CLzoBuffer buffer(length);
    std::size_t compressed = 0;
    EXPECT_TRUE(buffer.Compress(length, compressed));
    return {std::uint32_t(compressed),
            std::string(buffer.GetOutput().begin(), buffer.GetOutput().begin() + std::ptrdiff_t(compressed))};
}

// An upload is bounded: a size outside the display, a chunk longer than its buffer, a chunk that
// does not decompress or gives other than its rows end it with state 38 and a message naming
// the symbol; the library keeps nothing of it.
TEST(SymbolRecords, DamagedUploadsEndWithAnError)
{
    struct Case
    {
        const char* what;
        const char* model;
        std::string frame;
    };
    const std::string wide = std::to_string(10000);
    const Case cases[] = {
        {"no width", "TARVIK90_420", Frame({"BAD", "0", "0", "4", "255", "1", "256", ""})},
        {"no height", "ZAVJ300_100", Frame({"BAD", "0", "8", "0"})},
        {"wider than the display", "ZAVJ700_100", Frame({"BAD", "0", wide, "4", "255"})},
        // Ten bytes a row make chunks of 250 rows: 2500 bytes, at most 2558 compressed.
        {"chunk beyond its buffer", "TARVIK90_420", Frame({"BAD", "20", "10", "2", "255", "1", "256", ""}, {{2559, ""}})},
        {"chunk that does not decompress", "TARVIK90_420", Frame({"BAD", "20", "10", "2", "255", "1", "256", ""}, {{4, "abcd"}})},
        {"chunk of too few rows", "TARVIK90_420", Frame({"BAD", "20", "10", "2", "255", "1", "256", ""}, {Compressed(10)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Terminal> terminal = Model(c.model);
        ScopedCurrentTerminal current(terminal.get());
        DSymbolContainer library;
        TransferMessage upload;
        ASSERT_TRUE(upload.ParseFrame(RecordFrame("SY", c.frame, 0)));
        EXPECT_FALSE(library.ReadFromTerminal(upload));
        EXPECT_EQ(upload.GetState(), kStateError);
        EXPECT_NE(upload.GetInfoText().find("BAD"), std::string::npos) << upload.GetInfoText();
        EXPECT_EQ(library.GetCount(), 0u);
    }
}

// 255 is "none" on the wire: where it is a real colour the mask check refuses it.
TEST(SymbolRecords, MaskColourChecks)
{
    struct Case
    {
        const char* model;
        std::uint32_t mask;
        int code;
    };
    const Case cases[] = {
        {"TARVIK90_420", 254, kValid},       {"TARVIK90_420", 255, kErrColor},
        {"TARVIK90_420", 65535, kValid},     {"ZAVJ700_100", 15, kValid},
        {"ZAVJ700_100", 16, kErrColor},      {"ZAVJ300_100", 255, kValidNoMessage},
        {"ZAV90_100", 3, kValidNoMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.mask));
        const std::unique_ptr<Terminal> terminal = Model(c.model);
        ScopedCurrentTerminal current(terminal.get());
        DSymbol symbol;
        symbol.m_maskColor.SetValue(c.mask);
        EXPECT_EQ(SymbolAdapter(*terminal).ValidateMaskColor(symbol.m_maskColor), c.code);
    }
}

} // namespace
